#include "toolkit/text.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// One step through UTF-8 from a byte beyond ASCII, by Unicode's table of
// well-formed byte sequences. A step that is no character is the maximal
// part of one (the lead and the continuation bytes that could still belong
// to it, at least one byte), as the Unicode standard counts replacements.
struct Utf8Step {
    int length = 1;
    bool valid = false;
};

Utf8Step utf8Step(const unsigned char *p, qsizetype left)
{
    const unsigned char lead = p[0];
    int need = 0;
    unsigned char lo = 0x80, hi = 0xBF; // the range of the byte after the lead
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0)
            lo = 0xA0; // no overlong form
        else if (lead == 0xED)
            hi = 0x9F; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0)
            lo = 0x90;
        else if (lead == 0xF4)
            hi = 0x8F; // nothing beyond U+10FFFF
    } else {
        return {};
    }
    for (int k = 1; k <= need; ++k) {
        if (k >= left || p[k] < lo || p[k] > hi)
            return {k, false};
        lo = 0x80;
        hi = 0xBF;
    }
    return {need + 1, true};
}

char32_t utf8CodePoint(const unsigned char *p, int length)
{
    if (length == 2)
        return char32_t((p[0] & 0x1F) << 6 | (p[1] & 0x3F));
    if (length == 3)
        return char32_t((p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
    return char32_t((p[0] & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F));
}

const unsigned char *bytesOf(QByteArrayView bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.data());
}

// Whether the bytes hold a well-formed UTF-8 sequence beyond ASCII that
// Windows-1252 text does not form by chance. Its letters beyond ASCII stand
// one byte each among ASCII, so a sequence of three or four bytes (a lead of
// 0xE0 to 0xF4 and two or three of 0x80 to 0xBF) is as good as never one. A
// pair is: an accented capital or "ß" (0xC6 to 0xDF) before a quote, a dash
// or a no-break space (0x80 to 0xBF) is a character of UTF-8, "Ø" and a
// no-break space an Arabic letter. So a pair counts only when it is a
// character of Latin-1 or an accented letter of Latin Extended-A (U+0080 to
// U+017F: "Â", "Ã", "Ä" or "Å" before a sign, as "Ã©", which no one writes),
// or when two pairs stand side by side, as the letters of a Greek or Cyrillic
// word do and chance pairs do not. A text that holds one such sequence is
// UTF-8, however many stray bytes a pasted word of Windows-1252 added to it.
bool holdsUtf8Character(QByteArrayView bytes)
{
    const unsigned char *p = bytesOf(bytes);
    const qsizetype n = bytes.size();
    qsizetype pairEnd = -1; // where the last pair outside Latin-1 ended
    for (qsizetype i = 0; i < n;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const Utf8Step step = utf8Step(p + i, n - i);
        if (step.valid) {
            if (step.length > 2 || utf8CodePoint(p + i, 2) <= 0x17F || pairEnd == i)
                return true;
            pairEnd = i + 2;
        }
        i += step.length;
    }
    return false;
}

// UTF-8 with U+FFFD for each step that is no character, noting its line.
QString decodeUtf8Replacing(QByteArrayView bytes, ReplacedBytes *replaced)
{
    const unsigned char *p = bytesOf(bytes);
    const qsizetype n = bytes.size();
    QString out(n, Qt::Uninitialized); // no character takes more units than bytes
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    qint64 line = 1;
    qint64 lastNoted = 0;
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            *o++ = c;
            // LF, CRLF and a lone CR each end one line.
            if (c == '\n' || (c == '\r' && !(i + 1 < n && p[i + 1] == '\n')))
                ++line;
            ++i;
            continue;
        }
        const Utf8Step step = utf8Step(p + i, n - i);
        if (step.valid) {
            const char32_t u = utf8CodePoint(p + i, step.length);
            if (u >= 0x10000) {
                *o++ = QChar::highSurrogate(u);
                *o++ = QChar::lowSurrogate(u);
            } else {
                *o++ = char16_t(u);
            }
        } else {
            *o++ = QChar::ReplacementCharacter;
            if (replaced && line != lastNoted) {
                lastNoted = line;
                ++replaced->lineCount;
                if (replaced->lines.size() < ReplacedBytes::kLinesKept)
                    replaced->lines.push_back(line);
            }
        }
        i += step.length;
    }
    out.resize(o - reinterpret_cast<const char16_t *>(out.constData()));
    return out;
}

} // namespace

