#include "svg/svg_limits.h"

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
