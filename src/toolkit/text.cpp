#include "toolkit/text.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace toolkit {

bool sameText(QStringView a, QStringView b)
{
    // Letter case folds one character to one, so texts of different lengths
    // never match.
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

QString nameKey(QStringView name) { return name.toString().toCaseFolded(); }

QStringView LineReader::next()
{
    ++line_;
    const qsizetype n = text_.size();
    if (pos_ >= n)
        return {};
    const QChar *d = text_.data();
    qsizetype i = pos_;
    while (i < n) {
        const char16_t c = d[i].unicode();
        if (c <= u'\r' && (c == u'\n' || c == u'\r'))
            break;
        ++i;
    }
    const QStringView line = text_.sliced(pos_, i - pos_);
    if (i < n)
        i += (d[i] == u'\r' && i + 1 < n && d[i + 1] == u'\n') ? 2 : 1;
    pos_ = i;
    return line;
}

Lines splitLines(QStringView text)
{
    Lines out;
    LineReader reader(text);
    while (!reader.atEnd())
        out.lines << reader.next().toString();
    out.endsWithLineEnd = text.endsWith(u'\n') || text.endsWith(u'\r');
    return out;
}

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five bytes it
// leaves undefined keep their C1 code points.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

QString decodeOutsideText(QByteArrayView bytes)
{
    // Spreadsheets save "Unicode text" as UTF-16 with a byte-order mark.
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE, QStringConverter::Flag::Stateless)
            .decode(bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE, QStringConverter::Flag::Stateless)
            .decode(bytes.sliced(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(bytes);
}

QString withoutLineEnds(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

QString asTabField(const QString &text, QChar lineBreak)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QString(lineBreak));
    out.replace(QLatin1Char('\r'), lineBreak);
    out.replace(QLatin1Char('\n'), lineBreak);
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return out;
}

void appendCleanField(QByteArray &out, QStringView text, char lineBreak)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    if (n == 0)
        return;
    // Written in place: no UTF-16 unit gives more than 3 bytes (a surrogate
    // pair, two units, gives 4).
    const qsizetype start = out.size();
    out.resize(start + 3 * n);
    char *o = out.data() + start;
    for (qsizetype i = 0; i < n; ++i) {
        char32_t u = p[i];
        if (u < 0x80) {
            if (u == u'\t') {
                *o++ = ' ';
            } else if (u == u'\r') {
                if (i + 1 < n && p[i + 1] == u'\n')
                    ++i;
                *o++ = lineBreak;
            } else if (u == u'\n') {
                *o++ = lineBreak;
            } else {
                *o++ = char(u);
            }
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            u = QChar::surrogateToUcs4(char16_t(u), p[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(u)) {
            u = 0xFFFD;
        }
        if (u < 0x800) {
            *o++ = char(0xC0 | (u >> 6));
            *o++ = char(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            *o++ = char(0xE0 | (u >> 12));
            *o++ = char(0x80 | ((u >> 6) & 0x3F));
            *o++ = char(0x80 | (u & 0x3F));
        } else {
            *o++ = char(0xF0 | (u >> 18));
            *o++ = char(0x80 | ((u >> 12) & 0x3F));
            *o++ = char(0x80 | ((u >> 6) & 0x3F));
            *o++ = char(0x80 | (u & 0x3F));
        }
    }
    out.resize(o - out.constData());
}

QString shownPart(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    const qsizetype cut = std::max<qsizetype>(limit, 0);
    return text.left(cut > 0 && text.at(cut - 1).isHighSurrogate() ? cut - 1 : cut);
}

QString asSentence(const QString &reason)
{
    QString text = reason.trimmed();
    if (!text.isEmpty() && !text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?'))
        text += u'.';
    return text;
}

} // namespace toolkit
