/*
 * Blends two premultiplied images pixel by pixel with non-separable blend modes, and turns an
 * image into a luminance mask. For each pixel, blendNonSeparable() divides out the alpha, lets
 * blend() combine luminosity and saturation from the two colours, and composites the result back
 * in premultiplied form. The helpers work on channels from 0 to 1; setLum() may leave that range
 * until clipColor() brings the values back.
 */
#include "svg/render/non_separable_blend.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
using Rgb = std::array<double, 3>;

double lum(const Rgb& c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }

// Pulls the channels towards the luminosity l until they fit 0 to 1, which leaves the luminosity
// unchanged. For {1.2, 0.5, 0.2}, l is 0.677 and x is 1.2, so the first channel becomes 0.677 +
// 0.523 * 0.323 / 0.523 = 1.
Rgb clipColor(Rgb c) {
    const double l = lum(c);
    const double n = std::min({c[0], c[1], c[2]});
    const double x = std::max({c[0], c[1], c[2]});
    for (double& v : c) {
        if (n < 0 && l - n > 0) {
            v = l + (v - l) * l / (l - n);
        }
        if (x > 1 && x - l > 0) {
            v = l + (v - l) * (1 - l) / (x - l);
        }
    }
    return c;
}

Rgb setLum(Rgb c, double l) {
    // The weights in lum() add up to 1, so adding d to each channel changes the luminosity by
    // exactly d.
    const double d = l - lum(c);
    for (double& v : c) {
        v += d;
    }
    return clipColor(c);
}

double sat(const Rgb& c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

Rgb setSat(Rgb c, double s) {
    std::array<int, 3> order = {0, 1, 2};
    std::sort(order.begin(), order.end(), [&](int a, int b) { return c[a] < c[b]; });
    double& cmin = c[order[0]];
    double& cmid = c[order[1]];
    double& cmax = c[order[2]];
    if (cmax > cmin) {
        // The middle channel goes first because it needs the old cmin and cmax. With {0.2, 0.5,
        // 0.8} and s = 0.3 the result is {0, 0.15, 0.3}.
        cmid = (cmid - cmin) * s / (cmax - cmin);
        cmax = s;
    } else {
        cmid = 0;
        cmax = 0;
    }
    cmin = 0;
    return c;
}

Rgb blend(NonSeparableBlend mode, const Rgb& cb, const Rgb& cs) {
    switch (mode) {
    case NonSeparableBlend::hue:
        return setLum(setSat(cs, sat(cb)), lum(cb));
    case NonSeparableBlend::saturation:
        return setLum(setSat(cb, sat(cs)), lum(cb));
    case NonSeparableBlend::color:
        return setLum(cs, lum(cb));
    case NonSeparableBlend::luminosity:
        return setLum(cb, lum(cs));
    case NonSeparableBlend::none:
        break;
    }
    return cs;
}

int toByte(double v) { return std::clamp(int(std::lround(v * 255.0)), 0, 255); }
}  // namespace

void blendNonSeparable(QImage& backdrop, const QImage& source, NonSeparableBlend mode, double opacity) {
    for (int y = 0; y < backdrop.height(); ++y) {
        auto* dst = reinterpret_cast<QRgb*>(backdrop.scanLine(y));
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < backdrop.width(); ++x) {
            const double as = qAlpha(src[x]) / 255.0 * opacity;
            if (as <= 0) {
                continue;
            }
            const double ab = qAlpha(dst[x]) / 255.0;
            const Rgb s = {qRed(src[x]) / 255.0 * opacity, qGreen(src[x]) / 255.0 * opacity,
                           qBlue(src[x]) / 255.0 * opacity};
            const Rgb b = {qRed(dst[x]) / 255.0, qGreen(dst[x]) / 255.0, qBlue(dst[x]) / 255.0};
            Rgb mixed = s;
            // An empty backdrop pixel would mean a division by 0, and the mixed term is multiplied
            // by ab below anyway.
            if (ab > 0) {
                const Rgb cs = {s[0] / as, s[1] / as, s[2] / as};
                const Rgb cb = {b[0] / ab, b[1] / ab, b[2] / ab};
                mixed = blend(mode, cb, cs);
            }
            const double ao = as + ab - as * ab;
            Rgb out;
            for (int i = 0; i < 3; ++i) {
                out[i] = s[i] * (1 - ab) + b[i] * (1 - as) + as * ab * mixed[i];
            }
            dst[x] = qRgba(toByte(out[0]), toByte(out[1]), toByte(out[2]), toByte(ao));
        }
    }
}

void applyLumaFilter(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // White at half alpha, stored as 128 in all four channels, unpremultiplies to 255 and
            // gives alpha 255, as opaque white does.
            const QRgb unpremultiplied = qUnpremultiply(line[x]);
            const double luma = (0.2126 * qRed(unpremultiplied) + 0.7152 * qGreen(unpremultiplied) +
                                 0.0722 * qBlue(unpremultiplied)) /
                                255.0;
            line[x] = qRgba(0, 0, 0, toByte(luma));
        }
    }
}
