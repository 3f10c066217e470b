// The drawing surface paints the same picture on an image and on a PDF page,
// and the PDF document layer builds valid documents in memory and in files.

#include "toolkit/ui/graphics.h"
#include "toolkit/ui/pdf_document.h"
#include "support/test_support.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace toolkit;
using testsupport::runTool;
using toolkit::makeColor;

namespace {

constexpr int kW = 200;
constexpr int kH = 150;

void drawPicture(Graphics &g)
{
    g.ForeColor = makeColor(0xFF, 0xFE, 0xFE);
    g.FillRect(0, 0, kW, kH);
    g.ForeColor = makeColor(255, 0, 0);
    g.FillRect(10, 10, 40, 30);
    g.ForeColor = makeColor(0, 0, 0, 0x80); // half transparent black
    g.FillRect(60, 10, 40, 30);

    // A box with a bulging right edge, as the column draws a ragged bed.
    FigureShape f;
    f.AddLine(0, 40, 0, 0);
    f.AddLine(0, 0, 40, 0);
    f.AddCubic(40, 0, 40, 40, 50, 10, 50, 30);
    f.AddLine(40, 40, 0, 40);
    f.FillColor = makeColor(0, 0, 255);
    f.BorderWidth = 2;
    g.DrawObject(f, 110, 10);

    RectShape halfFilled; // centred on (30, 80)
    halfFilled.Width = 40;
    halfFilled.Height = 30;
    halfFilled.FillColor = makeColor(0, 0, 255);
    halfFilled.Fill = 50;
    halfFilled.Border = 0;
    g.DrawObject(halfFilled, 30, 80);

    RectShape outline; // transparent fill, thick red border
    outline.Width = 40;
    outline.Height = 30;
    outline.FillColor = makeColor(0, 255, 0, 0xFF);
    outline.BorderColor = makeColor(255, 0, 0);
    outline.BorderWidth = 4;
    g.DrawObject(outline, 80, 80);

    g.ForeColor = makeColor(0, 128, 0);
    g.DrawLine(120, 70, 190, 70);

    StringShape label;
    label.Text = QStringLiteral("MMMM");
    label.HorizontalAlignment = TextAlignment::Center;
    label.X = 100;
    label.Y = 140;
    label.Bold = true;
    g.DrawObject(label, 0, 0);
}

QImage paintImage()
{
    QImage image(kW, kH, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Graphics g(&painter);
    drawPicture(g);
    return image;
}

struct Probe {
    int x, y;
    QColor colour;
    const char *what;
};

void expectProbes(const QImage &image, const char *surface)
{
    const Probe probes[] = {
        {5, 5, QColor(255, 254, 254), "background"},
        {30, 25, QColor(255, 0, 0), "filled rectangle"},
        {80, 25, QColor(127, 127, 127), "transparency byte"},
        {130, 30, QColor(0, 0, 255), "figure fill"},
        {155, 30, QColor(0, 0, 255), "cubic bulge"},
        {162, 30, QColor(255, 254, 254), "outside the bulge"},
        {110, 30, QColor(0, 0, 0), "figure border"},
        {30, 80, QColor(127, 127, 255), "fill percentage"},
        {80, 80, QColor(255, 254, 254), "transparent fill colour"},
        {60, 80, QColor(255, 0, 0), "border colour and width"},
    };
    for (const Probe &p : probes) {
        const QColor c = image.pixelColor(p.x, p.y);
        const int diff = std::max({std::abs(c.red() - p.colour.red()), std::abs(c.green() - p.colour.green()),
                                   std::abs(c.blue() - p.colour.blue())});
        EXPECT_LE(diff, 8) << surface << ": " << p.what << " at " << p.x << "," << p.y << " is "
                           << c.name().toStdString();
    }
    // The line: a green row near y = 70.
    bool green = false;
    for (int y = 69; y <= 71; ++y) {
        const QColor c = image.pixelColor(150, y);
        green = green || (c.green() > c.red() + 60 && c.green() > c.blue() + 60);
    }
    EXPECT_TRUE(green) << surface << ": line";
    // The centred label: dark pixels above its baseline, centred on x = 100.
    int left = kW, right = -1;
    for (int y = 125; y <= 141; ++y)
        for (int x = 0; x < kW; ++x)
            if (image.pixelColor(x, y).lightness() < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GT(right, left) << surface << ": no label drawn";
    EXPECT_NEAR((left + right) / 2.0, 100.0, 3.0) << surface << ": label centre";
}

TEST(Graphics, SamePictureOnAnImageAndOnAPdfPage)
{
    expectProbes(paintImage(), "image");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdfPath = dir.filePath(QStringLiteral("picture.pdf"));
    PdfDocument pdf;
    ASSERT_TRUE(pdf.CreateNewPDF(pdfPath));
    ASSERT_TRUE(pdf.SetPageCoords(1));
    ASSERT_TRUE(pdf.SetPageWidth(kW));
    ASSERT_TRUE(pdf.SetPageHeight(kH));
    ASSERT_TRUE(pdf.Append());
    ASSERT_NE(pdf.PageGraphics(), nullptr);
    drawPicture(*pdf.PageGraphics());
    ASSERT_TRUE(pdf.EndPage());
    ASSERT_TRUE(pdf.CloseFile());

    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdfPath}).first, 0);
    const QString pngBase = dir.filePath(QStringLiteral("page"));
    ASSERT_EQ(runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdfPath, pngBase})
                  .first,
              0);
    const QImage page(pngBase + QStringLiteral(".png"));
    ASSERT_EQ(page.size(), QSize(kW, kH)); // 72 units per inch, no margins
    expectProbes(page.convertToFormat(QImage::Format_ARGB32), "pdf page");
}

