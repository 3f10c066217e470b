// File > "Save PDF" and Edit > "&Copy" from the canvas: the column drawn
// again on one PDF page, saved to a file or placed on the clipboard.

#include "export/pdf/pdf_page.h"
#include "plot/ui/column_painter.h"
#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "toolkit/logging.h"
#include "toolkit/ui/busy_cursor.h"
#include "toolkit/ui/clipboard.h"
#include "toolkit/ui/graphics.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/pdf_document.h"
#include "toolkit/ui/prompts.h"

#include <QFileInfo>
#include <QTableView>

namespace {

const QString kNoColumn = QStringLiteral(
    "There is no column to put on a PDF page: the intervals do not add up to a finite height "
    "above 0.");

} // namespace

bool Window1::FileSavePDF_Action()
{
    SavePDF(true);
    return true;
}

bool Window1::EditCopy_Action()
{
    // Enabled for the column only while it holds the focus.
    if (!cnvhasFocus)
        return false;
    SavePDF(false);
    return true;
}

void Window1::SavePDF(bool toFile)
{
    // Checked before the dialog: a column without height gives no page.
    const double total = pdfexport::columnTotal(section);
    if (!plot::drawableTotal(total)) {
        qCWarning(lcExport) << "PDF refused: the section's total height is not above 0 and finite";
        toolkit::prompts().message(this, kNoColumn);
        return;
    }

    QString path;
    std::optional<pdfexport::PageSetup> page;
    if (toFile) {
        path = toolkit::prompts().saveFile(this, QStringLiteral("application/pdf"),
                                           QStringLiteral("My Brevan Section.pdf"));
        if (path.isEmpty())
            return;
        page = pdfexport::filePage(total);
        // The window keeps the page's scale: with fit-to-window off the
        // screen column is drawn at it from the next paint on.
        scaleFactor = page->scaleFactor;
    } else {
        page = pdfexport::clipboardPage(total, scaleFactor, Canvas1()->width());
        if (!page) {
            qCWarning(lcExport) << "PDF for the clipboard refused: the plot scale" << scaleFactor
                                << "gives no page";
            toolkit::prompts().message(
                this, QStringLiteral("The column cannot be copied as a PDF page at this plot "
                                     "scale. Set a plot scale above 0 and try again."));
            return;
        }
    }

    // The marked sample follows the sample list's selection, as on the canvas.
    const qint64 selectedSample = toolkit::highestSelectedRecord(ListboxSamples(), nSamples());

    std::optional<toolkit::BusyCursor> busy(std::in_place);
    toolkit::PdfDocument pdf;
    bool ok = pdf.CreateNewPDF(path) && pdf.SetPageCoords(1);
    if (ok && page->pageSize)
        ok = pdf.SetPageWidth(page->pageSize->width()) && pdf.SetPageHeight(page->pageSize->height());
    toolkit::Graphics *g = ok && pdf.Append() ? pdf.PageGraphics() : nullptr;
    if (g) {
        g->ForeColor = 0;
        const plot::ColumnPicture picture =
            pdfexport::pagePicture(section, *page, selectedSample, plot::defaultRandom());
        plot::ui::drawItems(*g, picture.items);
        ok = pdf.EndPage() && pdf.CloseFile();
    } else {
        ok = false;
    }
    busy.reset(); // a message is answered with the ordinary cursor

    if (toFile) {
        if (!ok) {
            const QString why = pdf.errorString();
            qCWarning(lcExport).noquote()
                << "PDF not saved to" << path << "-"
                << (why.isEmpty() ? QStringLiteral("the page could not be made") : why);
            toolkit::prompts().message(
                this, QStringLiteral("The PDF could not be saved to \"%1\"%2. Any file already "
                                     "there was left unchanged.")
                          .arg(QFileInfo(path).fileName(),
                               why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)));
        } else {
            toolkit::rememberFileFolder(path);
        }
        return;
    }
    // Only a whole document goes on the clipboard; otherwise it keeps what it held.
    const QByteArray bytes = ok ? pdf.GetBuffer() : QByteArray();
    if (!bytes.startsWith("%PDF-")) {
        qCWarning(lcExport).noquote()
            << "PDF for the clipboard not made:"
            << (pdf.errorString().isEmpty() ? QStringLiteral("no document") : pdf.errorString());
        toolkit::prompts().message(
            this, QStringLiteral("The PDF page could not be made, so the clipboard was left as it was."));
        return;
    }
    toolkit::setClipboardData(bytes, QStringLiteral("com.adobe.pdf"));
}
