// The fast table cells give the very text of the toolkit's own forms.

#include "support/time_zone_guard.h"
#include "toolkit/dates.h"
#include "toolkit/numbers.h"
#include "toolkit/table_cells.h"
#include "toolkit/text.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

template <typename F>
QString cell(F append)
{
    QByteArray out("x"); // appends, never replaces
    append(out);
    EXPECT_TRUE(out.startsWith('x'));
    return QString::fromUtf8(out.mid(1));
}

std::vector<double> sampleReals()
{
    std::vector<double> v = {0, -0.0, 1, -1, 0.05, -0.05, 0.04999, 0.15, 0.25, 12.34, -12.35, 99.95,
                             -99.96, 1e-5, 9.99e-6, 1e16, 9.999e15, 1.5e20, -2.5e-300, 5e-324,
                             123456789.0, 2.0 / 3, std::numeric_limits<double>::max()};
    std::mt19937_64 rng(11);
    for (int k = 0; k < 3000; ++k) {
        const double mant = std::uniform_real_distribution<double>(-1, 1)(rng);
        v.push_back(mant * std::pow(10.0, std::uniform_int_distribution<int>(-8, 18)(rng)));
        v.push_back(std::uniform_int_distribution<int>(-99999, 99999)(rng) / 100.0);
        // Any double, and halves that round up through a carry.
        const quint64 bits = rng();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any))
            v.push_back(any);
        v.push_back((std::uniform_int_distribution<int>(-20000, 20000)(rng) + 0.5) / 10);
    }
    for (double carry : {9.95, 99.95, 999.96, -9.95, 0.95, 0.05, -0.04, 1e300, -1.7e308, 4.5e15})
        v.push_back(carry);
    // At and next to the halves of tenths, and about the largest value whose
    // tenths a whole number holds.
    for (double edge : {1500.0 + 50 * 0.013, 1500.65, 2.25, 0.35, 1e15, 999999999999999.9, 99999999999999.95,
                        4503599627370495.5, 1e14 + 0.25})
        for (double x : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, HUGE_VAL)})
            v.insert(v.end(), {x, -x});
    return v;
}

TEST(TableCells, NumbersAgreeWithTheToolkitForms)
{
    for (double v : sampleReals()) {
        SCOPED_TRACE(testing::Message() << v);
        EXPECT_EQ(cell([&](QByteArray &o) { toolkit::appendDecimal(o, v); }), toolkit::decimalText(v));
        EXPECT_EQ(cell([&](QByteArray &o) { toolkit::appendExportDecimal(o, v); }),
                  toolkit::decimalText(toolkit::exportRounded(v)));
        const QString one = cell([&](QByteArray &o) { toolkit::appendOneDecimal(o, v); });
        EXPECT_EQ(one, toolkit::Format(v, "#######.0"));
        EXPECT_EQ(one, toolkit::Format(v, "#####.0"));
    }
    for (qint64 n : {qint64(0), qint64(7), qint64(-7), qint64(-10), qint64(10), qint64(59), qint64(2015),
                     std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(cell([&](QByteArray &o) { toolkit::appendInteger(o, n); }), QString::number(n));
        if (std::abs(double(n)) < 1e15) { // exact as a double
            EXPECT_EQ(cell([&](QByteArray &o) { toolkit::appendTwoDigits(o, n); }),
                      toolkit::Format(double(n), "00"));
        }
    }
    // Non-finite values keep the cell a number.
    for (double v : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_EQ(cell([&](QByteArray &o) { toolkit::appendDecimal(o, v); }), "0");
        EXPECT_EQ(cell([&](QByteArray &o) { toolkit::appendExportDecimal(o, v); }), "0");
        EXPECT_EQ(cell([&](QByteArray &o) { toolkit::appendOneDecimal(o, v); }), ".0");
    }
}

TEST(TableCells, ColourDigitsAreEachChannelAsThreeDigits)
{
    for (int r : {0, 9, 51, 128, 255})
        for (int g : {0, 10, 99, 255})
            for (int b : {0, 1, 100, 254}) {
                const toolkit::Color c = toolkit::makeColor(r, g, b, 255);
                EXPECT_EQ(cell([&](QByteArray &o) { toolkit::appendColourDigits(o, c); }),
                          toolkit::Format(r, "000") + toolkit::Format(g, "000") + toolkit::Format(b, "000"));
            }
}

TEST(TableCells, DatesAgreeWithLocalDatePartsAndFallBackToTheEpoch)
{
    const double far = 400000.0 * 365 * 86400;
    for (const char *zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "CET-1CEST,M3.5.0,M10.5.0/3", "<+1345>-13:45"}) {
        SCOPED_TRACE(zone);
        TimeZoneGuard guard(zone);
        const toolkit::TableDates dates;
        const toolkit::DateParts epoch = *toolkit::localDateParts(0);
        std::mt19937_64 rng(5);
        std::vector<double> moments = {0, -1, 0.9, -0.5, 1425884709, 1711846800, 1711850399.99,
                                       -62135596800.0, 253402300799.0, 253402387200.0, -far, far,
                                       1e300, std::nan("")};
        for (int k = 0; k < 2000; ++k)
            moments.push_back(std::uniform_real_distribution<double>(-7e10, 2.6e11)(rng));
        for (double t : moments) {
            SCOPED_TRACE(testing::Message() << std::fixed << t);
            EXPECT_EQ(dates.at(t), toolkit::localDateParts(t).value_or(epoch));
        }
    }
}