TEST(Graphics, TextWidthFollowsFontAndIsTheSameOnEverySurface)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter imagePainter(&image);
    Graphics onImage(&imagePainter);

    PdfDocument pdf;
    ASSERT_TRUE(pdf.CreateNewPDF());
    ASSERT_TRUE(pdf.Append());
    Graphics &onPage = *pdf.PageGraphics();

    const QString text = QStringLiteral("-1234567890");
    const double regular = onImage.StringWidth(text);
    EXPECT_GT(regular, 30);
    EXPECT_NEAR(onPage.StringWidth(text), regular, 0.5);
    onImage.Bold = true;
    EXPECT_GT(onImage.StringWidth(text), regular);
    onImage.Bold = false;
    onImage.TextSize = 24;
    EXPECT_NEAR(onImage.StringWidth(text), 2 * regular, 2);
    EXPECT_EQ(onImage.StringWidth(QString()), 0);
}

// Borders no wider than a pixel are drawn on an image without Qt's thin-pen
// stroker (which works a pixel at a time): the picture stays the one that
// stroker draws, to a few levels of a colour, for level, upright, slanting
// and curved edges at whole and fractional positions, in every colour.
TEST(Graphics, ThinBordersLookAsQtStrokesThem)
{
    struct Case {
        double x, y, borderWidth;
        Color border;
        double borderPercent;
    } cases[] = {
        {10, 10, 0.5, makeColor(0, 0, 0), 100},
        {10.3, 20.6, 0.5, makeColor(0, 0, 0), 100},
        {9.75, 30.5, 1, makeColor(200, 20, 20), 100},
        {10.5, 12.25, 0.8, makeColor(0, 0, 0, 0x40), 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.y);
        // A box a pixel or two high with a bulging, stepped edge and a line
        // across it drawn there and back, as the column draws thin beds.
        FigureShape f;
        f.AddLine(0, 1.5, 0, 0);
        f.AddLine(0, 0, 60, 0);
        f.AddCubic(60, 0, 70, 1, 64, 0, 72, 1);
        f.AddLine(70, 1, 0, 1);
        f.AddLine(0, 1, 70, 1);
        f.AddLine(70, 1, 71, 2);
        f.AddLine(71, 2, 65, 1.5);
        f.AddLine(65, 1.5, 0, 1.5);
        f.FillColor = makeColor(250, 160, 40);
        f.BorderWidth = c.borderWidth;
        f.BorderColor = c.border;
        f.Border = c.borderPercent;

        QImage drawn(100, 60, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        QImage expected = drawn;
        {
            QPainter painter(&drawn);
            Graphics g(&painter);
            g.DrawObject(f, c.x, c.y);
        }
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath outline = f.path().translated(c.x, c.y);
            outline.closeSubpath(); // it ends where it starts
            painter.fillPath(outline, toQColor(f.FillColor, f.Fill));
            QPen pen(toQColor(c.border, c.borderPercent), c.borderWidth);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.strokePath(outline, pen);
        }
        int worst = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 6);
    }
}

