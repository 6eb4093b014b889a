#pragma once
// The canvas paths of the document's shapes: the key under which each shape's path is shared,
// and its drawing.
#include "svg/render/si_builder.h"
#include "svg/svg_shapes.h"

// Kinds of SvgGroup (group, root, defs, symbol, mask) and of SvgPathMaker (the shapes).
bool isGroupKind(SvgNodeKind kind);
bool isShapeKind(SvgNodeKind kind);

// A "path" element's key is its data text; other shapes are keyed by their geometry.
PathKey pathKeyOf(const SvgPathMaker& shape);
void drawShape(const SvgPathMaker& shape, QPainterPath& path);
