// The sample diamonds beside the column, as the window's canvas draws them and
// as File > Save SVG file and the PDF page put them on paper: samples close
// together each keep their diamond wherever any part of it shows, so that the
// screen and the exports show the same samples. Only a diamond drawn into the
// very pixels of a later one on its pixel row is left off the canvas.

#include "export/pdf/pdf_page.h"
#include "model/vocabularies.h"
#include "plot/column_geometry.h"
#include "plot/column_picture.h"
#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "shell/shell_support.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "toolkit/random.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

using testsupport::AppFixture;
using testsupport::ExpectOpenFile;
using testsupport::ExpectSaveFile;

namespace {

// A diamond as a picture or a document shows it: the height of its centre
// and its fill.
struct Diamond {
    double y = 0;
    model::Color fill = 0;
};

// The diamonds of a picture: figures of four slanting sides left of the
// column.
std::vector<Diamond> diamondsOf(const plot::ColumnPicture &pic, double leftSide)
{
    std::vector<Diamond> out;
    for (const plot::Item &item : pic.items) {
        const auto *f = std::get_if<plot::FigureItem>(&item);
        if (!f || f->figure.segments.size() != 4)
            continue;
        bool slanting = true;
        double left = 1e9, y = 0;
        for (const plot::Segment &s : f->figure.segments) {
            const double dx = std::abs(s.x2 - s.x1), dy = std::abs(s.y2 - s.y1);
            slanting = slanting && !s.cubic && dx > 0 && std::abs(dx - dy) < 1e-3;
            if (s.x1 < left)
                left = s.x1, y = s.y1;
        }
        if (slanting && f->x + left < leftSide)
            out.push_back({f->y + y, f->style.fill});
    }
    return out;
}

// The diamonds of an SVG document: its polygons, whose first corner is the
// left one, level with the centre.
std::vector<Diamond> diamondsOf(const QByteArray &svg)
{
    static const QRegularExpression polygon(QStringLiteral(
        R"re(<polygon\s+style="fill:#([0-9A-F]{6});[^"]*"\s+points="([-\d.]+),([-\d.]+) ([-\d.]+),([-\d.]+) )re"));
    std::vector<Diamond> out;
    for (auto it = polygon.globalMatch(QString::fromUtf8(svg)); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(3).toDouble(), model::Color(m.captured(1).toUInt(nullptr, 16))});
    }
    return out;
}

class SampleDiamondsTest : public AppFixture {
protected:
    Window1 *w = nullptr;
    QTemporaryDir dir;

    void SetUp() override
    {
        AppFixture::SetUp();
        w = frontWindow();
        ASSERT_NE(w, nullptr);
        shelltest::activate(w);
    }

    // What the canvas shows now, painted whole.
    std::vector<Diamond> canvasDiamonds()
    {
        w->Canvas1()->grab();
        return w->lastColumn ? diamondsOf(*w->lastColumn, w->section.leftSide) : std::vector<Diamond>{};
    }
    // What File > Save SVG file writes for the window.
    std::vector<Diamond> svgDiamonds()
    {
        const QString path = dir.filePath(QStringLiteral("column.svg"));
        QFile::remove(path);
        prompts().script.push_back(ExpectSaveFile{path, QStringLiteral("Brevan Vadizar.svg")});
        EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileSaveSVGfile")));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return diamondsOf(f.readAll());
    }
    // What File > Save PDF draws on its page.
    std::vector<Diamond> pdfDiamonds() const
    {
        const pdfexport::PageSetup page = pdfexport::filePage(pdfexport::columnTotal(w->section));
        return diamondsOf(pdfexport::pagePicture(w->section, page, 0, plot::defaultRandom()),
                          w->section.leftSide);
    }
};

} // namespace

