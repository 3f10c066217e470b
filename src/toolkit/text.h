#pragma once
// Plain-text tools that every reader and writer of the program shares: the
// one comparison of names and its hash key, line splitting that accepts every
// line end, the one decoding of outside text, and the cleaning that keeps a
// written text inside its field or on its line.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>


namespace toolkit {

/// Names, vocabulary entries and sample IDs are matched as whole texts with
/// letter case ignored, everywhere in the program.
bool sameText(QStringView a, QStringView b);

// Hands out the lines of a text one by one, without copying them. A line ends
// at LF, CRLF or a lone CR; the line end is not part of the line. A line end
// at the very end of the text does not start a further, empty line.
class LineReader {
public:
    explicit LineReader(QStringView text) : text_(text) {}
    /// True once every line has been handed out.
    bool atEnd() const { return pos_ >= text_.size(); }
    /// The next line; an empty view once the text has ended.
    QStringView next();
    /// 1-based number of the line that next() returned last.
    qint64 lineNumber() const { return line_; }
    /// Where the line that next() returns next starts in the text: for a
    /// reader that goes on through the rest of the text its own way.
    qsizetype position() const { return pos_; }

private:
    QStringView text_;
    qsizetype pos_ = 0;
    qint64 line_ = 0;
};

// Every line of a text at once, as LineReader hands them out; endsWithLineEnd
// tells whether a line end closed the last line.
struct Lines {
    QStringList lines;
    bool endsWithLineEnd = false;
};
/// Every line of the text at once (see Lines).
Lines splitLines(QStringView text);

/// The key of a name for hashed lookups: two names have the same key exactly
/// when sameText holds for them.
QString nameKey(QStringView name);

/// Decodes text that a user brings from outside (files, pastes): UTF-16
/// (little or big endian) when it starts with its byte-order mark, else UTF-8
/// with a byte-order mark skipped; bytes that are not valid UTF-8 are read as
/// Windows-1252, as older files and other programs write them. Every reader
/// of outside bytes decodes through this one rule.
QString decodeOutsideText(QByteArrayView bytes);
/// The Windows-1252 half of that rule alone, for a reader that must judge a
/// first line before it has the whole text.
QString decodeWindows1252(QByteArrayView bytes);

/// Text that cannot break a line: every line end (CRLF counts as one) becomes a blank.
QString withoutLineEnds(const QString &text);
/// Text that cannot break a TAB-separated field: a TAB becomes a blank and each
/// line end (CRLF counts as one) becomes lineBreak: a blank, or "|" in notes
/// and descriptions.
QString asTabField(const QString &text, QChar lineBreak = u' ');
/// asTabField(text, lineBreak).toUtf8() appended to out in one pass, for the
/// writers that build whole tables as bytes. A lone surrogate becomes U+FFFD.
void appendCleanField(QByteArray &out, QStringView text, char lineBreak = ' ');

/// More characters of one line than any screen or page shows across.
constexpr qsizetype kShownCharacters = 2000;
/// The part of a name that a view shows: its first `limit` characters, a
/// character of two UTF-16 units kept whole or left out; the text itself when
/// it is no longer. A view shapes what it is given, and a name a megabyte
/// long froze every window; the stored text stays whole.
QString shownPart(const QString &text, qsizetype limit = kShownCharacters);
/// A reason as the end of a message: trimmed, with a full stop unless it
/// already ends a sentence ("Filename refers to a directory" gets one).
QString asSentence(const QString &reason);

} // namespace toolkit
