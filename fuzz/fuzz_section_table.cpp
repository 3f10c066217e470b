// The section data table reader on arbitrary bytes, read as a file and as a
// pasted text (one reader: the same outcome), replacing an empty section and
// appending onto a small one in another unit. A read either fails or gives a section whose numbers are
// finite and whose indexes point where they should: every sample the table
// brought names one of its intervals, or none (0), and states one place by
// its two heights.
// Read from a file, the same bytes give the same outcome; a read tells the
// same things of what it did not read as it stood, whichever way it came.
// The count a reading is charged by is never below the lines and sample
// IDs it makes.

#include "io/section_table/section_table_reader.h"
#include "io/section_table/section_table_writer.h"
#include "model/sample_editing.h"
#include "model/vocabularies.h"
#include "toolkit/text.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

const model::Section &emptySection()
{
    static const model::Section s = [] {
        model::Section out;
        model::StandardDataTypes(out);
        return out;
    }();
    return s;
}

const model::Section &smallSection()
{
    static const model::Section s = [] {
        model::Section out = emptySection();
        out.units = QStringLiteral("ft");
        for (int i = 0; i < 3; ++i) {
            model::interval iv;
            iv.thickness = 2.5 + i;
            iv.type = i;
            out.intervals.push_back(iv);
        }
        model::Sample sample;
        sample.ID = QStringLiteral("old");
        sample.Interval_num = 2;
        out.samples.push_back(sample);
        return out;
    }();
    return s;
}

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// `before` is the section the table was read into when appending: the
// table's samples must name one of the table's own intervals.
void checkSection(const model::Section &s, const model::Section *before = nullptr)
{
    for (const model::interval &iv : s.intervals) {
        check(iv.type >= 0 && iv.type < s.nLithologyTypes());
        check(iv.name.isEmpty() || (iv.FMType >= 0 && iv.FMType < qint64(s.FmType.size())));
        check(iv.baseBoundary >= 0 && iv.baseBoundary < s.baseBoundaryTypes.size());
        for (double v : {iv.thickness, iv.top, iv.velocity, iv.thickMS, iv.seconds, iv.strike,
                         iv.utmE, iv.utmN, iv.weight})
            check(std::isfinite(v));
    }
    const qint64 oldIntervals = before ? before->nIntervals() : 0;
    const double column = model::columnSize(s);
    for (qint64 j = before ? before->nSamples() + 1 : 1; j <= s.nSamples(); ++j) {
        const model::Sample &sm = s.sampleAt(j);
        check(std::isfinite(sm.DistAboveBase) && std::isfinite(sm.distWithinInverval));
        if (sm.Interval_num == 0)
            continue; // a sample in no interval, linked into none
        check(sm.Interval_num > oldIntervals && s.hasInterval(sm.Interval_num));
        check(s.intervalAt(sm.Interval_num).Samples.contains(sm.ID, Qt::CaseInsensitive));
        // One truth: its two heights state one place.
        check(model::heightsAgree(sm.DistAboveBase, sm.distWithinInverval,
                                  model::intervalBase(s, sm.Interval_num), column));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const sectiontable::ReadOutcome replaced =
        sectiontable::readSectionTable(bytes, emptySection(), sectiontable::ReadMode::Replace);
    if (replaced) {
        checkSection(replaced.result->section);
        // The count the reading was charged by is never below what it made.
        const model::TableSize counted = sectiontable::countedTableSize(QByteArrayView(bytes));
        qint64 ids = 0;
        for (const model::interval &iv : replaced.result->section.intervals)
            ids += iv.Samples.size();
        check(counted.sampleIds >= ids && counted.intervalLines >= replaced.result->section.nIntervals()
              && counted.intervalLines + counted.sampleLines
                  >= replaced.result->section.nIntervals() + replaced.result->section.nSamples());
        // What was read is written, read and written again to the same bytes.
        const QByteArray written = sectiontable::formatDataTableUtf8(replaced.result->section);
        const sectiontable::ReadOutcome again = sectiontable::readSectionTable(
            written, emptySection(), sectiontable::ReadMode::Replace);
        check(bool(again));
        check(sectiontable::formatDataTableUtf8(again.result->section) == written);
        // What was written holds no pair of heights that disagree.
        check(again.result->heightsWorkedOut.count == 0);
    }
    // From a file, whose start is checked before the rest is read: the same
    // outcome, to the failing line.
    {
        QBuffer file;
        file.setData(bytes);
        file.open(QIODevice::ReadOnly);
        const sectiontable::ReadOutcome fromFile =
            sectiontable::readSectionTable(file, emptySection(), sectiontable::ReadMode::Replace);
        check(bool(fromFile) == bool(replaced));
        if (replaced)
            check(fromFile.result->section.nIntervals() == replaced.result->section.nIntervals()
                  && fromFile.result->section.nSamples() == replaced.result->section.nSamples()
                  && sectiontable::readNotesText(*fromFile.result)
                      == sectiontable::readNotesText(*replaced.result));
        else
            check(fromFile.failure.error == replaced.failure.error
                  && fromFile.failure.line == replaced.failure.line);
    }
    const sectiontable::ReadOutcome appended =
        sectiontable::readSectionTable(bytes, smallSection(), sectiontable::ReadMode::Append);
    if (appended) {
        checkSection(appended.result->section, &smallSection());
        check(appended.result->section.units == QStringLiteral("ft"));
        check(appended.result->section.nIntervals() >= 3);
    }

    // The same text pasted from the clipboard: one reader, the same outcome
    // and the same words after it, once the paste has the bytes it replaced.
    toolkit::ReplacedBytes replacedBytes;
    const QString text = toolkit::decodeOutsideText(bytes, &replacedBytes);
    check(qint64(replacedBytes.lines.size()) <= replacedBytes.lineCount
          && std::is_sorted(replacedBytes.lines.begin(), replacedBytes.lines.end())
          && (replacedBytes.lines.empty() || replacedBytes.lines.front() >= 1));
    sectiontable::ReadOutcome pasted = sectiontable::readSectionTable(QStringView(text), emptySection(),
                                                                      sectiontable::ReadMode::Replace);
    check(bool(pasted) == bool(replaced));
    if (pasted) {
        pasted.result->replacedBytes = replacedBytes;
        check(pasted.result->section.nIntervals() == replaced.result->section.nIntervals()
              && pasted.result->section.nSamples() == replaced.result->section.nSamples()
              && sectiontable::readNotesText(*pasted.result)
                  == sectiontable::readNotesText(*replaced.result));
    } else {
        check(pasted.failure.line == replaced.failure.line
              && pasted.failure.reason == replaced.failure.reason);
    }
    // Appended to a section without intervals, the table's types replace the old ones.
    const sectiontable::ReadOutcome appendedOnNone = sectiontable::readSectionTable(
        QStringView(text), emptySection(), sectiontable::ReadMode::Append);
    if (appendedOnNone)
        checkSection(appendedOnNone.result->section, &emptySection());
    const sectiontable::TableHead head = sectiontable::readTableHead(text);
    check(head.version == -1 || (head.version >= 1 && head.version <= 3));
    return 0;
}
