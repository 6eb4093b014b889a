#pragma once
// SvgDOMManager: keeps a scene's editable document and builds a fresh image from it after each
// change. A build shares with the previous one every canvas path whose key the document still
// has and every renderable that is equal, so unchanged parts stay the same objects. When only
// some children of the root of a document with a size changed since the last build (and nothing
// else refers into them), only those are built again and the others keep what they put into the
// last image.
#include "svg/render/scalable_image.h"
#include "svg/render/si_dag_builder.h"
#include "svg/svg_dom.h"

#include <QRegularExpression>
#include <QStringList>

#include <vector>

class SvgDOMManager {
public:
    // Parses the scene (warnings discarded); ids matching one of the patterns as a whole are
    // exported. Throws ParseError.
    static std::unique_ptr<SvgDOMManager> fromString(const QString& svg, const QList<QRegularExpression>& exportedIDs);
    // Plain ids, matched literally.
    static std::unique_ptr<SvgDOMManager> fromString(const QString& svg, const QStringList& exportedIDs);

    explicit SvgDOMManager(std::unique_ptr<SvgDOM> dom);
    // The editable document; never built itself.
    SvgDOM& dom() { return *dom_; }
    // A new image from the current state of the document.
    std::shared_ptr<ScalableImageDag> build();

private:
    using Pieces = std::vector<QList<SIRenderablePtr>>;
    // The children of the root that differ from the last build's copy; none when anything else
    // differs, another part may refer into a changed child, or the last build cannot be reused.
    std::optional<std::vector<std::size_t>> changedChildren() const;
    std::shared_ptr<ScalableImageDag> buildAll();
    // Null when the build of the changed children cannot stand in for a whole build.
    std::shared_ptr<ScalableImageDag> buildChanged(const std::vector<std::size_t>& changed);
    // Builds `copy`, whose root's children came from the children `sources` of the document's
    // root, and puts what each added to the image into `pieces`; false when it cannot tell.
    bool buildPieces(SvgDOM& copy, const std::vector<std::size_t>& sources, SIGenericDagBuilder& builder,
                     Pieces& pieces) const;
    std::shared_ptr<ScalableImageDag> imageOfPieces() const;

    std::unique_ptr<SvgDOM> dom_;
    std::shared_ptr<ScalableImageDag> lastImage;
    std::optional<PathTable> lastPaths;
    // The document as the last build saw it, and the renderables each child of its root put into
    // that build's image, in order; no pieces when that build could not tell them apart.
    std::unique_ptr<SvgDOM> built_;
    std::optional<Pieces> pieces_;
};
