/*
 * Shows an image given directly or loaded through the shared cache, and repaints as little as it
 * can. Both ways end in show(), which prepares the pictures, swaps the image, updates the lookup
 * and asks for a repaint. paint() records the placement and fills the raster cache, and
 * changedItemArea() compares the next image with that record. A non-empty source_ means that the
 * item holds one cache reference.
 */
#include "svg/qml/scalable_image_widget.h"

#include <QFutureWatcher>

#include "svg/render/canvas.h"
#include "svg/render/scaling_transform.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQmlEngine>

ScalableImageWidget::ScalableImageWidget(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setImplicitSize(1, 1);
}

ScalableImageWidget::~ScalableImageWidget() {
    if (shown) {
        shown->unprepareImages();
    }
    if (!source_.isEmpty()) {
        ScalableImageCache::defaultCache().removeReference(ScalableImageSource(source_));
    }
}

void ScalableImageWidget::show(ScalableImagePtr image) {
    if (image == shown) {
        return;
    }
    if (image && QCoreApplication::instance()) {
        const int generation = ++showCount;
        preparing = true;
        const QPointer<ScalableImageWidget> self(this);
        // A watcher owned by the item: a preparation that ends after the item is gone calls nothing.
        auto* watcher = new QFutureWatcher<void>(this);
        // Showing another image raises showCount, so a preparation that ends late finds a
        // different number and leaves the rasters alone.
        connect(watcher, &QFutureWatcherBase::finished, this, [self, generation, watcher] {
            watcher->deleteLater();
            if (self && self->showCount == generation) {
                self->preparing = false;
                self->rasters.clear();  // rasters made before the pictures were decoded
                self->update();
            }
        });
        watcher->setFuture(image->prepareImages());
    }
    if (shown) {
        shown->unprepareImages();
    }
    // Must come before shown is replaced, because it compares the old viewport with the new one.
    const std::optional<QRect> changed = changedItemArea(image);
    shown = std::move(image);
    if (!shown) {
        rasters.clear();
    }
    if (lookup_) {
        lookup_->lookup().setImage(shown);
    }
    updateImplicitSize();
    emit imageChanged();
    // No value means repaint everything, while an empty rectangle means that nothing looks
    // different and no repaint is needed.
    if (!changed) {
        update();
    } else if (!changed->isEmpty()) {
        update(*changed);
    }
}

