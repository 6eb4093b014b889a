/*
 * Maps a component point back into image coordinates and lists the exported ids whose bounds
 * contain it, in image order.
 */
#include "svg/render/exported_id_lookup.h"

QList<ExportedID> ExportedIDLookup::exportedIDs() const {
    return image_ ? image_->exportedIDs() : QList<ExportedID>();
}

QStringList ExportedIDLookup::hits(QPointF localPosition) const {
    // Until setTransform() is called, a default ScalingTransform does the mapping.
    const QPointF p = transform_.value_or(ScalingTransform()).toSICoordinate(localPosition);
    QStringList found;
    for (const ExportedID& e : exportedIDs()) {
        if (e.bounds.left() <= p.x() && p.x() < e.bounds.right() && e.bounds.top() <= p.y() &&
            p.y() < e.bounds.bottom()) {
            found.append(e.id);
        }
    }
    return found;
}
