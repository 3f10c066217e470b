// What a section may hold so that File > Open reads back what Save Data
// writes of it, and how a reading is charged for a table before it builds a
// row of it.

#include "io/section_table/section_table_reader.h"
#include "io/section_table/section_table_writer.h"
#include "io/section_table/table_builder.h"
#include "io/section_table/table_format.h"
#include "model/table_budget.h"
#include "model/vocabularies.h"
#include "toolkit/open_file.h"

#include <QBuffer>

#include <functional>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

using namespace sectiontable;
using tabletest::intervalRow;
using tabletest::sampleRow;
using tabletest::table;

namespace {

// The memory a reading may take, set for the life of the object.
class BudgetFor {
public:
    explicit BudgetFor(qint64 bytes) { model::setReadingBudget(bytes); }
    ~BudgetFor() { model::setReadingBudget(0); }
    BudgetFor(const BudgetFor &) = delete;
    BudgetFor &operator=(const BudgetFor &) = delete;
};

model::Section standardSection()
{
    model::Section s;
    model::StandardDataTypes(s);
    return s;
}

// Intervals of real work, every field filled, each with a sample.
model::Section fieldSection(int n)
{
    model::Section s = standardSection();
    for (int i = 0; i < n; ++i) {
        model::interval iv;
        iv.thickness = 0.1 + (i % 97) * 0.037;
        iv.type = i % 5;
        iv.strike = (i * 7) % 360 + 0.5;
        iv.dip = (i % 45) * 1.25;
        iv.Long_base = -111.123456789 + i * 1e-6;
        iv.Lat_base = 36.654321987 + i * 1e-6;
        iv.Long_top = iv.Long_base + 1e-5;
        iv.Lat_top = iv.Lat_base + 1e-5;
        iv.HzAccuracy = 3.25;
        iv.VtAccuracy = 5.5;
        iv.elevation = 1500.0 + i * 0.013;
        iv.seconds = 1.5e9 + i * 613.25;
        iv.notes = QStringLiteral("Cross-bedded, fining upward");
        iv.method = QStringLiteral("Jacob Staff");
        iv.GS_top = 2;
        iv.GS_base = 3;
        iv.Samples << QStringLiteral("S%1").arg(i + 1000000);
        iv.name = QStringLiteral("Formation %1").arg(i % 6);
        iv.velocity = 2500.5;
        s.intervals.push_back(iv);
        model::Sample smp;
        smp.ID = QStringLiteral("S%1").arg(i + 1000000);
        smp.Interval_num = i + 1;
        smp.distWithinInverval = 0.05;
        smp.longitude = iv.Long_base;
        smp.latitude = iv.Lat_base;
        smp.elevation = iv.elevation;
        smp.hz_error = 2.5;
        smp.vt_error = 4;
        smp.year = 2021;
        smp.month = 6;
        smp.day = 15;
        smp.time = QStringLiteral("10:11:12");
        smp.Type = QStringLiteral("Rock");
        smp.description = QStringLiteral("Medium-grained sandstone, well sorted");
        s.samples.push_back(smp);
    }
    return s;
}

} // namespace

// The size a section is held to is that of the table Save Data writes of
// it, as a reading counts that table: the same lines and sample IDs, and
// at least its characters (the numbers are reckoned, not written), close
// enough for rows of real work that nothing File > Open takes is refused.
TEST(ReadBackBudget, ASectionIsChargedForTheTableSaveDataWritesOfIt)
{
    struct Shape {
        const char *what;
        std::function<model::Section()> make;
        double atMostTimesTheText; // 0: not compared
    };
    const Shape shapes[] = {
        {"rows of real work", [] { return fieldSection(300); }, 1.2},
        {"no samples",
         [] {
             model::Section s = fieldSection(50);
             s.samples.clear();
             return s;
         },
         0},
        {"many short IDs in one interval",
         [] {
             model::Section s = fieldSection(3);
             for (int i = 0; i < 5000; ++i)
                 s.changeInterval(2, [i](model::interval &iv) { iv.Samples << QString::number(i % 10); });
             return s;
         },
         0},
        {"long notes and descriptions",
         [] {
             model::Section s = fieldSection(20);
             s.changeInterval(5, [](model::interval &iv) { iv.notes = QString(20000, u'n'); });
             s.changeSample(7, [](model::Sample &smp) { smp.description = QString(30000, u'd'); });
             return s;
         },
         0},
        {"an empty section", [] { return standardSection(); }, 0},
    };
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.what);
        const model::Section s = shape.make();
        const QString text = formatDataTable(s);
        const model::TableSize written = countedTableSize(text);
        const model::TableSize held = model::tableSize(s);
        EXPECT_EQ(held.intervalLines, written.intervalLines);
        EXPECT_EQ(held.sampleLines, written.sampleLines);
        EXPECT_EQ(held.sampleIds, written.sampleIds);
        EXPECT_GE(held.chars, written.chars);
        if (shape.atMostTimesTheText > 0) {
            EXPECT_LE(double(held.chars), shape.atMostTimesTheText * double(written.chars));
        }
    }
}

