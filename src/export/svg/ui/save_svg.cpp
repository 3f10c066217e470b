#include "export/svg/ui/save_svg.h"

#include "export/svg/svg_document.h"
#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "toolkit/logging.h"
#include "toolkit/save_file.h"
#include "toolkit/ui/busy_cursor.h"
#include "toolkit/ui/prompts.h"

#include <QFileInfo>
#include <QScrollBar>

namespace svg_Module {

void SaveSVG(Window1 &w)
{
    // Checked before the dialog: a file chosen for a column that cannot be
    // drawn would be emptied for nothing.
    if (!drawableTotal(w.section)) {
        qCWarning(lcExport) << "SVG export refused: the section's total height is not above 0";
        toolkit::prompts().message(
            &w, QStringLiteral("The section has no height to draw: its total height is zero or "
                               "less. No SVG file was written."));
        return;
    }
    const QString path = toolkit::prompts().saveFile(&w, QStringLiteral("image/svg"),
                                                     QStringLiteral("Brevan Vadizar.svg"));
    if (path.isEmpty())
        return;

    plot::ColumnView view;
    view.W = w.Canvas1()->width();
    view.H = w.Canvas1()->height();
    view.fitToScreen = w.fitToScreen;
    view.scaleFactor = w.scaleFactor;
    view.scrollValue = w.scrollValue();
    std::optional<QString> failed;
    {
        toolkit::BusyCursor busy;
        const std::optional<QByteArray> document = buildSVG(w.section, view, plot::defaultRandom());
        if (!document)
            return; // the total was checked above and the dialog changed no data
        failed = toolkit::saveWholeFile(path, *document);
    }
    if (failed) {
        qCWarning(lcExport).noquote() << "SVG not saved to" << path << "-" << *failed;
        toolkit::prompts().message(&w,
                                   QStringLiteral("The SVG file could not be saved to \"%1\" (%2). "
                                                  "Any file already there was left unchanged.")
                                       .arg(QFileInfo(path).fileName(), *failed));
        return;
    }
    toolkit::rememberFileFolder(path);
}

} // namespace svg_Module

bool Window1::FileSaveSVGfile_Action()
{
    // A column that is not fitted is exported from its top; the document is
    // built for the scroll bar's new value, whether or not the canvas has
    // repainted yet.
    if (!fitToScreen)
        ScrollBar1()->setValue(0);
    svg_Module::SaveSVG(*this);
    return true;
}
