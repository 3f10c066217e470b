// The interval and sample pages, File > Open's append and Paste Section hold
// the section to what File > Open reads back of its saved table: a change
// that would take it past is refused with a message and changes nothing.

#include "io/section_table/section_table_reader.h"
#include "io/section_table/section_table_writer.h"
#include "model/computations.h"
#include "model/interval_editing.h"
#include "model/table_budget.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/ui_support.h"
#include "toolkit/dates.h"
#include "toolkit/ui/clipboard.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using testsupport::AppFixture;
using testsupport::ExpectConfirm;
using testsupport::ExpectMessage;
using testsupport::ExpectOpenFile;

namespace {

const QString kTooLarge = QStringLiteral("The section would be too large to open again once saved: ");

// Three intervals and a sample in each, shown in the front window; the
// memory a reading may take is set back when the test ends.
class ReadBackBudgetTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        w = frontWindow();
        ASSERT_NE(w, nullptr);
        for (int k = 1; k <= 3; ++k) {
            model::interval iv = model::newIntervalDatedAt(
                *toolkit::secondsFromLocalParts({2021, 6, 15, 10, 0, 0}));
            iv.thickness = 2;
            iv.Samples << QStringLiteral("S%1").arg(k);
            w->section.intervals.push_back(iv);
            model::Sample smp;
            smp.ID = QStringLiteral("S%1").arg(k);
            smp.Interval_num = k;
            smp.distWithinInverval = 1;
            smp.DistAboveBase = 2 * (k - 1) + 1;
            w->section.samples.push_back(smp);
        }
        model::CoordinateSamplesIntervals(w->section);
        w->FillIntervalsListBox();
        w->FillSamplesListBox();
        w->show();
        processEvents();
    }
    void TearDown() override
    {
        model::setReadingBudget(0);
        AppFixture::TearDown();
    }
    // What File > Open would read back no more of than the section holds.
    void leaveNoRoom() { model::setReadingBudget(model::readingCost(model::tableSize(w->section))); }
    // The last message shown begins with kTooLarge and ends with `done`.
    void expectRefusal(const QString &done)
    {
        ASSERT_FALSE(prompts().messagesShown.isEmpty());
        const QString shown = prompts().messagesShown.back();
        EXPECT_TRUE(shown.startsWith(kTooLarge) && shown.endsWith(done)) << shown.toStdString();
    }
    // The size kept after an edit is what a walk of the section gives, and
    // File > Open reads back what Save Data writes of it within what that
    // size allows.
    void expectKeptAndReadBack()
    {
        const model::TableSize kept = model::tableSize(w->section);
        w->section.tableSizeCache = {};
        EXPECT_EQ(kept, model::tableSize(w->section));
        model::setReadingBudget(model::readingCost(kept));
        const sectiontable::ReadOutcome out = sectiontable::readSectionTable(
            QStringView(w->writeDataTable()), model::Section(), sectiontable::ReadMode::Replace);
        model::setReadingBudget(0);
        ASSERT_TRUE(out) << out.failure.reason.toStdString();
        EXPECT_EQ(out.result->section.nIntervals(), w->nIntervals());
        EXPECT_EQ(out.result->section.nSamples(), w->nSamples());
    }
    Window1 *w = nullptr;
};

} // namespace

// Add Interval and Update Interval with longer notes are refused, the page
// and the section as they were; with room, the interval is added and the
// size kept for the next check is what a walk of the section gives.
TEST_F(ReadBackBudgetTest, TheIntervalPageIsRefusedWhereTheSavedTableWouldNotReadBack)
{
    const QString before = w->writeDataTable();
    leaveNoRoom();
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddInterval")));
    w->TextFieldThick()->setText(QStringLiteral("1"));
    prompts().script.push_back(ExpectMessage{});
    w->PushButtonUpDateInt()->click();
    expectRefusal(QStringLiteral(". The interval was not added."));
    EXPECT_TRUE(w->addingInterval);
    EXPECT_EQ(w->nIntervals(), 3);

    w->PushButtonCancel()->click();
    w->TabPanel1()->setValue(0);
    toolkit::deselectAllRows(w->ListboxIntervals());
    toolkit::setRowSelected(w->ListboxIntervals(), 1, true);
    ASSERT_EQ(w->intervalToDisplay, 2);
    w->TabPanel1()->setValue(1);
    w->TextArea1()->setPlainText(QStringLiteral("a longer note"));
    prompts().script.push_back(ExpectMessage{});
    w->PushButtonUpDateInt()->click();
    expectRefusal(QStringLiteral(". The interval was not changed."));
    EXPECT_EQ(w->writeDataTable(), before);

    model::setReadingBudget(0);
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddInterval")));
    w->TextFieldThick()->setText(QStringLiteral("1"));
    w->TextArea1()->setPlainText(QStringLiteral("notes of the new interval"));
    w->PushButtonUpDateInt()->click();
    ASSERT_EQ(w->nIntervals(), 4);
    expectKeptAndReadBack();
}

