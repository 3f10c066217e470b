// The list box model and the selection helpers on a real view.

#include "toolkit/ui/listbox_model.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using toolkit::ListboxModel;

namespace {
// Counts the emissions of a signal.
struct Count {
    int n = 0;
    template <typename Sender, typename Signal>
    Count(Sender *sender, Signal signal)
    {
        // The lambda takes no arguments, which lets one counter type serve signals of different
        // signatures, such as modelReset and rowsInserted. The connection belongs to the sender
        // and holds this counter's address, so a Count must stay where it was built and outlive
        // the last emission it is to see.
        QObject::connect(sender, signal, sender, [this] { ++n; });
    }
};
} // namespace

// The counters tell a rebuild from a row-by-row fill: setRows must raise one reset and no
// insertion, however many rows it gets.
TEST(ListboxModel, RebuildIsOneResetAndRowsFitTheColumns)
{
    ListboxModel model({"#", "Name", "Value"});
    Count resets(&model, &QAbstractItemModel::modelReset);
    Count inserts(&model, &QAbstractItemModel::rowsInserted);

    std::vector<QStringList> rows;
    // Row i has i + 1 in its first column, so the last row, 999, reads "1000" below.
    for (int i = 0; i < 1000; ++i)
        rows.push_back({QString::number(i + 1), QStringLiteral("n"), QStringLiteral("v")});
    rows[1] = {QStringLiteral("short")};                               // padded
    rows[2] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("extra")}; // cut
    model.setRows(std::move(rows));

    EXPECT_EQ(resets.n, 1);
    EXPECT_EQ(inserts.n, 0);
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(model.rowCells(1), QStringList({"short", "", ""}));
    EXPECT_EQ(model.rowCells(2), QStringList({"a", "b", "c"}));
    EXPECT_EQ(model.data(model.index(999, 0)).toString(), QStringLiteral("1000"));

    // Out of the table: empty reads, ignored writes.
    EXPECT_EQ(model.cell(1000, 0), QString());
    // With three headings the columns are 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(model.cell(0, 3), QString());
    EXPECT_EQ(model.cell(-1, 0), QString());
    model.setCell(1000, 0, QStringLiteral("x"));
    model.setCell(0, -1, QStringLiteral("x"));
    // The write to row 1000 must not have grown the table to make room for it.
    EXPECT_EQ(model.rowCount(), 1000);

    model.setCell(0, 1, QStringLiteral("changed"));
    EXPECT_EQ(model.cell(0, 1), QStringLiteral("changed"));

    // An appended row is announced as an insertion. It lands at index 1000 and is padded to three
    // cells just as setRows does it.
    model.appendRow({QStringLiteral("last")});
    EXPECT_EQ(inserts.n, 1);
    EXPECT_EQ(model.rowCells(1000), QStringList({"last", "", ""}));

    model.clear();
    EXPECT_EQ(model.rowCount(), 0);

    // Changing the headings keeps the rows, fitted to the new columns.
    model.setRows({{"1", "2", "3"}});
    // Going from three columns to two drops the last cell, "3".
    model.setHeadings({"A", "B"});
    EXPECT_EQ(model.rowCells(0), QStringList({"1", "2"}));
    model.setHeading(1, QStringLiteral("Lithologies"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Lithologies"));
    model.setHeading(5, QStringLiteral("ignored"));
    EXPECT_EQ(model.columnCount(), 2);
}

TEST(ListboxModel, CheckBoxesEditableCellsAndBackgrounds)
{
    ListboxModel model({"Use", "Name", "Top"});
    model.setRows({{"", "a", "1"}, {"", "b", "2"}});
    // Pairs of row and column in the order the signal came, so an index into it names the edit.
    std::vector<std::pair<int, int>> edits;
    QObject::connect(&model, &ListboxModel::cellEdited, [&](int r, int c) { edits.emplace_back(r, c); });

    // Nothing is editable or checkable until asked.
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("x")));
    // An invalid value for this role is what makes a view draw no check box at all, as opposed to
    // an empty one.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::CheckStateRole).isValid());

    // Column 1 is given neither property, so that the checks below can show that each setting
    // reaches its own column only.
    model.setCheckColumn(0);
    model.setColumnEditable(2, true);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model.flags(model.index(1, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);

    // A user's edit and tick are stored and reported.
    EXPECT_TRUE(model.setData(model.index(1, 2), QStringLiteral("20")));
    EXPECT_TRUE(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.cell(1, 2), QStringLiteral("20"));
    EXPECT_TRUE(model.isChecked(0));
    EXPECT_FALSE(model.isChecked(1));
    // Stops the test here if an edit is missing, since both entries are read next.
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0], std::pair(1, 2));
    EXPECT_EQ(edits[1], std::pair(0, 0));

    // Program changes are not user edits.
    model.setAllChecked(true);
    // Unlike setData, setCell and setAllChecked store without emitting cellEdited, so the list
    // stays at two.
    model.setCell(0, 2, QStringLiteral("5"));
    EXPECT_EQ(edits.size(), 2u);
    EXPECT_TRUE(model.isChecked(1));
    EXPECT_FALSE(model.isChecked(7));

    model.setCellBackground(1, 1, QColor(Qt::yellow));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::BackgroundRole).isValid());
    // An invalid colour takes the background away again.
    model.setCellBackground(1, 1, QColor());
    EXPECT_FALSE(model.cellBackground(1, 1).isValid());

    // A rebuild starts with no ticks and no backgrounds.
    model.setCellBackground(0, 0, QColor(Qt::red));
    // Row 0 was ticked by setAllChecked and coloured red just above; the new row at the same index
    // must inherit neither.
    model.setRows({{"", "c", "3"}});
    EXPECT_FALSE(model.isChecked(0));
    EXPECT_FALSE(model.cellBackground(0, 0).isValid());
}

