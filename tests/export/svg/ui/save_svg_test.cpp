// File > "Save SVG file" through the real window: Ctrl+Alt+S writes the
// document of the window's column, a column that is not fitted is exported
// from its top, a section without height is refused before the dialog, and a
// failed write leaves the old file and says so.

#include "export/svg/svg_checks.h"
#include "export/svg/svg_document.h"
#include "model/vocabularies.h"
#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "shell/shell_support.h"
#include "support/ui_support.h"
#include "toolkit/open_file.h"
#include "toolkit/random.h"
#include "toolkit/ui/busy_cursor.h"

#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using testsupport::AppFixture;
using testsupport::ExpectMessage;
using testsupport::ExpectSaveFile;

namespace {

const QString kProposedName = QStringLiteral("Brevan Vadizar.svg");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class SaveSvgTest : public AppFixture {
protected:
    Window1 *w = nullptr;

    void SetUp() override
    {
        AppFixture::SetUp();
        w = frontWindow();
        ASSERT_NE(w, nullptr);
        // Every ragged step draws -100: the same edges in the window and in the test.
        toolkit::setRandomSource(std::make_unique<toolkit::ScriptedRandom>());
        model::Section &s = w->section;
        s.lithType.clear();
        model::StandardDataTypes(s);
        s.FmType = {s.lithType[1]};
        s.FmType[0].name = QStringLiteral("Kayenta & <Moenave>");
        for (int i = 0; i < 6; ++i) {
            model::interval iv;
            iv.thickness = 2 + i;
            iv.type = i % 5;
            iv.GS_base = i % 4;
            iv.GS_top = (i + 2) % 4;
            iv.name = i % 2 ? QStringLiteral("Kayenta & <Moenave>") : QString();
            s.intervals.push_back(iv);
        }
        model::Sample smp;
        smp.DistAboveBase = 7.5;
        smp.Interval_num = 3;
        s.samples = {smp};
        s.plotSchematic = true;
        w->FillIntervalsListBox();
        w->FillSamplesListBox();
    }
    void TearDown() override
    {
        toolkit::setRandomSource(nullptr);
        AppFixture::TearDown();
    }

    // The document for the window's canvas as it stands.
    QByteArray expectedDocument() const
    {
        plot::ColumnView view;
        view.W = w->Canvas1()->width();
        view.H = w->Canvas1()->height();
        view.fitToScreen = w->fitToScreen;
        view.scaleFactor = w->scaleFactor;
        view.scrollValue = w->scrollValue();
        return svg_Module::buildSVG(w->section, view, [](qint64 lo, qint64) { return lo; })
            .value_or(QByteArray());
    }
};

} // namespace

TEST_F(SaveSvgTest, CtrlAltSWritesTheDocumentOfTheColumnOverAnOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("column.svg");
    writeFile(path, QByteArray(200000, 'x')); // longer than the document: nothing of it may remain

    shelltest::activate(w);
    w->Canvas1()->setFocus();
    prompts().script.push_back(ExpectSaveFile{path, kProposedName});
    const int busyBefore = toolkit::BusyCursor::shownCount();
    QTest::keyClick(w->Canvas1(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(toolkit::BusyCursor::shownCount(), busyBefore + 1); // the wait cursor while it wrote
    EXPECT_TRUE(prompts().script.empty());
    EXPECT_TRUE(prompts().messagesShown.isEmpty());

    const QByteArray saved = readAll(path);
    EXPECT_EQ(saved, expectedDocument());
    EXPECT_TRUE(saved.contains(
        QByteArray("\nwidth=\"") + QByteArray::number(w->Canvas1()->width()) + "\"\nheight=\""
        + QByteArray::number(w->Canvas1()->height()) + "\"\n"));
    EXPECT_EQ(saved.count("<path"), 6);
    EXPECT_TRUE(saved.contains(" Q")); // the ragged edges with their beds
    svgchecks::expectOutsideToolsAccept(saved, QStringLiteral("svg-window"));
}

// The command scrolls a column that is not fitted to its top, also when the
// dialog is then cancelled, and the document shows the column from there.
TEST_F(SaveSvgTest, ColumnNotFittedIsExportedFromItsTop)
{
    w->fitToScreen = false;
    w->scaleFactor = 30; // 27 units: taller than the canvas
    w->ScrollBar1()->setValue(50);

    prompts().script.push_back(ExpectSaveFile{QString(), kProposedName});
    EXPECT_TRUE(w->handleMenuCommand("FileSaveSVGfile"));
    EXPECT_EQ(w->ScrollBar1()->value(), 0);

    w->ScrollBar1()->setValue(70);
    QTemporaryDir dir;
    const QString path = dir.filePath("scrolled.svg");
    prompts().script.push_back(ExpectSaveFile{path, kProposedName});
    EXPECT_TRUE(w->handleMenuCommand("FileSaveSVGfile"));
    EXPECT_EQ(w->ScrollBar1()->value(), 0);
    const QByteArray saved = readAll(path);
    EXPECT_EQ(saved, expectedDocument());
    EXPECT_TRUE(saved.contains("\nheight=\"850\"\n")); // 40 + 27 x 30
    EXPECT_TRUE(saved.contains("\nx1=\"80\"\ny1=\"815\"\nx2=\"80\"\ny2=\"5\"/>")); // base to top
    EXPECT_TRUE(prompts().messagesShown.isEmpty());
    svgchecks::expectOutsideToolsAccept(saved, QStringLiteral("svg-window-scrolled"));
}

TEST_F(SaveSvgTest, SectionWithoutHeightIsRefusedBeforeTheDialog)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.svg");
    writeFile(path, "old content\n");
    w->section.intervals.changeEach([](model::interval &iv) { return iv.thickness = 0, true; });

    prompts().script.push_back(ExpectMessage{});
    EXPECT_TRUE(w->handleMenuCommand("FileSaveSVGfile"));
    EXPECT_TRUE(prompts().script.empty()); // no save dialog was shown
    ASSERT_EQ(prompts().messagesShown.size(), 1);
    EXPECT_TRUE(prompts().messagesShown[0].contains("no height to draw"));
    EXPECT_EQ(readAll(path), "old content\n");
}

// The message gives the system's own reason, as the PDF and SedLog exports do.
TEST_F(SaveSvgTest, FailedWriteShowsTheReasonAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("plain"), "not a folder");
    const QString longName = dir.filePath(QString(250, 'n')); // no room for a temporary file beside it
    writeFile(longName, "old content\n");
    const struct {
        QString path;
        QString name;
        int reason;
    } cases[] = {{dir.filePath("plain/column.svg"), "column.svg", ENOTDIR},
                 {longName, QString(250, 'n'), ENAMETOOLONG}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        prompts().messagesShown.clear();
        prompts().script.push_back(ExpectSaveFile{c.path, kProposedName});
        prompts().script.push_back(ExpectMessage{});
        EXPECT_TRUE(w->handleMenuCommand("FileSaveSVGfile"));
        EXPECT_TRUE(prompts().script.empty());
        ASSERT_EQ(prompts().messagesShown.size(), 1);
        EXPECT_EQ(prompts().messagesShown[0].toStdString(),
                  QStringLiteral("The SVG file could not be saved to \"%1\" (%2). Any file already "
                                 "there was left unchanged.")
                      .arg(c.name, toolkit::systemErrorText(c.reason))
                      .toStdString());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("plain/column.svg")));
    EXPECT_EQ(readAll(longName), "old content\n");
}
