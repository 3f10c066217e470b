#include "toolkit/ui/pdf_document.h"

#include "toolkit/save_file.h"
#include "toolkit/ui/graphics.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace toolkit {

// Members are destroyed from the last to the first: the page's surface, then
// the painter (which ends into the writer), then the writer (which writes into
// the buffer), and the buffer last.
struct PdfDocument::State {
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<Graphics> graphics; // of the open page
    QString path;
    double width = 612;
    double height = 792;
    bool anyPage = false;
    bool closed = false;
    QByteArray result;
    QString error;
};

PdfDocument::PdfDocument() = default;
PdfDocument::~PdfDocument() = default;

bool PdfDocument::CreateNewPDF(const QString &path)
{
    d.reset(); // the old painter, writer and buffer go in that order
    d = std::make_unique<State>();
    d->path = path;
    if (!d->buffer.open(QIODevice::WriteOnly))
        return false;
    d->writer = std::make_unique<QPdfWriter>(&d->buffer);
    d->writer->setResolution(72);
    d->writer->setCreator(QStringLiteral("Brevan Vadizar"));
    return true;
}

bool PdfDocument::SetPageCoords(int coords)
{
    return d && !d->closed && coords == 1;
}

static bool usableSize(double v)
{
    return std::isfinite(v) && v >= 1;
}

bool PdfDocument::SetPageWidth(double width)
{
    if (!d || d->closed || !usableSize(width))
        return false;
    d->width = width;
    return true;
}

bool PdfDocument::SetPageHeight(double height)
{
    if (!d || d->closed || !usableSize(height))
        return false;
    d->height = height;
    return true;
}

bool PdfDocument::Append()
{
    if (!d || d->closed)
        return false;
    d->graphics.reset();
    const QPageSize size(QSizeF(d->width, d->height), QPageSize::Point, QString(), QPageSize::ExactMatch);
    // A size beyond what a page can hold would give a page of no size.
    if (!size.isValid())
        return false;
    const QPageLayout layout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    if (!d->writer->setPageLayout(layout))
        return false;
    if (!d->anyPage) {
        d->painter = std::make_unique<QPainter>();
        if (!d->painter->begin(d->writer.get()))
            return false;
    } else if (!d->writer->newPage()) {
        return false;
    }
    d->anyPage = true;
    d->graphics = std::make_unique<Graphics>(d->painter.get());
    return true;
}

Graphics *PdfDocument::PageGraphics()
{
    return d ? d->graphics.get() : nullptr;
}

bool PdfDocument::EndPage()
{
    if (!d || !d->graphics)
        return false;
    d->graphics.reset();
    return true;
}

bool PdfDocument::CloseFile()
{
    if (!d || d->closed || !d->anyPage)
        return false;
    d->graphics.reset();
    d->painter->end();
    d->buffer.close();
    d->closed = true;
    const QByteArray bytes = d->buffer.data();
    if (!d->path.isEmpty()) {
        if (const auto error = saveWholeFile(d->path, bytes)) {
            d->error = *error;
            return false;
        }
    }
    d->result = bytes;
    return true;
}

QByteArray PdfDocument::GetBuffer() const
{
    return d ? d->result : QByteArray();
}

QString PdfDocument::errorString() const
{
    return d ? d->error : QString();
}

} // namespace toolkit
