#pragma once
// The canvas paths of the document's shapes: the key under which each shape's path is shared,
// and its drawing. Also lists the keys of every shape in a tree (to carry paths to a new build).
#include "svg/render/si_builder.h"
#include "svg/svg_shapes.h"

#include <functional>

// Kinds of SvgGroup (group, root, defs, symbol, mask) and of SvgPathMaker (the shapes).
bool isGroupKind(SvgNodeKind kind);
bool isShapeKind(SvgNodeKind kind);

// A "path" element's key is its data text; other shapes are keyed by their geometry.
PathKey pathKeyOf(const SvgPathMaker& shape);
void drawShape(const SvgPathMaker& shape, QPainterPath& path);
// Calls `visit` with the key of every shape below `node` (also inside defs, masks and symbols).
void visitPaths(const SvgNode& node, const std::function<void(const PathKey&)>& visit);
