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

#include <cstddef>
#include <vector>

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

// The lines of a decoded text that held bytes which could not be read as
// text: each such byte, or each sequence cut short, stands in the text as
// U+FFFD (QChar::ReplacementCharacter). A reader tells the user these lines,
// as nothing it was given may change in silence.
struct ReplacedBytes {
    static constexpr std::size_t kLinesKept = 1000;
    qint64 lineCount = 0;      // lines that hold a replaced byte; 0: every byte was read
    std::vector<qint64> lines; // the first kLinesKept of them, ascending, 1-based as
                               // LineReader numbers the decoded text's lines
};

/// Decodes text that a user brings from outside (files, pastes): UTF-16
/// (little or big endian) when it starts with its byte-order mark, an odd
/// last byte read with the NUL byte a clipboard dropped after it; else UTF-8
/// with a byte-order mark skipped. Text that is not all valid UTF-8 is judged
/// as a whole: it is UTF-8 when it holds one well-formed character beyond
/// ASCII in UTF-8, however many of its bytes are not, and each byte (or
/// sequence cut short) that is not becomes U+FFFD; only a text with no such
/// character is read as Windows-1252, as older files and other programs
/// write it, and every byte is a character. Every reader of outside bytes
/// decodes through this one rule.
QString decodeOutsideText(QByteArrayView bytes);
/// The same decoding, telling in *replaced (when not null) which lines hold
/// bytes that became U+FFFD; it is emptied first, and stays empty for text
/// read whole (UTF-8 that is valid, Windows-1252, UTF-16). Line numbers count
/// LF, CRLF and a lone CR as one line end each, as LineReader does, so they
/// name the lines a reader of the decoded text meets (line 1 is the first,
/// after any byte-order mark); a reader whose records span lines, as quoted
/// cells do, finds the record of each line itself. A reader passes this on
/// to the message it shows after reading, for example
///     toolkit::ReplacedBytes replaced;
///     const QString text = toolkit::decodeOutsideText(bytes, &replaced);
///     ... read text ...
///     ... after the read, tell replacedBytesText(replaced) when not empty
/// so that every reader names these lines in the same words.
QString decodeOutsideText(QByteArrayView bytes, ReplacedBytes *replaced);
/// "line 4", "lines 4 and 7", "lines 4, 7, 9 and 20 more": the lines of
/// `first` (1-based, at most kLinesNamed of them named) and the rest of
/// `count` counted. A message stays short however many lines it tells of.
constexpr std::size_t kLinesNamed = 10;
QString linesText(const std::vector<qint64> &first, qint64 count);
/// "a", "a and b", "a, b and c": how a message lists its items.
QString listed(const QStringList &items);
/// What every reader tells of the lines whose bytes became U+FFFD (see
/// ReplacedBytes): "lines 2 and 4 hold bytes that could not be read as
/// text, shown as "\uFFFD"", lower case and without a full stop, to stand in a
/// sentence; empty when every byte was read.
QString replacedBytesText(const ReplacedBytes &replaced);
/// Whether a line that a reader could not read may be UTF-16 saved without
/// its byte-order mark, and so decoded a byte at a time: nearly every other
/// character of it is NUL and nearly none of the rest, as the ASCII of such a
/// text gives. A reader adds this to what it tells of the line.
bool mayBeUtf16WithoutMark(QStringView line);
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
/// The bytes appendCleanField appends, written to `out`, which has room for
/// kCleanFieldBytesPerUnit bytes for every UTF-16 unit of the text; returns
/// the end of what it wrote. For writers that gather a row's cells first.
constexpr qsizetype kCleanFieldBytesPerUnit = 3;
char *writeCleanField(char *out, QStringView text, char lineBreak = ' ');
/// The bytes of the text in UTF-8: one for ASCII, two up to U+07FF, four for
/// a surrogate pair and three for every other unit (a lone surrogate is
/// written as U+FFFD). At least what appendCleanField appends of it, which
/// only ever makes a CRLF one byte shorter.
qint64 utf8Length(QStringView text);

/// More characters of one line than any screen or page shows across.
constexpr qsizetype kShownCharacters = 2000;
/// The part of a name that a view shows: its first `limit` characters, a
/// character of two UTF-16 units kept whole or left out; the text itself when
/// it is no longer. A view shapes what it is given, and a name a megabyte
/// long froze every window; the stored text stays whole.
QString shownPart(const QString &text, qsizetype limit = kShownCharacters);
/// Characters of a name or cell that a message shows at most.
constexpr qsizetype kShownInMessage = 40;
/// A stored name, an ID or a typed text as a message shows it: on one line,
/// and when longer than kShownInMessage its first kShownInMessage - 1
/// characters and "\u2026". A message box shapes what it is given, and a name
/// a megabyte long froze the program; only the start of the text is read.
QString nameInMessage(const QString &text);
/// nameInMessage in double quotes: how messages quote a name or a cell.
QString quotedText(const QString &text);
/// A reason as the end of a message: trimmed, with a full stop unless it
/// already ends a sentence ("Filename refers to a directory" gets one).
QString asSentence(const QString &reason);

} // namespace toolkit
