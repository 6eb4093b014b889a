/*
 * Turns a document shape into the key its canvas path is shared under, and into the outline
 * itself. Both functions switch on the shape's kind and cast to the matching class without a
 * check, so the kind must agree with the object's real type. Whatever geometry drawShape reads for
 * a kind has to be in that kind's key too, or two different shapes would share one path.
 */
#include "svg/render/shape_paths.h"

#include "svg/painter_path_builder.h"

PathKey pathKeyOf(const SvgPathMaker& shape) {
    switch (shape.kind()) {
    case SvgNodeKind::path:
        return {PathKey::Kind::pathData, static_cast<const SvgPath&>(shape).pathData, {}};
    case SvgNodeKind::rect: {
        const auto& r = static_cast<const SvgRect&>(shape);
        return {PathKey::Kind::rect, {}, {r.x, r.y, r.width, r.height, r.rx, r.ry}};
    }
    case SvgNodeKind::ellipse: {
        const auto& e = static_cast<const SvgEllipse&>(shape);
        return {PathKey::Kind::ellipse, {}, {e.cx, e.cy, e.rx, e.ry}};
    }
    default: {
        const auto& p = static_cast<const SvgPoly&>(shape);
        // The closed flag comes first, so an open and a closed line through the same points get
        // different keys. A closed triangle (0,0), (4,0), (4,3) becomes 1, 0, 0, 4, 0, 4, 3.
        PathKey key{PathKey::Kind::poly, {}, {p.close ? 1.0 : 0.0}};
        for (const QPointF& point : p.points) {
            key.numbers.append(point.x());
            key.numbers.append(point.y());
        }
        return key;
    }
    }
}

void drawShape(const SvgPathMaker& shape, QPainterPath& path) {
    switch (shape.kind()) {
    case SvgNodeKind::rect: {
        const auto& r = static_cast<const SvgRect&>(shape);
        const double x = r.x, y = r.y, w = r.width, h = r.height, rx = r.rx, ry = r.ry;
        // Corners are rounded only when both radii are positive; one zero radius gives the plain
        // rectangle. With x 0, width 10 and rx 2, the rounded top edge runs from 2 to 8.
        if (rx > 0 && ry > 0) {
            PainterPathBuilder b(path);
            const QPointF radius(rx, ry);
            b.moveTo({x + rx, y});
            b.lineTo({x + w - rx, y});
            b.arcToPoint({x + w, y + ry}, true, false, radius, 0);
            b.lineTo({x + w, y + h - ry});
            b.arcToPoint({x + w - rx, y + h}, true, false, radius, 0);
            b.lineTo({x + rx, y + h});
            b.arcToPoint({x, y + h - ry}, true, false, radius, 0);
            b.lineTo({x, y + ry});
            b.arcToPoint({x + rx, y}, true, false, radius, 0);
            b.close();
        } else {
            path.moveTo(x, y);
            path.lineTo(x + w, y);
            path.lineTo(x + w, y + h);
            path.lineTo(x, y + h);
            path.closeSubpath();
        }
        return;
    }
    case SvgNodeKind::ellipse: {
        // Clockwise from the rightmost point, where SVG starts dash patterns on ellipses.
        const auto& e = static_cast<const SvgEllipse&>(shape);
        PainterPathBuilder b(path);
        const QPointF radius(e.rx, e.ry);
        // Built from quarter arcs because an arc that ends where it starts does not determine an
        // ellipse.
        b.moveTo({e.cx + e.rx, e.cy});
        b.arcToPoint({e.cx, e.cy + e.ry}, true, false, radius, 0);
        b.arcToPoint({e.cx - e.rx, e.cy}, true, false, radius, 0);
        b.arcToPoint({e.cx, e.cy - e.ry}, true, false, radius, 0);
        b.arcToPoint({e.cx + e.rx, e.cy}, true, false, radius, 0);
        b.close();
        return;
    }
    case SvgNodeKind::poly: {
        const auto& p = static_cast<const SvgPoly&>(shape);
        // Leaves the path untouched; front() below needs at least one point.
        if (p.points.isEmpty()) {
            return;
        }
        path.moveTo(p.points.front());
        for (qsizetype i = 1; i < p.points.size(); ++i) {
            path.lineTo(p.points[i]);
        }
        if (p.close) {
            path.closeSubpath();
        }
        return;
    }
    default:
        return;
    }
}

bool isGroupKind(SvgNodeKind kind) {
    return kind == SvgNodeKind::group || kind == SvgNodeKind::root || kind == SvgNodeKind::defs ||
           kind == SvgNodeKind::symbol || kind == SvgNodeKind::mask;
}

// For these kinds the node is an SvgPathMaker, as pathKeyOf and drawShape require.
bool isShapeKind(SvgNodeKind kind) {
    return kind == SvgNodeKind::path || kind == SvgNodeKind::rect || kind == SvgNodeKind::ellipse ||
           kind == SvgNodeKind::poly;
}
