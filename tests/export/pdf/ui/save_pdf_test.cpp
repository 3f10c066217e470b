// File > "Save PDF" and Edit > "&Copy" through the real section window: the
// page checked by outside tools (qpdf for the file, pdftotext for where the
// texts stand, pdftoppm for what the page shows), the refusals that must
// touch nothing, and a failed write.

#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "shell/shell_support.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "toolkit/ui/busy_cursor.h"
#include "toolkit/ui/clipboard.h"
#include "toolkit/ui/graphics.h"
#include "toolkit/ui/tab_panel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using testsupport::AppFixture;
using testsupport::ExpectMessage;
using testsupport::ExpectSaveFile;
using testsupport::runTool;

namespace {

const QString kProposedName = QStringLiteral("My Brevan Section.pdf");

struct Word {
    QString text;
    double xMin = 0, xMax = 0, baseline = 0;
};

// What pdftotext finds on a PDF: its pages' sizes and its words, each with
// the baseline worked out from the font's descent.
struct PdfText {
    QList<QSizeF> pages;
    std::vector<Word> words;

    const Word *find(const QString &text, double nearY = -1) const
    {
        const Word *best = nullptr;
        for (const Word &w : words)
            if (w.text == text
                && (!best || std::abs(w.baseline - nearY) < std::abs(best->baseline - nearY)))
                best = &w;
        return best;
    }
};

PdfText readPdfText(const QString &path)
{
    PdfText out;
    const auto [code, xml] = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    EXPECT_EQ(code, 0) << path.toStdString();
    const double descent = QFontMetricsF(toolkit::makeFont(QStringLiteral("System"), 12, false)).descent();
    static const QRegularExpression page(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)")re"));
    for (auto it = page.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        out.pages << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re"));
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        out.words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(3).toDouble(),
                             m.captured(4).toDouble() - descent});
    }
    return out;
}

bool qpdfAccepts(const QString &path)
{
    return runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}).first == 0;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Expects a word whose text starts at x (or ends there) on the baseline y.
void expectWordAt(const PdfText &pdf, const QString &text, double x, double y, bool rightEnd = false)
{
    const Word *w = pdf.find(text, y);
    ASSERT_NE(w, nullptr) << text.toStdString();
    EXPECT_NEAR(rightEnd ? w->xMax : w->xMin, x, 1) << text.toStdString();
    EXPECT_NEAR(w->baseline, y, 1) << text.toStdString();
}

class SavePdfTest : public AppFixture {
protected:
    Window1 *w = nullptr;
    QTemporaryDir dir;

    void SetUp() override
    {
        AppFixture::SetUp();
        w = frontWindow();
        ASSERT_NE(w, nullptr);
    }

    // Three types; intervals of 30, 10 and 60 m (total 100) named Oolite,
    // Marl and Chalk; a sample in the middle one.
    void fillSection()
    {
        model::Section &s = w->section;
        auto type = [](const char *name, model::Color colour) {
            model::Lithology t;
            t.name = QString::fromLatin1(name);
            t.kolor = colour;
            t.width = 50;
            return t;
        };
        s.lithType = {type("Sandstone", 0xE0C040), type("Limestone", 0x3060FF), type("Shale", 0x707070)};
        const struct { double thickness; qint64 type; const char *name; } rows[] = {
            {30, 0, "Oolite"}, {10, 1, "Marl"}, {60, 2, "Chalk"}};
        s.intervals.clear();
        for (const auto &r : rows) {
            model::interval iv;
            iv.thickness = r.thickness;
            iv.type = r.type;
            iv.name = QString::fromLatin1(r.name);
            s.intervals.push_back(iv);
        }
        model::Sample smp;
        smp.ID = QStringLiteral("S1");
        smp.Interval_num = 2;
        smp.DistAboveBase = 35;
        smp.distWithinInverval = 5;
        s.samples = {smp};
        w->FillIntervalsListBox();
        w->FillSamplesListBox();
    }

    void focusCanvas()
    {
        shelltest::activate(w);
        w->Canvas1()->setFocus();
        processEvents();
        ASSERT_TRUE(w->cnvhasFocus);
    }
};

} // namespace

