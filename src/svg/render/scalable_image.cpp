/*
 * Paints an image's top-level renderables, straight onto a canvas or fitted into a QImage, and
 * derives the viewport and the exported ids from those same renderables. toImage fills a picture
 * and hands it to paintInto, which calls paint for the bands, with a Canvas made for each call.
 * The viewport and the ids are worked out on first use and kept from then on, so the renderables
 * must be set before either is asked for.
 */
#include "svg/render/scalable_image.h"

#include "svg/render/band_painting.h"
#include "svg/render/canvas.h"
#include "svg/render/raster_cache.h"
#include "svg/render/scaling_transform.h"

#include <QMutex>
#include <QSet>
#include <QtCore/QFutureSynchronizer>

ScalableImagePtr ScalableImage::blank() {
    return std::make_shared<ScalableImageDag>(std::nullopt, std::nullopt, QList<std::shared_ptr<const SIImage>>(),
                                              0xff000000u);
}

QFuture<void> ScalableImage::prepareImages() const {
    QList<QFuture<void>> pending;
    for (const auto& image : images) {
        pending.append(image->loader().prepare());
    }
    if (pending.isEmpty()) {
        return QtFuture::makeReadyFuture();
    }
    return QtFuture::whenAll(pending.begin(), pending.end()).then([](const QList<QFuture<void>>&) {});
}

void ScalableImage::unprepareImages() const {
    for (const auto& image : images) {
        image->loader().unprepare();
    }
}

QRectF ScalableImageBase::viewport() const {
    if (!viewport_) {
        // Both sizes must be known; a width without a height is ignored and the bounds of the
        // drawn content decide. With no size and no boundaries, as for blank(), the result is a
        // null rectangle.
        if (width && height) {
            viewport_ = QRectF(0, 0, *width, *height);
        } else {
            std::optional<QRectF> box;
            for (const SIRenderablePtr& node : renderables()) {
                if (auto b = node->getBoundary(nullptr, Affine())) {
                    box = uniteBounds(box, b->getBounds());
                }
            }
            viewport_ = box.value_or(QRectF());
        }
    }
    return *viewport_;
}

const QList<ExportedID>& ScalableImageBase::exportedIDs() const {
    if (!exportedIDs_) {
        QList<ExportedIDBoundary> collected;
        for (const SIRenderablePtr& node : renderables()) {
            node->getBoundary(&collected, Affine());
        }
        exportedIDs_.emplace();
        for (const ExportedIDBoundary& found : collected) {
            const ExportedID id{found.id, found.boundary.getBounds()};
            // An entry equal to one already listed is dropped, so the first one found keeps its
            // place in the order.
            if (!exportedIDs_->contains(id)) {
                exportedIDs_->append(id);
            }
        }
    }
    return *exportedIDs_;
}

void ScalableImageBase::paint(Canvas& canvas, RasterCache* cache) const {
    // Taken before the first save, so that restoreToCount also undoes saves left open by a
    // renderable that threw halfway.
    const int start = canvas.saveCount();
    try {
        const QRectF vp = viewport();
        canvas.save();
        canvas.translate(-vp.left(), -vp.top());
        canvas.clipRect(vp);
        if (cache != nullptr) {
            cache->paint(canvas, renderables(), currentColor);
        } else {
            for (const SIRenderablePtr& node : renderables()) {
                if (canvas.mayShow(node->paintBounds())) {
                    node->paint(canvas, currentColor);
                }
            }
        }
        canvas.restoreToCount(start);
    } catch (...) {
        canvas.restoreToCount(start);
        throw;
    }
}

QImage ScalableImage::toImage(QSize size, QColor background) const {
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(background);
    paintInto(out);
    return out;
}

void ScalableImage::paintInto(QImage& picture, const SvgWarn& warn) const {
    // The painter works in logical units: 200 by 100 pixels at ratio 2 are fitted as 100 by 50.
    // Asking for the viewport here also fills its cached value before the bands start, so they
    // only read it.
    const ScalingTransform fit(QSizeF(picture.size()) / picture.devicePixelRatio(), viewport());
    QMutex warnMutex;
    QSet<QString> warned;
    const SvgWarn warnOnce = [&](const QString& message) {
        const QMutexLocker lock(&warnMutex);
        if (!warned.contains(message)) {
            warned.insert(message);
            warn(message);
        }
    };
    paintInBands(picture, [&](QPainter& painter) {
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        Canvas canvas(painter, warnOnce);
        canvas.copyPathsForThisThread();
        fit.applyToCanvas(canvas);
        paint(canvas);
    });
}

ScalableImageDag::ScalableImageDag(std::optional<double> w, std::optional<double> h,
                                   QList<std::shared_ptr<const SIImage>> imageList, QRgb color) {
    width = w;
    height = h;
    images = std::move(imageList);
    currentColor = color;
}

void ScalableImageDag::addAllToDagger(CanonicalSet& set) const {
    for (const SIRenderablePtr& node : renderables_) {
        // A renderable equal to one already in the set is not descended into again, which keeps
        // shared parts from being walked once per use.
        if (set.renderables.insert(node).second) {
            node->addChildren(set);
        }
    }
}
