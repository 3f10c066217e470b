#pragma once
// The system clipboard: plain text, and raw bytes under a named type.

#include "toolkit/text.h"

#include <QByteArray>
#include <QString>

namespace toolkit {

// The plain text on the clipboard, decoded as every outside text is
// (decodeOutsideText): UTF-16 or UTF-8 after a byte-order mark, UTF-8, else
// Windows-1252; no byte-order mark is kept.
QString clipboardText();
// The same, telling in *replaced (when not null) the lines that hold bytes
// which could not be read as text (decodeOutsideText).
QString clipboardText(ReplacedBytes *replaced);
void setClipboardText(const QString &text);
bool clipboardHasText();

// Places data on the clipboard under the given type, replacing what the
// clipboard held. "com.adobe.pdf" is also offered as "application/pdf", the
// name other programs on Linux and Windows look for.
void setClipboardData(const QByteArray &data, const QString &type);
// The bytes held under a type (either name of PDF data); empty when none.
QByteArray clipboardData(const QString &type);

} // namespace toolkit
