/*
 * Takes the translation out of a group's transform, so that one group at two places yields equal
 * content with two offsets. placementOf() looks inside an exported id, lets untranslated() split
 * the group, and wraps the content with the same id again. The content is a new node on each call,
 * so it has to be compared by value, not by pointer.
 */
#include "svg/render/placement.h"

#include "svg/render/si_group.h"

namespace {
// The group without the translation of its transform, and that translation.
std::optional<std::pair<SIRenderablePtr, QPointF>> untranslated(const SIRenderable& node) {
    if (node.kind() != SIRenderable::Kind::group) {
        return std::nullopt;
    }
    const auto& group = static_cast<const SIGroup&>(node);
    if (!group.transform) {
        return std::nullopt;
    }
    const QPointF translation(group.transform->get(0, 2), group.transform->get(1, 2));
    MutableAffine linear = group.transform->mutableCopy();
    linear.set(0, 2, 0);
    linear.set(1, 2, 0);
    return std::pair{SIRenderablePtr(std::make_shared<const SIGroup>(group.renderables, group.groupAlpha,
                                                                     group.blendMode, Affine(linear))),
                     translation};
}
}  // namespace

std::optional<Placement> placementOf(const SIRenderablePtr& node, const QTransform& device) {
    std::optional<std::pair<SIRenderablePtr, QPointF>> split;
    if (node->kind() == SIRenderable::Kind::exportedID) {
        const auto& exported = static_cast<const SIExportedID&>(*node);
        if ((split = untranslated(*exported.renderables.front()))) {
            split->first = std::make_shared<const SIExportedID>(split->first, exported.id);
        }
    } else {
        split = untranslated(*node);
    }
    if (!split) {
        return std::nullopt;
    }
    // Subtracting the mapped origin removes the device's own translation: with scale 2 and shift
    // (5, 5), a translation of (30, 40) gives (65, 85) - (5, 5) = (60, 80).
    return Placement{split->first, device.map(split->second) - device.map(QPointF(0, 0))};
}
