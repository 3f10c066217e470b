// What a section may hold so that File > Open reads back what Save Data
// writes of it, and how a reading is charged for a table before it builds a
// row of it.

#include "io/section_table/section_table_reader.h"
#include "io/section_table/section_table_writer.h"
#include "io/section_table/table_builder.h"
#include "io/section_table/table_format.h"
#include "model/table_budget.h"
#include "model/vocabularies.h"
#include "support/test_support.h"
#include "toolkit/open_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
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

using Rng = std::mt19937_64;

int pick(Rng &rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

// Numbers whose text is long: 15 significant digits, exponents, signs, the
// smallest and largest doubles; and short ones.
double awkwardNumber(Rng &rng)
{
    const auto fifteenDigits = [&rng] {
        return double(std::uniform_int_distribution<qint64>(100000000000000, 999999999999999)(rng));
    };
    switch (pick(rng, 0, 11)) {
    case 0:
        return 0;
    case 1:
        return -0.0;
    case 2:
        return pick(rng, -99999, 99999);
    case 3:
        return -fifteenDigits() * std::pow(10.0, pick(rng, -320, 290));
    case 4:
        return fifteenDigits() * std::pow(10.0, -pick(rng, 15, 20)); // 0.0000123456789012345
    case 5:
        return -fifteenDigits() / 1e14; // -1.23456789012345
    case 6:
        return std::numeric_limits<double>::denorm_min();
    case 7:
        return -std::numeric_limits<double>::max();
    case 8:
        return pick(rng, 0, 1) ? 1e16 : -1e-5;
    case 9:
        return std::numeric_limits<double>::quiet_NaN(); // written as 0
    case 10:
        return std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
    default:
        return pick(rng, -9999, 9999) / 100.0;
    }
}

// Texts beyond ASCII (two, three and four bytes of UTF-8, a lone
// surrogate), with the characters that are written otherwise or as "_".
QString awkwardText(Rng &rng, int maxPieces = 12)
{
    static const QStringList pieces = {QStringLiteral("a"),
                                       QStringLiteral(" "),
                                       QString::fromUtf8("\xC3\xA9"),                 // é
                                       QString::fromUtf8("\xE7\xA0\x82\xE5\xB2\xA9"), // CJK
                                       QString::fromUtf8("\xF0\x9F\xAA\xA8"),         // a surrogate pair
                                       QString(QChar(0xD800)),
                                       QStringLiteral("\t"),
                                       QStringLiteral("\r\n"),
                                       QStringLiteral("\n"),
                                       QStringLiteral("_"),
                                       QStringLiteral("; "),
                                       QStringLiteral(";")};
    QString text;
    for (int n = pick(rng, 0, maxPieces); n > 0; --n)
        text += pieces.at(pick(rng, 0, int(pieces.size()) - 1));
    return text;
}

// A section of such numbers and texts in every field Save Data writes,
// empty ones among them, and indexes that name no entry.
model::Section awkwardSection(Rng &rng)
{
    model::Section s = standardSection();
    for (int k = pick(rng, 0, 3); k > 0; --k)
        s.baseBoundaryTypes << awkwardText(rng, 4);
    for (int k = pick(rng, 0, 3); k > 0; --k) {
        model::Lithology l;
        l.name = awkwardText(rng, 6);
        l.width = pick(rng, 0, 3) == 0 ? 0 : awkwardNumber(rng);
        s.lithType.push_back(l);
    }
    for (int k = pick(rng, 0, 3); k > 0; --k) {
        model::Lithology f;
        f.name = awkwardText(rng, 6);
        f.width = awkwardNumber(rng);
        s.FmType.push_back(f);
    }
    const int intervals = pick(rng, 0, 12);
    for (int i = 0; i < intervals; ++i) {
        model::interval iv;
        iv.type = pick(rng, -1, s.nLithologyTypes());
        for (double *v : {&iv.thickness, &iv.strike, &iv.dip, &iv.Long_base, &iv.Lat_base, &iv.Long_top,
                          &iv.Lat_top, &iv.HzAccuracy, &iv.elevation, &iv.VtAccuracy, &iv.velocity})
            *v = awkwardNumber(rng);
        iv.seconds = pick(rng, 0, 1) ? awkwardNumber(rng) : 1.6e9;
        iv.notes = awkwardText(rng);
        iv.method = awkwardText(rng, 4);
        iv.name = awkwardText(rng, 4);
        iv.FMType = pick(rng, -1, int(s.FmType.size()));
        iv.baseBoundary = pick(rng, -1, int(s.baseBoundaryTypes.size()));
        iv.GS_top = pick(rng, -2, 14);
        iv.GS_base = pick(rng, -2, 14);
        for (int k = pick(rng, 0, 3); k > 0; --k)
            iv.Samples << awkwardText(rng, 3);
        s.intervals.push_back(iv);
    }
    for (int k = pick(rng, 0, 6); k > 0; --k) {
        model::Sample smp;
        smp.ID = awkwardText(rng, 3);
        smp.Interval_num = pick(rng, 0, intervals + 1);
        for (double *v : {&smp.distWithinInverval, &smp.DistAboveBase, &smp.longitude, &smp.latitude,
                          &smp.hz_error, &smp.elevation, &smp.vt_error})
            *v = awkwardNumber(rng);
        smp.year = pick(rng, -99999, 99999);
        smp.month = pick(rng, -20, 20);
        smp.day = pick(rng, -40, 40);
        smp.time = awkwardText(rng, 3);
        smp.Type = awkwardText(rng, 3);
        smp.description = awkwardText(rng);
        s.samples.push_back(smp);
    }
    return s;
}

} // namespace

