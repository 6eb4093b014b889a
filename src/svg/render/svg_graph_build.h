#pragma once
// Building the render graph from a document: applies the stylesheet, resolves the tree, then
// walks it twice: a collecting pass that fills the tables, and the building pass that makes the
// builder calls with fully inherited paints, converted colours and gradients, text and exported
// ids. The document is spent afterwards.
#include "svg/render/si_builder.h"
#include "svg/svg_dom.h"

void buildSvgDom(SvgDOM& dom, SIBuilder& builder, const SvgWarn& warn);
