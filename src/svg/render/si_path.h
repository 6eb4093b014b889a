#pragma once
// SIPath: a shared canvas path filled and stroked with one SIPaint.
#include "svg/render/canvas_path.h"
#include "svg/render/si_renderable.h"

class QPen;

class SIPath final : public SIRenderable {
public:
    SIPath(CanvasPathPtr path, SIPaintPtr siPaint);

    const CanvasPathPtr path;
    const SIPaintPtr siPaint;

    void paint(Canvas& canvas, QRgb currentColor) const override;
    std::optional<PruningBoundary> getBoundary(QList<ExportedIDBoundary>* collect,
                                               const Affine& transform) const override;
    void addChildren(CanonicalSet& set) const override;

    // The distances along a contour of the given length that a dash pattern draws.
    static QList<std::pair<double, double>> dashSegments(double contourLength, const QList<double>& dashes,
                                                         double dashOffset);

protected:
    std::size_t computeHash() const override;
    bool sameAs(const SIRenderable& other) const override;
    std::optional<QRectF> computePaintBounds() const override;

private:
    QRectF gradientBounds() const;
    // Strokes each contour in dashes, within the dash limit of SvgLimits.
    void strokeDashed(Canvas& canvas, const QPen& pen) const;
};

// The brush of a colour, or none when it draws nothing. Gradients use `bounds` as their
// object bounding box.
std::optional<QBrush> brushFor(const SIColor& color, QRgb currentColor, const QRectF& bounds);
