#pragma once
// ObjectAnimacii: one animated object of a narrated animation, shown at the clock's value. Between
// key frames nothing is interpolated; a change of key frame is smoothed over 60 ms, except a flip
// of the opacity between exactly 0 and 1, which shows at once.
#include "gra/animacii_rozbir.h"
#include "svg/render/scalable_image.h"

#include <QMatrix4x4>
#include <QObject>
#include <QRectF>

class ObjectAnimacii : public QObject {
    Q_OBJECT
    Q_PROPERTY(QRectF ramka READ ramka CONSTANT)
    Q_PROPERTY(QMatrix4x4 matrix READ matrix NOTIFY zminyvsya)
    Q_PROPERTY(double opacity READ opacity NOTIFY zminyvsya)
public:
    static constexpr qint64 zgladzhuvannyaMs = 60;

    // What the key frames give at a clock value: the matrix (before the base matrix), the
    // opacity, and whether the change to them is shown at once.
    struct Stan {
        QMatrix4x4 matrix;
        double opacity = 1;
        bool odrazu = false;
    };
    static Stan stanNa(const QList<KlyuchovyiKadr>& kadry, double v);

    ObjectAnimacii(OpysObjekta opys, ScalableImagePtr picture, QObject* parent = nullptr);

    // Where the object's box lies on the stage: its view rectangle.
    QRectF ramka() const { return opys.sprait.viewRect; }
    // The transform of the box in its own coordinates (about the origin's point of the box).
    QMatrix4x4 matrix() const { return shownMatrix; }
    double opacity() const { return shownOpacity; }
    const ScalableImagePtr& picture() const { return picture_; }
    const OpysObjekta& dani() const { return opys; }

    // Moves to clock value v at time `nowMs` (any monotonic milliseconds).
    void pokazatyNa(double v, qint64 nowMs);

signals:
    void zminyvsya();

private:
    // The key frames' matrix times the base matrix, about the origin's point of the box.
    QMatrix4x4 povnaMatrycya(const QMatrix4x4& kadr) const;

    OpysObjekta opys;
    ScalableImagePtr picture_;
    QMatrix4x4 shownMatrix, fromMatrix, toMatrix;
    double shownOpacity = 1, fromOpacity = 1, toOpacity = 1;
    qint64 smoothingStart = 0;
};
