#pragma once
// ScalableImageSource names an SVG asset of the application's resources; ScalableImageCache
// shares the images of sources between every component that shows them, counting references.
// The default cache keeps no image that nobody references.
#include "svg/render/scalable_image.h"

#include <QFuture>
#include <QHash>
#include <QString>

#include <list>
#include <stdexcept>

class ScalableImageSource {
public:
    explicit ScalableImageSource(QString assetName) : assetName(std::move(assetName)) {}
    static ScalableImageSource fromSvg(const QString& assetName) { return ScalableImageSource(assetName); }
    QFuture<ScalableImagePtr> loadImage() const { return ScalableImage::fromSvgAsset(assetName); }
    QString toString() const { return QStringLiteral("ScalableImageSource(%1)").arg(assetName); }
    friend bool operator==(const ScalableImageSource&, const ScalableImageSource&) = default;

    QString assetName;
};
inline size_t qHash(const ScalableImageSource& source, size_t seed = 0) { return qHash(source.assetName, seed); }

// A wrong argument: `name` is the argument's name.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(QString name, QString message)
        : std::invalid_argument(QStringLiteral("Invalid argument (%1): %2").arg(name, message).toStdString()),
          name(std::move(name)), message(std::move(message)) {}
    const QString name, message;
};

class ScalableImageCache {
public:
    // `size`: how many unreferenced images are kept for later use.
    explicit ScalableImageCache(int size = 0) : size(size) {}
    static ScalableImageCache& defaultCache();

    // The image of the source, or its pending load (started on the first reference).
    QFuture<ScalableImagePtr> addReferenceV2(const ScalableImageSource& source);
    // Throws ArgumentError "src": "Not in cache" or "Extra attempt to removeReference".
    void removeReference(const ScalableImageSource& source);
    bool holds(const ScalableImageSource& source) const { return entries.contains(source); }
    int loadsStarted() const { return loads; }

private:
    struct CacheEntry {
        QFuture<ScalableImagePtr> image;
        int referenceCount = 0;
    };
    void verifyCorrectHash(const ScalableImageSource& found, const ScalableImageSource& source) const;
    void forgetUnreferenced(const ScalableImageSource& source);

    int size;
    int loads = 0;
    QHash<ScalableImageSource, CacheEntry> entries;
    std::list<ScalableImageSource> unreferenced;  // oldest first
};
