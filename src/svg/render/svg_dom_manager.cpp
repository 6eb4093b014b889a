#include "svg/render/svg_dom_manager.h"

#include "svg/render/shape_paths.h"
#include "svg/render/svg_graph_build.h"
#include "svg/svg_parser.h"

namespace {
void discardWarning(const QString&) {}
}  // namespace

std::unique_ptr<SvgDOMManager> SvgDOMManager::fromString(const QString& svg,
                                                         const QList<QRegularExpression>& exportedIDs) {
    StringSvgParser parser(svg, exportedIDs, nullptr, discardWarning);
    return std::make_unique<SvgDOMManager>(parser.parse());
}

std::unique_ptr<SvgDOMManager> SvgDOMManager::fromString(const QString& svg, const QStringList& exportedIDs) {
    QList<QRegularExpression> patterns;
    for (const QString& id : exportedIDs) {
        patterns.append(QRegularExpression(QRegularExpression::escape(id)));
    }
    return fromString(svg, patterns);
}

SvgDOMManager::SvgDOMManager(std::unique_ptr<SvgDOM> dom) : dom_(std::move(dom)) {}

std::shared_ptr<ScalableImageDag> SvgDOMManager::build() {
    std::unique_ptr<SvgDOM> copy = dom_->clone();
    SIGenericDagBuilder builder(discardWarning);
    if (lastImage && lastPaths) {
        // Paths whose keys the document no longer has are dropped with the builder.
        builder.inheritPaths(std::move(*lastPaths));
        lastImage->addAllToDagger(builder.canonicalSet());
    }
    buildSvgDom(*copy, builder, discardWarning);
    lastImage = builder.si();
    lastPaths = std::move(builder.pathTable());
    return lastImage;
}
