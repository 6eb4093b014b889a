#include "svg/svg_limits.h"

#include <algorithm>
#include <cmath>

namespace {
SvgLimits& inForce()
{
    static SvgLimits limits;
    return limits;
}
}  // namespace

const SvgLimits& SvgLimits::current() { return inForce(); }

ScopedSvgLimits::ScopedSvgLimits(const SvgLimits& limits) : previous(inForce()) { inForce() = limits; }

ScopedSvgLimits::~ScopedSvgLimits() { inForce() = previous; }

QSize rozmirUMezhakh(QSizeF wanted, const MezhiZobrazhennya& mezhi, bool* fitted) {
    // NaN reads as nothing asked; every side is at least one pixel, and held finite so that the
    // scale below stays a number.
    const auto side = [](double v) { return std::isnan(v) ? 1.0 : std::clamp(std::round(v), 1.0, 1e15); };
    const double w = side(wanted.width()), h = side(wanted.height());
    const double scale = std::min({1.0, mezhi.maxSide / w, mezhi.maxSide / h,
                                   std::sqrt(double(mezhi.maxPixels) / w / h)});
    if (fitted) *fitted = scale < 1;
    if (scale >= 1) return {int(w), int(h)};
    return {std::max(1, int(w * scale)), std::max(1, int(h * scale))};
}
