#include "toolkit/text.h"

#include <QStringDecoder>

namespace toolkit {

bool sameText(QStringView a, QStringView b)
{
    // Letter case folds one character to one, so texts of different lengths
    // never match.
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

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

std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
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
    for (qsizetype i = 0; i < n; ++i) {
        char32_t u = p[i];
        if (u < 0x80) {
            if (u == u'\t') {
                out.append(' ');
            } else if (u == u'\r') {
                if (i + 1 < n && p[i + 1] == u'\n')
                    ++i;
                out.append(lineBreak);
            } else if (u == u'\n') {
                out.append(lineBreak);
            } else {
                out.append(char(u));
            }
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            u = QChar::surrogateToUcs4(char16_t(u), p[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(u)) {
            u = 0xFFFD;
        }
        char b[4];
        int len;
        if (u < 0x800) {
            b[0] = char(0xC0 | (u >> 6));
            b[1] = char(0x80 | (u & 0x3F));
            len = 2;
        } else if (u < 0x10000) {
            b[0] = char(0xE0 | (u >> 12));
            b[1] = char(0x80 | ((u >> 6) & 0x3F));
            b[2] = char(0x80 | (u & 0x3F));
            len = 3;
        } else {
            b[0] = char(0xF0 | (u >> 18));
            b[1] = char(0x80 | ((u >> 12) & 0x3F));
            b[2] = char(0x80 | ((u >> 6) & 0x3F));
            b[3] = char(0x80 | (u & 0x3F));
            len = 4;
        }
        out.append(b, len);
    }
}

QString asSentence(const QString &reason)
{
    QString text = reason.trimmed();
    if (!text.isEmpty() && !text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?'))
        text += u'.';
    return text;
}

} // namespace toolkit
