/*
 * Declares the drawable leaves of the document tree, with their geometry in plain public fields
 * that start out empty, zero or false. Shapes share one resolve step in SvgPathMaker, which asks
 * the virtual hasGeometry() before going further; images sit outside that class and check their
 * own size. Where one class serves several elements, kind() is the same for them and tagName()
 * tells them apart.
 */
#pragma once
// Leaf nodes of the document model: the shapes (SvgPathMaker: path, rect, circle / ellipse,
// line / polyline / polygon) and embedded images (SvgImage).
#include "svg/svg_node.h"

#include <QByteArray>
#include <QPointF>

class SvgPathMaker : public SvgInheritableAttributesNode {
protected:
    // Gives null when hasGeometry() is false, otherwise whatever resolveMask returns.
    SvgNodePtr resolveNode(ResolveContext& ctx, const SvgPaint& inherited,
                           const SvgNodeReferrers& referrers) override;
    // False when the shape has nothing to draw (empty data, zero radii, too few points).
    virtual bool hasGeometry() const { return true; }
};

class SvgPath final : public SvgPathMaker {
public:
    explicit SvgPath(QString pathData = {}) : pathData(std::move(pathData)) {}
    SvgNodeKind kind() const override { return SvgNodeKind::path; }
    QString tagName() const override { return QStringLiteral("path"); }
    SvgNodePtr clone() const override;
    bool sameContent(const SvgNode& other) const override;
    // The end points and control points of the path data (arcs count their end points only).
    std::optional<QRectF> untransformedBounds(const SvgTextStyle& textStyle) const override;

    // Compared as text by sameContent, so "M0 0" and "M0,0" count as different although they mean
    // the same.
    QString pathData;  // unparsed

protected:
    // Only tests that there is text; malformed data still counts as geometry here.
    bool hasGeometry() const override { return !pathData.isEmpty(); }
};

class SvgRect final : public SvgPathMaker {
public:
    SvgNodeKind kind() const override { return SvgNodeKind::rect; }
    QString tagName() const override { return QStringLiteral("rect"); }
    SvgNodePtr clone() const override;
    bool sameContent(const SvgNode& other) const override;
    std::optional<QRectF> untransformedBounds(const SvgTextStyle& textStyle) const override;

    // The radii rx and ry take part in sameContent but not in the bounds, since rounding the
    // corners leaves the outer box as it is.
    double x = 0, y = 0, width = 0, height = 0, rx = 0, ry = 0;
};

class SvgEllipse final : public SvgPathMaker {
public:
    explicit SvgEllipse(QString tagName = QStringLiteral("ellipse")) : tagName_(std::move(tagName)) {}
    SvgNodeKind kind() const override { return SvgNodeKind::ellipse; }
    QString tagName() const override { return tagName_; }  // "circle" or "ellipse"
    SvgNodePtr clone() const override;
    bool sameContent(const SvgNode& other) const override;
    std::optional<QRectF> untransformedBounds(const SvgTextStyle& textStyle) const override;

    double cx = 0, cy = 0, rx = 0, ry = 0;

protected:
    // Both radii must be positive: rx 5 with ry 0 has nothing to draw.
    bool hasGeometry() const override { return rx > 0 && ry > 0; }

private:
    QString tagName_;
};

class SvgPoly final : public SvgPathMaker {
public:
    explicit SvgPoly(QString tagName = QStringLiteral("polyline")) : tagName_(std::move(tagName)) {}
    SvgNodeKind kind() const override { return SvgNodeKind::poly; }
    QString tagName() const override { return tagName_; }  // "line", "polyline" or "polygon"
    SvgNodePtr clone() const override;
    bool sameContent(const SvgNode& other) const override;
    std::optional<QRectF> untransformedBounds(const SvgTextStyle& textStyle) const override;

    // Part of the content: the same points, once open and once closed, make two different nodes.
    bool close = false;
    QList<QPointF> points;

protected:
    // A single point makes no segment, so the node resolves to null, though untransformedBounds
    // still gives it a box of zero size.
    bool hasGeometry() const override { return points.size() >= 2; }

private:
    QString tagName_;
};

class SvgImage final : public SvgInheritableAttributesNode {
public:
    SvgNodeKind kind() const override { return SvgNodeKind::image; }
    QString tagName() const override { return QStringLiteral("image"); }
    SvgNodePtr clone() const override;
    bool sameContent(const SvgNode& other) const override;
    std::optional<QRectF> untransformedBounds(const SvgTextStyle& textStyle) const override;

    // Compared byte for byte, so one picture encoded in two ways counts as different content.
    QByteArray imageData;  // the encoded picture
    double x = 0, y = 0, width = 0, height = 0;

protected:
    // Stands in for the hasGeometry() check of the shapes: null unless width and height are both
    // above zero.
    SvgNodePtr resolveNode(ResolveContext& ctx, const SvgPaint& inherited,
                           const SvgNodeReferrers& referrers) override;
};