std::optional<QRect> ScalableImageWidget::changedItemArea(const ScalableImagePtr& image) const {
    const auto* next = dynamic_cast<const ScalableImageBase*>(image.get());
    if (!next || !shown || next->viewport() != shown->viewport() || QSizeF(width(), height()) != paintedSize) {
        return std::nullopt;
    }
    const std::optional<QRegion> changed = rasters.changedArea(next->renderables());
    bool invertible = false;
    // The changed region is in device pixels but update() takes item coordinates, so the last
    // paint's mapping is inverted.
    const QTransform deviceToItem = itemToDevice.inverted(&invertible);
    if (!changed || !invertible) {
        return std::nullopt;
    }
    if (changed->isEmpty()) {
        return QRect();
    }
    // Rounds outwards and adds a margin of one: at two device pixels per unit, a 20 x 20 change at
    // (10,10) becomes 12 x 12 at (4,4).
    return deviceToItem.mapRect(QRectF(changed->boundingRect())).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void ScalableImageWidget::setImage(const ScalableImageRef& image) {
    if (!source_.isEmpty()) {
        // Gives back the cache reference and empties source_, so a load still pending cannot
        // replace the image set here.
        setSource(QString());
    }
    show(image.image);
}

void ScalableImageWidget::setLoading(bool loading) {
    if (loading_ != loading) {
        loading_ = loading;
        emit loadingChanged();
    }
}

void ScalableImageWidget::showLoaded(const QFuture<ScalableImagePtr>& load) {
    try {
        // result() rethrows an exception stored by the load, so failures are handled here and end
        // in a blank image.
        show(load.result());
    } catch (const std::exception& e) {
        qWarning().noquote() << QStringLiteral("Error loading:  ") + QString::fromUtf8(e.what());
        show(ScalableImage::blank());
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Error loading:  unknown error");
        show(ScalableImage::blank());
    }
    setLoading(false);
}

void ScalableImageWidget::setSource(const QString& assetName) {
    if (assetName == source_) {
        return;
    }
    ScalableImageCache& cache = ScalableImageCache::defaultCache();
    QFuture<ScalableImagePtr> load;
    if (!assetName.isEmpty()) {
        // The new reference is taken first, so if this throws, the item keeps its old source and
        // reference.
        load = cache.addReferenceV2(ScalableImageSource(assetName));
    }
    if (!source_.isEmpty()) {
        cache.removeReference(ScalableImageSource(source_));
    }
    source_ = assetName;
    emit sourceChanged();
    if (assetName.isEmpty()) {
        show(nullptr);
        setLoading(false);
        return;
    }
    // A finished load is shown at once, without an empty state in between.
    if (load.isFinished()) {
        showLoaded(load);
        return;
    }
    show(nullptr);
    setLoading(true);
    const QPointer<ScalableImageWidget> self(this);
    auto whenDone = [self, assetName, load] {
        // The source may have changed while loading; only a load for the current name is shown.
        if (self && self->source_ == assetName) {
            self->showLoaded(load);
        }
    };
    auto* watcher = new QFutureWatcher<ScalableImagePtr>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [whenDone, watcher] {
        watcher->deleteLater();
        whenDone();
    });
    // Set after connecting, so that the finished signal cannot be missed.
    watcher->setFuture(load);
}

void ScalableImageWidget::setImageScale(qreal scale) {
    if (scale != imageScale_) {
        imageScale_ = scale;
        // Only the implicit size follows the scale: a 24 x 24 viewport at scale 2 asks for 48 x
        // 48, while paint() fits the image to the actual size.
        updateImplicitSize();
        emit imageScaleChanged();
    }
}

void ScalableImageWidget::setLookup(ExportedIDLookupHandle* lookup) {
    if (lookup != lookup_) {
        lookup_ = lookup;
        if (lookup_) {
            // A new lookup gets the image at once, but its transform only at the next paint.
            lookup_->lookup().setImage(shown);
        }
        emit lookupChanged();
    }
}

void ScalableImageWidget::updateImplicitSize() {
    if (!shown) {
        setImplicitSize(1, 1);
        return;
    }
    const QRectF viewport = shown->viewport();
    setImplicitSize(viewport.width() * imageScale_, viewport.height() * imageScale_);
}

void ScalableImageWidget::paint(QPainter* painter) {
    if (!shown) {
        return;
    }
    const QSizeF size(width(), height());
    // Qt Quick clips the painter to the part being repainted; keep that clip.
    painter->setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
    const ScalingTransform transform(size, shown->viewport());
    if (lookup_) {
        lookup_->lookup().setTransform(transform);
        lookup_->lookup().setImage(shown);
    }
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    Canvas canvas(*painter);
    // Taken before the fitting transform is applied, so it maps item coordinates, as
    // changedItemArea() needs, and not viewport ones.
    itemToDevice = canvas.deviceTransform();
    paintedSize = size;
    transform.applyToCanvas(canvas);
    shown->paint(canvas, &rasters);
}

// Call this before loading QML that imports the module, since the types are unknown to the engine
// until then.
void registerSvgQmlTypes() {
    qRegisterMetaType<ScalableImageRef>();
    qmlRegisterType<ScalableImageWidget>("Brinzola.Svg", 1, 0, "ScalableImageWidget");
    qmlRegisterType<ExportedIDLookupHandle>("Brinzola.Svg", 1, 0, "ExportedIDLookup");
}
