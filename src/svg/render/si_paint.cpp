/*
 * Tests a paint's colours for mask luminance and folds its fields into one hash.
 */
#include "svg/render/si_paint.h"

#include "svg/render/hash_combine.h"

bool SIPaint::canUseLuma() const {
    // A stroke of zero width is left out, whatever its colour.
    return (strokeWidth > 0 && strokeColor.canUseLuma()) || fillColor.canUseLuma();
}

std::size_t SIPaint::hash() const {
    std::size_t seed = fillColor.hash();
    hashCombine(seed, strokeColor.hash());
    hashValue(seed, strokeWidth);
    hashValue(seed, strokeMiterLimit);
    hashValue(seed, int(strokeJoin) * 16 + int(strokeCap) * 4 + int(fillType));
    // An absent array hashes like an empty one; equality still tells them apart.
    if (strokeDashArray) {
        for (double d : *strokeDashArray) {
            hashValue(seed, d);
        }
    }
    if (strokeDashOffset) {
        hashValue(seed, *strokeDashOffset);
    }
    return seed;
}