TEST(ListboxView, SelectionHelpersFollowTheSelectionMode)
{
    struct Case { bool multiple; std::vector<int> select; std::vector<int> expected; };
    const Case cases[] = {
        {true, {4, 1, 7}, {1, 4, 7}},
        {false, {4, 1, 7}, {7}},       // at most one row
        {true, {2, 99, -1}, {2}},      // rows the list does not have are ignored
    };
    for (const Case &c : cases) {
        QTableView view;
        view.resize(300, 200);
        toolkit::ListboxOptions options;
        options.headings = {"#", "Name"};
        options.widthPercents = {20, 80};
        options.multipleSelection = c.multiple;
        ListboxModel *model = toolkit::setUpListbox(&view, options);
        ASSERT_EQ(toolkit::listboxModel(&view), model);
        std::vector<QStringList> rows;
        for (int i = 0; i < 10; ++i)
            rows.push_back({QString::number(i + 1), QStringLiteral("r")});
        model->setRows(std::move(rows));

        // The rows are selected one call at a time. In single selection each call replaces the one
        // before, so 4, 1, 7 leaves 7; in multiple selection they add up and are read back in
        // ascending order.
        for (int r : c.select)
            toolkit::setRowSelected(&view, r, true);
        EXPECT_EQ(toolkit::selectedRows(&view), c.expected);
        // The expected rows are ascending and never empty, so front is the lowest and back the
        // highest.
        EXPECT_EQ(toolkit::lowestSelectedRow(&view), c.expected.front());
        EXPECT_TRUE(toolkit::isRowSelected(&view, c.expected.back()));
        EXPECT_FALSE(toolkit::isRowSelected(&view, 99));

        // From {1, 4, 7} this takes out 1 and leaves 4 and 7 for deselectAllRows to clear.
        toolkit::setRowSelected(&view, c.expected.front(), false);
        EXPECT_FALSE(toolkit::isRowSelected(&view, c.expected.front()));
        toolkit::deselectAllRows(&view);
        EXPECT_EQ(toolkit::lowestSelectedRow(&view), -1);

        // A rebuild leaves no row selected.
        toolkit::setRowSelected(&view, 3, true);
        model->setRows({{"1", "a"}});
        EXPECT_EQ(toolkit::lowestSelectedRow(&view), -1);
    }
}

