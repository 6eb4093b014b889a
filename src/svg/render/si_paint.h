#pragma once
// SIPaint: the fill and stroke settings of one path or text span in the render graph.
#include "svg/render/si_color.h"
#include "svg/si_types.h"

#include <QList>

#include <cstddef>
#include <memory>
#include <optional>

struct SIPaint {
    SIColor fillColor = SIColor::value(0xff000000u);
    SIColor strokeColor;
    double strokeWidth = 1;
    double strokeMiterLimit = 4;
    SIStrokeJoin strokeJoin = SIStrokeJoin::miter;
    SIStrokeCap strokeCap = SIStrokeCap::butt;
    SIFillType fillType = SIFillType::nonZero;
    std::optional<QList<double>> strokeDashArray;
    std::optional<double> strokeDashOffset;

    // True when it draws a colour that is not pure white (the luminance test of masks).
    bool canUseLuma() const;
    std::size_t hash() const;
    friend bool operator==(const SIPaint&, const SIPaint&) = default;
};
using SIPaintPtr = std::shared_ptr<const SIPaint>;
