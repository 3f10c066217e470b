/*
 * Helpers for reading and writing plain text: splitting it into lines, strict decoding and number
 * parsing, and flattening a text so that it fits one line or one tab-separated field.
 */
#include "io/type_tables/plain_text.h"

#include <QStringDecoder>


namespace typetables {

Lines splitLines(const QString &text)
{
    Lines out;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out.lines << text.mid(start, i - start);
            // CR LF counts as one line end; otherwise "a\r\nb" would give an empty line between
            // "a" and "b".
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        ++i;
    }
    // "a\n" gives the single line "a" with this set; an empty text gives no lines and false.
    out.endsWithLineEnd = n > 0 && start == n;
    if (start < n)
        out.lines << text.mid(start);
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

std::optional<qint64> parseCount(const QString &text, qint64 limit)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        // Checked after each digit, so an overlong number stops early: with limit 100, "1000" is
        // refused at its last digit.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

QString withoutLineEnds(const QString &text)
{
    QString out = text;
    // The pair goes first, or CR LF would become two blanks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

QString asTabField(const QString &text)
{
    QString out = withoutLineEnds(text);
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return out;
}

} // namespace typetables
