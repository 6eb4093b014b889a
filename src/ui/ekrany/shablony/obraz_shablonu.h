#pragma once
// The scene image of a template: shows the template's latest image fitted to the item and keeps
// the template's lookup told of the placement, so taps given in item coordinates find the
// scene elements under them.
#include "gra/shablon.h"
#include "svg/qml/scalable_image_widget.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ObrazShablonu : public ScalableImageWidget {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Shablon* shablon READ shablon WRITE setShablon NOTIFY shablonChanged)
public:
    explicit ObrazShablonu(QQuickItem* parent = nullptr);

    Shablon* shablon() const { return shablon_; }
    void setShablon(Shablon* shablon);

signals:
    void shablonChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void pokazaty();
    void rozmistyty();

    QPointer<Shablon> shablon_;
    QMetaObject::Connection zminy;
};
