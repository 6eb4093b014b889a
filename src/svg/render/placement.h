#pragma once
// Placement: a renderable split into what it draws at the origin and the translation that puts it
// in place, for a group (or an exported group) whose transform ends in a translation. Two
// renderables with equal content differ only by where they stand, so the pixels of one, moved by
// whole device pixels, are the pixels of the other.
#include "svg/render/si_renderable.h"

#include <QPointF>
#include <QTransform>

#include <optional>

struct Placement {
    SIRenderablePtr content;  // the renderable with its translation taken out
    QPointF offset;           // the translation in device pixels
};

// None for a renderable that is not a translated group.
std::optional<Placement> placementOf(const SIRenderablePtr& node, const QTransform& device);
