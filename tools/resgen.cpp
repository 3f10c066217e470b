// Build step: lays the help document out into a PDF and draws the About
// picture, both from the project's own sources.
//   bv-resgen <help.md> <help.pdf> <about.png>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {

bool writeHelp(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QTextDocument doc;
    doc.setMarkdown(QString::fromUtf8(in.readAll()));
    {
        // The writer finishes the file when it goes out of scope.
        QPdfWriter pdf(target);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(96);
        pdf.setTitle(QStringLiteral("Brevan Vadizar Help"));
        pdf.setCreator(QStringLiteral("Brevan Vadizar"));
        QPageLayout layout = pdf.pageLayout();
        layout.setMargins(QMarginsF(18, 18, 18, 18));
        pdf.setPageLayout(layout);
        doc.setPageSize(pdf.pageLayout().paintRectPixels(pdf.resolution()).size());
        doc.print(&pdf);
    }
    // QPdfWriter reports no failure of its own: look at what reached the disk.
    QFile out(target);
    return out.open(QIODevice::ReadOnly) && out.read(5) == "%PDF-";
}

// A small stratigraphic column: boxes of different widths and colours, a
// ragged sandstone, a conglomerate with pebbles and a height axis.
bool writeAbout(const QString &target)
{
    QImage img(256, 256, QImage::Format_ARGB32);
    img.fill(QColor(0xFF, 0xFE, 0xFE));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    struct Bed { int h; int w; QColor c; bool ragged; };
    const Bed beds[] = {
        {34, 150, QColor(0x8C, 0x8C, 0x8C), false}, // shale
        {30, 190, QColor(0xF2, 0xD4, 0x7A), true},  // sandstone
        {22, 120, QColor(0x6E, 0x6E, 0x6E), false}, // mudstone
        {36, 170, QColor(0x9C, 0xC8, 0xE8), false}, // limestone
        {26, 205, QColor(0xE8, 0xB0, 0x6A), true},  // conglomerate
        {28, 140, QColor(0x8C, 0x8C, 0x8C), false},
        {30, 180, QColor(0xF2, 0xD4, 0x7A), true},
    };
    const int left = 40;
    int y = 236;
    p.setPen(QPen(Qt::black, 1.5));
    int n = 0;
    for (const Bed &b : beds) {
        QPainterPath path;
        path.moveTo(left, y);
        path.lineTo(left + b.w, y);
        if (b.ragged) {
            for (int k = 1; k <= 4; ++k)
                path.lineTo(left + b.w + ((k % 2) ? -6 : 3), y - b.h * k / 5);
        }
        path.lineTo(left + b.w, y - b.h);
        path.lineTo(left, y - b.h);
        path.closeSubpath();
        p.fillPath(path, b.c);
        p.drawPath(path);
        if (n == 4) {
            p.setBrush(QColor(0x70, 0x50, 0x30));
            for (int k = 0; k < 9; ++k)
                p.drawEllipse(QPointF(left + 14 + k * 20, y - b.h / 2 + ((k % 2) ? 5 : -4)), 4, 3);
            p.setBrush(Qt::NoBrush);
        }
        y -= b.h;
        ++n;
    }
    p.drawLine(left - 12, 236, left - 12, y);
    for (int t = 236; t >= y; t -= 25)
        p.drawLine(left - 16, t, left - 12, t);
    p.setBrush(QColor(0xC0, 0x20, 0x20));
    p.drawPolygon(QPolygonF({QPointF(240, 120), QPointF(246, 126), QPointF(240, 132),
                             QPointF(234, 126)}));
    p.end();
    return img.save(target, "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bv-resgen help.md help.pdf about.png\n");
        return 2;
    }
    if (!writeHelp(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "bv-resgen: cannot make %s from %s\n", argv[2], argv[1]);
        return 1;
    }
    if (!writeAbout(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "bv-resgen: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
