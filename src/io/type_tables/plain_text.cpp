#include "io/type_tables/plain_text.h"

#include <QStringDecoder>

#include <charconv>
#include <cmath>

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
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        ++i;
    }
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
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

std::optional<double> parseDecimal(const QString &text)
{
    // Only ASCII can be a number; anything else fails the parse below.
    if (text.isEmpty() || text.size() > 400)
        return std::nullopt;
    const QByteArray latin = text.toLatin1();
    for (char c : latin) {
        const bool ok = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E'
            || c == '+';
        if (!ok)
            return std::nullopt;
    }
    double value = 0;
    const char *first = latin.constData();
    const char *last = first + latin.size();
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString formatDecimal(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Plain digits for every value a width or a setting can sensibly take;
    // exponent form only where plain digits would run to dozens of places.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString withoutLineEnds(const QString &text)
{
    QString out = text;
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
