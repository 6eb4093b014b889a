#pragma once
// SIBuilder: the calls a build makes to produce a render graph, and
// PathKey, the key under which canvas paths are shared between builds.
#include "svg/affine.h"
#include "svg/render/si_image.h"
#include "svg/render/si_text.h"
#include "svg/si_types.h"

#include <QPainterPath>
#include <QStringList>

#include <functional>
#include <optional>

struct PathKey {
    enum class Kind { pathData, rect, ellipse, poly };
    Kind kind = Kind::pathData;
    QString pathData;
    QList<double> numbers;  // rect: x y w h rx ry; ellipse: cx cy rx ry; poly: closed flag, points
    friend bool operator==(const PathKey&, const PathKey&) = default;
};
struct PathKeyHash {
    std::size_t operator()(const PathKey& key) const;
};

class SIBuilder {
public:
    virtual ~SIBuilder() = default;
    virtual void vector(std::optional<double> width, std::optional<double> height) = 0;
    virtual void init(QList<SIImageData> images, QStringList strings, QList<QList<double>> floatLists,
                      QList<QStringList> stringLists, QList<double> floatValues) = 0;
    virtual void group(const std::optional<Affine>& transform, std::optional<int> groupAlpha, SIBlendMode blendMode) = 0;
    virtual void endGroup() = 0;
    virtual void masked(const std::optional<QRectF>& maskBounds, bool usesLuma) = 0;
    virtual void maskedChild() = 0;
    virtual void endMasked() = 0;
    virtual void path(const QString& pathData, const SIPaint& siPaint) = 0;
    // A shape's path: taken from the path table when the key is there, else drawn by `draw`
    // into a new path stored under the key.
    virtual void startPath(const SIPaint& siPaint, const PathKey& key,
                           const std::function<void(QPainterPath&)>& draw) = 0;
    virtual void image(int index) = 0;
    virtual void exportedID(int index) = 0;
    virtual void endExportedID() = 0;
    virtual void text() = 0;
    virtual void textSpan(int x, int y, int text, const SITextAttributes& attributes, const SIPaint& siPaint) = 0;
    virtual void textMultiSpanChunk(int dx, int dy, SITextAnchor anchor) = 0;
    virtual void textEnd() = 0;
    virtual void endVector() = 0;
};
