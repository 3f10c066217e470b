/*
 * Walks the interval notes, then the sample descriptions, up to the first hit; no position is kept
 * here, so the caller passes in where to go on.
 */
#include "model/notes_search.h"

#include <algorithm>

namespace model {

std::optional<NotesHit> findNextInNotes(const Section &s, const QString &text, qint64 lastInterval,
                                        qint64 lastSample)
{
    if (text.isEmpty())
        return std::nullopt;
    // Starting after 4 begins at 5; a negative start counts as 0.
    for (qint64 n = std::max<qint64>(lastInterval, 0) + 1; n <= s.nIntervals(); ++n)
        if (s.intervalAt(n).notes.contains(text, Qt::CaseInsensitive))
            return NotesHit{false, n};
    for (qint64 n = std::max<qint64>(lastSample, 0) + 1; n <= s.nSamples(); ++n)
        if (s.sampleAt(n).description.contains(text, Qt::CaseInsensitive))
            return NotesHit{true, n};
    return std::nullopt;
}

} // namespace model
