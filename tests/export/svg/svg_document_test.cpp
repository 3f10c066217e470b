// The SVG document of a section's column: its elements, the whole text of a
// small fitted section against worked numbers, scrolled and two-way-time
// columns, ragged outlines from a scripted random source, awkward names and
// the sections that have no column to export.

#include "export/svg/svg_checks.h"
#include "export/svg/svg_document.h"
#include "export/svg/svg_elements.h"
#include "model/vocabularies.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>

using namespace svg_Module;

namespace {

// A random source that hands out the given draws, then k = 100 (the longest step).
plot::RandomInt scripted(std::deque<qint64> draws)
{
    return [draws = std::move(draws)](qint64 lo, qint64 hi) mutable {
        EXPECT_EQ(lo, -100);
        EXPECT_EQ(hi, 100);
        if (draws.empty())
            return qint64(100);
        const qint64 k = draws.front();
        draws.pop_front();
        return k;
    };
}

const plot::RandomInt kNoDraws = [](qint64, qint64) -> qint64 {
    ADD_FAILURE() << "no random draw expected";
    return 0;
};

// Compares line by line, so that a failure names the line.
void expectLines(const QByteArray &actual, const QByteArray &expected)
{
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i)
        EXPECT_EQ(a[i].toStdString(), e[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(a.size(), e.size());
}

int count(const QByteArray &text, const char *what)
{
    return int(text.count(what));
}

model::Lithology type(const char *name, double width, model::Color colour, const char *cls = "siliciclastic")
{
    model::Lithology t;
    t.name = QString::fromUtf8(name);
    t.width = width;
    t.kolor = colour;
    t.type = QString::fromLatin1(cls);
    return t;
}

model::interval interval(double thickness, qint64 lith, const char *name, qint64 gsTop = -1,
                         qint64 gsBase = -1)
{
    model::interval iv;
    iv.thickness = thickness;
    iv.type = lith;
    iv.name = QString::fromUtf8(name);
    iv.GS_top = gsTop;
    iv.GS_base = gsBase;
    return iv;
}

model::Sample sample(double height, qint64 intervalNum)
{
    model::Sample s;
    s.DistAboveBase = height;
    s.Interval_num = intervalNum;
    return s;
}

// Vocabularies and no types, straight edges.
model::Section bareSection()
{
    model::Section s;
    model::StandardDataTypes(s);
    s.lithType.clear();
    s.raggedEdge = false;
    return s;
}

plot::ColumnView fitted(int W, int H)
{
    plot::ColumnView v;
    v.W = W;
    v.H = H;
    v.fitToScreen = true;
    return v;
}

plot::ColumnView scrolledToTop(int W, int H, double scale)
{
    plot::ColumnView v = fitted(W, H);
    v.fitToScreen = false;
    v.scaleFactor = scale;
    v.scrollValue = 0;
    return v;
}

QByteArray build(const model::Section &s, const plot::ColumnView &view,
                 const plot::RandomInt &random = kNoDraws)
{
    const std::optional<QByteArray> doc = buildSVG(s, view, random);
    EXPECT_TRUE(doc.has_value());
    return doc.value_or(QByteArray());
}

QByteArray text(double x, double y, const char *content, int size = 12)
{
    return "<text x=\"" + QByteArray::number(x) + "\" y=\"" + QByteArray::number(y)
        + "\"\nfont-family=\"Helvetica\" font-size=\"" + QByteArray::number(size)
        + "\" fill=\"#000000\">\n" + content + "\n</text>\n";
}

QByteArray line(double x1, double y1, double x2, double y2)
{
    return "<line\nstyle=\"fill:none;stroke:#000000;stroke-opacity:1;stroke-width:1\"\nx1=\""
        + QByteArray::number(x1) + "\"\ny1=\"" + QByteArray::number(y1) + "\"\nx2=\""
        + QByteArray::number(x2) + "\"\ny2=\"" + QByteArray::number(y2) + "\"/>\n";
}

} // namespace

TEST(SvgElements, EachElementIsWrittenAttributeByAttribute)
{
    const model::Color orange = model::makeColor(255, 128, 0, 0x7F); // transparency is never written
    struct Case {
        const char *what;
        std::function<void(QByteArray &)> write;
        const char *expected;
    };
    const std::array<double, 9> nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Case cases[] = {
        {"line", [](QByteArray &t) { writeSVGLine(t, -1.5, 2, 3, 2, model::makeColor(18, 52, 86, 255), 35, 1); },
         "<line\nstyle=\"fill:none;stroke:#123456;stroke-opacity:0.35;stroke-width:1\"\n"
         "x1=\"-1.5\"\ny1=\"2\"\nx2=\"3\"\ny2=\"2\"/>\n"},
        {"polygon, odd count drops the last value",
         [&](QByteArray &t) { writeSVGPolygon(t, nine, orange, 150, 0, 50, 0.5); },
         "<polygon\nstyle=\"fill:#FF8000;fill-opacity:1.5;stroke:#000000;stroke-opacity:0.5;stroke-width:0.5\"\n"
         "points=\"1,2 3,4 5,6 7,8\"/>\n"},
        {"polygon without fill", [&](QByteArray &t) { writeSVGPolygon(t, std::span(nine).first(2), orange, 0, orange, 0, 0); },
         "<polygon\nstyle=\"fill:none;fill-opacity:0;stroke:#FF8000;stroke-opacity:0;stroke-width:0\"\n"
         "points=\"1,2\"/>\n"},
        {"polygon without corners", [&](QByteArray &t) { writeSVGPolygon(t, {}, orange, 100, orange, 0, 0); }, ""},
        {"rectangle", [&](QByteArray &t) { writeSVGRect(t, 100, 50, 40, 25, orange, 0, 0, 100, 0.5); },
         "<rect\nstyle=\"fill:#FF8000;fill-opacity:0;stroke:#000000;stroke-opacity:1;stroke-width:0.5\"\n"
         "x=\"80\"\ny=\"37.5\"\nwidth=\"40\"\nheight=\"25\"/>\n"},
        {"text", [](QByteArray &t) { writeSVGText(t, QStringLiteral("t(ms)"), 5, 37, QStringLiteral("Helvetica"), 18, 0); },
         "<text x=\"5\" y=\"37\"\nfont-family=\"Helvetica\" font-size=\"18\" fill=\"#000000\">\nt(ms)\n</text>\n"},
        {"header", [](QByteArray &t) { writeSVGHeader(t, 600, 1240.5); },
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!-- Created with Brevan Vadizar (https://brevan-vadizar.example.org/) -->\n"
         "<svg\nversion=\"1.1\"\nxmlns=\"http://www.w3.org/2000/svg\"\nwidth=\"600\"\nheight=\"1240.5\"\n>\n<g>\n"},
    };
    for (const Case &c : cases) {
        QByteArray t = "before\n";
        c.write(t);
        EXPECT_EQ(t.toStdString(), std::string("before\n") + c.expected) << c.what;
    }
}

TEST(SvgElements, TextsAreEscapedAndCharactersXmlForbidsAreDropped)
{
    const QString awkward = QStringLiteral("A & B <1> \"q\" 'a'") + QChar(0x01) + QChar(0x1B)
        + QStringLiteral("\u00E9\tx\ny") + QChar(0xD800) /* lone surrogate */ + QChar(0xFFFE)
        + QStringLiteral("\U0001F600");
    QByteArray t;
    writeSVGText(t, awkward, 1, 2, QStringLiteral("Font \"X\" & <Co>"), 12, 0);
    EXPECT_EQ(t.toStdString(),
              "<text x=\"1\" y=\"2\"\nfont-family=\"Font &quot;X&quot; &amp; &lt;Co&gt;\" "
              "font-size=\"12\" fill=\"#000000\">\n"
              "A &amp; B &lt;1&gt; &quot;q&quot; &apos;a&apos;\u00E9\tx\ny\U0001F600\n</text>\n");
}

// W 600, H 500, fitted: a total of 46 gives the scale 10, the base at 495 and
// the top at 35. The column band is 220 wide.
TEST(SvgDocument, FittedSectionLineByLine)
{
    model::Section s = bareSection();
    s.lithType = {type("Sand", 50, model::makeColor(255, 200, 0)),
                  type("Shale", 100, model::makeColor(18, 52, 86, 255))};
    s.intervals = {interval(40, 0, "Lower"), interval(6, 1, "Upper", 2, 0)};
    s.samples = {sample(20.5, 1), sample(3, 0) /* no interval: no marker */, sample(44, 3)};

    QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- Created with Brevan Vadizar (https://brevan-vadizar.example.org/) -->\n"
        "<svg\nversion=\"1.1\"\nxmlns=\"http://www.w3.org/2000/svg\"\nwidth=\"600\"\nheight=\"500\"\n>\n<g>\n"
        // interval 1: 110 wide (50 %), 400 high, top at 495 - 400
        "<path\nstyle=\"fill:#FFC800;fill-opacity:100;stroke:#000000;stroke-width:0.5\"\n"
        "d=\"M80,495 L80,95 L190,95 L190,495 L80,495\"/>\n"
        + text(205, 301, "Lower")
        // interval 2: 220 wide, 60 high; two grain sizes coarser at the top: 5 wider there, 5 narrower at the base
        + "<path\nstyle=\"fill:#123456;fill-opacity:100;stroke:#000000;stroke-width:0.5\"\n"
          "d=\"M80,95 L80,35 L305,35 L295,95 L80,95\"/>\n"
        + text(315, 71, "Upper")
        // the sample 20.5 above the base, 45 left of the column
        + "<polygon\nstyle=\"fill:#FFC800;fill-opacity:1;stroke:#FFC800;stroke-opacity:0;stroke-width:0\"\n"
          "points=\"28.75,290 35,283.75 41.25,290 35,296.25\"/>\n"
        // the axis from the base to the column top; step 10, ticks 0 to 40
        + line(80, 495, 80, 35)
        + line(75, 495, 80, 495) + text(50, 497, "") + text(25, 497, "m", 18)
        + line(75, 395, 80, 395) + text(50, 397, "10")
        + line(75, 295, 80, 295) + text(50, 297, "20")
        + line(75, 195, 80, 195) + text(50, 197, "30")
        + line(75, 95, 80, 95) + text(50, 97, "40")
        + "</g>\n<g>\n"
        // the legend from W / 2 + 40
        + "<rect\nstyle=\"fill:#FFC800;fill-opacity:1;stroke:#000000;stroke-opacity:1;stroke-width:0.5\"\n"
          "x=\"340\"\ny=\"40\"\nwidth=\"40\"\nheight=\"25\"/>\n"
        + text(390, 55, "Sand")
        + "<rect\nstyle=\"fill:#123456;fill-opacity:1;stroke:#000000;stroke-opacity:1;stroke-width:0.5\"\n"
          "x=\"340\"\ny=\"80\"\nwidth=\"40\"\nheight=\"25\"/>\n"
        + text(390, 95, "Shale")
        + "</g>\n</svg>\n";
    const QByteArray doc = build(s, fitted(600, 500));
    expectLines(doc, expected);
    svgchecks::expectOutsideToolsAccept(doc, QStringLiteral("svg-fitted"));
}

// Coordinates in thirds and sums of tenths are written rounded to 12
// significant digits: "341.666666667", never "341.66666666666663".
TEST(SvgDocument, NumbersCarryNoBinaryNoise)
{
    model::Section s = bareSection();
    s.lithType = {type("Sand", 100.0 / 3, model::makeColor(255, 200, 0))};
    s.intervals = {interval(1, 0, "A"), interval(1, 0, "B"), interval(0.1, 0, "C"), interval(0.2, 0, "D"),
                   interval(0.7, 0, "E")};
    s.samples = {sample(0.1 + 0.2, 2)};
    const QByteArray doc = build(s, fitted(600, 500)); // 460 units for 3: 153.333... each
    EXPECT_TRUE(doc.contains("L80,341.666666667 L"));
    const auto [digits, number] = testsupport::longestNumber(doc);
    EXPECT_LE(digits, 12) << number.toStdString();
}

// Not fitted and scrolled to the top: the top at 5, the base at total x scale
// + 5, the document 40 higher than the column, taller or shorter than the canvas.
TEST(SvgDocument, ScrolledColumnStandsFromItsTop)
{
    struct Case {
        double total;
        const char *height;
        const char *base;
    };
    for (const Case &c : {Case{300, "640", "605"}, Case{100, "240", "205"}}) {
        model::Section s = bareSection();
        s.lithType = {type("Sand", 100, model::makeColor(200, 180, 40))};
        s.intervals = {interval(c.total, 0, "Only")};
        s.myPlot.legend = false;
        const QByteArray doc = build(s, scrolledToTop(600, 500, 2));
        SCOPED_TRACE(c.total);
        EXPECT_TRUE(doc.contains(QByteArray("\nheight=\"") + c.height + "\"\n"));
        EXPECT_TRUE(doc.contains(QByteArray("d=\"M80,") + c.base + " L80,5 L300,5 L300," + c.base));
        EXPECT_TRUE(doc.contains(line(80, QByteArray(c.base).toDouble(), 80, 5)));
        // The zero tick and the unit at the base.
        EXPECT_TRUE(doc.contains(text(25, QByteArray(c.base).toDouble() + 2, "m", 18)));
        EXPECT_TRUE(doc.endsWith("</g>\n</svg>\n"));
        svgchecks::expectOutsideToolsAccept(doc, QStringLiteral("svg-scrolled-%1").arg(c.total));
    }
}

// Two-way time, fitted: 1120 ms on H 600 gives the scale 0.5 and the step 100;
// times run down from the top at 35. A sample stands through its interval.
TEST(SvgDocument, TwoWayTimeAxisRunsDownAndSamplesStandInTheirInterval)
{
    model::Section s = bareSection();
    s.lithType = {type("Sand", 50, model::makeColor(1, 2, 3))};
    s.hasVelocity = true;
    s.myPlot.twoWayTime = true;
    s.intervals = {interval(10, 0, "A"), interval(10, 0, "B")};
    s.intervals.change(0, [&](auto &e) { e.thickMS = 800; });
    s.intervals.change(1, [&](auto &e) { e.thickMS = 320; });
    model::Sample smp = sample(15, 2);
    smp.distWithinInverval = 5; // half-way up interval 2: 800 + 160 ms above the base
    s.samples = {smp};
    const QByteArray doc = build(s, fitted(600, 600));

    EXPECT_TRUE(doc.contains(text(5, 37, "t(ms)", 18)));
    EXPECT_TRUE(doc.contains(line(75, 35, 80, 35) + text(50, 37, "")));
    EXPECT_TRUE(doc.contains(line(75, 585, 80, 585) + text(50, 587, "1100")));
    EXPECT_FALSE(doc.contains(">\n1200\n"));
    EXPECT_EQ(count(doc, "<line"), 1 + 12);
    // 960 ms x 0.5 above the base at 595, not 15 m x 0.5.
    EXPECT_TRUE(doc.contains("points=\"28.75,115 35,108.75 41.25,115 35,121.25\""));
    svgchecks::expectOutsideToolsAccept(doc, QStringLiteral("svg-two-way-time"));
}

TEST(SvgDocument, PlotOptionsChooseWhatIsDrawn)
{
    model::Section base = bareSection();
    base.lithType = {type("Sand", 50, 0)};
    base.FmType = {type("Fm", 80, model::makeColor(9, 9, 9))};
    base.intervals = {interval(10, 0, "A"), interval(10, 0, "B")};
    base.samples = {sample(5, 1)};
    struct Case {
        const char *what;
        std::function<void(model::Section &)> set;
        int paths, texts, polygons, rects;
    };
    // texts: the interval labels (the axis and legend texts are counted apart)
    const Case cases[] = {
        {"everything", [](model::Section &) {}, 2, 2, 1, 1},
        {"labels on, column off", [](model::Section &s) { s.myPlot.section = false; }, 0, 0, 1, 1},
        {"no labels", [](model::Section &s) { s.myPlot.labels = false; }, 2, 0, 1, 1},
        {"no samples, no legend", [](model::Section &s) { s.myPlot.samples = s.myPlot.legend = false; }, 2, 2,
         0, 0},
        {"by formation", [](model::Section &s) { s.colorByLithology = false; }, 2, 2, 1, 1},
        // FMType 0 without a name is no formation: no fill, the default width
        {"by formation, B without one",
         [](model::Section &s) {
             s.colorByLithology = false;
             s.intervals.change(1, [&](auto &e) { e.name.clear(); });
         },
         2, 2, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        model::Section s = base;
        c.set(s);
        const QByteArray doc = build(s, fitted(400, 420)); // scale 19: step 5, ticks 0..20
        const int axisTexts = 5 + 1;
        EXPECT_EQ(count(doc, "<path"), c.paths);
        EXPECT_EQ(count(doc, "<text") - axisTexts - (s.myPlot.legend ? 1 : 0), c.texts);
        EXPECT_EQ(count(doc, "<polygon"), c.polygons);
        EXPECT_EQ(count(doc, "<rect"), c.rects);
        EXPECT_EQ(count(doc, "<g>"), s.myPlot.legend ? 2 : 1);
        if (!s.myPlot.section) { // the axis runs to the top edge of the document
            EXPECT_TRUE(doc.contains(line(80, 415, 80, 0)));
        }
        if (!s.colorByLithology && s.intervals[1].name.isEmpty()) {
            EXPECT_EQ(count(doc, "fill:#090909;fill-opacity:100"), 1);
            EXPECT_TRUE(doc.contains("L140,35 L140,225"));
        } else if (!s.colorByLithology) { // the formation's width and colour; samples keep the lithology's
            EXPECT_EQ(count(doc, "fill:#090909;fill-opacity:100"), 2);
            EXPECT_TRUE(doc.contains("L176,35 L176,225"));
            EXPECT_TRUE(doc.contains("fill:#000000;fill-opacity:1;stroke:#000000;stroke-opacity:0"));
            EXPECT_TRUE(doc.contains(">\nFm\n</text>\n</g>"));
        }
    }
}

TEST(SvgDocument, LegendSwatchStyles)
{
    const model::Color c = model::makeColor(10, 20, 30);
    struct Case {
        bool blackBorder, outlineOnly;
        const char *style;
    };
    const Case cases[] = {
        {true, true, "fill:#0A141E;fill-opacity:1;stroke:#000000;stroke-opacity:1;stroke-width:0.5"},
        {false, true, "fill:#0A141E;fill-opacity:0;stroke:#000000;stroke-opacity:1;stroke-width:0.5"},
        {false, false, "fill:#0A141E;fill-opacity:1;stroke:#0A141E;stroke-opacity:0;stroke-width:0"},
    };
    for (const Case &k : cases) {
        model::Section s = bareSection();
        s.lithType = {type("Sand", 50, c), type("Unused", 50, c)};
        s.intervals = {interval(1, 0, "")};
        s.blackBorder = k.blackBorder;
        s.outlineOnly = k.outlineOnly;
        const QByteArray doc = build(s, fitted(300, 300));
        EXPECT_EQ(count(doc, k.style), 2) << k.blackBorder << k.outlineOnly;
    }
}

// The box style: a border whenever either option is on (an outline-only
// box without it would show nothing), fill opacity 0 or 100 as written.
TEST(SvgOutline, BoxStyleAndStraightEdge)
{
    model::Section s = bareSection();
    s.lithType = {type("Sand", 50, 0), type("Lime", 50, 0, "carbonate")};
    s.intervals = {interval(1, 0, "", 4, 2), interval(1, 1, "", 4, 2), interval(1, 1, "", 1, 3),
                   interval(1, 0, "", -1, 2)};
    struct Case {
        qint64 i;
        bool blackBorder, outlineOnly;
        double width, height;
        const char *expected;
    };
    const Case cases[] = {
        {1, true, false, 200, 50,
         "style=\"fill:#FF0000;fill-opacity:100;stroke:#000000;stroke-width:0.5\"\n"
         "d=\"M80,150 L80,100 L285,100 L275,150 L80,150\"/>\n"},
        {2, true, false, 200, 50, "d=\"M80,150 L80,100 L290,100 L270,150 L80,150\""}, // carbonate
        {3, true, false, 200, 50, "L270,100 L290,150"}, // fining upward in a carbonate
        {4, true, false, 200, 50, "L272.5,100 L287.5,150"}, // no grain size at the top counts as -1
        {1, false, true, 200, 50, "fill-opacity:0;stroke:#000000;stroke-width:0.5\""},
        {1, false, false, 200, 50, "fill-opacity:100;stroke:#000000;stroke-width:0\""},
        {1, true, false, 0, 0, "d=\"M80,100 L80,100 L85,100 L75,100 L80,100\""}, // no minimum width
    };
    for (const Case &c : cases) {
        s.blackBorder = c.blackBorder;
        s.outlineOnly = c.outlineOnly;
        QByteArray t;
        writeSVGRaggedBox(t, s, c.i, 80, 100, c.width, c.height, model::makeColor(255, 0, 0, 9), kNoDraws);
        EXPECT_TRUE(t.startsWith("<path\nstyle=\"fill:#FF0000;")) << t.toStdString();
        EXPECT_TRUE(t.contains(c.expected)) << t.toStdString();
    }
}

// x 80, y 100, height 16; nominal width 37.5 with five grain sizes coarser at
// the top: top 50, base 25 (ratio 0.5). Step unit 24 x 50 % = 12, roughness 4.
TEST(SvgOutline, RaggedEdgeFollowsTheScriptedDraws)
{
    model::Section s = bareSection();
    s.lithType = {type("Sand", 50, 0)};
    s.intervals = {interval(1, 0, "", 5, 0)};
    s.raggedEdge = true;
    s.roughness = 4;
    s.thVar = 24;
    // k = 50: down 6 to 106, on the edge at 40.625 + 2; k = -25: down 3, 1 to
    // the left; k = 0: a step of height 0 on the edge; k = 75 would pass the base.
    const QByteArray steps[] = {" Q128.3125,103 122.625,106", " Q117.78125,106.75 114.9375,109",
                                " Q115.4375,109 115.9375,109"};
    const QByteArray beds[] = {" L122.625,106 L80,106 L80,106 L122.625,106",
                               " L114.9375,109 L80,109 L80,109 L114.9375,109",
                               " L115.9375,109 L80,109 L80,109 L115.9375,109"};
    for (bool schematic : {false, true}) {
        s.plotSchematic = schematic;
        QByteArray t;
        writeSVGRaggedBox(t, s, 1, 80, 100, 37.5, 16, 0, scripted({50, -25, 0, 75, 1}));
        QByteArray edge;
        for (int k = 0; k < 3; ++k)
            edge += steps[k] + (schematic ? beds[k] : QByteArray());
        EXPECT_EQ(t.toStdString(), ("<path\nstyle=\"fill:#000000;fill-opacity:100;stroke:#000000;stroke-width:0.5\"\n"
                                    "d=\"M80,116 L80,100 L130,100" + edge + " L105,116 L80,116\"/>\n").toStdString());
    }
}

TEST(SvgOutline, RaggedStepsAreBoundedAndNeverReachTheBase)
{
    model::Section s = bareSection();
    s.lithType = {type("Sand", 0, 0)}; // a step unit of 0 advances as 1
    s.intervals = {interval(1, 0, "")};
    s.raggedEdge = true;
    for (double height : {0.0, -5.0, 1e9}) {
        QByteArray t;
        int draws = 0;
        writeSVGRaggedBox(t, s, 1, 80, 0, 100, height, 0, [&](qint64, qint64) { return ++draws % 2 ? 1 : -1; });
        const int steps = count(t, " Q");
        EXPECT_EQ(steps, height > 0 ? plot::kMaxRaggedSteps : 0) << height;
        // Whatever the steps, the edge ends straight at the base corner.
        const QByteArray bottom = QByteArray::number(height, 'g', 17);
        EXPECT_TRUE(t.endsWith(" L180," + bottom + " L80," + bottom + "\"/>\n")) << height;
    }
}

TEST(SvgDocument, AwkwardNamesStayWellFormed)
{
    model::Section s = bareSection();
    s.lithType = {type("Sand & <Silt>", 50, 0)};
    s.FmType = {type("\"Quoted\" Fm", 50, 0)};
    s.intervals = {interval(10, 0, "A & B <1>"), interval(5, 0, "Bell\x07 end")};
    s.units = QStringLiteral("m<");
    for (bool byLithology : {true, false}) {
        s.colorByLithology = byLithology;
        const QByteArray doc = build(s, fitted(444, 620));
        EXPECT_TRUE(doc.contains(">\nA &amp; B &lt;1&gt;\n</text>"));
        EXPECT_TRUE(doc.contains(">\nBell end\n</text>"));
        EXPECT_TRUE(doc.contains(byLithology ? ">\nSand &amp; &lt;Silt&gt;\n</text>"
                                             : ">\n&quot;Quoted&quot; Fm\n</text>"));
        svgchecks::expectOutsideToolsAccept(doc, QStringLiteral("svg-awkward-%1").arg(byLithology));
    }
}

// Types and intervals that the data names but the tables do not hold: the
// fallback type (width 50, white) and no marker.
TEST(SvgDocument, IndexesOutsideTheTablesFallBack)
{
    model::Section s = bareSection();
    s.intervals = {interval(10, 7, "A")};
    s.intervals.change(0, [&](auto &e) { e.FMType = -3; });
    s.samples = {sample(1, 1), sample(2, 2), sample(3, -1)};
    for (bool byLithology : {true, false}) {
        s.colorByLithology = byLithology;
        const QByteArray doc = build(s, fitted(600, 500));
        EXPECT_TRUE(doc.contains("fill:#FFFFFF;fill-opacity:100"));
        EXPECT_TRUE(doc.contains("L190,35 L190,495")); // 50 % of 220
        EXPECT_EQ(count(doc, "<polygon"), 1);
        EXPECT_TRUE(doc.contains("<g>\n</g>\n</svg>\n")); // an empty legend
    }
}

TEST(SvgDocument, NoColumnWithoutAPositiveFiniteTotal)
{
    struct Case {
        const char *what;
        std::vector<double> thicknesses;
        bool twoWayTime;
    };
    const Case cases[] = {
        {"no intervals", {}, false},
        {"zero thicknesses", {0, 0}, false},
        {"negative total", {3, -5}, false},
        {"too large to add up", {1e308, 1e308}, false},
        {"zero two-way times", {10, 10}, true},
    };
    for (const Case &c : cases) {
        model::Section s = bareSection();
        for (double h : c.thicknesses)
            s.intervals.push_back(interval(h, 0, ""));
        s.hasVelocity = s.myPlot.twoWayTime = c.twoWayTime;
        EXPECT_FALSE(drawableTotal(s)) << c.what;
        EXPECT_FALSE(buildSVG(s, fitted(400, 400), kNoDraws)) << c.what;
    }
    model::Section s = bareSection();
    s.intervals = {interval(3, 0, ""), interval(-1, 0, "")};
    EXPECT_EQ(drawableTotal(s), 2.0);
}
