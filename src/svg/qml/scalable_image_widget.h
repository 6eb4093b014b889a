#pragma once
// ScalableImageWidget: shows a ScalableImage in Qt Quick, fitted (contain, centred, clipped).
// Given `image` it shows that image at once (the synchronous form), preparing its embedded
// pictures while shown; given `source` (an asset name) it shows the image of that asset through
// the default ScalableImageCache (the asynchronous form), an empty 1 x 1 box while loading or
// after a failed load. With a `lookup`, every paint records the image and its placement there,
// so touches can be matched to exported ids. Unchanged renderables keep their rasterised pixels
// between paints.
#include "svg/qml/scalable_image_cache.h"
#include "svg/render/exported_id_lookup.h"
#include "svg/render/raster_cache.h"

#include <QPointer>
#include <QQuickPaintedItem>

// An image as a value QML can pass around.
class ScalableImageRef {
    Q_GADGET
    Q_PROPERTY(bool valid READ valid)
public:
    ScalableImageRef() = default;
    ScalableImageRef(ScalableImagePtr image) : image(std::move(image)) {}  // NOLINT: implicit on purpose
    bool valid() const { return image != nullptr; }
    friend bool operator==(const ScalableImageRef&, const ScalableImageRef&) = default;
    ScalableImagePtr image;
};
Q_DECLARE_METATYPE(ScalableImageRef)

// An ExportedIDLookup that QML items and the templates' logic can share.
class ExportedIDLookupHandle : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ExportedIDLookup& lookup() { return lookup_; }
    // The exported ids under a point of the component, topmost last.
    Q_INVOKABLE QStringList hits(QPointF localPosition) const { return lookup_.hits(localPosition); }

private:
    ExportedIDLookup lookup_;
};

class ScalableImageWidget : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(ScalableImageRef image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal imageScale READ imageScale WRITE setImageScale NOTIFY imageScaleChanged)
    Q_PROPERTY(ExportedIDLookupHandle* lookup READ lookup WRITE setLookup NOTIFY lookupChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
public:
    explicit ScalableImageWidget(QQuickItem* parent = nullptr);
    ~ScalableImageWidget() override;

    ScalableImageRef image() const { return shown; }
    void setImage(const ScalableImageRef& image);
    QString source() const { return source_; }
    void setSource(const QString& assetName);
    qreal imageScale() const { return imageScale_; }
    void setImageScale(qreal scale);
    ExportedIDLookupHandle* lookup() const { return lookup_; }
    void setLookup(ExportedIDLookupHandle* lookup);
    bool loading() const { return loading_; }

    void paint(QPainter* painter) override;

signals:
    void imageChanged();
    void sourceChanged();
    void imageScaleChanged();
    void lookupChanged();
    void loadingChanged();

private:
    // Prepares the new image's pictures and unprepares the old one's.
    void show(ScalableImagePtr image);
    void showLoaded(const QFuture<ScalableImagePtr>& load);
    void setLoading(bool loading);
    // The part of the item in which `image` would look different from the last paint; none when
    // all of it may (another placement, or nothing painted yet).
    std::optional<QRect> changedItemArea(const ScalableImagePtr& image) const;
    void updateImplicitSize();

    ScalableImagePtr shown;
    bool preparing = false;
    int showCount = 0;  // tells a finished preparation whether its image is still shown
    QString source_;
    qreal imageScale_ = 1;
    QPointer<ExportedIDLookupHandle> lookup_;
    bool loading_ = false;
    RasterCache rasters;
    // The placement of the last paint: the item's size and its mapping to device pixels.
    QSizeF paintedSize;
    QTransform itemToDevice;
};

// Registers the components as the QML module "Brinzola.Svg" 1.0.
void registerSvgQmlTypes();
