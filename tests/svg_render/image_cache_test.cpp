// The reference-counted image cache of the asynchronous image component.
#include "svg/qml/scalable_image_cache.h"

#include <gtest/gtest.h>

namespace {
// Follows one source through the cache by counting the loads it starts and asking whether it still
// holds the image. References must be balanced by removals; at zero references an image stays only
// if the cache was given room for unreferenced ones, and one removal too many is an error.
const ScalableImageSource kStar = ScalableImageSource::fromSvg(QStringLiteral("assets/zirka.svg"));

TEST(ScalableImageCache, SharesOneLoadWhileReferencedAndLoadsAgainAfterwards) {
    ScalableImageCache cache;
    cache.addReferenceV2(kStar);
    // A source built anew from the same path has to count as the same entry, so equality decides
    // and not the object.
    cache.addReferenceV2(ScalableImageSource::fromSvg(QStringLiteral("assets/zirka.svg")));
    EXPECT_EQ(cache.loadsStarted(), 1);
    cache.removeReference(kStar);
    EXPECT_TRUE(cache.holds(kStar));
    cache.removeReference(kStar);
    EXPECT_FALSE(cache.holds(kStar));
    cache.addReferenceV2(kStar);
    EXPECT_EQ(cache.loadsStarted(), 2);
}

struct MisuseCase {
    const char* name;
    int keep;  // unreferenced images kept
    int references;
    int removals;
    const char* message;
};

class CacheMisuse : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(CacheMisuse, RaisesAnArgumentErrorNamingSrc) {
    const MisuseCase& c = GetParam();
    ScalableImageCache cache(c.keep);
    for (int i = 0; i < c.references; ++i) {
        cache.addReferenceV2(kStar);
    }
    for (int i = 0; i < c.removals; ++i) {
        cache.removeReference(kStar);
    }
    try {
        cache.removeReference(kStar);
        FAIL() << "no error";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.name, QStringLiteral("src"));
        EXPECT_EQ(e.message, QString::fromUtf8(c.message));
    }
}

// With no room, the last removal drops the entry, so one more finds nothing. With room for one,
// the entry is still there at zero references, which gives the other message.
INSTANTIATE_TEST_SUITE_P(Table, CacheMisuse,
                         ::testing::Values(MisuseCase{"neverAdded", 0, 0, 0, "Not in cache"},
                                           MisuseCase{"removedOnceTooOften", 0, 1, 1, "Not in cache"},
                                           MisuseCase{"keptButUnreferenced", 1, 1, 1, "Extra attempt to removeReference"}),
                         [](const auto& info) { return std::string(info.param.name); });

// `kStar` is released first and kept, then pushed out when `other` is released. Referencing
// `other` again finds it in the cache, so the count stays at the two first loads.
TEST(ScalableImageCache, KeepsOnlyAsManyUnreferencedImagesAsItsSize) {
    ScalableImageCache cache(1);
    const ScalableImageSource other = ScalableImageSource::fromSvg(QStringLiteral("assets/zirka0.svg"));
    cache.addReferenceV2(kStar);
    cache.addReferenceV2(other);
    cache.removeReference(kStar);
    cache.removeReference(other);
    EXPECT_FALSE(cache.holds(kStar));
    EXPECT_TRUE(cache.holds(other));
    cache.addReferenceV2(other);
    EXPECT_EQ(cache.loadsStarted(), 2);
}
}  // namespace
