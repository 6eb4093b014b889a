// Repainting only what changed: after each change of a scene, the area the raster cache reports
// is repainted over the last picture (as Qt Quick repaints the changed part of an item), and the
// picture must equal a whole paint of the new image; a dragged group is drawn from the rasters of
// its content wherever it stands whole pixels away from one.
#include "pixel_compare.h"
#include "render_helpers.h"

#include "svg/render/canvas.h"
#include "svg/render/raster_cache.h"
#include "svg/render/scaling_transform.h"
#include "svg/render/svg_dom_manager.h"
#include "svg/svg_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {
const QSize kSize(200, 100);

// Overlapping groups over a gradient background, one of them half transparent and one with a
// stroke; "mover" sits between the others in the stacking order.
const QString kScene = QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
    <defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#8fd3ff"/><stop offset="1" stop-color="#fff7d6"/></linearGradient></defs>
    <rect width="200" height="100" fill="url(#sky)"/>
    <g id="back" transform="translate(10 10)"><circle cx="20" cy="20" r="18" fill="#f94144"/></g>
    <g id="mover" transform="translate(40 20)" opacity="0.5">
      <rect width="40" height="30" fill="#277da1" stroke="black" stroke-width="3"/>
      <circle cx="20" cy="15" r="8" fill="white"/></g>
    <g id="front" transform="translate(60 30)"><ellipse cx="20" cy="20" rx="25" ry="12" fill="#90be6d"/></g>
    <g id="far" transform="translate(150 60)"><rect width="30" height="30" fill="#9b5de5"/></g>
</svg>)~");

std::shared_ptr<SvgGroup> group(SvgDOMManager& m, const QString& id) {
    return std::dynamic_pointer_cast<SvgGroup>(m.dom().idLookup().value(id));
}