// Ctrl+Shift+S: one page of the writer's size with the column 680 units high
// above a base line at 715, labels beside the boxes, ticks every 10 m, the
// unit and the legend, and the window keeps the page's scale.
TEST_F(SavePdfTest, SavesTheColumnOnOnePageWithEveryTextAtItsPlace)
{
    fillSection();
    w->fitToScreen = false;
    w->scaleFactor = 3;
    focusCanvas();
    const QString path = dir.filePath(QStringLiteral("column.pdf"));
    prompts().script.push_back(ExpectSaveFile{path, kProposedName});
    const int busyBefore = toolkit::BusyCursor::shownCount();
    QTest::keyClick(w->Canvas1(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(toolkit::BusyCursor::shownCount(), busyBefore + 1); // the wait cursor while it wrote
    EXPECT_TRUE(prompts().script.empty());
    EXPECT_TRUE(prompts().messagesShown.isEmpty());
    EXPECT_DOUBLE_EQ(w->scaleFactor, 6.8);

    ASSERT_TRUE(readAll(path).startsWith("%PDF-"));
    EXPECT_TRUE(qpdfAccepts(path));
    const PdfText pdf = readPdfText(path);
    ASSERT_EQ(pdf.pages.size(), 1);
    EXPECT_EQ(pdf.pages[0], QSizeF(612, 792));

    // Box width 50% of 270 - 80 = 95: labels at x 190, half way down each box + 6.
    expectWordAt(pdf, QStringLiteral("Oolite"), 190, 511 + 102 + 6);
    expectWordAt(pdf, QStringLiteral("Marl"), 190, 443 + 34 + 6);
    expectWordAt(pdf, QStringLiteral("Chalk"), 190, 35 + 204 + 6);
    for (int k = 1; k <= 10; ++k)
        expectWordAt(pdf, QString::number(10 * k), 70, 715 - 68 * k + 2, true);
    expectWordAt(pdf, QStringLiteral("m"), 25, 717);
    expectWordAt(pdf, QStringLiteral("Sandstone"), 380, 55);
    expectWordAt(pdf, QStringLiteral("Limestone"), 380, 95);
    expectWordAt(pdf, QStringLiteral("Shale"), 380, 135);

    // What the page shows: the Marl box in its colour, the sample diamond in
    // the colour of its interval's lithology, the legend swatch.
    const QString base = dir.filePath(QStringLiteral("column"));
    ASSERT_EQ(runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), path, base})
                  .first,
              0);
    const QImage image(base + QStringLiteral(".png"));
    ASSERT_EQ(image.size(), QSize(612, 792));
    EXPECT_EQ(image.pixelColor(120, 480).rgb(), QColor(0x30, 0x60, 0xFF).rgb());
    EXPECT_EQ(image.pixelColor(30, 715 - 238).rgb(), QColor(0x30, 0x60, 0xFF).rgb());
    EXPECT_EQ(image.pixelColor(350, 52).rgb(), QColor(0xE0, 0xC0, 0x40).rgb());
    EXPECT_EQ(image.pixelColor(120, 20).rgb(), QColor(Qt::white).rgb()); // above the column

    // With fit-to-window off the screen now draws at the page's scale.
    w->Canvas1()->grab();
    EXPECT_DOUBLE_EQ(w->scaleFactor, 6.8);
}