// Whatever a section holds, the size it is held to is never below the table
// Save Data writes of it: its bytes, its lines and the sample IDs a reading
// makes of its "Samples" cells. Numbers of 15 digits with exponents and
// texts of two to four bytes a character are written longer than a row of
// field work.
TEST(ReadBackBudget, NoSectionWritesMoreThanItIsChargedFor)
{
    Rng rng(20260311);
    for (int round = 0; round < 3000; ++round) {
        const model::Section s = awkwardSection(rng);
        const QByteArray written = formatDataTableUtf8(s);
        SCOPED_TRACE(written.toStdString());
        const model::TableSize held = model::countTableSize(s);
        const model::TableSize counted = countedTableSize(QByteArrayView(written));
        ASSERT_GE(held.chars, written.size());
        ASSERT_GE(held.intervalLines, counted.intervalLines);
        ASSERT_GE(held.sampleLines, counted.sampleLines);
        ASSERT_GE(held.sampleIds, counted.sampleIds);
    }
}

// A number is charged the length of the text Save Data writes of it, to the
// byte: a decimal, one of one decimal, a whole number, in a row that holds
// it and in one that holds 0 instead.
TEST(ReadBackBudget, ANumberIsChargedTheLengthOfItsText)
{
    Rng rng(77);
    std::vector<double> values = {0,     -0.0, 1,   -1,    9,    10,   99,   100,  999999999999999,   1e15,
                                  -1e15, 1e16, 0.5, -0.05, 0.04, 2.25, 1e-5, 1e-6, 123456789012345.6, 5e-324};
    for (int k = 0; k < 2000; ++k)
        values.push_back(awkwardNumber(rng));
    const auto setters = std::vector<std::pair<const char *, std::function<void(model::Section &, double)>>>{
        {"strike",
         [](model::Section &s, double v) {
             s.changeInterval(1, [v](model::interval &iv) { iv.strike = v; });
         }},
        {"elevation",
         [](model::Section &s, double v) {
             s.changeInterval(1, [v](model::interval &iv) { iv.elevation = v; });
         }},
        {"type width", [](model::Section &s, double v) { s.lithType[0].width = v; }},
        {"sample latitude",
         [](model::Section &s, double v) {
             s.changeSample(1, [v](model::Sample &smp) { smp.latitude = v; });
         }},
        {"sample year",
         [](model::Section &s, double v) {
             s.changeSample(1, [v](model::Sample &smp) {
                 smp.year = std::isfinite(v) && std::fabs(v) < 1e18 ? qint64(v) : 7;
             });
         }},
    };
    model::Section s = fieldSection(1);
    for (const auto &[what, set] : setters) {
        SCOPED_TRACE(what);
        model::Section zero = s;
        set(zero, 0);
        const qint64 heldZero = model::countTableSize(zero).chars;
        const qint64 writtenZero = formatDataTableUtf8(zero).size();
        for (double v : values) {
            model::Section one = s;
            set(one, v);
            qint64 written = formatDataTableUtf8(one).size() - writtenZero;
            // A width is charged at least as "100" is (0 is written as "50").
            if (std::string_view(what) == "type width")
                written = std::max<qint64>(written + 2, 3) - 3;
            ASSERT_EQ(model::countTableSize(one).chars - heldZero, written) << v;
        }
    }
}

