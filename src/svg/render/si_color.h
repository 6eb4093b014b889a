#pragma once
// Colours of the render graph: a plain ARGB value, none, the image's current colour, and the
// linear and radial gradients. Equality is structural.
#include "svg/affine.h"
#include "svg/si_types.h"

#include <QBrush>
#include <QList>
#include <QRectF>
#include <QRgb>

#include <cstddef>
#include <memory>
#include <optional>

class SIGradientColor;

struct SIColor {
    enum class Kind { value, none, current, gradient };
    Kind kind = Kind::none;
    QRgb argb = 0;  // for value
    std::shared_ptr<const SIGradientColor> gradient;

    static SIColor value(QRgb argb) { return {Kind::value, argb, nullptr}; }
    static SIColor none() { return {}; }
    static SIColor current() { return {Kind::current, 0, nullptr}; }
    static SIColor of(std::shared_ptr<const SIGradientColor> g) { return {Kind::gradient, 0, std::move(g)}; }

    bool isNone() const { return kind == Kind::none; }
    // True when some colour of it is not pure white (alpha ignored): a mask drawn with it
    // needs the luminance test.
    bool canUseLuma() const;
    std::size_t hash() const;
    friend bool operator==(const SIColor& a, const SIColor& b);
};

class SIGradientColor {
public:
    SIGradientColor(QList<SIColor> colors, QList<double> stops, bool objectBoundingBox,
                    SIGradientSpreadMethod spreadMethod, std::optional<Affine> transform);
    virtual ~SIGradientColor() = default;

    const QList<SIColor> colors;
    const QList<double> stops;
    const bool objectBoundingBox;
    const SIGradientSpreadMethod spreadMethod;
    const std::optional<Affine> transform;

    // The brush for a node whose bounds (for object-bounding-box gradients) are given.
    QBrush brush(const QRectF& nodeBounds) const;
    bool equals(const SIGradientColor& other) const;
    std::size_t hash() const;

protected:
    virtual QGradient makeGradient() const = 0;
    // True when the gradient has no extent (a line of no length, a radius of zero): it then
    // paints the colour of its last stop.
    virtual bool degenerate() const = 0;
    virtual bool sameGeometry(const SIGradientColor& other) const = 0;
    virtual std::size_t geometryHash() const = 0;
};

class SILinearGradientColor final : public SIGradientColor {
public:
    SILinearGradientColor(double x1, double y1, double x2, double y2, QList<SIColor> colors,
                          QList<double> stops, bool objectBoundingBox,
                          SIGradientSpreadMethod spreadMethod, std::optional<Affine> transform);
    const double x1, y1, x2, y2;

protected:
    QGradient makeGradient() const override;
    bool degenerate() const override;
    bool sameGeometry(const SIGradientColor& other) const override;
    std::size_t geometryHash() const override;
};

class SIRadialGradientColor final : public SIGradientColor {
public:
    SIRadialGradientColor(double cx, double cy, double fx, double fy, double r, QList<SIColor> colors,
                          QList<double> stops, bool objectBoundingBox,
                          SIGradientSpreadMethod spreadMethod, std::optional<Affine> transform);
    const double cx, cy, fx, fy, r;

protected:
    QGradient makeGradient() const override;
    bool degenerate() const override;
    bool sameGeometry(const SIGradientColor& other) const override;
    std::size_t geometryHash() const override;
};