QString decodeOutsideText(QByteArrayView bytes) { return decodeOutsideText(bytes, nullptr); }

QString decodeOutsideText(QByteArrayView bytes, ReplacedBytes *replaced)
{
    if (replaced)
        *replaced = {};
    // Spreadsheets save "Unicode text" as UTF-16 with a byte-order mark.
    // The X11 clipboard drops a last NUL byte, leaving an odd count: the last
    // byte is read with the NUL that completes it, after it in little endian
    // and before it in big endian, where the NUL of an ASCII character leads.
    const auto utf16 = [bytes](QStringDecoder::Encoding encoding) -> QString {
        QStringDecoder decode(encoding, QStringConverter::Flag::Stateless);
        if (bytes.size() % 2 == 0)
            return decode.decode(bytes.sliced(2));
        QByteArray whole = bytes.sliced(2).toByteArray();
        whole.insert(encoding == QStringDecoder::Utf16BE ? whole.size() - 1 : whole.size(), '\0');
        return decode.decode(whole);
    };
    if (bytes.startsWith("\xFF\xFE"))
        return utf16(QStringDecoder::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return utf16(QStringDecoder::Utf16BE);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    if (!holdsUtf8Character(bytes))
        return decodeWindows1252(bytes);
    return decodeUtf8Replacing(bytes, replaced);
}

bool mayBeUtf16WithoutMark(QStringView line)
{
    const qsizetype n = line.size();
    if (n < 4)
        return false;
    std::array<qsizetype, 2> nul = {0, 0}; // at even and at odd places
    for (qsizetype i = 0; i < n; ++i)
        nul[i % 2] += line[i].isNull() ? 1 : 0;
    // A character beyond Latin-1 has no NUL byte, and a few may stand in the line.
    const std::array<qsizetype, 2> places = {(n + 1) / 2, n / 2};
    const auto most = [&](int k) { return 4 * nul[k] >= 3 * places[k]; };
    const auto few = [&](int k) { return 4 * nul[k] <= places[k]; };
    return (most(0) && few(1)) || (most(1) && few(0));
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

char *writeCleanField(char *out, QStringView text, char lineBreak)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    char *o = out;
    for (qsizetype i = 0; i < n; ++i) {
        // Most texts are printable ASCII: four units at a time, read as one
        // word, each its own byte, when none is at or above 0x80 and none below
        // a blank (a TAB, a line end). A unit below a blank sets the top bit of
        // its lane in the difference; a borrow from it can set that of the next
        // lane too, which only sends those units the long way.
        if constexpr (std::endian::native == std::endian::little) {
            while (i + 4 <= n) {
                quint64 units;
                std::memcpy(&units, p + i, sizeof units);
                if ((units & 0xFF80FF80FF80FF80u) != 0
                    || ((units - 0x0020002000200020u) & 0x8000800080008000u) != 0)
                    break;
                o[0] = char(units);
                o[1] = char(units >> 16);
                o[2] = char(units >> 32);
                o[3] = char(units >> 48);
                o += 4;
                i += 4;
            }
            if (i == n)
                break;
        }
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
    return o;
}

void appendCleanField(QByteArray &out, QStringView text, char lineBreak)
{
    if (text.isEmpty())
        return;
    // Written in place: no UTF-16 unit gives more than 3 bytes (a surrogate
    // pair, two units, gives 4).
    const qsizetype start = out.size();
    out.resize(start + kCleanFieldBytesPerUnit * text.size());
    char *data = out.data();
    out.resize(writeCleanField(data + start, text, lineBreak) - data);
}

qint64 utf8Length(QStringView text)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qint64 bytes = n;
    // One unit, and the unit after it when the two are a pair.
    const auto oneUnit = [&](qsizetype &i) {
        const char16_t u = p[i++];
        if (u < 0x80)
            return;
        bytes += u < 0x800 ? 1 : 2;
        if (QChar::isHighSurrogate(u) && i < n && QChar::isLowSurrogate(p[i]))
            ++i; // four bytes for the two units
    };
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight units at a time where they hold no surrogate: each above U+007F
    // adds a byte, each above U+07FF one more, summed lane by lane (a lane
    // that compares true is -1) and added up every so many blocks, before
    // a lane could overflow. A table of a million rows is measured in a
    // small part of its reading.
    const __m128i bias = _mm_set1_epi16(short(0x8000)); // compared as unsigned
    const __m128i above7F = _mm_set1_epi16(short(0x7F ^ 0x8000));
    const __m128i above7FF = _mm_set1_epi16(short(0x7FF ^ 0x8000));
    const __m128i surrogateBits = _mm_set1_epi16(short(0xF800));
    const __m128i surrogate = _mm_set1_epi16(short(0xD800));
    __m128i lanes = _mm_setzero_si128();
    int blocks = 0;
    const auto addLanes = [&] {
        alignas(16) short sums[8];
        _mm_store_si128(reinterpret_cast<__m128i *>(sums), lanes);
        for (short v : sums)
            bytes -= v; // each lane holds minus its count
        lanes = _mm_setzero_si128();
        blocks = 0;
    };
    while (i + 8 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, surrogateBits), surrogate)) != 0) {
            const qsizetype end = i + 8;
            while (i < end)
                oneUnit(i);
            continue;
        }
        const __m128i u = _mm_xor_si128(v, bias);
        lanes = _mm_add_epi16(lanes,
                              _mm_add_epi16(_mm_cmpgt_epi16(u, above7F), _mm_cmpgt_epi16(u, above7FF)));
        if (++blocks == 16000) // two a block and lane: 32,000 at most
            addLanes();
        i += 8;
    }
    addLanes();