// On an image a text is shaped once and its glyphs drawn again paint after
// paint: the pixels are the ones drawText gives, at whole and fractional
// positions, regular and bold, for digits, names, accents and a character
// from a fallback font; the width is the font's.
TEST(Graphics, KeptTextsDrawAsDrawTextDrawsThem)
{
    const QString texts[] = {QStringLiteral("-1234567890"), QStringLiteral("Formation 12"),
                             QStringLiteral("t(ms)"), QStringLiteral("Grès à Ïlé, öl"),
                             QStringLiteral("Bed \u03b1\u2192\u03b2")};
    for (const bool bold : {false, true})
        for (const QString &text : texts) {
            SCOPED_TRACE(text.toStdString() + (bold ? " bold" : ""));
            QImage kept(kW, kH, QImage::Format_ARGB32_Premultiplied);
            kept.fill(Qt::white);
            QImage direct = kept;
            double width = 0;
            {
                QPainter painter(&kept);
                Graphics g(&painter);
                g.Bold = bold;
                g.ForeColor = makeColor(20, 40, 160);
                for (int k = 0; k < 10; ++k) // twice each: shaped, then kept
                    g.DrawString(text, 3 + (k / 2) * 0.3, 14 + 14 * (k / 2) + 0.17 * k);
                width = g.StringWidth(text);
                EXPECT_EQ(g.StringWidth(text), width);
            }
            {
                QPainter painter(&direct);
                painter.setFont(makeFont(QStringLiteral("System"), 12, bold));
                painter.setPen(toQColor(makeColor(20, 40, 160)));
                for (int k = 0; k < 10; ++k)
                    painter.drawText(QPointF(3 + (k / 2) * 0.3, 14 + 14 * (k / 2) + 0.17 * k), text);
                EXPECT_DOUBLE_EQ(width, QFontMetricsF(painter.font(), &direct).horizontalAdvance(text));
            }
            EXPECT_TRUE(kept == direct);
        }
}

// A text far wider than the image (a name a megabyte long) is shaped and
// drawn only as far as it can show: the image is the one Qt paints of its
// beginning, whether the text starts inside the image or left of it.
TEST(Graphics, ALongTextDrawsAsQtDrawsItsBeginning)
{
    QString text = QStringLiteral("Grès ");
    while (text.size() < 1'000'000)
        text += QStringLiteral("%1 ").arg(text.size());
    for (const double x : {3.5, -40.0}) {
        SCOPED_TRACE(x);
        QImage cut(kW, 40, QImage::Format_ARGB32_Premultiplied);
        cut.fill(Qt::white);
        QImage direct = cut;
        {
            QPainter painter(&cut);
            Graphics g(&painter);
            g.ForeColor = makeColor(20, 40, 160);
            g.DrawString(text, x, 20);
            g.DrawString(text, x, 34); // kept, then drawn again
            EXPECT_GE(g.StringWidth(text), kW) << "as wide as the image at least";
        }
        {
            QPainter painter(&direct);
            painter.setFont(makeFont(QStringLiteral("System"), 12, false));
            painter.setPen(toQColor(makeColor(20, 40, 160)));
            painter.drawText(QPointF(x, 20), text.left(100));
            painter.drawText(QPointF(x, 34), text.left(100));
        }
        EXPECT_TRUE(cut == direct);
    }
}

