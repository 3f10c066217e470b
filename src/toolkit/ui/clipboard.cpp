#include "toolkit/ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace toolkit {
namespace {

const QString kPdfType = QStringLiteral("com.adobe.pdf");
const QString kPdfMime = QStringLiteral("application/pdf");

} // namespace

QString clipboardText()
{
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
