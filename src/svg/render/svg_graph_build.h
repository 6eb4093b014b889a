#pragma once
// Building the render graph from a document: applies the stylesheet, resolves the tree, then
// walks it twice: a collecting pass that fills the tables, and the building pass that makes the
// builder calls with fully inherited paints, converted colours and gradients, text and exported
// ids. The document is spent afterwards.
#include "svg/render/si_builder.h"
#include "svg/svg_dom.h"

#include <functional>

//
// When the root draws its children straight into the image (no transform, opacity, blend mode,
// mask or export of its own), `childBuilt`, when given, is called after the building calls of
// each child of the resolved root; the result tells whether it was.
using ChildBuilt = std::function<void(const SvgNode& child)>;
bool buildSvgDom(SvgDOM& dom, SIBuilder& builder, const SvgWarn& warn, const ChildBuilt& childBuilt = {});