// Add Sample is refused as the interval page is; with room, the sample goes
// in and its ID joins its interval, both in the size kept.
TEST_F(ReadBackBudgetTest, TheSamplePageIsRefusedWhereTheSavedTableWouldNotReadBack)
{
    const QString before = w->writeDataTable();
    leaveNoRoom();
    w->intervalToDisplay = 2;
    ASSERT_TRUE(w->ModifyAddSample_Action());
    w->TextFieldSampID()->setText(QStringLiteral("N1"));
    prompts().script.push_back(ExpectMessage{});
    w->PushButtonUpDateSample()->click();
    expectRefusal(QStringLiteral(". The sample was not added."));
    EXPECT_TRUE(w->addingSample);
    EXPECT_EQ(w->writeDataTable(), before);

    model::setReadingBudget(0);
    w->PushButtonUpDateSample()->click();
    ASSERT_EQ(w->nSamples(), 4);
    EXPECT_EQ(w->section.intervalAt(2).Samples, (QStringList{"S2", "N1"}));
    expectKeptAndReadBack();
}

// File > Open's append and Paste Section read a table that fits alone but
// not on top of the section: refused, naming the section's rows, the window
// as it was.
TEST_F(ReadBackBudgetTest, AnAppendOrPasteTheSavedTableWouldNotReadBackIsRefused)
{
    const QString before = w->writeDataTable();
    const QString title = w->windowTitle();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("more.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before.toUtf8());
    }
    leaveNoRoom();
    const QString append = QStringLiteral("You have already entered some data. Do you want to append the new "
                                          "data or replace the old data?");
    w->appendFile = true;
    prompts().script.push_back(ExpectOpenFile{path});
    prompts().script.push_back(ExpectConfirm{append, toolkit::ConfirmAnswer::Action});
    prompts().script.push_back(ExpectMessage{});
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("FileOpen")));
    ASSERT_FALSE(prompts().messagesShown.isEmpty());
    EXPECT_TRUE(prompts().messagesShown.back().startsWith(
        QStringLiteral("\"more.txt\" could not be read: too many rows for the memory a reading may take: ")))
        << prompts().messagesShown.back().toStdString();
    EXPECT_TRUE(prompts().messagesShown.back().contains(
        QStringLiteral(", beside the section's 3 intervals and 3 samples would take up to ")));

    toolkit::setClipboardText(before);
    prompts().script.push_back(ExpectConfirm{append, toolkit::ConfirmAnswer::Action});
    prompts().script.push_back(ExpectMessage{});
    mainMenuBar().dispatch(QStringLiteral("EditPasteSection"));
    ASSERT_FALSE(prompts().messagesShown.isEmpty());
    EXPECT_TRUE(prompts().messagesShown.back().contains(QStringLiteral(", beside the section's 3 intervals")))
        << prompts().messagesShown.back().toStdString();
    processEvents();
    EXPECT_EQ(w->writeDataTable(), before);
    EXPECT_EQ(w->windowTitle(), title);
}

// A file File > Open took is measured by its own text, as its reading
// counted it, with the cells that other rows decide at their longest, and
// that size is kept: a file near the limit may still grow by what reads
// back, and the first edit's check walks nothing.
TEST_F(ReadBackBudgetTest, AFileOpenedKeepsTheSizeItsReadingCounted)
{
    const QString text = w->writeDataTable();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("opened.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    w->appendFile = false;
    prompts().script.push_back(ExpectOpenFile{path});
    prompts().script.push_back(ExpectConfirm{
        QStringLiteral(
            "You have already entered some data. Do you want to append the new data or replace the old "
            "data?"),
        toolkit::ConfirmAnswer::Alternate});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileOpen")));
    ASSERT_EQ(w->nIntervals(), 3);
    // Its lines and IDs as its reading counted them, its bytes as the file
    // holds them (the header's "±" is two) and no more than a walk of its
    // rows charges.
    const model::TableSize counted = sectiontable::countedTableSize(text);
    const std::optional<model::TableSize> kept = model::keptTableSize(w->section);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->intervalLines, counted.intervalLines);
    EXPECT_EQ(kept->sampleLines, counted.sampleLines);
    EXPECT_EQ(kept->sampleIds, counted.sampleIds);
    EXPECT_GT(kept->chars, text.toUtf8().size());
    EXPECT_LE(kept->chars, model::countTableSize(w->section).chars);
}
