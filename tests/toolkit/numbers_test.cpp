// Number patterns, decimal text and the strict and lenient readers.

#include "toolkit/numbers.h"

#include <QLocale>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

using namespace toolkit;

namespace {

struct FormatCase {
    double value;
    const char *pattern;
    const char *expected;
};

TEST(NumberPattern, FormatsAsTheListsAndLabelsShowNumbers)
{
    const FormatCase cases[] = {
        // Interval thickness and running sum: one decimal, at least one digit.
        {0, "-######0.0", "0.0"},
        {2.5, "-######0.0", "2.5"},
        {1, "-######0.0", "1.0"},
        {3.9, "-########0.0", "3.9"},
        {12.34, "-########0.0", "12.3"},
        {-1.26, "-########0.0", "-1.3"},
        // Rounding is half away from zero, on the digits the user sees.
        {0.05, "-######0.0", "0.1"},
        {-0.05, "-######0.0", "-0.1"},
        {0.25, "#######0.0", "0.3"},
        {2.675, "#####.0#", "2.68"},
        {1.255, "#####.0#", "1.26"},
        {0.95, "-######0.0", "1.0"},
        {9.96, "-######0.0", "10.0"},
        {999.99, "-######0.0", "1000.0"},
        // A value that rounds to zero loses its sign.
        {-0.04, "-######0.0", "0.0"},
        {-0.4, "-##########", ""},
        // More integer digits than marks are all kept.
        {123456789.25, "-######0.0", "123456789.3"},
        {1e20, "-##########", "100000000000000000000"},
        // Whole numbers: no required digit, so 0 is an empty cell.
        {0, "-##########", ""},
        {0, "-########", ""},
        {95, "-##########", "95"},
        {-20, "-########", "-20"},
        {2.5, "-##########", "3"},
        {-2.5, "-##########", "-3"},
        // "#"-only integer part: no digit for a zero integer part.
        {0, "#######.0", ".0"},
        {0.5, "#######.0", ".5"},
        {0.5, "#.0", ".5"},
        {-0.5, "###.0", "-.5"},
        {-3.21, "#######.0", "-3.2"},
        {12345678.04, "#####.0", "12345678.0"},
        {0.64, "-#######.0#", ".64"},
        {0.64, "#######0.0#", "0.64"},
        // Optional decimals drop their trailing zeros.
        {4, "#####.0#", "4.0"},
        {1.25, "#####.0#", "1.25"},
        {1.999, "####.0#", "2.0"},
        {1.5, "####.0#", "1.5"},
        // Required digits pad on the left.
        {7, "00", "07"},
        {0, "00", "00"},
        {2024, "00", "2024"},
        {5, "000", "005"},
        {255, "000", "255"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Format(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected))
            << c.value << " with " << c.pattern;
}

TEST(NumberPattern, NonFiniteValuesSayWhatTheyAre)
{
    EXPECT_EQ(Format(std::nan(""), QStringLiteral("-######0.0")), QStringLiteral("nan"));
    EXPECT_EQ(Format(-HUGE_VAL, QStringLiteral("00")), QStringLiteral("-inf"));
}

TEST(NumberPattern, UserLocaleGivesItsSeparatorSignAndDigitsButNoGrouping)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(FormatInLocale(1.25, QStringLiteral("#####.0#"), german), QStringLiteral("1,25"));
    EXPECT_EQ(FormatInLocale(-12345.46, QStringLiteral("-######0.0"), german), QStringLiteral("-12345,5"));
    EXPECT_EQ(FormatInLocale(7, QStringLiteral("00"), german), QStringLiteral("07"));

    // A locale with digits of its own: Qt's own conversion is the oracle.
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
    EXPECT_EQ(FormatInLocale(7, QStringLiteral("00"), arabic), arabic.toString(0) + arabic.toString(7));
    EXPECT_EQ(FormatInLocale(-1.5, QStringLiteral("-0.0"), arabic), arabic.toString(-1.5, 'f', 1));

    EXPECT_EQ(FormatInLocale(0.5, QStringLiteral("#.0"), QLocale::c()), QStringLiteral(".5"));
}

// The text a person reads: at most 15 significant digits, so the noise of
// binary arithmetic is gone, and every decimal of up to 15 digits that was
// read comes back as it stood.
TEST(DecimalText, FifteenSignificantDigitsWithoutTrailingZeros)
{
    // A column of thicknesses summed as the writer sums them: 0.30000000000000004,
    // then 225.10000000000002.
    double running = 0;
    for (double t : {0.1, 0.2, 224.8})
        running += t;
    const std::pair<double, const char *> cases[] = {
        {50, "50"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {0, "0"},
        {-0.0, "0"},
        {123456.789, "123456.789"},
        {0.1 + 0.2, "0.3"},
        {-(0.1 + 0.2), "-0.3"},
        {running, "225.1"},
        {238.61, "238.61"},
        {238.60999999999999, "238.61"},
        {3.9370078680000002, "3.937007868"},
        {9.842519670000001, "9.84251967"},
        {100 / 25.4, "3.93700787401575"},
        {100 / 25.4 * 2.5, "9.84251968503937"},
        {2.0 / 3, "0.666666666666667"},
        {-1.0 / 3, "-0.333333333333333"},
        {-0.00012, "-0.00012"},
        {0.00001, "0.00001"},
        {0.000009999999999999999, "0.00001"},
        {1.23456789012345678e-5, "0.0000123456789012346"},
        {1e15, "1000000000000000"},
        {123456789012345678.0, "1.23456789012346e+17"},
        {9999999999999999.0, "1e+16"},
        {1e20, "1e+20"},
        {-1.5e20, "-1.5e+20"},
        {1e-7, "1e-07"},
        {1e300 / 3, "3.33333333333333e+299"},
        {5e-324, "4.94065645841247e-324"},
        {2016, "2016"},
        {-7, "-7"},
        {9007199254740993.0, "9007199254740990"},
        {DBL_MAX, "1.79769313486231e+308"},
        {-DBL_MAX, "-1.79769313486231e+308"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(decimalText(value), QString::fromLatin1(text)) << text;

    // Every text reads back as a finite number, and as the same one again.
    for (const auto &[value, text] : cases) {
        const std::optional<double> back = parseReal(decimalText(value));
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(decimalText(*back), QString::fromLatin1(text));
    }
    // Decimals of up to 15 digits come back unchanged.
    std::mt19937_64 rng(5);
    for (int k = 0; k < 20000; ++k) {
        const qint64 digits = std::uniform_int_distribution<qint64>(1, 999999999999999)(rng);
        const int scale = std::uniform_int_distribution<int>(0, 14)(rng);
        QString text = QString::number(digits);
        if (scale > 0) {
            text = QString(qMax(0, scale + 1 - int(text.size())), u'0') + text;
            text.insert(text.size() - scale, u'.');
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        if (k % 2)
            text.prepend(u'-');
        const double v = *parseReal(text);
        if (std::fabs(v) >= 1e-5) {
            ASSERT_EQ(decimalText(v), text);
        }
    }
    EXPECT_EQ(decimalText(std::nan("")), QStringLiteral("nan"));
    EXPECT_EQ(decimalText(-HUGE_VAL), QStringLiteral("-inf"));
}

// Doubles that test a rounding: next to the largest and the smallest normal
// values, subnormals, random bit patterns, decimals of 1 to 17 digits as a
// reader makes them, and sums of them.
std::vector<double> awkwardDoubles()
{
    std::vector<double> values = {0.1 + 0.2, 100 / 25.4, 9007199254740993.0, 1e23, 2.675};
    for (double v = DBL_MAX; values.size() < 20000; v = std::nextafter(v, 0))
        values.push_back(v);
    for (double v = DBL_MIN; values.size() < 40000; v = std::nextafter(v, 0)) // into the subnormals
        values.push_back(v);
    for (double v = DBL_MIN; values.size() < 60000; v = std::nextafter(v, HUGE_VAL))
        values.push_back(v);
    std::mt19937_64 rng(17);
    for (int k = 0; k < 200000; ++k) {
        const quint64 bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v) && v != 0)
            values.push_back(v);
        // Decimals of 1 to 17 digits as a reader makes them, and sums of them.
        const int digits = std::uniform_int_distribution<int>(1, 17)(rng);
        const std::string text = std::to_string(rng() % 100000000000000000ull).substr(0, size_t(digits)) + "e"
            + std::to_string(std::uniform_int_distribution<int>(-330, 310)(rng));
        double read = 0;
        std::from_chars(text.data(), text.data() + text.size(), read);
        if (std::isfinite(read) && read != 0)
            values.push_back(k % 2 ? -read : read);
        values.push_back(double(rng() % 100000) / 100 + double(rng() % 100000) / 1000);
    }
    return values;
}

// decimalChars finds its digits first as the shortest that read back as the
// value, and is to give byte for byte the text of the rounding to 15 digits:
// checked over values of every kind, beside the ones a table holds.
TEST(DecimalText, ShortestDigitsGiveTheTextOfTheRounding)
{
    for (double v : awkwardDoubles()) {
        char fast[kDecimalCharsMax], rounding[kDecimalCharsMax];
        const std::string text(fast, size_t(decimalChars(v, fast)));
        ASSERT_EQ(text, std::string(rounding, size_t(decimalCharsByRounding(v, rounding))));
        // decimalRounded is what the text reads back as, and the writers' one
        // finding of both gives the two.
        ASSERT_EQ(decimalRounded(v), *parseReal(QString::fromStdString(text))) << text;
        char both[kDecimalCharsMax];
        double readBack = 0;
        ASSERT_EQ(std::string(both, size_t(decimalCharsReadBack(v, both, readBack))), text);
        ASSERT_EQ(readBack, decimalRounded(v)) << text;
    }
    for (double v : {0.0, -0.0, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        char both[kDecimalCharsMax];
        double readBack = 0;
        ASSERT_EQ(std::string(both, size_t(decimalCharsReadBack(v, both, readBack))), "0");
        EXPECT_TRUE(std::memcmp(&readBack, &v, sizeof v) == 0) << v; // -0 and nan as they are
    }
}

// The export's text is found from the value's digits, without reading the
// rounded value back; it must be the text of the rounded value.
TEST(ExportRounded, ExportCharsAreTheTextOfTheRoundedValue)
{
    std::vector<double> values = awkwardDoubles();
    for (double v : {0.0, -0.0, HUGE_VAL, -HUGE_VAL, std::nan(""), 1e308, 9.99999999999951e307,
                     1.000000000005, 2.0000000000005, 999999999999.5})
        values.push_back(v);
    for (double v : values) {
        char direct[kDecimalCharsMax], longWay[kDecimalCharsMax];
        ASSERT_EQ(std::string(direct, size_t(exportChars(v, direct))),
                  std::string(longWay, size_t(decimalChars(exportRounded(v), longWay))))
            << decimalText(v).toStdString();
    }
}

// Exports write the value rounded to 12 significant digits: the noise of
// binary arithmetic goes, the digits the data has stay.
TEST(ExportRounded, DropsBinaryNoiseAndKeepsRealDigits)
{
    const std::pair<double, const char *> cases[] = {
        {2.22 * 100, "222"}, // 221.99999999999997
        {0.58 * 100, "58"},  // 57.99999999999999
        {9.2 * 100, "920"},  // 919.9999999999999
        {1265.0 / 3, "421.666666667"},
        {0.1 + 0.2, "0.3"},
        {-(0.1 + 0.2), "-0.3"},
        {-0.0, "0"},
        {0, "0"},
        {-122.419415612345, "-122.419415612"},
        {37.7749295, "37.7749295"},
        {0.0001234567890123, "0.000123456789012"},
        {99999999999.95, "99999999999.9"}, // 12 digits, the last rounded
        {999999999999.5, "1000000000000"},
        {1e20 / 3, "3.33333333333e+19"},
        {1e-7 / 3, "3.33333333333e-08"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(decimalText(exportRounded(value)), QString::fromLatin1(text))
            << decimalText(value).toStdString();

    // The largest, the smallest and the non-finite values stay numbers as they were.
    EXPECT_TRUE(std::isfinite(exportRounded(DBL_MAX)));
    EXPECT_EQ(exportRounded(5e-324), 5e-324);
    EXPECT_TRUE(std::isnan(exportRounded(std::nan(""))));
    EXPECT_EQ(exportRounded(HUGE_VAL), HUGE_VAL);
}

TEST(ParseReal, AcceptsOneWholeNumberAndNothingElse)
{
    const std::pair<const char *, std::optional<double>> cases[] = {
        {"12", 12},
        {"-1.5", -1.5},
        {" 1", 1},
        {"1 ", 1},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"+2", 2},
        {"1e999", std::nullopt},
        {"-1e999", std::nullopt},
        {"1e-400", 0.0},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1,5", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12abc", std::nullopt},
        {"0x10", std::nullopt},
        {"+-1", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(parseReal(QString::fromLatin1(text)), expected) << '"' << text << '"';
    // Digits of other scripts are no number of ours.
    EXPECT_EQ(parseReal(QStringLiteral("\u0661")), std::nullopt);
}

// Of what parseReal refuses, a number written whole but beyond a double is
// told apart from text that is no number.
TEST(ParseReal, TellsANumberTooLargeFromNoNumber)
{
    const std::string digits400 = "1" + std::string(400, '0');
    const std::string tiny = "0." + std::string(5000, '0') + "1";
    const std::pair<std::string, bool> cases[] = {
        {"1e400", true},   {" -1e999 ", true}, {"+1e400", true},   {"inf", true},      {"-Infinity", true},
        {digits400, true}, {"1e5000", true},   {"1e-5000", false}, {tiny, false},      {"1e-400", false},
        {"12", false},     {"1-2", false},     {"1e400x", false},  {"nan", false},     {"1,5", false},
        {"", false},       {"e400", false},    {"1e", false},      {"--1e400", false}, {"\u0661e400", false},
    };
    for (const auto &[text, tooLarge] : cases)
        EXPECT_EQ(toolkit::isTooLargeNumber(QString::fromUtf8(text.c_str())), tooLarge)
            << '"' << text.substr(0, 20) << '"';
}

TEST(ParseInteger, AcceptsWholeNumbersInRange)
{
    const std::pair<const char *, std::optional<qint64>> cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+3", 3},
        {" 8 ", 8},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(parseInteger(QString::fromLatin1(text)), expected) << '"' << text << '"';
}

TEST(ParseCount, DigitsOnlyUpToTheLimitWithoutWrappingAround)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    const std::tuple<const char *, qint64, std::optional<qint64>> cases[] = {
        {"255", 255, 255},
        {"256", 255, std::nullopt},
        {"007", 255, 7},
        {"+1", 255, std::nullopt},
        {" 1", 255, std::nullopt},
        {"", 255, std::nullopt},
        {"9223372036854775807", max, max},
        // Twenty digits would wrap a 64-bit count past the limit.
        {"18446744073709551617", max, std::nullopt},
        {"99999999999999999999", max, std::nullopt},
    };
    for (const auto &[text, limit, expected] : cases)
        EXPECT_EQ(parseCount(QString::fromLatin1(text), limit), expected) << '"' << text << '"';
}

TEST(Val, TakesTheNumberAtTheStartAndCountsNoNumberAsZero)
{
    // Whether the text starts with a number at all tells a cell holding 0
    // from one holding no number.
    struct Case {
        const char *text;
        double expected;
        bool isNumber;
    };
    const Case cases[] = {
        {"12abc", 12, true},
        {"1,5", 1, true},
        {" 1", 1, true},
        {"-", 0, false},
        {"", 0, false},
        {"abc", 0, false},
        {"-2.5e2x", -250, true},
        {"2e", 2, true},
        {"3e+", 3, true},
        {".5", 0.5, true},
        {"+4", 4, true},
        {"1e999", 0, false},
        {"-1e-400x", 0, true},
        {"nan", 0, false},
        {"inf", 0, false},
        {"  -0.75 m", -0.75, true},
        {"0", 0, true},
        {"#VALUE!", 0, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(val(QString::fromLatin1(c.text)), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(leadingNumber(QString::fromLatin1(c.text)).has_value(), c.isNumber)
            << '"' << c.text << '"';
    }
}

TEST(ParseHexColor, ReadsSixDigitsAsOpaqueAndEightWithTransparency)
{
    EXPECT_EQ(parseHexColor(u"#FFB500"), toolkit::makeColor(255, 181, 0));
    EXPECT_EQ(parseHexColor(u"ffb500"), toolkit::makeColor(255, 181, 0));
    EXPECT_EQ(parseHexColor(u"&h40FFFFFF"), toolkit::makeColor(255, 255, 255, 0x40));
    for (const char16_t *bad : {u"#FFF", u"#GG0000", u"", u"#", u"#FFB5000"})
        EXPECT_EQ(parseHexColor(bad), std::nullopt) << QString::fromUtf16(bad).toStdString();
}

} // namespace