// Samples at spacings from none to far apart, on a fitted 10 m column, each
// in one of two intervals of different colours by turns. The canvas leaves
// out only a diamond that a later sample's diamond, on the same pixel row,
// draws over; every diamond of the SVG file stands where the canvas shows one,
// in the colour the canvas shows there, and the canvas shows none the file
// lacks. (Every diamond stands at the same x: there are no samples side by side.)
TEST_F(SampleDiamondsTest, CanvasAndExportsShowEveryDiamondThatIsNotCoveredWhole)
{
    model::Section &s = w->section;
    s.lithType.clear();
    model::StandardDataTypes(s);
    s.intervals.clear();
    for (int type : {1, 3}) { // Sandstone, Shale
        model::interval iv;
        iv.thickness = 5;
        iv.type = type;
        s.intervals.push_back(iv);
    }
    const model::Color colour[2] = {s.lithType[1].kolor, s.lithType[3].kolor};
    w->FillIntervalsListBox();
    canvasDiamonds(); // the fitted scale, stored by the paint
    const double scale = w->scaleFactor;
    const int H = w->Canvas1()->height();
    ASSERT_GT(scale, 0);
    // Offsets up the canvas, in pixels, from the middle of a pixel row half
    // way up; the diamonds are 12.5 pixels high.
    const double baseRow = std::floor(H / 2.0) + 0.5;

    struct Case {
        const char *what;
        std::vector<double> up; // pixels above the first sample, one per sample
        size_t canvas;          // diamonds on the canvas
    };
    const Case cases[] = {
        {"one sample", {0}, 1},
        {"two at one height: the later covers the earlier", {0, 0}, 1},
        {"a quarter pixel apart on one pixel row", {0, 0.25}, 1},
        {"one pixel apart", {0, 1}, 2},
        {"0.08 m apart", {0, 0.08 * scale}, 2},
        {"half a diamond apart", {0, 6.25}, 2},
        {"a pixel less than a diamond apart", {0, 11.5}, 2},
        {"just over a diamond apart", {0, 12.75}, 2},
        {"far apart", {0, 200}, 2},
        {"eight in a row, a pixel apart", {0, 1, 2, 3, 4, 5, 6, 7}, 8},
        {"down the column, a pixel apart", {7, 6, 5, 4, 3, 2, 1, 0}, 8},
        {"a pair on one row among rows two apart", {0, 2, 2.25, 4, 6}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        s.samples.clear();
        for (size_t k = 0; k < c.up.size(); ++k) {
            model::Sample smp;
            smp.Interval_num = qint64(k % 2) + 1;
            smp.DistAboveBase = plot::yToHeight(baseRow - c.up[k], H, scale, 0);
            s.samples.push_back(smp);
        }
        w->FillSamplesListBox();

        const std::vector<Diamond> canvas = canvasDiamonds();
        const std::vector<Diamond> svg = svgDiamonds();
        const std::vector<Diamond> pdf = pdfDiamonds();
        EXPECT_EQ(canvas.size(), c.canvas);
        // The page exports draw every sample, in the samples' order.
        ASSERT_EQ(svg.size(), c.up.size());
        EXPECT_EQ(pdf.size(), c.up.size());
        for (size_t k = 0; k < svg.size(); ++k)
            EXPECT_EQ(svg[k].fill, colour[k % 2]) << k;

        // Each canvas diamond shows a sample of the file within half a pixel,
        // in the colour of the last one drawn there; each diamond of the file
        // has one on the canvas within half a pixel.
        const auto near = [](const Diamond &a, const Diamond &b) { return std::abs(a.y - b.y) < 0.5; };
        for (const Diamond &d : canvas) {
            const Diamond *top = nullptr;
            for (const Diamond &e : svg)
                if (near(e, d))
                    top = &e;
            ASSERT_NE(top, nullptr) << d.y;
            EXPECT_EQ(d.fill, top->fill) << d.y;
        }
        for (const Diamond &e : svg)
            EXPECT_TRUE(std::any_of(canvas.begin(), canvas.end(), [&](const Diamond &d) {
                return near(e, d);
            })) << e.y;
    }
}

// A 10 m section with two samples 0.08 m apart, in a sandstone and a shale
// interval, opened from its file: fitted, the canvas shows both diamonds, the
// shale one drawn over the sandstone one with the sandstone's lower tip
// showing below it, as the SVG file shows them.
TEST_F(SampleDiamondsTest, TwoSamplesEightCentimetresApartShowTwoDiamondsOnTheCanvas)
{
    prompts().script.push_back(
        ExpectOpenFile{testsupport::fixturePath(QStringLiteral("samples_8cm_apart.txt"))});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileOpen")));
    ASSERT_EQ(w->nSamples(), 2);
    ASSERT_TRUE(w->fitToScreen);
    const QImage image = w->Canvas1()->grab().toImage();
    const double scale = w->scaleFactor;
    ASSERT_GT(0.08 * scale, 1); // more than a pixel apart
    const std::vector<Diamond> canvas = diamondsOf(*w->lastColumn, w->section.leftSide);
    ASSERT_EQ(canvas.size(), 2u);
    EXPECT_EQ(svgDiamonds().size(), 2u);

    // Down the diamonds' middle: shale from the upper diamond's top to its
    // lower tip, then sandstone down to the lower diamond's tip.
    const auto colourOf = [&](qint64 interval) {
        const model::Color c = w->section.lithType.at(size_t(w->section.intervalAt(interval).type)).kolor;
        return model::makeColor(model::colorRed(c), model::colorGreen(c), model::colorBlue(c));
    };
    const model::Color sandstone = colourOf(1), shale = colourOf(2);
    ASSERT_NE(sandstone, shale);
    const int x = int(w->section.leftSide - 50);
    const double lowerY = plot::heightToY(4.96, image.height(), scale, 0);
    const double upperY = plot::heightToY(5.04, image.height(), scale, 0);
    const auto colourAt = [&](double y) {
        const QColor c = image.pixelColor(x, int(std::floor(y)));
        return model::makeColor(c.red(), c.green(), c.blue());
    };
    EXPECT_EQ(colourAt(upperY), shale);
    EXPECT_EQ(colourAt((upperY + 6.25 + lowerY + 6.25) / 2), sandstone);
}

// Moving the selection through samples that crowd, a diamond on nearly every
// pixel row and some rows with two, draws again only around the diamonds that
// changed, and the window then shows what a whole new paint draws.
TEST_F(SampleDiamondsTest, SelectionMovesAmongCrowdedSamplesShowWhatAWholePaintShows)
{
    model::Section &s = w->section;
    s.intervals.clear();
    for (int k = 0; k < 100; ++k) { // the selected sample's interval is highlighted: keep them thin
        model::interval iv;
        iv.thickness = 0.1;
        iv.type = k % 2;
        s.intervals.push_back(iv);
    }
    s.samples.clear();
    for (int k = 0; k < 300; ++k) {
        model::Sample smp;
        // Mostly 0.02 m (about a pixel) apart; every fifth stands at the
        // height of the one before and covers it.
        smp.DistAboveBase = 2 + 0.02 * (k - (k % 5 == 4 ? 1 : 0));
        smp.Interval_num = qint64(smp.DistAboveBase * 10) + 1;
        s.samples.push_back(smp);
    }
    s.raggedEdge = false; // the same boxes in every paint
    w->FillIntervalsListBox();
    w->FillSamplesListBox();
    w->show();
    ColumnCanvas *canvas = w->Canvas1();
    canvas->repaint();
    ASSERT_GT(diamondsOf(*w->lastColumn, s.leftSide).size(), 200u);
    const QRect whole = canvas->rect();
    const auto shown = [&] { return testsupport::shownCanvas(w); };
    // Rows next to each other, a sample under another on its row and the one
    // over it, and far apart, from and to a sample under another.
    for (int row : {10, 11, 13, 14, 13, 200, 3, 150, 4, 299, 0}) {
        SCOPED_TRACE(row);
        const auto drawn = w->lastColumn;
        w->ListboxSamples()->selectRow(row);
        processEvents();
        EXPECT_EQ(w->lastColumn, drawn); // not built again
        qint64 painted = 0;
        for (const QRect &r : canvas->paintRegion())
            painted += qint64(r.width()) * r.height();
        EXPECT_LT(painted * 4, qint64(whole.width()) * whole.height());
        EXPECT_EQ(shown(), w->Canvas1()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}
