#pragma once
// Small text tools shared by the type-table and preferences readers and
// writers: line splitting that accepts every line end, whole numbers of
// digits only, and the sanitising that keeps a written text inside its field
// or on its line.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace typetables {

// Lines of a text split at LF, CRLF and CR. A line end after the last line
// makes no further empty line; endsWithLineEnd tells whether there was one.
struct Lines {
    QStringList lines;
    bool endsWithLineEnd = false;
};
Lines splitLines(const QString &text);

// Strict UTF-8 decoding; nullopt when the bytes are not valid UTF-8.
std::optional<QString> decodeUtf8(QByteArrayView bytes);

// A whole number of ASCII digits only (no sign, no blank), at most `limit`.
std::optional<qint64> parseCount(const QString &text, qint64 limit);

// Text that cannot break a line: every line end (CRLF counts as one) becomes a blank.
QString withoutLineEnds(const QString &text);
// Text that cannot break a TAB-separated field: line ends and TABs become blanks.
QString asTabField(const QString &text);

} // namespace typetables