// The size a section is held to is that of the table Save Data writes of
// it, as a reading counts that table: the same lines and sample IDs, and
// at least its bytes (the cells other rows decide, a top and a sample's
// heights, at their longest), close enough for rows of real work that
// nothing File > Open takes is refused.
TEST(ReadBackBudget, ASectionIsChargedForTheTableSaveDataWritesOfIt)
{
    struct Shape {
        const char *what;
        std::function<model::Section()> make;
        double atMostTimesTheText; // 0: not compared
    };
    const Shape shapes[] = {
        {"rows of real work", [] { return fieldSection(300); }, 1.25},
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

// The count, taken the long way: the text split into lines where the
// reading ends them (LF, CRLF or a lone CR), each line into its TAB fields;
// the head (the header line, after a "Section Name:" line) holds no IDs,
// and each line after the sample header may be a sample row whose ID the
// reading links into its interval.
model::TableSize countedByLines(const QString &text)
{
    model::TableSize size;
    size.chars = text.size();
    QString lf = text;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lf.replace(u'\r', u'\n');
    const QStringList lines = lf.split(u'\n');
    const qint64 all = lines.size();
    const qsizetype head = text.startsWith(QStringLiteral("section name:"), Qt::CaseInsensitive) ? 2 : 1;
    for (qsizetype k = head; k < lines.size(); ++k) {
        const QStringList fields = lines[k].split(u'\t');
        if (isSampleHeader(fields[0], fields.size() > 1 ? fields[1] : QString())) {
            size.intervalLines = k;
            size.sampleLines = all - k;
            size.sampleIds += std::max<qint64>(0, size.sampleLines - 1 - (lines.last().isEmpty() ? 1 : 0));
            return size;
        }
        if (fields.size() <= intervalcol::Samples)
            continue;
        const QString &cell = fields[intervalcol::Samples];
        if (!cell.isEmpty() && cell != u"_")
            size.sampleIds += 1 + cell.count(QStringLiteral("; "));
    }
    size.intervalLines = all;
    return size;
}

// The count walks the text from TAB to TAB, many characters at a time: on
// texts of every length and any mix of line ends, TABs, IDs, sample headers
// and section name lines it counts what the long way counts, in text and in
// bytes alike.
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
                              QStringLiteral("Section name:\t"),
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
        // Bytes beyond ASCII where the sample header may stand are read as
        // the decoding of the whole text has them: each line after them may
        // be a sample row whose ID the reading links.
        if (bytes.size() == text.size())
            EXPECT_EQ(ofBytes.sampleIds, expected.sampleIds);
        else
            EXPECT_GE(ofBytes.sampleIds, expected.sampleIds);
        EXPECT_EQ(ofBytes.chars, bytes.size());
        if (HasFailure())
            break;
    }
}

// What a reading of the table makes, beside what its count charged for.
void expectCountedAtLeastRead(const model::TableSize &counted, const ReadOutcome &read)
{
    if (!read)
        return;
    const model::Section &s = read.result->section;
    qint64 ids = 0;
    for (const model::interval &iv : s.intervals)
        ids += iv.Samples.size();
    EXPECT_GE(counted.sampleIds, ids);
    EXPECT_GE(counted.intervalLines, s.nIntervals());
    EXPECT_GE(counted.sampleLines + counted.intervalLines, s.nIntervals() + s.nSamples());
}

