#pragma once
// How far two pictures of the same size lie apart, for tests that hold a
// faster way of drawing to the picture Qt draws.

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace testsupport {

// The largest difference of a colour channel between two images, and how
// many pixels differ by more than the levels asked.
struct ImageDifference {
    int worst = 0;
    int over = 0;
};

inline ImageDifference compareImages(const QImage &a, const QImage &b, int levels)
{
    ImageDifference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int worst = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q))});
            d.worst = std::max(d.worst, worst);
            d.over += worst > levels;
        }
    return d;
}

} // namespace testsupport