TEST(TableCells, CleanFieldIsAsTabFieldInUtf8)
{
    const QString texts[] = {
        "", "plain", "a\tb", "two\nlines", "cr\rlf\r\n", "\r\n\r\n", "\n\r", "|bar|",
        QString::fromUtf8("caf\xC3\xA9 \xC2\xB1 \xE2\x82\xAC \xF0\x9F\x98\x80"), "end\r",
    };
    // Printable ASCII is cleaned four units at a time: a TAB, a line end, another
    // control, a blank, DEL or a character beyond ASCII at each place of such a
    // run and of the run after, in texts that end inside a run and after one.
    std::vector<QString> cases(std::begin(texts), std::end(texts));
    for (const char16_t *odd :
         {u"\t", u"\r", u"\n", u"\r\n", u"\x01", u"\x1F", u" ", u"\x7F", u"\x80", u"\u00E9", u"\U0001F600"})
        for (int at = 0; at < 9; ++at)
            for (int length : {9, 12, 40})
                cases.push_back(QString("Sandstone, ripples at the top; burrows 0123")
                                    .left(length)
                                    .insert(at, QString::fromUtf16(odd)));
    for (const QString &t : cases) {
        SCOPED_TRACE(t.toStdString());
        for (char lineBreak : {' ', '|'}) {
            QByteArray out("x");
            toolkit::appendCleanField(out, t, lineBreak);
            EXPECT_EQ(out, "x" + toolkit::asTabField(t, QLatin1Char(lineBreak)).toUtf8());
        }
    }
    // A lone surrogate cannot become UTF-8: it is the replacement character.
    QByteArray out;
    toolkit::appendCleanField(out, QString(QChar(0xD800)) + "a");
    EXPECT_EQ(out, "\xEF\xBF\xBD" "a");
}

// The UTF-8 length of a text is the length of the clean field written of it
// wherever it has no CRLF (which becomes one byte), on texts long enough for
// the eight units looked at a time, surrogates at any place among them.
TEST(TableCells, Utf8LengthIsTheLengthOfTheFieldWritten)
{
    const QString pieces[] = {"a",
                              "\t",
                              "\n",
                              QString::fromUtf8("\xC3\xA9"),
                              QString::fromUtf8("\xDF\xBF"),
                              QString::fromUtf8("\xE0\xA0\x80"),
                              QString::fromUtf8("\xEF\xBF\xBF"),
                              QString::fromUtf8("\xF0\x9F\x98\x80"),
                              QString(QChar(0xD800)),
                              QString(QChar(0xDC00)),
                              QString(QChar(0x7F)),
                              QString(QChar(0x80))};
    std::mt19937_64 rng(11);
    for (int round = 0; round < 2000; ++round) {
        QString t;
        for (int n = int(rng() % 40); n > 0; --n)
            t += pieces[rng() % std::size(pieces)];
        QByteArray out;
        toolkit::appendCleanField(out, t);
        ASSERT_EQ(toolkit::utf8Length(t), out.size()) << t.toStdString();
    }
    // Long enough that the counts of the blocks are added up on the way.
    const QString longText = QString::fromUtf8("\xC3\xA9"
                                               "ab"
                                               "\xE7\xA0\x82"
                                               "cd")
                                 .repeated(300000);
    QByteArray longField;
    toolkit::appendCleanField(longField, longText);
    EXPECT_EQ(toolkit::utf8Length(longText), longField.size());
    QByteArray out;
    toolkit::appendCleanField(out, u"a\r\nb");
    EXPECT_EQ(toolkit::utf8Length(u"a\r\nb"), out.size() + 1);
}

} // namespace
