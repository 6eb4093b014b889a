/*
 * Shows the template's current image and gives its lookup the matching transform. Both are renewed
 * when the template changes or reports a new image; a resize renews only the transform.
 */
#include "obraz_shablonu.h"

#include "svg/render/scaling_transform.h"

ObrazShablonu::ObrazShablonu(QQuickItem* parent) : ScalableImageWidget(parent) {}

void ObrazShablonu::setShablon(Shablon* shablon) {
    if (shablon_ == shablon) return;
    // Otherwise the previous template's signals would still trigger a redraw here.
    disconnect(zminy);
    shablon_ = shablon;
    if (shablon_) zminy = connect(shablon_, &Shablon::obrazZminyvsya, this, &ObrazShablonu::pokazaty);
    pokazaty();
    emit shablonChanged();
}

void ObrazShablonu::pokazaty() {
    setImage(ScalableImageRef(shablon_ ? shablon_->obraz() : nullptr));
    rozmistyty();
}

// The same fit the image is painted with: contained and centred in the item.
void ObrazShablonu::rozmistyty() {
    // The transform needs the image's viewport, so without an image the lookup keeps its last one.
    if (!shablon_ || !shablon_->obraz()) return;
    shablon_->lookup().setTransform(ScalingTransform(size(), shablon_->obraz()->viewport()));
}

void ObrazShablonu::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    ScalableImageWidget::geometryChange(newGeometry, oldGeometry);
    rozmistyty();
}
