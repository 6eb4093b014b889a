#pragma once
// The picture of one object of a narrated animation, fitted to the item (the object's box).
#include "gra/object_animacii.h"
#include "svg/qml/scalable_image_widget.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The animated objects reach QML only through EkranAnimacii.objekty.
struct ObjectAnimaciiQml {
    Q_GADGET
    QML_FOREIGN(ObjectAnimacii)
    QML_ANONYMOUS
};

class ObrazObjekta : public ScalableImageWidget {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ObjectAnimacii* objekt READ objekt WRITE setObjekt NOTIFY objektChanged)
public:
    explicit ObrazObjekta(QQuickItem* parent = nullptr) : ScalableImageWidget(parent) {}

    ObjectAnimacii* objekt() const { return objekt_; }
    void setObjekt(ObjectAnimacii* objekt);

signals:
    void objektChanged();

private:
    QPointer<ObjectAnimacii> objekt_;
};