#endif
    while (i < n)
        oneUnit(i);
    return bytes;
}

QString shownPart(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    const qsizetype cut = std::max<qsizetype>(limit, 0);
    return text.left(cut > 0 && text.at(cut - 1).isHighSurrogate() ? cut - 1 : cut);
}

QString linesText(const std::vector<qint64> &first, qint64 count)
{
    QStringList numbers;
    for (std::size_t i = 0; i < first.size() && i < kLinesNamed; ++i)
        numbers << QString::number(first[i]);
    if (const qint64 more = count - qint64(numbers.size()); more > 0)
        numbers << QStringLiteral("%1 more").arg(more);
    return (numbers.size() == 1 ? QStringLiteral("line ") : QStringLiteral("lines ")) + listed(numbers);
}

QString listed(const QStringList &items)
{
    if (items.size() <= 1)
        return items.value(0);
    // Joined in place: a part of the list taken out (QList::mid) writes
    // into memory it never checked it was given, which a question made
    // while memory runs out must not.
    QString text = items.front();
    for (qsizetype i = 1; i + 1 < items.size(); ++i)
        text += QStringLiteral(", ") + items[i];
    return text + QStringLiteral(" and ") + items.back();
}

QString replacedBytesText(const ReplacedBytes &replaced)
{
    if (replaced.lineCount <= 0)
        return QString();
    return QStringLiteral("%1 %2 bytes that could not be read as text, shown as \"%3\"")
        .arg(linesText(replaced.lines, replaced.lineCount),
             replaced.lineCount == 1 ? QStringLiteral("holds") : QStringLiteral("hold"),
             QString(QChar::ReplacementCharacter));
}

QString nameInMessage(const QString &text)
{
    // Only the start is cleaned: a name may be megabytes long. A line end
    // (CRLF) may take two characters, so twice what is shown is enough.
    const bool longer = text.size() > 2 * kShownInMessage;
    QString shown = withoutLineEnds(longer ? text.left(2 * kShownInMessage) : text);
    if (longer || shown.size() > kShownInMessage)
        shown = shownPart(shown, kShownInMessage - 1) + QChar(0x2026);
    return shown;
}

QString quotedText(const QString &text) { return u'"' + nameInMessage(text) + u'"'; }

QString asSentence(const QString &reason)
{
    QString text = reason.trimmed();
    if (!text.isEmpty() && !text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?'))
        text += u'.';
    return text;
}

} // namespace toolkit