TEST(Graphics, ColoursCarryTheirTransparencyAndPercentages)
{
    EXPECT_EQ(toQColor(makeColor(1, 2, 3)), QColor(1, 2, 3, 255));
    EXPECT_EQ(toQColor(makeColor(255, 255, 255, 0x40)).alpha(), 191);
    EXPECT_EQ(toQColor(makeColor(255, 255, 255, 0xFF)).alpha(), 0);
    EXPECT_EQ(toQColor(makeColor(0, 0, 0), 50).alpha(), 128);
    EXPECT_EQ(toQColor(makeColor(0, 0, 0), 250).alpha(), 255);
    EXPECT_EQ(toQColor(makeColor(0, 0, 0), -5).alpha(), 0);
}

TEST(PdfDocument, BuildsPagesOfTheirOwnSizeInMemory)
{
    PdfDocument pdf;
    EXPECT_FALSE(pdf.Append()); // no document yet
    ASSERT_TRUE(pdf.CreateNewPDF());
    EXPECT_FALSE(pdf.SetPageCoords(0));
    EXPECT_TRUE(pdf.SetPageCoords(1));
    EXPECT_FALSE(pdf.CloseFile()); // no page
    EXPECT_EQ(pdf.PageGraphics(), nullptr);
    EXPECT_FALSE(pdf.SetPageWidth(0));
    EXPECT_FALSE(pdf.SetPageHeight(std::numeric_limits<double>::quiet_NaN()));

    ASSERT_TRUE(pdf.Append()); // default size
    ASSERT_TRUE(pdf.EndPage());
    EXPECT_EQ(pdf.PageGraphics(), nullptr);
    // Taller than any page can be: refused, not made a page of no size.
    ASSERT_TRUE(pdf.SetPageHeight(3e9));
    EXPECT_FALSE(pdf.Append());
    EXPECT_EQ(pdf.PageGraphics(), nullptr);
    ASSERT_TRUE(pdf.SetPageWidth(600));
    ASSERT_TRUE(pdf.SetPageHeight(340));
    ASSERT_TRUE(pdf.Append());
    pdf.PageGraphics()->FillRect(0, 0, 10, 10);
    ASSERT_TRUE(pdf.EndPage());
    EXPECT_TRUE(pdf.GetBuffer().isEmpty()); // not finished yet
    ASSERT_TRUE(pdf.CloseFile());

    const QByteArray bytes = pdf.GetBuffer();
    ASSERT_TRUE(bytes.startsWith("%PDF-"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("memory.pdf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}).first, 0);
    const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                          QStringLiteral("-l"), QStringLiteral("2"), path})
                             .second;
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +612 x 792 pts")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +2 size: +600 x 340 pts")))) << info.toStdString();
}

TEST(PdfDocument, FileIsWrittenOnlyWhenTheDocumentIsFinished)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("My Brevan Section.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    {
        // Dropped before CloseFile: the old file stays as it was.
        PdfDocument pdf;
        ASSERT_TRUE(pdf.CreateNewPDF(path));
        ASSERT_TRUE(pdf.Append());
    }
    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("old contents"));
    check.close();

    PdfDocument pdf;
    ASSERT_TRUE(pdf.CreateNewPDF(path));
    ASSERT_TRUE(pdf.Append());
    ASSERT_TRUE(pdf.EndPage());
    ASSERT_TRUE(pdf.CloseFile());
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), pdf.GetBuffer());
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}).first, 0);

    PdfDocument nowhere;
    ASSERT_TRUE(nowhere.CreateNewPDF(dir.filePath(QStringLiteral("missing/folder/x.pdf"))));
    ASSERT_TRUE(nowhere.Append());
    EXPECT_FALSE(nowhere.CloseFile());
    EXPECT_FALSE(nowhere.errorString().isEmpty());
    EXPECT_TRUE(nowhere.GetBuffer().isEmpty());
}

} // namespace
