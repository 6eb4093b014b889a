#pragma once
// Fitting a view box into a viewport as preserveAspectRatio says: "none" stretches, otherwise one
// scale for both axes, the smaller ("meet", the default) or the larger ("slice"), and the box
// aligned at the viewport's start, middle or end on each axis (xMidYMid by default).
#include "svg/affine.h"

#include <QRectF>
#include <QString>

#include <optional>

struct AspectRatio {
    bool stretch = false;          // "none"
    double alignX = 0.5, alignY = 0.5;  // 0 min, 0.5 mid, 1 max
    bool slice = false;
    friend bool operator==(const AspectRatio&, const AspectRatio&) = default;
};

// The attribute's value; an absent or unreadable one is the default (xMidYMid meet).
AspectRatio readAspectRatio(const std::optional<QString>& text);
// Maps the view box onto the viewport.
MutableAffine viewBoxTransform(const QRectF& viewBox, const QRectF& viewport, const AspectRatio& aspectRatio);
// True when an "overflow" value lets content show outside its viewport ("visible" or "auto").
bool overflowShows(const std::optional<QString>& text);