// The axis and its ticks are black lines 1 unit wide whatever the page drew
// before them: with neither the column nor the samples drawn they used to
// come out as pale 0.1-unit slivers.
// Names a megabyte long stay whole in the section; the page shows their
// beginnings at their places and holds only what it can show of them.
TEST_F(SavePdfTest, LongNamesShowTheirBeginningsOnThePage)
{
    fillSection();
    const QString filler(1'000'000, u'x');
    w->section.lithType[0].name += u' ' + filler;
    w->section.intervals.change(0, [&](auto &e) { e.name += u' ' + filler; });
    w->fitToScreen = false;
    w->scaleFactor = 3;
    focusCanvas();
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    prompts().script.push_back(ExpectSaveFile{path, kProposedName});
    QTest::keyClick(w->Canvas1(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(prompts().messagesShown.isEmpty());
    EXPECT_TRUE(qpdfAccepts(path));
    // The page's drawing, uncompressed, holds no megabyte of glyphs.
    const QString plain = dir.filePath(QStringLiteral("long-plain.pdf"));
    ASSERT_EQ(
        runTool(QStringLiteral("qpdf"), {QStringLiteral("--stream-data=uncompress"), path, plain}).first, 0);
    EXPECT_LT(readAll(plain).size(), 500'000) << "the page holds what it shows";
    const PdfText pdf = readPdfText(path);
    expectWordAt(pdf, QStringLiteral("Oolite"), 190, 511 + 102 + 6);
    expectWordAt(pdf, QStringLiteral("Sandstone"), 380, 55);
    EXPECT_EQ(w->section.intervals[0].name.size(), 7 + 1'000'000) << "the stored name stays whole";
}

TEST_F(SavePdfTest, AxisAndTicksAreOneUnitWideWhateverIsDrawnBeforeThem)
{
    const struct {
        const char *what;
        bool section, samples;
    } cases[] = {
        {"column and samples", true, true}, {"neither", false, false}, {"samples only", false, true}};
    fillSection();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        w->section.myPlot.section = c.section;
        w->section.myPlot.samples = c.samples;
        const QString path = dir.filePath(QStringLiteral("axis.pdf"));
        prompts().script.push_back(ExpectSaveFile{path, kProposedName});
        EXPECT_TRUE(w->handleMenuCommand(QStringLiteral("FileSavePDF")));
        EXPECT_TRUE(prompts().messagesShown.isEmpty());

        // At 144 dpi a line 1 unit wide centred on x = 80 covers pixels 159 and 160 whole.
        const QString base = dir.filePath(QStringLiteral("axis"));
        ASSERT_EQ(runTool(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
                           QStringLiteral("-singlefile"), path, base})
                      .first,
                  0);
        const QImage image(base + QStringLiteral(".png"));
        for (int x : {159, 160})
            EXPECT_LT(image.pixelColor(x, 2 * 600).lightness(), 40) << "axis at x " << x;
        // The tick at 10 m: y = 715 - 68, from x = 75 to 80.
        for (int y : {2 * 647 - 1, 2 * 647})
            EXPECT_LT(image.pixelColor(2 * 77, y).lightness(), 40) << "tick at y " << y;
    }
}

// Edit > Copy with the canvas focused: a page as wide as the canvas and as
// tall as the column at the window's scale plus 40, on the clipboard as PDF.
TEST_F(SavePdfTest, CopyPutsAPageOfTheCanvasWidthOnTheClipboard)
{
    fillSection();
    w->fitToScreen = false;
    w->scaleFactor = 2;
    w->ListboxSamples()->selectRow(0);
    focusCanvas();
    toolkit::setClipboardText(QStringLiteral("before"));
    QTest::keyClick(w->Canvas1(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(prompts().messagesShown.isEmpty());
    EXPECT_EQ(w->scaleFactor, 2);

    const QByteArray bytes = toolkit::clipboardData(QStringLiteral("com.adobe.pdf"));
    ASSERT_TRUE(bytes.startsWith("%PDF-"));
    const QString path = dir.filePath(QStringLiteral("clip.pdf"));
    writeAll(path, bytes);
    EXPECT_TRUE(qpdfAccepts(path));

    // The sample selected in its list is outlined in yellow, at 35 m.
    const QString base = dir.filePath(QStringLiteral("clip"));
    ASSERT_EQ(runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), path, base})
                  .first,
              0);
    const QImage image(base + QStringLiteral(".png"));
    EXPECT_EQ(image.pixelColor(24, 235 - 70).rgb(), QColor(0xFC, 0xDE, 0x21).rgb());
    EXPECT_EQ(image.pixelColor(30, 235 - 70).rgb(), QColor(0x30, 0x60, 0xFF).rgb());
    const PdfText pdf = readPdfText(path);
    const int W = w->Canvas1()->width();
    ASSERT_EQ(pdf.pages.size(), 1);
    EXPECT_EQ(pdf.pages[0], QSizeF(W, 240));

    // Base line at 235; box width 50% of (W/2 - 80); the legend from W/2 + 60.
    const double boxWidth = 0.5 * (W / 2.0 - 80);
    expectWordAt(pdf, QStringLiteral("Marl"), boxWidth + 95, 235 - 80 + 10 + 6);
    expectWordAt(pdf, QStringLiteral("100"), 70, 35 + 2, true);
    expectWordAt(pdf, QStringLiteral("m"), 25, 237);
    expectWordAt(pdf, QStringLiteral("Shale"), W / 2.0 + 110, 135);
}

