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

QString asTabField(const QString &text)
{
    QString out = withoutLineEnds(text);
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return out;
}

} // namespace toolkit
