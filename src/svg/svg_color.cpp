/*
 * Settles which colour a paint ends up with, given its parent's colour and the document's
 * gradients, and works out the effective settings of gradients. A gradient can have a parent; a
 * setting it leaves out is searched for along that chain, nearest first, with a default for most
 * settings when the search fails. The searches run until a null link and would not end on a loop,
 * so setParent refuses links that close one.
 */
#include "svg/svg_color.h"

#include "svg/svg_gradient_node.h"

const SvgColorPtr& SvgInheritColor::instance()
{
    static const SvgColorPtr color = std::make_shared<SvgInheritColor>();
    return color;
}

const SvgColorPtr& SvgNoneColor::instance()
{
    static const SvgColorPtr color = std::make_shared<SvgNoneColor>();
    return color;
}

const SvgColorPtr& SvgCurrentColor::instance()
{
    static const SvgColorPtr color = std::make_shared<SvgCurrentColor>();
    return color;
}

SvgColorPtr SvgColor::orInherit(const SvgColorPtr& own, const SvgColorPtr& parent,
                                const IdLookup* idLookup, const SvgWarn& warn)
{
    if (!own || own->kind() == Kind::inherit)
        return parent;
    // Without a lookup table a reference is returned unresolved.
    if (own->kind() != Kind::reference || !idLookup)
        return own;
    const auto& reference = static_cast<const SvgColorReference&>(*own);
    const QString& id = reference.id;
    const auto it = idLookup->constFind(id);
    if (it != idLookup->constEnd() && *it && (*it)->kind() == SvgNodeKind::gradient)
        return static_cast<SvgGradientNode&>(**it).gradient;
    // The fallback goes through the same steps, so a fallback of "inherit" gives the parent's
    // colour.
    if (reference.fallback)
        return orInherit(reference.fallback, parent, idLookup, warn);
    if (warn)
        warn(QStringLiteral("Gradient ") + id + QStringLiteral(" not found"));
    return std::make_shared<SvgValueColor>(0x00ffffffu);
}

SvgGradientColor::~SvgGradientColor()
{
    // Frees the chain in a loop, since letting each destructor release its parent would nest one
    // call per link. The parent is moved out before its child is destroyed, and the loop stops at
    // a gradient that something else still holds.
    std::shared_ptr<SvgGradientColor> link = std::move(parent_);
    while (link && link.use_count() == 1)
        link = std::move(link->parent_);
}

bool SvgGradientColor::setParent(std::shared_ptr<SvgGradientColor> parent)
{
    // With a's parent set to b, calling b.setParent(a) walks from a to b, finds itself and is
    // refused; the old parent stays. A null argument clears the parent.
    for (const SvgGradientColor* g = parent.get(); g; g = g->parent_.get()) {
        if (g == this)
            return false;
    }
    parent_ = std::move(parent);
    return true;
}

template <class G, class T, class Get>
std::optional<T> SvgGradientColor::fromChain(Get get, bool sameKind) const
{
    for (const SvgGradientColor* g = this; g; g = g->parent_.get()) {
        // Coordinates exist only on their own kind, and the cast below would be invalid on
        // another. A linear gradient whose parent is radial therefore stops there, even if a
        // linear one follows.
        if (sameKind && g->kind() != kind())
            return std::nullopt;
        if (std::optional<T> value = get(static_cast<const G&>(*g)))
            return value;
    }
    return std::nullopt;
}

bool SvgGradientColor::effectiveObjectBoundingBox() const
{
    return fromChain<SvgGradientColor, bool>([](const SvgGradientColor& g) { return g.objectBoundingBox; }, false)
        .value_or(true);
}

QList<SvgGradientStop> SvgGradientColor::effectiveStops() const
{
    return fromChain<SvgGradientColor, QList<SvgGradientStop>>([](const SvgGradientColor& g) { return g.stops; }, false)
        .value_or(QList<SvgGradientStop>());
}

std::optional<MutableAffine> SvgGradientColor::effectiveTransform() const
{
    return fromChain<SvgGradientColor, MutableAffine>([](const SvgGradientColor& g) { return g.transform; }, false);
}

SIGradientSpreadMethod SvgGradientColor::effectiveSpreadMethod() const
{
    return fromChain<SvgGradientColor, SIGradientSpreadMethod>(
               [](const SvgGradientColor& g) { return g.spreadMethod; }, false)
        .value_or(SIGradientSpreadMethod::pad);
}

template <class G>
std::optional<SvgCoordinate> SvgGradientColor::chainCoordinate(std::optional<SvgCoordinate> G::*field) const
{
    // The field's class selects the type for the cast, which the same-kind search keeps valid.
    return fromChain<G, SvgCoordinate>([field](const G& g) { return g.*field; }, true);
}

SvgCoordinate SvgLinearGradientColor::effectiveX1() const { return chainCoordinate(&SvgLinearGradientColor::x1).value_or(SvgCoordinate{0, false}); }
SvgCoordinate SvgLinearGradientColor::effectiveY1() const { return chainCoordinate(&SvgLinearGradientColor::y1).value_or(SvgCoordinate{0, false}); }
SvgCoordinate SvgLinearGradientColor::effectiveX2() const { return chainCoordinate(&SvgLinearGradientColor::x2).value_or(SvgCoordinate{1, false}); }
SvgCoordinate SvgLinearGradientColor::effectiveY2() const { return chainCoordinate(&SvgLinearGradientColor::y2).value_or(SvgCoordinate{0, false}); }
SvgCoordinate SvgRadialGradientColor::effectiveCx() const { return chainCoordinate(&SvgRadialGradientColor::cx).value_or(SvgCoordinate{0.5, false}); }
SvgCoordinate SvgRadialGradientColor::effectiveCy() const { return chainCoordinate(&SvgRadialGradientColor::cy).value_or(SvgCoordinate{0.5, false}); }
SvgCoordinate SvgRadialGradientColor::effectiveR() const { return chainCoordinate(&SvgRadialGradientColor::r).value_or(SvgCoordinate{0.5, false}); }
// The focal point has no default here, so callers must handle an absent value.
std::optional<SvgCoordinate> SvgRadialGradientColor::effectiveFx() const { return chainCoordinate(&SvgRadialGradientColor::fx); }
std::optional<SvgCoordinate> SvgRadialGradientColor::effectiveFy() const { return chainCoordinate(&SvgRadialGradientColor::fy); }
