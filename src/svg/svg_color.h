#pragma once
// Colours of the document model: plain ARGB values, inherit / none / currentColor, references to
// gradients by id, and the linear and radial gradient colours with their parent chains.
#include "svg/affine.h"
#include "svg/si_types.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class SvgColor;
class SvgNode;
using SvgColorPtr = std::shared_ptr<SvgColor>;
using IdLookup = QHash<QString, std::shared_ptr<SvgNode>>;

class SvgColor {
public:
    enum class Kind { value, inherit, none, current, reference, linearGradient, radialGradient };
    virtual ~SvgColor() = default;
    virtual Kind kind() const = 0;

    // The colour that applies below a parent whose colour is `parent`. With an id lookup,
    // references become the named gradient (or transparent white, with a warning); without one
    // they stay references.
    static SvgColorPtr orInherit(const SvgColorPtr& own, const SvgColorPtr& parent,
                                 const IdLookup* idLookup, const SvgWarn& warn);
};

class SvgValueColor final : public SvgColor {
public:
    explicit SvgValueColor(quint32 argb) : argb(argb) {}
    Kind kind() const override { return Kind::value; }
    const quint32 argb;
};

class SvgInheritColor final : public SvgColor {
public:
    static const SvgColorPtr& instance();
    Kind kind() const override { return Kind::inherit; }
};

class SvgNoneColor final : public SvgColor {
public:
    static const SvgColorPtr& instance();
    Kind kind() const override { return Kind::none; }
};

class SvgCurrentColor final : public SvgColor {
public:
    static const SvgColorPtr& instance();
    Kind kind() const override { return Kind::current; }
};

class SvgColorReference final : public SvgColor {
public:
    explicit SvgColorReference(QString id, SvgColorPtr fallback = nullptr)
        : id(std::move(id)), fallback(std::move(fallback)) {}
    Kind kind() const override { return Kind::reference; }
    const QString id;
    // What paints when the id names no gradient ("url(#g) green"), or null.
    const SvgColorPtr fallback;
};

// A number that may have been written as a percentage (50% is kept as 50 with the flag).
struct SvgCoordinate {
    double value = 0;
    bool isPercent = false;
    friend bool operator==(const SvgCoordinate&, const SvgCoordinate&) = default;
};

struct SvgGradientStop {
    double offset = 0;  // 0..1
    SvgColorPtr color;
    int alpha = 255;
};

// Every attribute may be unset on a gradient and is then read through its parent chain
// (the `effective...` readers), falling back to the defaults of SVG.
class SvgGradientColor : public SvgColor {
public:
    // Releases a long parent chain without recursing once per link.
    ~SvgGradientColor() override;

    std::optional<bool> objectBoundingBox;
    std::optional<QList<SvgGradientStop>> stops;
    std::optional<MutableAffine> transform;
    std::optional<SIGradientSpreadMethod> spreadMethod;

    const std::shared_ptr<SvgGradientColor>& parent() const { return parent_; }
    // Refuses (returns false) a parent that would close a cycle.
    bool setParent(std::shared_ptr<SvgGradientColor> parent);

    bool effectiveObjectBoundingBox() const;
    QList<SvgGradientStop> effectiveStops() const;
    std::optional<MutableAffine> effectiveTransform() const;
    SIGradientSpreadMethod effectiveSpreadMethod() const;

protected:
    // Walks this gradient and its ancestors (of the same kind only when sameKind) until `get`
    // yields a value.
    template <class G, class T, class Get>
    std::optional<T> fromChain(Get get, bool sameKind) const;
    // A coordinate through ancestors of the same kind only.
    template <class G>
    std::optional<SvgCoordinate> chainCoordinate(std::optional<SvgCoordinate> G::*field) const;

private:
    std::shared_ptr<SvgGradientColor> parent_;
};

class SvgLinearGradientColor final : public SvgGradientColor {
public:
    Kind kind() const override { return Kind::linearGradient; }
    std::optional<SvgCoordinate> x1, y1, x2, y2;
    SvgCoordinate effectiveX1() const;  // default 0
    SvgCoordinate effectiveY1() const;  // default 0
    SvgCoordinate effectiveX2() const;  // default 1
    SvgCoordinate effectiveY2() const;  // default 0
};

class SvgRadialGradientColor final : public SvgGradientColor {
public:
    Kind kind() const override { return Kind::radialGradient; }
    std::optional<SvgCoordinate> cx, cy, fx, fy, r;
    SvgCoordinate effectiveCx() const;  // default 0.5
    SvgCoordinate effectiveCy() const;  // default 0.5
    SvgCoordinate effectiveR() const;   // default 0.5
    std::optional<SvgCoordinate> effectiveFx() const;  // none: the centre
    std::optional<SvgCoordinate> effectiveFy() const;
};