// A table is charged for by counting it: a table too large is refused as
// such though a row of it could not be read (no row was built), and the
// charge does not depend on how much a reading may take, by text or by
// bytes (as File > Open reads a file).
TEST(ReadBackBudget, ATableIsRefusedByItsCountBeforeARowIsBuilt)
{
    QStringList samples;
    for (int i = 0; i < 1000; ++i)
        samples << sampleRow(QStringLiteral("S"), 1, 0.5, 0.5);
    // Line 3 is no row the reading takes: read, it fails there.
    const QString text = table({intervalRow(1, 2), intervalRow(2, 1, {{2, QStringLiteral("abc")}})}, samples);
    const model::Section current = standardSection();
    ASSERT_EQ(readSectionTable(QStringView(text), current, ReadMode::Replace).failure.error,
              ReadError::BadRow);

    const model::TableSize size = countedTableSize(text);
    EXPECT_EQ(size.intervalLines, 4); // the header, two rows, the empty line
    EXPECT_EQ(size.sampleLines, 1002);
    EXPECT_EQ(size.chars, text.size());
    for (const qint64 budget : {qint64(1), model::readingCost(size) / 2, model::readingCost(size) - 1}) {
        SCOPED_TRACE(budget);
        const BudgetFor held(budget);
        const QString reason = QStringLiteral("too many rows for the memory a reading may take: ")
            + model::readingText(size);
        const ReadOutcome out = readSectionTable(QStringView(text), current, ReadMode::Replace);
        ASSERT_FALSE(out);
        EXPECT_EQ(out.failure.error, ReadError::TooLarge);
        EXPECT_EQ(out.failure.reason, reason);
        EXPECT_EQ(readSectionTable(text.toUtf8(), current, ReadMode::Replace).failure.reason, reason);
        QByteArray bytes = text.toUtf8();
        QBuffer device(&bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        EXPECT_EQ(readSectionTable(device, current, ReadMode::Replace).failure.reason, reason);
    }
    const BudgetFor held(model::readingCost(size));
    EXPECT_EQ(readSectionTable(QStringView(text), current, ReadMode::Replace).failure.error,
              ReadError::BadRow);
}

// Each sample ID of a "Samples" cell becomes a string of its own: a cell of
// many short IDs is charged for each, so that its reading stays within the
// budget however short the IDs are.
TEST(ReadBackBudget, EverySampleIdOfACellIsCharged)
{
    QStringList ids;
    for (int i = 0; i < 20000; ++i)
        ids << QString::number(i % 10);
    const QString text = table(
        {intervalRow(1, 2, {{17, ids.join(QStringLiteral("; "))}}), intervalRow(2, 1)});
    const model::TableSize size = countedTableSize(text);
    EXPECT_EQ(size.sampleIds, 20000);
    model::TableSize withoutIds = size;
    withoutIds.sampleIds = 0;
    EXPECT_GE(model::readingCost(size) - model::readingCost(withoutIds),
              20000 * toolkit::maxFileSize::kSectionTablePeakPerSampleId);

    const model::Section current = standardSection();
    {
        const BudgetFor held(model::readingCost(withoutIds));
        const ReadOutcome out = readSectionTable(QStringView(text), current, ReadMode::Replace);
        ASSERT_FALSE(out);
        EXPECT_EQ(out.failure.error, ReadError::TooLarge);
        EXPECT_TRUE(out.failure.reason.contains(QStringLiteral("4 lines and 20000 sample IDs in ")))
            << out.failure.reason.toStdString();
    }
    const BudgetFor held(model::readingCost(size));
    const ReadOutcome out = readSectionTable(QStringView(text), current, ReadMode::Replace);
    ASSERT_TRUE(out) << out.failure.reason.toStdString();
    EXPECT_EQ(out.result->section.intervalAt(1).Samples.size(), 20000);
}

// The count, taken the long way: the text split into lines at the line end
// the reading bounds its rows by, each line into its TAB fields.
model::TableSize countedByLines(const QString &text)
{
    model::TableSize size;
    size.chars = text.size();
    const QChar end = text.contains(u'\n') ? u'\n' : u'\r';
    qint64 all = 1 + text.count(u'\n');
    for (qsizetype i = 0; i < text.size(); ++i)
        all += text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n');
    const QStringList lines = text.split(end);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QStringList fields = lines[k].split(u'\t');
        QString second = fields.size() > 1 ? fields[1] : QString();
        second = second.left(second.indexOf(u'\r'));
        if (fields[0].size() < 64 && second.size() < 64 && fields[0].startsWith(u's', Qt::CaseInsensitive)
            && isSampleHeader(fields[0], second)) {
            size.intervalLines = k;
            size.sampleLines = all - k;
            return size;
        }
        if (fields.size() <= intervalcol::Samples)
            continue;
        QString cell = fields[intervalcol::Samples];
        if (cell.endsWith(u'\r'))
            cell.chop(1);
        if (!cell.isEmpty() && cell != u"_" && cell != u"Sample(s)")
            size.sampleIds += 1 + cell.count(QStringLiteral("; "));
    }
    size.intervalLines = all;
    return size;
}

