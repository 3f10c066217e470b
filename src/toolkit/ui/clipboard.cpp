#include "toolkit/ui/clipboard.h"

#include "toolkit/text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace toolkit {
namespace {

const QString kPdfType = QStringLiteral("com.adobe.pdf");
const QString kPdfMime = QStringLiteral("application/pdf");
const QString kPlainTextMime = QStringLiteral("text/plain");

} // namespace

QString clipboardText() { return clipboardText(nullptr); }

QString clipboardText(ReplacedBytes *replaced)
{
    if (replaced)
        *replaced = {};
    // Plain text is read from its bytes by the one rule for outside text:
    // another program may offer "Unicode text" as UTF-16 after a byte-order
    // mark, or UTF-8 after one, which Qt's own reading takes for UTF-8 and
    // keeps the mark (and for UTF-16 every NUL). Text Qt converted itself
    // comes as UTF-8 and reads the same either way.
    if (const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        data && data->hasFormat(kPlainTextMime)) {
        const QByteArray bytes = data->data(kPlainTextMime);
        if (!bytes.isEmpty())
            return decodeOutsideText(bytes, replaced);
    }
    return QGuiApplication::clipboard()->text();
}

void setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

bool clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void setClipboardData(const QByteArray &data, const QString &type)
{
    auto *mime = new QMimeData;
    mime->setData(type, data);
    if (type == kPdfType)
        mime->setData(kPdfMime, data);
    QGuiApplication::clipboard()->setMimeData(mime);
}

QByteArray clipboardData(const QString &type)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return {};
    if (data->hasFormat(type))
        return data->data(type);
    if (type == kPdfType && data->hasFormat(kPdfMime))
        return data->data(kPdfMime);
    if (type == kPdfMime && data->hasFormat(kPdfType))
        return data->data(kPdfType);
    return {};
}

} // namespace toolkit
