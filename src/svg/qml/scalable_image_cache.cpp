/*
 * Shares one load per source among its users by counting references. addReferenceV2() starts a
 * load on a miss and returns the stored future on a hit; each call needs one matching
 * removeReference(). At count zero an entry is erased, or waits in the unreferenced list when size
 * allows.
 */
#include "svg/qml/scalable_image_cache.h"

#include <algorithm>

ScalableImageCache& ScalableImageCache::defaultCache() {
    static ScalableImageCache cache(0);
    return cache;
}

void ScalableImageCache::verifyCorrectHash(const ScalableImageSource& found, const ScalableImageSource& source) const {
    if (!(found == source)) {
        throw ArgumentError(QStringLiteral("src"), QStringLiteral("Found key %1 that is != search: %2")
                                                       .arg(found.toString(), source.toString()));
    }
    if (qHash(found) != qHash(source)) {
        throw ArgumentError(QStringLiteral("src"), QStringLiteral("Key %1 hash %2 is == existing key %3, hash %4")
                                                       .arg(source.toString())
                                                       .arg(qHash(source))
                                                       .arg(found.toString())
                                                       .arg(qHash(found)));
    }
}

void ScalableImageCache::forgetUnreferenced(const ScalableImageSource& source) {
    unreferenced.remove(source);
}

QFuture<ScalableImagePtr> ScalableImageCache::addReferenceV2(const ScalableImageSource& source) {
    auto found = entries.find(source);
    if (found == entries.end()) {
        ++loads;
        CacheEntry entry;
        // If this throws, no entry is stored, though loads has already counted the attempt.
        entry.image = source.loadImage();
        found = entries.insert(source, entry);
    } else {
        verifyCorrectHash(found.key(), source);
        // A source in use must leave the waiting list, or a later eviction would drop its entry
        // while it is referenced.
        forgetUnreferenced(source);
    }
    ++found->referenceCount;
    return found->image;
}

void ScalableImageCache::removeReference(const ScalableImageSource& source) {
    const auto found = entries.find(source);
    if (found == entries.end()) {
        throw ArgumentError(QStringLiteral("src"), QStringLiteral("Not in cache"));
    }
    verifyCorrectHash(found.key(), source);
    // An entry can stay at count zero while it waits for reuse, so being found does not prove that
    // a reference is left.
    if (found->referenceCount == 0) {
        throw ArgumentError(QStringLiteral("src"), QStringLiteral("Extra attempt to removeReference"));
    }
    if (--found->referenceCount > 0) {
        return;
    }
    if (size <= 0) {
        entries.erase(found);
        return;
    }
    unreferenced.push_back(source);
    // With size 2, releasing A, B and then C evicts A.
    while (int(unreferenced.size()) > size) {
        entries.remove(unreferenced.front());
        unreferenced.pop_front();
    }
}
