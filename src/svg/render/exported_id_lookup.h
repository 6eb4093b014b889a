#pragma once
// ExportedIDLookup: which exported ids of the image last shown lie under a point of the
// component that showed it.
#include "svg/render/scalable_image.h"
#include "svg/render/scaling_transform.h"

#include <QStringList>

class ExportedIDLookup {
public:
    void setImage(ScalableImagePtr image) { image_ = std::move(image); }
    void setTransform(const ScalingTransform& transform) { transform_ = transform; }
    const ScalableImagePtr& image() const { return image_; }
    const std::optional<ScalingTransform>& transform() const { return transform_; }

    // The exported ids of the image last shown, or none.
    QList<ExportedID> exportedIDs() const;
    // In the order of exportedIDs(): every id whose bounds hold the point (left and top edges
    // inclusive, right and bottom exclusive); the last one is the topmost.
    QStringList hits(QPointF localPosition) const;

private:
    ScalableImagePtr image_;
    std::optional<ScalingTransform> transform_;
};
