/*
 * Holds one document and takes its tree from parsed to resolved. The id lookup and the user space
 * rectangle are worked out on first use and then kept, so the tree, size and root transform should
 * be final before either is asked for. resolve() may run once, and clone() only before it.
 */
#include "svg/svg_dom.h"

#include <stdexcept>

SvgDOM::SvgDOM(std::shared_ptr<SvgRoot> root, Stylesheet stylesheet, std::optional<double> width,
               std::optional<double> height)
    : root(std::move(root)), stylesheet(std::move(stylesheet)), width(width), height(height)
{
}

const IdLookup& SvgDOM::idLookup()
{
    if (!idLookup_) {
        IdLookup lookup;
        if (root)
            root->addIDs(lookup);
        idLookup_ = std::move(lookup);
    }
    return *idLookup_;
}

void SvgDOM::setIDLookup(const IdLookup& lookup) { idLookup_ = lookup; }

QRectF SvgDOM::userSpaceBounds()
{
    if (!userSpaceBounds_) {
        // Without both sizes the drawn content decides, and a tree that draws nothing gets 100 by
        // 100.
        if (!width || !height) {
            const std::optional<SvgBoundary> boundary = root ? root->userSpaceBoundary(rootTextStyle()) : std::nullopt;
            userSpaceBounds_ = boundary ? boundary->getBounds() : QRectF(0, 0, 100, 100);
        } else if (!root || !root->transform) {
            userSpaceBounds_ = QRectF(0, 0, *width, *height);
        } else {
            // The size is divided by the extent of the transformed unit square: width 100 under a
            // scale of 2 gives 50.
            const QRectF mapped = SvgBoundary(QRectF(0, 0, 1, 1)).transformed(*root->transform).getBounds();
            userSpaceBounds_ = QRectF(0, 0, *width / mapped.width(), *height / mapped.height());
        }
    }
    return *userSpaceBounds_;
}

std::unique_ptr<SvgDOM> SvgDOM::clone() const
{
    if (built_)
        throw std::logic_error("Parse graph has already been built");
    auto rootCopy = root ? std::static_pointer_cast<SvgRoot>(root->clone()) : nullptr;
    return std::make_unique<SvgDOM>(std::move(rootCopy), stylesheet, width, height);
}

SvgNodePtr SvgDOM::resolve(const SvgWarn& warn)
{
    if (built_)
        throw std::logic_error("Parse graph has already been built");
    // Set before the root is tested, so a document without a root is spent too.
    built_ = true;
    if (!root)
        return nullptr;
    if (!stylesheet.isEmpty())
        root->applyStylesheet(stylesheet, warn);
    // The lookup must be filled before resolving: definitions leave the tree then, and only the
    // lookup still reaches them.
    ResolveContext ctx(idLookup(), warn);
    const SvgNodeReferrers document;
    return root->resolve(ctx, rootPaint(), document);
}

SvgPaint SvgDOM::rootPaint()
{
    SvgPaint paint;
    paint.fillColor = std::make_shared<SvgValueColor>(0xff000000u);
    paint.strokeColor = SvgNoneColor::instance();
    paint.currentColor = SvgCurrentColor::instance();
    paint.userSpace = [this] { return userSpaceBounds(); };
    return paint;
}

SvgTextStyle SvgDOM::rootTextStyle()
{
    SvgTextStyle style;
    style.textAnchor = SITextAnchor::start;
    style.fontStyle = SIFontStyle::normal;
    style.fontWeight = std::make_shared<SvgFontWeightAbsolute>(SIFontWeight::w400);
    style.fontSize = std::make_shared<SvgFontSizeAbsolute>(12);
    style.textDecoration = SITextDecoration::none;
    return style;
}