// The count walks the text from TAB to TAB, many characters at a time: on
// texts of every length and any mix of line ends, TABs, IDs and sample
// headers it counts what the long way counts, in text and in bytes alike.
TEST(ReadBackBudget, TheCountOfATableIsThatOfItsLinesAndFields)
{
    std::mt19937_64 rng(20261218);
    const QString pieces[] = {QStringLiteral("\t"),
                              QStringLiteral("\n"),
                              QStringLiteral("\r"),
                              QStringLiteral("\r\n"),
                              QStringLiteral("; "),
                              QStringLiteral("_"),
                              QStringLiteral("S12"),
                              QStringLiteral("s"),
                              QStringLiteral("2.5"),
                              QStringLiteral("é"),
                              QStringLiteral("Sample(s)"),
                              sampleHeaderText().section(u'\t', 0, 1) + u'\t',
                              QStringLiteral("\n1\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"),
                              QStringLiteral("_\t"),
                              QStringLiteral("Sample(s)\r\n"),
                              QStringLiteral("; S1\t"),
                              QString(u'\x0b')};
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int count = int(rng() % 60);
        for (int k = 0; k < count; ++k)
            text += pieces[rng() % std::size(pieces)];
        SCOPED_TRACE(text.toStdString());
        const model::TableSize expected = countedByLines(text);
        const model::TableSize counted = countedTableSize(text);
        EXPECT_EQ(counted.intervalLines, expected.intervalLines);
        EXPECT_EQ(counted.sampleLines, expected.sampleLines);
        EXPECT_EQ(counted.sampleIds, expected.sampleIds);
        EXPECT_EQ(counted.chars, expected.chars);
        const QByteArray bytes = text.toUtf8();
        const model::TableSize ofBytes = countedTableSize(QByteArrayView(bytes));
        EXPECT_EQ(ofBytes.intervalLines, expected.intervalLines);
        EXPECT_EQ(ofBytes.sampleLines, expected.sampleLines);
        EXPECT_EQ(ofBytes.sampleIds, expected.sampleIds);
        EXPECT_EQ(ofBytes.chars, bytes.size());
        if (HasFailure())
            break;
    }
}

// An append (a file or a paste) makes a section that must read back: the
// section it stands on is charged with the table, by one formula, and a
// table the section alone leaves no room for is refused, naming both, while
// read alone (replaced) it would fit.
TEST(ReadBackBudget, AnAppendIsChargedForTheSectionItStandsOn)
{
    const model::Section current = fieldSection(200);
    const QString saved = formatDataTable(fieldSection(100));
    const model::TableSize incoming = countedTableSize(saved);
    const model::TableSize whole = incoming + model::tableSize(current);
    {
        const BudgetFor held(model::readingCost(whole) - 1);
        const ReadOutcome out = readSectionTable(QStringView(saved), current, ReadMode::Append);
        ASSERT_FALSE(out);
        EXPECT_EQ(out.failure.error, ReadError::TooLarge);
        EXPECT_TRUE(out.failure.dependsOnMode);
        EXPECT_TRUE(out.failure.reason.contains(
            QStringLiteral(", beside the section's 200 intervals and 200 samples")))
            << out.failure.reason.toStdString();
        EXPECT_TRUE(readSectionTable(QStringView(saved), current, ReadMode::Replace));
    }
    const BudgetFor held(model::readingCost(whole));
    const ReadOutcome out = readSectionTable(QStringView(saved), current, ReadMode::Append);
    ASSERT_TRUE(out) << out.failure.reason.toStdString();
    EXPECT_EQ(out.result->section.nIntervals(), 300);
    // What the append made, saved, is read back within the same budget.
    const QString resaved = formatDataTable(out.result->section);
    const ReadOutcome again = readSectionTable(QStringView(resaved), standardSection(), ReadMode::Replace);
    ASSERT_TRUE(again) << again.failure.reason.toStdString();
    EXPECT_EQ(again.result->section.nIntervals(), 300);
}
