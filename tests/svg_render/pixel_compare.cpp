/*
 * Judges whether two renderings agree apart from anti-aliasing. comparePixels brings both to one
 * premultiplied format and runs unexcused twice: the map from threshold 8 is searched for a solid
 * 3 x 3 block, while the run at 16 serves only for its count. unexcused makes the cheap pixel by
 * pixel test first and looks at neighbourhoods only where that fails. passes turns the stored
 * results into a verdict, describe into text for a failing test.
 */
#include "pixel_compare.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {
std::array<int, 4> channels(QRgb p) { return {qRed(p), qGreen(p), qBlue(p), qAlpha(p)}; }

bool differs(QRgb a, QRgb b, int threshold) {
    const auto ca = channels(a), cb = channels(b);
    for (int i = 0; i < 4; ++i) {
        if (std::abs(ca[i] - cb[i]) > threshold) {
            return true;
        }
    }
    return false;
}

// True when `p` lies within the threshold of the channel ranges of `other`'s 3x3 neighbourhood.
bool withinNeighbourhood(QRgb p, const QImage& other, int x, int y, int threshold) {
    // The ranges start inverted, so the first neighbour sets both ends.
    std::array<int, 4> lo = {255, 255, 255, 255}, hi = {0, 0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            // At the border the neighbourhood is just smaller.
            if (nx < 0 || ny < 0 || nx >= other.width() || ny >= other.height()) {
                continue;
            }
            const auto c = channels(other.pixel(nx, ny));
            for (int i = 0; i < 4; ++i) {
                lo[i] = std::min(lo[i], c[i]);
                hi[i] = std::max(hi[i], c[i]);
            }
        }
    }
    const auto c = channels(p);
    for (int i = 0; i < 4; ++i) {
        if (c[i] < lo[i] - threshold || c[i] > hi[i] + threshold) {
            return false;
        }
    }
    return true;
}

std::vector<bool> unexcused(const QImage& a, const QImage& b, int threshold, int& count) {
    std::vector<bool> map(std::size_t(a.width()) * a.height(), false);
    count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            if (!differs(pa, pb, threshold)) {
                continue;
            }
            // Both directions are needed. If a thin line is in `a` but missing from `b`, the
            // background pixel of `b` fits the range around the line, but the line's pixel does
            // not fit the flat area in `b`.
            if (withinNeighbourhood(pa, b, x, y, threshold) && withinNeighbourhood(pb, a, x, y, threshold)) {
                continue;
            }
            map[std::size_t(y) * a.width() + x] = true;
            ++count;
        }
    }
    return map;
}
}  // namespace

bool PixelComparison::passes(qsizetype pixelCount) const {
    // Below 6,400 pixels the floor of 16 applies, as 6,400 / 400 is 16.
    return sameSize && !unexcusedBlock && unexcused16 <= std::max<qsizetype>(16, pixelCount / 400);
}

QString PixelComparison::describe() const {
    return QStringLiteral("%1 pixels unexcused at 8, %2 at 16%3%4")
        .arg(unexcused8)
        .arg(unexcused16)
        .arg(unexcusedBlock ? QStringLiteral(", a 3x3 block fully unexcused") : QString())
        .arg(sameSize ? QString() : QStringLiteral(", sizes differ"));
}

PixelComparison comparePixels(const QImage& first, const QImage& second) {
    PixelComparison result;
    // The counts stay zero here, so sameSize alone makes passes fail.
    if (first.size() != second.size()) {
        result.sameSize = false;
        return result;
    }
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::vector<bool> map = unexcused(a, b, 8, result.unexcused8);
    unexcused(a, b, 16, result.unexcused16);
    // Block centres stay one pixel inside the picture, so a picture under 3 pixels wide or high
    // has no block.
    for (int y = 1; y + 1 < a.height() && !result.unexcusedBlock; ++y) {
        for (int x = 1; x + 1 < a.width(); ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy) {
                for (int dx = -1; dx <= 1 && all; ++dx) {
                    all = map[std::size_t(y + dy) * a.width() + x + dx];
                }
            }
            if (all) {
                result.unexcusedBlock = true;
                break;
            }
        }
    }
    return result;
}
