#pragma once
// SvgDOM: one parsed SVG document (root, stylesheet, size, id lookup). It can be cloned while
// unbuilt; resolve() applies the stylesheet, resolves the tree once and leaves it spent.
#include "svg/svg_group.h"

class SvgDOM {
public:
    SvgDOM(std::shared_ptr<SvgRoot> root, Stylesheet stylesheet, std::optional<double> width,
           std::optional<double> height);
    SvgDOM(const SvgDOM&) = delete;
    SvgDOM& operator=(const SvgDOM&) = delete;

    std::shared_ptr<SvgRoot> root;
    Stylesheet stylesheet;
    std::optional<double> width, height;

    // Built from the tree (depth first, later ids winning) when none was set.
    const IdLookup& idLookup();
    void setIDLookup(const IdLookup& lookup);
    bool built() const { return built_; }

    // The rectangle of the user space, computed on first use.
    QRectF userSpaceBounds();

    // A deep copy of the tree with the same stylesheet and size, unbuilt and without an id lookup.
    // Throws std::logic_error "Parse graph has already been built" once built.
    std::unique_ptr<SvgDOM> clone() const;

    // Applies the stylesheet, resolves the root with rootPaint() and marks the document built.
    // Returns the resolved root (null when nothing is left to draw). Throws std::logic_error
    // "Parse graph has already been built" when called twice.
    SvgNodePtr resolve(const SvgWarn& warn);

    // Opaque black fill, no stroke, currentColor current, userSpace = userSpaceBounds().
    // The paint refers to this document, which must outlive it.
    SvgPaint rootPaint();
    // Anchor start, style normal, weight 400, size 12, no decoration, no family.
    static SvgTextStyle rootTextStyle();

private:
    std::optional<IdLookup> idLookup_;
    std::optional<QRectF> userSpaceBounds_;
    bool built_ = false;
};
