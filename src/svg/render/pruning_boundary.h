#pragma once
// PruningBoundary: a quadrilateral around painted content, kept exact through transforms;
// ExportedID: an exported element id with its bounds in image coordinates.
#include "svg/affine.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <cstddef>

class PruningBoundary {
public:
    explicit PruningBoundary(const QRectF& rect);
    PruningBoundary transformed(const Affine& affine) const;
    QRectF getBounds() const;

private:
    PruningBoundary() = default;
    std::array<QPointF, 4> corners;  // top-left, top-right, bottom-right, bottom-left
};

struct ExportedID {
    QString id;
    QRectF bounds;
    QString toString() const;
    friend bool operator==(const ExportedID& a, const ExportedID& b) {
        return a.id == b.id && a.bounds == b.bounds;
    }
};

struct ExportedIDBoundary {
    QString id;
    PruningBoundary boundary;
};