// A window opens with the keyboard away from the column, whether it is the
// first window or a new one: Ctrl+C leaves what the user had on the clipboard
// until a click or Tab gives the column the focus; then it copies the plot.
TEST_F(SavePdfTest, CtrlCCopiesThePlotOnlyOnceTheUserFocusesTheColumn)
{
    fillSection();
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    Window1 *fresh = frontWindow();
    ASSERT_NE(fresh, w);
    fresh->section = w->section;
    fresh->FillIntervalsListBox();
    for (Window1 *win : {w, fresh}) {
        SCOPED_TRACE(win->windowTitle().toStdString());
        shelltest::activate(win);
        processEvents();
        ASSERT_TRUE(win->isActiveWindow());
        EXPECT_FALSE(win->cnvhasFocus);
        EXPECT_FALSE(win->Canvas1()->hasFocus());
        EXPECT_EQ(QApplication::focusWidget(), win->TabPanel1()->tabBar());

        toolkit::setClipboardText(QStringLiteral("before"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(toolkit::clipboardText(), QStringLiteral("before"));
        EXPECT_FALSE(toolkit::clipboardData(QStringLiteral("com.adobe.pdf")).startsWith("%PDF-"));
        EXPECT_TRUE(prompts().messagesShown.isEmpty());
    }

    // Nor does it go there when the control that has it goes away: a field
    // on a page turned away, or a control disabled.
    fresh->TabPanel1()->setValue(1);
    fresh->TextFieldThick()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(fresh->TextFieldThick()->hasFocus());
    fresh->TabPanel1()->setValue(0);
    processEvents();
    EXPECT_FALSE(fresh->cnvhasFocus);
    EXPECT_FALSE(fresh->Canvas1()->hasFocus());
    fresh->TabPanel1()->setValue(1);
    fresh->PushButtonUpDateInt()->setFocus(Qt::MouseFocusReason);
    fresh->PushButtonUpDateInt()->setEnabled(false);
    processEvents();
    EXPECT_FALSE(fresh->cnvhasFocus);
    fresh->PushButtonUpDateInt()->setEnabled(true);
    fresh->TabPanel1()->setValue(0);
    fresh->TabPanel1()->tabBar()->setFocus(Qt::MouseFocusReason);

    // Shift+Tab from there reaches the column.
    QTest::keyClick(fresh->TabPanel1()->tabBar(), Qt::Key_Backtab, Qt::ShiftModifier);
    processEvents();
    ASSERT_TRUE(fresh->cnvhasFocus);
    QTest::keyClick(fresh->Canvas1(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(toolkit::clipboardData(QStringLiteral("com.adobe.pdf")).startsWith("%PDF-"));
}

// The control that had the keyboard can go away while its window is in the
// back: a click on a tab of a window that is not active turns the page before
// the window is active again, and a command or a sheet can hide or disable a
// field meanwhile. Coming back to the front, the window passes the keyboard on
// past the column, as it does while it is in front.
TEST_F(SavePdfTest, AWindowComingBackToTheFrontGivesTheColumnNoFocus)
{
    fillSection();
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    Window1 *other = frontWindow();
    ASSERT_NE(other, w);

    const auto backAndForth = [&](const std::function<void()> &whileBehind) {
        shelltest::activate(w);
        w->TabPanel1()->setValue(1);
        w->TextFieldThick()->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(w->TextFieldThick()->hasFocus());
        shelltest::activate(other);
        ASSERT_FALSE(w->isActiveWindow());
        whileBehind();
        shelltest::activate(w);
        processEvents();
        ASSERT_TRUE(w->isActiveWindow());
        EXPECT_FALSE(w->cnvhasFocus);
        EXPECT_FALSE(w->Canvas1()->hasFocus());
        toolkit::setClipboardText(QStringLiteral("before"));
        QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(toolkit::clipboardText(), QStringLiteral("before"));
        EXPECT_TRUE(prompts().messagesShown.isEmpty());
        w->TextFieldThick()->setEnabled(true);
    };
    {
        SCOPED_TRACE("page turned away while behind");
        backAndForth([&] { w->TabPanel1()->setValue(0); });
    }
    {
        SCOPED_TRACE("field disabled while behind");
        backAndForth([&] { w->TextFieldThick()->setEnabled(false); });
    }
}

// A column without a finite height above 0 is refused before the dialog,
// with a message: no file, no clipboard change, the scale kept.
TEST_F(SavePdfTest, AColumnWithoutHeightIsRefusedAndTouchesNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct { const char *what; std::vector<double> thicknesses; } cases[] = {
        {"no intervals", {}},
        {"three of thickness 0", {0, 0, 0}},
        {"negative total", {2, -5}},
        {"infinite total", {1e308, 1e308}},
        {"infinite thickness only", {inf}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        w->section.intervals.clear();
        for (double t : c.thicknesses) {
            model::interval iv;
            iv.thickness = t;
            w->section.intervals.push_back(iv);
        }
        w->fitToScreen = false;
        w->scaleFactor = 3;
        prompts().script.push_back(ExpectMessage{});
        EXPECT_TRUE(w->handleMenuCommand(QStringLiteral("FileSavePDF")));
        EXPECT_TRUE(prompts().script.empty()); // no save dialog was shown
        EXPECT_EQ(w->scaleFactor, 3);

        toolkit::setClipboardText(QStringLiteral("before"));
        w->cnvhasFocus = true;
        prompts().script.push_back(ExpectMessage{});
        EXPECT_TRUE(w->handleMenuCommand(QStringLiteral("EditCopy")));
        EXPECT_TRUE(prompts().script.empty());
        EXPECT_EQ(toolkit::clipboardText(), QStringLiteral("before"));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(SavePdfTest, CancelWritesNothingAndKeepsTheScale)
{
    fillSection();
    w->fitToScreen = false;
    w->scaleFactor = 3;
    prompts().script.push_back(ExpectSaveFile{QString(), kProposedName});
    EXPECT_TRUE(w->handleMenuCommand(QStringLiteral("FileSavePDF")));
    EXPECT_EQ(w->scaleFactor, 3);
    EXPECT_TRUE(prompts().messagesShown.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(SavePdfTest, AFailedWriteSaysSoAndKeepsTheOldFile)
{
    fillSection();
    writeAll(dir.filePath(QStringLiteral("plain")), "not a folder");
    prompts().script.push_back(ExpectSaveFile{dir.filePath(QStringLiteral("plain/column.pdf")), kProposedName});
    prompts().script.push_back(ExpectMessage{});
    EXPECT_TRUE(w->handleMenuCommand(QStringLiteral("FileSavePDF")));
    EXPECT_TRUE(prompts().script.empty());
    ASSERT_EQ(prompts().messagesShown.size(), 1);
    EXPECT_TRUE(prompts().messagesShown[0].contains(QStringLiteral("\"column.pdf\"")));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("plain"))), QByteArray("not a folder"));
}

// A long section still makes one page: the whole column in 680 units.
TEST_F(SavePdfTest, AThousandIntervalsGiveOnePage)
{
    fillSection();
    model::Section &s = w->section;
    s.intervals.resize(1000, s.intervals[1]);
    for (size_t i = 0; i < s.intervals.size(); ++i)
        s.intervals.change(i, [&](auto &e) { e.thickness = 0.5 + double(i % 7) / 10; });
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    prompts().script.push_back(ExpectSaveFile{path, kProposedName});
    EXPECT_TRUE(w->handleMenuCommand(QStringLiteral("FileSavePDF")));
    EXPECT_TRUE(qpdfAccepts(path));
    const PdfText pdf = readPdfText(path);
    EXPECT_EQ(pdf.pages.size(), 1);
    double total = 0;
    for (const auto &iv : s.intervals)
        total += iv.thickness;
    expectWordAt(pdf, QStringLiteral("100"), 70, 715 - 100 * 680 / total + 2, true);
    expectWordAt(pdf, QStringLiteral("Shale"), 380, 135);
}
