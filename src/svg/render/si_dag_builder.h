#pragma once
// SIGenericDagBuilder: builds a ScalableImageDag from the calls of a build, sharing every node,
// paint and path that equals one seen before (in this build, or in the previous build whose
// canonical set and path table it was given).
#include "svg/render/canonicalized_data.h"
#include "svg/render/canvas_path.h"
#include "svg/render/scalable_image.h"
#include "svg/render/si_builder.h"

#include <memory>
#include <unordered_map>
#include <vector>

using PathTable = std::unordered_map<PathKey, CanvasPathPtr, PathKeyHash>;

class SIGenericDagBuilder final : public SIBuilder {
public:
    explicit SIGenericDagBuilder(SvgWarn warn);
    ~SIGenericDagBuilder() override;

    // Shared state carried from a previous build of the same scene: the paths of this build,
    // the paths of the previous one (taken over by this build as their keys come up), and the
    // canonical set.
    PathTable& pathTable() { return paths; }
    void inheritPaths(PathTable previous) { inherited = std::move(previous); }
    CanonicalSet& canonicalSet() { return canonical; }
    // The paths of this build together with the previous build's that this one did not take.
    PathTable takeAllPaths();
    // What the build has put at the top level of the image so far (while no group is open).
    const QList<SIRenderablePtr>& topLevel() const;

    void vector(std::optional<double> width, std::optional<double> height) override;
    void init(QList<SIImageData> images, QStringList strings, QList<QList<double>> floatLists,
              QList<QStringList> stringLists, QList<double> floatValues) override;
    void group(const std::optional<Affine>& transform, std::optional<int> groupAlpha, SIBlendMode blendMode) override;
    void endGroup() override;
    void masked(const std::optional<QRectF>& maskBounds, bool usesLuma) override;
    void maskedChild() override {}
    void endMasked() override;
    void path(const QString& pathData, const SIPaint& siPaint) override;
    void startPath(const SIPaint& siPaint, const PathKey& key,
                   const std::function<void(QPainterPath&)>& draw) override;
    void image(int index) override;
    void exportedID(int index) override;
    void endExportedID() override;
    void text() override;
    void textSpan(int x, int y, int text, const SITextAttributes& attributes, const SIPaint& siPaint) override;
    void textMultiSpanChunk(int dx, int dy, SITextAnchor anchor) override;
    void textEnd() override;
    void endVector() override;

    // The finished image. Throws ParseError "No vector element" when init never ran.
    std::shared_ptr<ScalableImageDag> si() const;

private:
    struct Parent;
    struct TextBuilder;
    SIRenderablePtr share(SIRenderablePtr node);
    SIPaintPtr share(const SIPaint& paint);
    void append(SIRenderablePtr node);
    // Appends the path, cut to the segments the image may still draw.
    void appendPath(const CanvasPathPtr& path, const SIPaint& siPaint);
    void warnSegmentLimit();
    // The path under the key, from this build or taken over from the previous one; null if neither has it.
    const CanvasPathPtr* knownPath(const PathKey& key);

    SvgWarn warn;
    std::optional<double> width, height;
    std::vector<std::unique_ptr<Parent>> parents;
    std::vector<std::unique_ptr<TextBuilder>> texts;
    PathTable paths;
    PathTable inherited;
    CanonicalSet canonical;
    std::optional<QList<SIImageData>> imageTable;
    std::optional<QStringList> strings;
    std::optional<QList<QList<double>>> floatLists;
    std::optional<QList<QStringList>> stringLists;
    std::optional<QList<double>> floatValues;
    QList<std::shared_ptr<const SIImage>> images;
    std::shared_ptr<ScalableImageDag> result;
    // Path segments the image may still draw, each drawn copy counted.
    qint64 segmentsLeft;
    bool segmentsWarned = false;
};
using SIDagBuilder = SIGenericDagBuilder;
