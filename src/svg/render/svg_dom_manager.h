#pragma once
// SvgDOMManager: keeps a scene's editable document and builds a fresh image from it after each
// change. A build shares with the previous one every canvas path whose key the document still
// has and every renderable that is equal, so unchanged parts stay the same objects.
#include "svg/render/scalable_image.h"
#include "svg/render/si_dag_builder.h"
#include "svg/svg_dom.h"

#include <QRegularExpression>
#include <QStringList>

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
    std::unique_ptr<SvgDOM> dom_;
    std::shared_ptr<ScalableImageDag> lastImage;
    std::optional<PathTable> lastPaths;
};