void paintThrough(QImage& target, const ScalableImageDag& image, RasterCache& cache, const QRegion& area) {
    QPainter painter(&target);
    painter.setClipRegion(area);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(area.boundingRect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    Canvas canvas(painter);
    ScalingTransform(QSizeF(kSize), image.viewport()).applyToCanvas(canvas);
    image.paint(canvas, &cache);
}

struct ChangeCase {
    const char* name;
    std::function<void(SvgDOMManager&)> change;
    QPoint untouched;  // a pixel the change cannot reach
};

class RepaintingTheChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(RepaintingTheChange, GivesTheWholePicture) {
    auto m = SvgDOMManager::fromString(kScene, QStringList{});
    RasterCache cache;
    QImage target(kSize, QImage::Format_ARGB32_Premultiplied);
    // Two paints, so that the second one keeps rasters of everything.
    for (int i = 0; i < 2; ++i) {
        paintThrough(target, *m->build(), cache, QRegion(target.rect()));
    }
    GetParam().change(*m);
    const auto image = m->build();
    const std::optional<QRegion> area = cache.changedArea(image->renderables());
    ASSERT_TRUE(area.has_value());
    EXPECT_FALSE(area->contains(GetParam().untouched));
    paintThrough(target, *image, cache, *area);
    const PixelComparison comparison = comparePixels(target, renderImage(*image, kSize));
    EXPECT_TRUE(comparison.passes(target.width() * target.height())) << comparison.describe().toStdString();
}

void moveGroup(SvgDOMManager& m, const QString& id, double dx, double dy) {
    const auto g = group(m, id);
    MutableAffine moved = g->transform ? g->transform->mutableCopy() : MutableAffine();
    moved.set(0, 2, moved.get(0, 2) + dx);
    moved.set(1, 2, moved.get(1, 2) + dy);
    g->transform = moved;
}

void toTheEnd(SvgDOMManager& m, const QString& id) {
    auto& children = m.dom().root->children;
    const SvgNodePtr g = group(m, id);
    children.erase(std::remove(children.begin(), children.end(), g), children.end());
    children.push_back(g);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RepaintingTheChange,
    ::testing::Values(
        ChangeCase{"MovedByAFraction", [](SvgDOMManager& m) { moveGroup(m, "mover", 7.5, -3.25); }, QPoint(190, 5)},
        ChangeCase{"MovedAcrossAnother", [](SvgDOMManager& m) { moveGroup(m, "mover", 30, 5); }, QPoint(190, 5)},
        ChangeCase{"BroughtToTheFront", [](SvgDOMManager& m) { toTheEnd(m, "mover"); }, QPoint(190, 5)},
        ChangeCase{"BroughtToTheFrontAndMoved",
                   [](SvgDOMManager& m) {
                       toTheEnd(m, "back");
                       moveGroup(m, "back", 12, 4);
                   },
                   QPoint(190, 5)},
        ChangeCase{"Hidden", [](SvgDOMManager& m) { group(m, "front")->display = false; }, QPoint(5, 95)},
        ChangeCase{"MadeOpaque", [](SvgDOMManager& m) { group(m, "mover")->groupAlpha = std::nullopt; },
                   QPoint(190, 95)},
        ChangeCase{"Removed",
                   [](SvgDOMManager& m) {
                       auto& children = m.dom().root->children;
                       const SvgNodePtr far = group(m, "far");
                       children.erase(std::remove(children.begin(), children.end(), far), children.end());
                   },
                   QPoint(5, 95)}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(RasterCache, NothingChangedWhenTheImageIsRebuiltUnchanged) {
    auto m = SvgDOMManager::fromString(kScene, QStringList{});
    RasterCache cache;
    EXPECT_FALSE(cache.changedArea(m->build()->renderables()).has_value());
    QImage target(kSize, QImage::Format_ARGB32_Premultiplied);
    paintThrough(target, *m->build(), cache, QRegion(target.rect()));
    const std::optional<QRegion> area = cache.changedArea(m->build()->renderables());
    ASSERT_TRUE(area.has_value());
    EXPECT_TRUE(area->isEmpty());
}

TEST(RasterCache, AMovedGroupChangesOnlyWhereItWasAndIs) {
    auto m = SvgDOMManager::fromString(kScene, QStringList{});
    RasterCache cache;
    QImage target(kSize, QImage::Format_ARGB32_Premultiplied);
    paintThrough(target, *m->build(), cache, QRegion(target.rect()));
    moveGroup(*m, "far", -20, 0);
    const QRect changed = cache.changedArea(m->build()->renderables())->boundingRect();
    // Was at 150..180 x 60..90, is at 130..160: both, grown by the anti-aliasing margin.
    EXPECT_EQ(changed, QRect(128, 58, 54, 34));
}

TEST(RasterCache, ADraggedGroupComesFromTheRastersOfItsEarlierPlaces) {
    auto m = SvgDOMManager::fromString(kScene, QStringList{});
    RasterCache cache;
    QImage target(kSize, QImage::Format_ARGB32_Premultiplied);
    paintThrough(target, *m->build(), cache, QRegion(target.rect()));
    // Steps of a quarter and a half pixel come back to the same sub-pixel place every fourth step.
    std::vector<qint64> kept;
    for (int step = 1; step <= 16; ++step) {
        moveGroup(*m, "mover", step <= 8 ? 1.5 : -1.5, 0.75);
        const auto image = m->build();
        paintThrough(target, *image, cache, *cache.changedArea(image->renderables()));
        // Drawn from a raster made elsewhere, the group has the pixels of a raster made in place.
        RasterCache fresh;
        QImage expected(kSize, QImage::Format_ARGB32_Premultiplied);
        paintThrough(expected, *image, fresh, QRegion(expected.rect()));
        const QRect around(QPoint(30, 10), QSize(80, 70));
        ASSERT_EQ(target.copy(around), expected.copy(around)) << step;
        kept.push_back(cache.bytesUsed());
    }
    EXPECT_GT(kept[3], kept[0]);     // rasters of the new places are kept
    EXPECT_EQ(kept[15], kept[7]);    // and serve the second lap
}
}  // namespace
