#pragma once
// ScalableImage: the immutable, paintable form of one SVG image. Its top-level renderables form
// a graph in which equal parts are shared; it also lists its exported element ids with bounds.
#include "svg/render/si_image.h"
#include "svg/render/si_renderable.h"
#include "svg/si_types.h"

#include <QColor>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QRgb>

#include <memory>
#include <optional>

class Canvas;
class RasterCache;
class ScalableImage;
using ScalableImagePtr = std::shared_ptr<const ScalableImage>;

class ScalableImage {
public:
    virtual ~ScalableImage() = default;

    std::optional<double> width, height;
    QRgb currentColor = 0xff000000u;
    QList<std::shared_ptr<const SIImage>> images;

    // (0, 0, width, height) when the size is known, else the bounds of what it draws.
    virtual QRectF viewport() const = 0;
    // Exported ids that are drawn, with bounds in image coordinates, inner ones first.
    virtual const QList<ExportedID>& exportedIDs() const = 0;
    // Paints the image with its viewport's top-left at the canvas origin. With a raster cache,
    // renderables unchanged since the last paint through that cache reuse their pixels.
    virtual void paint(Canvas& canvas, RasterCache* cache = nullptr) const = 0;
    // A picture of `size` with the image fitted into it (contain, centred) over `background`.
    // Embedded pictures show only while prepared.
    QImage toImage(QSize size, QColor background = Qt::transparent) const;
    // Paints the image fitted into `picture` (contain, centred) over what it holds, in bands
    // painted at once on the threads of the global pool (see band_painting.h); the pixels are
    // those one painter gives. Each warning of the paint reaches `warn` once.
    void paintInto(QImage& picture, const SvgWarn& warn = defaultSvgWarn) const;

    // Decodes every embedded picture; completes when all are ready.
    QFuture<void> prepareImages() const;
    void unprepareImages() const;

    static ScalableImagePtr blank();
    // Parses and builds at once; warnings go to `warn`. Throws ParseError.
    static ScalableImagePtr fromSvgString(const QString& svg, const SvgWarn& warn = defaultSvgWarn);
    // Loads an asset of the application's resources (":/" + name) and builds it.
    static QFuture<ScalableImagePtr> fromSvgAsset(const QString& assetName);
};

class ScalableImageBase : public ScalableImage {
public:
    QRectF viewport() const override;
    const QList<ExportedID>& exportedIDs() const override;
    void paint(Canvas& canvas, RasterCache* cache = nullptr) const override;
    virtual const QList<SIRenderablePtr>& renderables() const = 0;

private:
    mutable std::optional<QRectF> viewport_;
    mutable std::optional<QList<ExportedID>> exportedIDs_;
};

class ScalableImageDag final : public ScalableImageBase {
public:
    ScalableImageDag(std::optional<double> width, std::optional<double> height,
                     QList<std::shared_ptr<const SIImage>> images, QRgb currentColor);
    const QList<SIRenderablePtr>& renderables() const override { return renderables_; }
    // Set once, when the build ends.
    void setRenderables(QList<SIRenderablePtr> renderables) { renderables_ = std::move(renderables); }
    // Puts every renderable and every descendant into the set (to share them with a later build).
    void addAllToDagger(CanonicalSet& set) const;

private:
    QList<SIRenderablePtr> renderables_;
};
