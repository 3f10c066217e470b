#pragma once
// Find in Notes: the next interval note or sample description that holds a
// text. The section window shows each hit; the search itself lives here.

#include "model/section.h"

#include <QString>

#include <optional>

namespace model {

struct NotesHit {
    bool inSample = false; // false: the notes of an interval
    qint64 number = 0;     // 1-based interval or sample number
};

/// Looks through the notes of the intervals after interval lastInterval, then
/// through the descriptions of the samples after sample lastSample (0, or
/// below: from the first), letter case ignored. Nothing for an empty text or
/// when no further record holds it.
std::optional<NotesHit> findNextInNotes(const Section &s, const QString &text, qint64 lastInterval,
                                        qint64 lastSample);

} // namespace model
