// File > Open and Edit > Paste Section are one reader of one text: each table
// of the shared lists of table ends and of tables with something to tell,
// opened as a file in one window and pasted in another, gives the same
// section or the same refusal, and the same words about what was not read as
// it stood. A table refused only for what the last answer's mode made of it
// is asked about first.

#include "io/section_table/section_table_reader.h"
#include "io/section_table/table_builder.h"
#include "io/section_table/table_ends.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "toolkit/ui/clipboard.h"

#include <QFile>
#include <QTemporaryDir>

using testsupport::AppFixture;
using testsupport::ExpectConfirm;
using testsupport::ExpectMessage;
using testsupport::ExpectOpenFile;
using testsupport::fixturePath;
using toolkit::ConfirmAnswer;

namespace {

const QString kQuestion = QStringLiteral(
    "You have already entered some data. Do you want to append the new data or replace the old "
    "data?");
const QString kCannotRead = QStringLiteral("Brevan Vadizar cannot read the information on the clipboard");

class OpenAndPasteTest : public AppFixture {
protected:
    QTemporaryDir dir;

    Window1 *newWindow()
    {
        mainMenuBar().dispatch(QStringLiteral("FileNew"));
        processEvents();
        return frontWindow();
    }
    QString writeFile(const QString &name, const QString &text) { return writeFile(name, text.toUtf8()); }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // File > Open in the front window; the caller has queued the file
    // dialog's answer and what follows it.
    void open()
    {
        mainMenuBar().dispatch(QStringLiteral("FileOpen"));
        EXPECT_TRUE(prompts().script.empty());
    }
    void paste()
    {
        mainMenuBar().dispatch(QStringLiteral("EditPasteSection"));
        EXPECT_TRUE(prompts().script.empty());
    }
    // A window holding the three intervals and samples of a fixture.
    Window1 *windowWithASection()
    {
        Window1 *w = newWindow();
        prompts().script.push_back(ExpectOpenFile{fixturePath(QStringLiteral("section_v3.txt"))});
        EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileOpen")));
        return w;
    }
};

} // namespace

TEST_F(OpenAndPasteTest, OneTableOfTextsGivesTheSameSectionOrRefusalFromAFileAndAPaste)
{
    std::vector<tabletest::TableEnd> cases = tabletest::tableEnds();
    for (tabletest::TableEnd &c : tabletest::tablesWithNotes())
        cases.push_back(std::move(c));
    for (const tabletest::TableEnd &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = writeFile(QStringLiteral("case.txt"), c.bytes());
        const QString why = sectiontable::failureText(
            {sectiontable::ReadError::BadRow, c.refusedLine, c.reason});
        const QString &unreadText = c.told;

        Window1 *opened = windowWithASection();
        const QString before = opened->writeDataTable();
        prompts().script.push_back(ExpectOpenFile{path});
        if (c.refusedLine > 0) {
            prompts().script.push_back(
                ExpectMessage{QStringLiteral("\"case.txt\" could not be read: %1.").arg(why)});
        } else {
            prompts().script.push_back(ExpectConfirm{kQuestion, ConfirmAnswer::Alternate});
            if (!unreadText.isEmpty())
                prompts().script.push_back(
                    ExpectMessage{QStringLiteral("\"case.txt\" was opened, but %1.").arg(unreadText)});
        }
        open();

        Window1 *pasted = windowWithASection();
        if (c.raw.isEmpty())
            toolkit::setClipboardText(c.text);
        else // bytes that are not UTF-8, as another program may offer them
            toolkit::setClipboardData(c.raw, QStringLiteral("text/plain"));
        if (c.refusedLine > 0) {
            prompts().script.push_back(ExpectMessage{kCannotRead + QStringLiteral(": %1.").arg(why)});
        } else {
            prompts().script.push_back(ExpectConfirm{kQuestion, ConfirmAnswer::Alternate});
            if (!unreadText.isEmpty())
                prompts().script.push_back(
                    ExpectMessage{QStringLiteral("The section was pasted, but %1.").arg(unreadText)});
        }
        paste();

        EXPECT_EQ(pasted->writeDataTable(), opened->writeDataTable());
        if (c.refusedLine > 0) {
            EXPECT_EQ(opened->writeDataTable(), before); // nothing changed
        } else {
            EXPECT_EQ(opened->nIntervals(), c.intervals);
            EXPECT_EQ(opened->nSamples(), c.samples.size());
        }
        opened->close();
        pasted->close();
        processEvents();
    }
}

// A window in centimetres whose last answer was Append: a table in metres
// too large to convert cannot be appended, but Replace reads it. The question
// comes first, and the answer decides.
TEST_F(OpenAndPasteTest, AReadThatFailsOnlyInTheLastAnswersModeAsksFirst)
{
    const QString text = tabletest::table({tabletest::intervalRow(1, 1e307)});
    const QString path = writeFile(QStringLiteral("huge.txt"), text);
    const QString why = QStringLiteral("line 2: the thickness \"1e+307\" would be too large a number in cm");
    for (bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "file" : "paste");
        const auto read = [&] {
            if (fromFile) {
                open();
            } else {
                toolkit::setClipboardText(text);
                paste();
            }
        };
        Window1 *w = newWindow();
        prompts().script.push_back(ExpectOpenFile{fixturePath(QStringLiteral("section_v2.txt"))});
        ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileOpen")));
        ASSERT_EQ(w->section.units, QStringLiteral("cm"));
        const QString before = w->writeDataTable();

        w->appendFile = true;
        if (fromFile)
            prompts().script.push_back(ExpectOpenFile{path});
        prompts().script.push_back(ExpectConfirm{kQuestion, ConfirmAnswer::Action});
        prompts().script.push_back(
            ExpectMessage{fromFile ? QStringLiteral("\"huge.txt\" could not be read: %1.").arg(why)
                                   : kCannotRead + QStringLiteral(": %1.").arg(why)});
        read();
        EXPECT_EQ(w->writeDataTable(), before);

        w->appendFile = true;
        if (fromFile)
            prompts().script.push_back(ExpectOpenFile{path});
        prompts().script.push_back(ExpectConfirm{kQuestion, ConfirmAnswer::Alternate});
        read();
        EXPECT_FALSE(w->appendFile);
        ASSERT_EQ(w->nIntervals(), 1);
        EXPECT_EQ(w->section.units, QStringLiteral("m"));
        EXPECT_EQ(w->section.intervalAt(1).thickness, 1e307);
        w->close();
        processEvents();
    }
}
