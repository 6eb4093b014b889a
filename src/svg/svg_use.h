#pragma once
// SvgUse: a "use" element; resolves to a new group around the node it references.
#include "svg/svg_node.h"

#include <QSizeF>

class SvgUse final : public SvgInheritableAttributesNode {
public:
    SvgNodeKind kind() const override { return SvgNodeKind::use; }
    QString tagName() const override { return QStringLiteral("use"); }
    SvgNodePtr clone() const override;
    bool sameContent(const SvgNode& other) const override;

    std::optional<QString> childID;
    std::optional<double> width, height;
    // The viewport where the use stands: a symbol without a size of its own fills it.
    QSizeF viewportSize{100, 100};

protected:
    SvgNodePtr resolveNode(ResolveContext& ctx, const SvgPaint& inherited,
                           const SvgNodeReferrers& referrers) override;
};
