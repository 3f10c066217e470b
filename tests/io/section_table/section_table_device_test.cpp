// Reading a section data table from a device, as File > Open reads a file:
// the same outcome as reading the same bytes, a start that is checked before
// the rest is read, and devices that fail.

#include "io/section_table/section_table_reader.h"
#include "io/section_table/table_builder.h"
#include "io/section_table/table_format.h"
#include "model/vocabularies.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QStringEncoder>

#include <cstring>

#include <gtest/gtest.h>

using namespace sectiontable;
using tabletest::intervalRow;
using tabletest::sampleRow;
using tabletest::table;

namespace {

model::Section standardSection()
{
    model::Section s;
    model::StandardDataTypes(s);
    return s;
}

// Bytes handed out one way only, as from a pipe; counts what was taken.
class OneWayDevice : public QIODevice {
public:
    explicit OneWayDevice(QByteArray bytes, qint64 failAt = -1)
        : bytes_(std::move(bytes)), failAt_(failAt)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 taken() const { return pos_; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        if (failAt_ >= 0 && pos_ >= failAt_) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        qint64 n = std::min(max, qint64(bytes_.size()) - pos_);
        if (failAt_ >= 0)
            n = std::min(n, failAt_ - pos_);
        std::memcpy(data, bytes_.constData() + pos_, size_t(n));
        pos_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 failAt_;
    qint64 pos_ = 0;
};

// What a read came to, in one comparable text.
std::string summary(const ReadOutcome &out)
{
    if (!out)
        return "failed " + std::to_string(int(out.failure.error)) + " at line "
            + std::to_string(out.failure.line);
    const ReadResult &r = *out.result;
    return "read v" + std::to_string(r.version) + " " + r.tableUnit.toStdString() + " name "
        + (r.sectionName ? r.sectionName->left(20).toStdString() : "none") + ", "
        + std::to_string(r.section.nIntervals()) + " intervals, "
        + std::to_string(r.section.nSamples()) + " samples, first "
        + (r.section.nIntervals() ? r.section.lithType[0].name.toStdString() : "-");
}

// The text as UTF-16 after its byte-order mark.
QByteArray utf16(const QString &text, QStringEncoder::Encoding encoding)
{
    QStringEncoder encode(encoding, QStringConverter::Flag::WriteBom);
    return encode.encode(text);
}

} // namespace

// Whatever the bytes, a file and a pipe give what the bytes give: the check
// of the start never refuses a table, nor lets anything else further.
TEST(SectionTableDevice, SameOutcomeAsTheBytes)
{
    const QByteArray v3 = testsupport::readFixture(QStringLiteral("section_v3.txt"));
    const QByteArray v1 = testsupport::readFixture(QStringLiteral("section_v1.txt"));
    QByteArray cp1252 = v1;
    cp1252.replace("\xC2\xB1", "\xB1");
    QByteArray utf8HeaderCp1252Rows = v1;
    utf8HeaderCp1252Rows.append("9\tKalkstein \x96 grau\n");
    QByteArray crOnly = v3;
    crOnly.replace('\n', '\r');
    QByteArray crlf = v3;
    crlf.replace("\n", "\r\n");
    const QByteArray header = headerText(3, u"ft").toUtf8();
    const QByteArray rows = table({intervalRow(1, 2), intervalRow(2, 3)}).toUtf8();
    const QByteArray longName = "Section Name:\t" + QByteArray(200000, 'N') + "\tx\r\n";

    const std::pair<const char *, QByteArray> cases[] = {
        {"version 3", v3},
        {"version 1", v1},
        {"Windows-1252", cp1252},
        {"UTF-8 header, Windows-1252 further on", utf8HeaderCp1252Rows},
        {"CR line ends", crOnly},
        {"CRLF line ends", crlf},
        {"byte-order mark", "\xEF\xBB\xBF" + v3},
        {"byte-order mark, Windows-1252", "\xEF\xBB\xBF" + cp1252},
        {"empty", QByteArray()},
        {"one line end", "\n"},
        {"header alone, no line end", header},
        {"header and a CR", header + "\r"},
        {"name line alone", "Section Name:\tX\n"},
        {"name line without line end", "Section Name:\tX"},
        {"name line, then a table", "section name:\tRidge\n" + rows},
        {"long name line, then a table", longName + rows},
        {"long name line, then no header", longName + "Interval\tLithology\n" + rows},
        {"two name lines", "Section Name:\tA\nSection Name:\tB\n" + rows},
        {"long first line", QByteArray(300000, 'x') + "\n" + rows},
        {"header with a blank", header + " \n" + rows.mid(rows.indexOf('\n') + 1)},
        {"bad row", table({intervalRow(1, 2), intervalRow(2, 1, {{2, QStringLiteral("abc")}})}).toUtf8()},
        {"binary", QByteArray("\x00\x01\xFF\xFE\r\n\x00", 7)},
        {"UTF-16", utf16(QString::fromUtf8(v3), QStringDecoder::Utf16LE)},
        {"UTF-16 big endian, name line",
         utf16(QString::fromUtf8("section name:\tRidge\r\n" + rows), QStringDecoder::Utf16BE)},
        {"UTF-16, no table", utf16(QStringLiteral("Interval\tLithology\n1\t2\n"), QStringDecoder::Utf16LE)},
    };
    const model::Section start = standardSection();
    // A spreadsheet's "Unicode text" reads as the same text in UTF-8 does.
    EXPECT_EQ(summary(readSectionTable(cases[std::size(cases) - 3].second, start, ReadMode::Replace)),
              summary(readSectionTable(v3, start, ReadMode::Replace)));
    for (const auto &[what, bytes] : cases) {
        SCOPED_TRACE(what);
        const std::string expected = summary(readSectionTable(bytes, start, ReadMode::Replace));
        QBuffer file;
        file.setData(bytes);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(summary(readSectionTable(file, start, ReadMode::Replace)), expected);
        OneWayDevice pipe(bytes);
        EXPECT_EQ(summary(readSectionTable(pipe, start, ReadMode::Replace)), expected);
    }
}

// A large file that is no table is refused after its start: the first line,
// or as much of it as could be a header; a name line is passed over without
// being kept.
TEST(SectionTableDevice, NoTableIsRefusedAfterItsStart)
{
    const QByteArray noLineEnds(20 << 20, 'a');
    const QByteArray longName = "Section Name:\t" + QByteArray(3 << 20, 'N') + "\n";
    const QByteArray rows = ("\n" + table({intervalRow(1, 2)}).toUtf8()).repeated(20000);
    struct Case {
        const char *what;
        QByteArray bytes;
        qint64 line;
        qint64 mayTake; // bytes the check may read
    };
    const Case cases[] = {
        {"no line ends", noLineEnds, 1, 256 << 10},
        {"no header", "Interval\tLithology\n" + rows, 1, 256 << 10},
        {"long name line, then no line ends", longName + noLineEnds, 2, longName.size() + (256 << 10)},
        {"long name line, then no header", longName + rows, 2, longName.size() + (256 << 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QBuffer file;
        file.setData(c.bytes);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const ReadOutcome out = readSectionTable(file, standardSection(), ReadMode::Replace);
        ASSERT_FALSE(out);
        EXPECT_EQ(out.failure.error, ReadError::NotATable);
        EXPECT_EQ(out.failure.line, c.line);
        EXPECT_LE(file.pos(), c.mayTake);
        OneWayDevice pipe(c.bytes);
        EXPECT_FALSE(readSectionTable(pipe, standardSection(), ReadMode::Replace));
        EXPECT_LE(pipe.taken(), c.mayTake);
    }
}

// UTF-16 that lost a byte: a clipboard drops the NUL that completes the last
// character, which big endian holds before the character's own byte.
TEST(SectionTableDevice, UTF16ShortOfOneByteReadsInEitherOrder)
{
    const QString text = table({intervalRow(1, 2), intervalRow(2, 3)});
    ASSERT_TRUE(text.endsWith(u'\n'));
    const model::Section start = standardSection();
    const std::string expected = summary(readSectionTable(text.toUtf8(), start, ReadMode::Replace));
    ASSERT_EQ(expected.rfind("read", 0), 0u);
    for (const auto encoding : {QStringDecoder::Utf16LE, QStringDecoder::Utf16BE}) {
        SCOPED_TRACE(encoding == QStringDecoder::Utf16LE ? "little endian" : "big endian");
        QByteArray bytes = utf16(text, encoding);
        bytes.remove(encoding == QStringDecoder::Utf16LE ? bytes.size() - 1 : bytes.size() - 2, 1);
        EXPECT_EQ(summary(readSectionTable(bytes, start, ReadMode::Replace)), expected);
        QBuffer file;
        file.setData(bytes);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(summary(readSectionTable(file, start, ReadMode::Replace)), expected);
    }
}

// UTF-16 saved without its byte-order mark reads as characters with NULs
// between: the refusal says what the text may be, short or long, read whole
// or refused after its start. Other text that is no table gets no such word.
TEST(SectionTableDevice, UTF16WithoutItsMarkIsNamedAsSuch)
{
    const QString text = table({intervalRow(1, 2), intervalRow(2, 3)});
    const QString longText = text + QString(text.mid(text.indexOf(u'\n') + 1)).repeated(2000);
    const QString hint = QStringLiteral("; the text may be UTF-16 without its byte-order mark");
    // The encoder's result refers to the encoder: turn it into bytes while
    // the encoder lives.
    const auto noMark = [](const QString &t, QStringEncoder::Encoding encoding) -> QByteArray {
        return QStringEncoder(encoding).encode(t);
    };
    const struct {
        const char *what;
        QByteArray bytes;
        bool named;
    } cases[] = {
        {"little endian", noMark(text, QStringEncoder::Utf16LE), true},
        {"big endian", noMark(text, QStringEncoder::Utf16BE), true},
        {"little endian, long", noMark(longText, QStringEncoder::Utf16LE), true},
        {"big endian, long", noMark(longText, QStringEncoder::Utf16BE), true},
        {"a name line", noMark(QStringLiteral("Section Name:\tRidge\n") + text, QStringEncoder::Utf16LE),
         true},
        {"no header", "Interval\tLithology\n1\t2\n", false},
        {"binary", QByteArray("\x00\x01\xFF\xFE\r\n\x00", 7), false},
        {"NUL bytes", QByteArray(64, '\0'), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QBuffer file;
        file.setData(c.bytes);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const ReadOutcome out = readSectionTable(file, standardSection(), ReadMode::Replace);
        ASSERT_FALSE(out);
        EXPECT_EQ(out.failure.error, ReadError::NotATable);
        EXPECT_EQ(out.failure.line, 1);
        EXPECT_EQ(out.failure.reason.endsWith(hint), c.named) << out.failure.reason.toStdString();
        EXPECT_TRUE(out.failure.reason.startsWith(QStringLiteral("this is not the header line")));
    }
}

TEST(SectionTableDevice, AFailingDeviceSaysWhy)
{
    const QByteArray bytes = testsupport::readFixture(QStringLiteral("section_v3.txt"));
    // At once, in the middle of the table, and in a long name line.
    const std::pair<QByteArray, qint64> cases[] = {
        {bytes, 0},
        {bytes, bytes.size() / 2},
        {"Section Name:\t" + QByteArray(1 << 20, 'N') + "\n" + bytes, 300000},
    };
    for (const auto &[data, failAt] : cases) {
        OneWayDevice pipe(data, failAt);
        const ReadOutcome out = readSectionTable(pipe, standardSection(), ReadMode::Replace);
        ASSERT_FALSE(out) << failAt;
        EXPECT_EQ(out.failure.error, ReadError::CannotRead);
        EXPECT_EQ(out.failure.reason, QStringLiteral("Input/output error"));
    }
}
