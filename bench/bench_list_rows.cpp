// The section window's lists behind another page (sectionlists::
// layOutRowsOnlyWhileShown), measured alone: a row removed from the middle
// of a list of a million rows whose page is not in front, with the rows'
// header letting go of the model when rows go from the hidden list, against
// the same list laid out throughout, in turns in one run. Qt's row header
// walks every row on each removal; let go, nothing is laid out until the
// page comes back, when the rows are laid out once: what the page then
// costs is printed beside (measured 6.8 against 3.0 ms, where the removal
// saved 3.0 ms; a page shown after edits that removed no row costs the same
// either way).
// Target: a removal costs at most 0.1 of one from the list laid out throughout.

#include "section_window/list_models.h"
#include "support.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kRounds = 41;
constexpr double kTarget = 0.1;

// Rows of numbers, as many as it is told.
class Rows : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 4;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(index.row() * 10 + index.column()) : QVariant();
    }
    void removeMiddle()
    {
        beginRemoveRows({}, rows_ / 2, rows_ / 2);
        --rows_;
        endRemoveRows();
    }
    void insertMiddle()
    {
        beginInsertRows({}, rows_ / 2, rows_ / 2);
        ++rows_;
        endInsertRows();
    }

private:
    int rows_ = kRows;
};

// A page holding one list, shown once and then hidden, as the Data page is
// while a details page is in front.
struct Page {
    QWidget widget;
    QTableView *view = new QTableView(&widget);
    Rows rows;

    explicit Page(bool whileShown)
    {
        (new QVBoxLayout(&widget))->addWidget(view);
        view->setModel(&rows);
        // As the section window sets its lists up: rows of one fixed height.
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->hide();
        if (whileShown)
            sectionlists::layOutRowsOnlyWhileShown(view);
        widget.resize(400, 300);
        widget.show();
        benchsupport::settle();
        widget.hide();
        benchsupport::settle();
    }
};

void summary()
{
    Page whileShown(true), throughout(false);
    const std::vector<double> removal = benchsupport::interleavedMedians(
        kRounds, {[&] { whileShown.rows.removeMiddle(); }, [&] { throughout.rows.removeMiddle(); }},
        [&] {
            // Untimed: the row back, in both.
            if (whileShown.rows.rowCount() < kRows)
                whileShown.rows.insertMiddle();
            if (throughout.rows.rowCount() < kRows)
                throughout.rows.insertMiddle();
        },
        benchsupport::Clock::Cpu);
    const auto shown = [](Page &page) {
        return [&page] {
            page.widget.show();
            benchsupport::settle();
        };
    };
    // Untimed after each: the page hidden again and a row removed and put back.
    const auto hideAndRemove = [&] {
        for (Page *page : {&whileShown, &throughout}) {
            page->widget.hide();
            benchsupport::settle();
            page->rows.removeMiddle();
            page->rows.insertMiddle();
        }
    };
    const std::vector<double> show = benchsupport::interleavedMedians(
        5, {shown(whileShown), shown(throughout)}, hideAndRemove, benchsupport::Clock::Cpu);
    std::printf(
        "a row removed from a hidden list of %d rows: %.4f ms laid out while shown, %.4f ms throughout\n",
        kRows, removal[0] * 1e3, removal[1] * 1e3);
    std::printf("the page shown again after a removal: %.2f ms laid out while shown, %.2f ms throughout\n",
                show[0] * 1e3, show[1] * 1e3);
    benchsupport::atMost("a row removed from a hidden list, laid out while shown / throughout",
                         removal[0] / removal[1], kTarget);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runSummary(summary);
}