// The count a reading is charged by is never below what the reading makes,
// of a file or of a pasted text: the tables of the fuzz corpus, and tables
// Save Data wrote that an editor saved again with LF, CRLF and lone CR
// line ends mixed (a lone CR ends a line of the reading in any text).
TEST(ReadBackBudget, TheCountIsNeverBelowWhatTheReadingMakes)
{
    const model::Section current = standardSection();
    const auto check = [&current](const QByteArray &bytes) {
        expectCountedAtLeastRead(countedTableSize(QByteArrayView(bytes)),
                                 readSectionTable(bytes, current, ReadMode::Replace));
        const QString text = QString::fromUtf8(bytes);
        expectCountedAtLeastRead(countedTableSize(text),
                                 readSectionTable(QStringView(text), current, ReadMode::Replace));
    };
    const QDir corpus(QStringLiteral(BV_FIXTURES_DIR "/../../fuzz/corpus/fuzz_section_table"));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_GT(files.size(), 100);
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        check(file.readAll());
        if (HasFailure())
            return;
    }
    // Sample headers that only the decoding of the whole text tells from a
    // row: beyond ASCII in either field, or in UTF-16; the reading links
    // the IDs of the samples into the interval, whose cell lists none.
    const QString unlisted = table(
        {intervalRow(1, 2)},
        {sampleRow(QStringLiteral("S"), 1, 0.5, 0.5), sampleRow(QStringLiteral("T"), 1, 0.6, 0.6)});
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char *>(unlisted.utf16()), unlisted.size() * 2);
    for (const QByteArray &bytes :
         {unlisted.toUtf8(),
          QString(unlisted).replace(QStringLiteral("Int. #"), QStringLiteral("\u00CFnt. #")).toUtf8(),
          QString(unlisted).replace(QStringLiteral("Sample ID"), QStringLiteral("\u017Fample ID")).toUtf8(),
          QString(unlisted).replace(QStringLiteral("Int. #"), QStringLiteral("\u00CFnt. #")).toLatin1(),
          utf16}) {
        SCOPED_TRACE(bytes.toStdString());
        ASSERT_TRUE(readSectionTable(bytes, current, ReadMode::Replace));
        check(bytes);
    }
    Rng rng(1871);
    int read = 0;
    for (int round = 0; round < 1000; ++round) {
        model::Section s = awkwardSection(rng);
        // Lengths that stack and have two-way times, so that most tables
        // read; most intervals list the IDs of their samples, as the pages
        // keep them, and the reading links the others.
        s.intervals.changeEach([&rng](model::interval &iv) {
            iv.thickness = pick(rng, 0, 5000) / 100.0;
            iv.velocity = pick(rng, 0, 1) * 2500;
            return true;
        });
        for (size_t i = 0; i < s.samples.size(); ++i) {
            const qint64 in = pick(rng, 0, int(s.nIntervals()));
            s.samples.change(i, [in](model::Sample &smp) { smp.Interval_num = in; });
            const model::Sample &smp = s.samples.record(i);
            if (s.hasInterval(in) && pick(rng, 0, 3) > 0)
                s.changeInterval(in, [&smp](model::interval &iv) { iv.Samples << smp.ID; });
        }
        QByteArray bytes;
        for (const QByteArray &line : formatDataTableUtf8(s).split('\n'))
            bytes += line + QByteArrayList{"\n", "\r\n", "\r"}.at(pick(rng, 0, 2));
        SCOPED_TRACE(bytes.toStdString());
        read += bool(readSectionTable(bytes, current, ReadMode::Replace));
        check(bytes);
        if (HasFailure())
            return;
    }
    EXPECT_GT(read, 500);
}

// An append (a file or a paste) makes a section that must read back: the
// section it stands on is charged with the table, by one formula, and a
// table the section alone leaves no room for is refused, naming both, while
// read alone (replaced) it would fit. Read, the rows are charged as Save
// Data writes them (a paste of notes beyond ASCII in UTF-8, not in the
// UTF-16 of its text), and the section made is held to that.
TEST(ReadBackBudget, AnAppendIsChargedForTheSectionItStandsOn)
{
    const auto withNotes = [](model::Section s) {
        s.intervals.changeEach([](model::interval &iv) {
            iv.notes = QString::fromUtf8("\xE7\xA0\x82\xE5\xB2\xA9, tr\xC3\xA8s fin");
            return true;
        });
        return s;
    };
    const model::Section current = withNotes(fieldSection(200));
    const QString saved = formatDataTable(withNotes(fieldSection(100)));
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
    // The rows as Save Data writes them: what a reading alone keeps of them.
    const ReadOutcome alone = readSectionTable(QStringView(saved), standardSection(), ReadMode::Replace);
    ASSERT_TRUE(alone);
    EXPECT_GE(alone.result->tableSize->chars, formatDataTableUtf8(alone.result->section).size());
    const model::TableSize made = *alone.result->tableSize + model::tableSize(current);
    ASSERT_GT(model::readingCost(made), model::readingCost(whole));
    {
        const BudgetFor held(model::readingCost(made) - 1);
        const ReadOutcome out = readSectionTable(QStringView(saved), current, ReadMode::Append);
        ASSERT_FALSE(out);
        EXPECT_EQ(out.failure.error, ReadError::TooLarge);
        EXPECT_TRUE(out.failure.dependsOnMode);
    }
    const BudgetFor held(model::readingCost(made));
    const ReadOutcome out = readSectionTable(QStringView(saved), current, ReadMode::Append);
    ASSERT_TRUE(out) << out.failure.reason.toStdString();
    EXPECT_EQ(out.result->section.nIntervals(), 300);
    EXPECT_EQ(out.result->tableSize, made);
    // What the append made, saved, is no larger than it is held to, and is
    // read back within the same budget.
    const QByteArray resaved = formatDataTableUtf8(out.result->section);
    EXPECT_GE(made.chars, resaved.size());
    const ReadOutcome again = readSectionTable(resaved, standardSection(), ReadMode::Replace);
    ASSERT_TRUE(again) << again.failure.reason.toStdString();
    EXPECT_EQ(again.result->section.nIntervals(), 300);
}