TEST(ListboxView, ScrollPositionIsTheFirstRowShown)
{
    QTableView view;
    view.resize(300, 120);
    toolkit::ListboxOptions options;
    options.headings = {"#"};
    ListboxModel *model = toolkit::setUpListbox(&view, options);
    std::vector<QStringList> rows;
    for (int i = 0; i < 500; ++i)
        rows.push_back({QString::number(i + 1)});
    model->setRows(std::move(rows));
    view.show();

    EXPECT_EQ(toolkit::scrollPosition(&view), 0);
    toolkit::setScrollPosition(&view, 200);
    EXPECT_EQ(toolkit::scrollPosition(&view), 200);
    toolkit::setScrollPosition(&view, 10000); // clamped to the rows there are
    // The last possible first row depends on the row height and the view's height, so only a lower
    // bound is checked.
    EXPECT_GT(toolkit::scrollPosition(&view), 200);
    toolkit::setScrollPosition(&view, -5);
    EXPECT_EQ(toolkit::scrollPosition(&view), 0);
}

TEST(ListboxView, RowsFollowInsertionsAndRemovalsAnywhere)
{
    struct Case {
        const char *what;
        bool insert;
        int first, count; // rows inserted before `first`, or removed from it
    };
    const Case cases[] = {
        {"insert at the top of the list", true, 0, 2},
        {"insert in the middle", true, 20, 3},
        {"insert at the end", true, 40, 1},
        {"remove the first", false, 0, 1},
        {"remove from the middle", false, 18, 4},
        {"remove the last", false, 39, 1},
        {"remove every row", false, 0, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTableView view;
        view.resize(300, 200);
        toolkit::ListboxOptions options;
        options.headings = {"#"};
        auto *model = new QStandardItemModel(40, 1);
        for (int i = 0; i < 40; ++i)
            model->setItem(i, 0, new QStandardItem(QString::number(i + 1)));
        toolkit::setUpListbox(&view, model, options);
        view.show();
        // Row 30 reads "31", and that text identifies it after the change: two rows inserted at
        // the top move it to 32, four removed from 18 move it to 26.
        toolkit::setRowSelected(&view, 30, true);

        if (c.insert)
            model->insertRows(c.first, c.count);
        else
            model->removeRows(c.first, c.count);

        const int n = model->rowCount();
        ASSERT_EQ(view.verticalHeader()->count(), n);
        // All rows share the default height, so row r must start at r * height; a position left
        // over from before the change would show.
        const int height = view.verticalHeader()->defaultSectionSize();
        for (int r = 0; r < n; ++r)
            ASSERT_EQ(view.verticalHeader()->sectionPosition(r), r * height) << "row " << r;
        // The selected row moved with its text.
        const std::vector<int> selected = toolkit::selectedRows(&view);
        if (n > 0) {
            ASSERT_EQ(selected.size(), 1u);
            // Rows made by insertRows have no item, so the text can be read only because the
            // selection is still on a row filled above.
            EXPECT_EQ(model->item(selected.front(), 0)->text(), QStringLiteral("31"));
        } else {
            EXPECT_TRUE(selected.empty());
        }
        // The last row can be scrolled to and is where it should be.
        if (n > 0) {
            view.scrollToBottom();
            // One pixel below the row's top edge lies inside the row, so looking up that point
            // must give the same row back.
            EXPECT_EQ(view.rowAt(view.rowViewportPosition(n - 1) + 1), n - 1);
        }
    }
}
