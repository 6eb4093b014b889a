// The scene DOM manager's rebuilds (a rebuild after an edit gives what a whole build of the edited
// document gives), hit testing through ExportedIDLookup, and the counted preparation of embedded
// pictures.
#include "render_helpers.h"

#include "svg/render/exported_id_lookup.h"
#include "svg/render/si_group.h"
#include "svg/render/si_path.h"
#include "svg/render/svg_dom_manager.h"
#include "svg/svg_group.h"
#include "svg/svg_shapes.h"
#include "svg/svg_text.h"
#include "svg/svg_use.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace {
// Checks how an image follows its document and how its pictures and ids are reached. A manager is
// made from SVG text and a list of ids to export, its DOM is edited in place, and the next build()
// has to show the edit. Tests on the simple scene compare renderables by pointer to see what a
// rebuild keeps, while the EditedScene table compares pixels with a build that has no history. The
// hit tests give a built image and a transform to a lookup, and the picture tests follow the count
// that decides whether a decoded picture is held.
const QString kScene = QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
    <rect id="left" x="0" y="0" width="50" height="50" fill="red"/>
    <rect id="right" x="50" y="0" width="50" height="50" fill="blue"/>
    <g id="pair"><circle cx="20" cy="80" r="10"/><circle cx="60" cy="80" r="10" fill="green"/></g>
</svg>)~");

std::unique_ptr<SvgDOMManager> manager() {
    // The three exported ids are also the three children of the root, in the same order, so
    // renderables 0, 1 and 2 in the tests below are left, right and pair.
    return SvgDOMManager::fromString(kScene, QStringList{QStringLiteral("left"), QStringLiteral("right"),
                                                         QStringLiteral("pair")});
}

SvgInheritableAttributesNode& node(SvgDOMManager& m, const QString& id) {
    // The id has to exist in the scene, because the value looked up is dereferenced at once. A
    // node of an unsuitable type makes the reference cast throw std::bad_cast. The reference
    // points into the manager's own DOM, so a change made through it is seen by the next build().
    return dynamic_cast<SvgInheritableAttributesNode&>(*m.dom().idLookup().value(id));
}

std::unordered_set<const CanvasPath*> pathsOf(const ScalableImageDag& image) {
    // The result holds bare pointers, so two sets can be compared only while both images are
    // alive; otherwise a new path could reuse the address of a freed one.
    CanonicalSet all;
    image.addAllToDagger(all);
    std::unordered_set<const CanvasPath*> paths;
    for (const SIRenderablePtr& r : all.renderables) {
        if (const auto* p = dynamic_cast<const SIPath*>(r.get())) {
            paths.insert(p->path.get());
        }
    }
    return paths;
}

// Keeps the order of exportedIDs(), so the comparisons below check the order as well as the
// presence of ids.
QStringList ids(const ScalableImage& image) {
    QStringList out;
    for (const ExportedID& e : image.exportedIDs()) {
        out.append(e.id);
    }
    return out;
}

// Each build returns a new image object, but with an unedited DOM the renderables in it have to be
// the same objects, not merely equal ones.
TEST(SvgDOMManager, BuildingTwiceSharesTheRenderables) {
    auto m = manager();
    const auto first = m->build();
    const auto second = m->build();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->renderables(), second->renderables());
}

// The new alpha has to replace the group's renderable at index 2, while the circles inside keep
// their path objects and the untouched rectangle at index 0 is taken over as it is.
TEST(SvgDOMManager, GroupAlphaChangeKeepsEveryPathObject) {
    auto m = manager();
    const auto first = m->build();
    node(*m, QStringLiteral("pair")).groupAlpha = 128;
    const auto second = m->build();
    EXPECT_EQ(pathsOf(*first), pathsOf(*second));
    EXPECT_EQ(first->renderables()[0], second->renderables()[0]);
    EXPECT_NE(first->renderables()[2], second->renderables()[2]);
}

// An id that comes back has to return to its place in document order, not to the end of the list.
TEST(SvgDOMManager, DisplayNoneDropsTheIdAndBringsItBack) {
    auto m = manager();
    EXPECT_EQ(ids(*m->build()), (QStringList{"left", "right", "pair"}));
    node(*m, QStringLiteral("left")).display = false;
    EXPECT_EQ(ids(*m->build()), (QStringList{"right", "pair"}));
    node(*m, QStringLiteral("left")).display = true;
    EXPECT_EQ(ids(*m->build()), (QStringList{"left", "right", "pair"}));
}

TEST(SvgDOMManager, MovingAGroupRebuildsOnlyIt) {
    auto m = manager();
    const auto first = m->build();
    node(*m, QStringLiteral("pair")).transform = MutableAffine::translation(5, 0);
    const auto second = m->build();
    EXPECT_EQ(first->renderables()[0], second->renderables()[0]);
    EXPECT_EQ(first->renderables()[1], second->renderables()[1]);
    // The circles span x from 10 to 30 and from 50 to 70, and y from 70 to 90. Together that is 60
    // x 20 at (10, 70), and the move by 5 puts it at (15, 70).
    EXPECT_EQ(second->exportedIDs().back().bounds, QRectF(15, 70, 60, 20));
}

// Gradients, a mask, a use of another child, text and groups nested in groups.
const QString kRichScene = QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">
    <defs><linearGradient id="lg" x2="1"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient>
      <mask id="m" maskUnits="userSpaceOnUse" x="0" y="0" width="60" height="80"><rect width="60" height="80" fill="white"/></mask></defs>
    <rect id="back" width="120" height="80" fill="#eee"/>
    <g id="star" transform="translate(10 10)"><path id="sp" d="M0 0L20 0L10 20Z" fill="url(#lg)"/></g>
    <g id="used"><circle id="dot" cx="70" cy="20" r="8" fill="green"/></g>
    <g id="copies"><use id="copy" href="#used" x="20" y="30"/></g>
    <g id="holder"><g id="masked" mask="url(#m)"><rect id="wide" x="20" y="40" width="80" height="20" fill="orange"/></g></g>
    <text id="label" x="5" y="75" font-size="10">Hi <tspan fill="red">there</tspan></text>
    <g id="nest"><g id="inner" transform="rotate(10)"><rect id="small" x="90" y="5" width="10" height="10"/></g></g>
</svg>)~");

// `edit` runs twice on the same DOM, so it must still find its targets after its own first run.
struct EditCase {
    const char* name;
    std::function<void(SvgDOM&)> edit;
};

class EditedScene : public ::testing::TestWithParam<EditCase> {};

// Gives the concrete node type, where node() gives only the shared attributes, so that an edit can
// reach members such as `childID`. The id and the type must both match the scene.
template <class T>
T& element(SvgDOM& dom, const char* id) {
    return dynamic_cast<T&>(*dom.idLookup().value(QString::fromUtf8(id)));
}

TEST_P(EditedScene, RebuildsAsAWholeBuildWould) {
    const QStringList exported{QStringLiteral("star"), QStringLiteral("dot"), QStringLiteral("label")};
    auto edited = SvgDOMManager::fromString(kRichScene, exported);
    // The image is dropped on purpose: this call gives the build after the edit an earlier one to
    // start from. Without it the test would compare two whole builds.
    edited->build();
    GetParam().edit(edited->dom());
    const auto rebuilt = edited->build();
    GetParam().edit(edited->dom());  // a second edit of the same kind reaches the image too
    const auto again = edited->build();

    auto fresh = SvgDOMManager::fromString(kRichScene, exported);
    GetParam().edit(fresh->dom());
    const auto whole = fresh->build();
    GetParam().edit(fresh->dom());
    // `fresh` has already built once, so a further build of it would be a rebuild too. A clone in
    // a new manager has no earlier build to draw on, which keeps the second comparison one against
    // a whole build.
    const auto wholeAgain = SvgDOMManager(fresh->dom().clone()).build();

    const QSize size(120, 80);
    EXPECT_EQ(renderImage(*rebuilt, size), renderImage(*whole, size));
    EXPECT_EQ(renderImage(*again, size), renderImage(*wholeAgain, size));
    EXPECT_EQ(ids(*again), ids(*wholeAgain));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditedScene,
    ::testing::Values(
        EditCase{"MoveGroup", [](SvgDOM& d) {
                     // `star` carries a transform in kRichScene, so it can be changed in place.
                     // `used` and `masked` have none, so their edits below start from the
                     // identity.
                     element<SvgGroup>(d, "star").transform->multiplyBy(MutableAffine::translation(3, 1));
                 }},
        EditCase{"RecolourShape", [](SvgDOM& d) {
                     element<SvgRect>(d, "back").paint().fillColor = std::make_shared<SvgValueColor>(0xff102030u);
                 }},
        EditCase{"HideText", [](SvgDOM& d) { element<SvgText>(d, "label").display ^= true; }},
        EditCase{"MoveUsedGroup", [](SvgDOM& d) {
                     // `copy` draws this group a second time from under another child of the root,
                     // so the edit has to reach a part of the picture that was not itself edited.
                     auto& g = element<SvgGroup>(d, "used");
                     g.transform = g.transform.value_or(MutableAffine()).multiplyBy(MutableAffine::translation(2, 2));
                 }},
        EditCase{"RetargetUse", [](SvgDOM& d) {
                     auto& use = element<SvgUse>(d, "copy");
                     // Switches between the two targets, so the second run leads back to the first
                     // one and a rebuild that kept the wrong target shows.
                     use.childID = use.childID == QStringLiteral("star") ? QStringLiteral("used") : QStringLiteral("star");
                 }},
        EditCase{"MoveMaskedGroup", [](SvgDOM& d) {
                     auto& g = element<SvgGroup>(d, "masked");
                     g.transform = g.transform.value_or(MutableAffine()).multiplyBy(MutableAffine::translation(-4, 0));
                 }},
        EditCase{"TurnNestedGroup", [](SvgDOM& d) {
                     element<SvgGroup>(d, "inner").transform->multiplyBy(MutableAffine::rotation(0.1));
                 }},
        EditCase{"SwapChildren", [](SvgDOM& d) { std::swap(d.root->children[1], d.root->children[5]); }},
        EditCase{"RemoveChild", [](SvgDOM& d) { d.root->children.pop_back(); }},
        EditCase{"RootOpacity", [](SvgDOM& d) { d.root->groupAlpha = d.root->groupAlpha ? 200 : 100; }}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

struct HitCase {
    QPointF point;  // in a 200 x 200 component: the 100 x 100 image at scale 2
    QStringList expected;
};

class Hits : public ::testing::TestWithParam<HitCase> {};

TEST_P(Hits, IncludeLeftAndTopEdgesOnly) {
    auto m = manager();
    ExportedIDLookup lookup;
    const auto image = m->build();
    lookup.setImage(image);
    lookup.setTransform(ScalingTransform(QSizeF(200, 200), image->viewport()));
    EXPECT_EQ(lookup.hits(GetParam().point), GetParam().expected);
}

// Points are halved to reach image coordinates: (100, 20) becomes (50, 10), which is the left edge
// of `right` and no longer part of `left`, while 99.9 becomes 49.95 and is still in `left`. (200,
// 20) falls on the right edge of `right` and hits nothing, as does (100, 100), which lies on the
// bottom edge of both rectangles and above the circles.
INSTANTIATE_TEST_SUITE_P(Table, Hits,
                         ::testing::Values(HitCase{{100, 20}, {"right"}}, HitCase{{99.9, 20}, {"left"}},
                                           HitCase{{0, 0}, {"left"}}, HitCase{{200, 20}, {}},
                                           HitCase{{40, 160}, {"pair"}}, HitCase{{100, 100}, {}}));

TEST(ExportedIDLookup, WithoutAnImageHasNothing) {
    const ExportedIDLookup lookup;
    EXPECT_TRUE(lookup.exportedIDs().isEmpty());
    EXPECT_TRUE(lookup.hits(QPointF(1, 1)).isEmpty());
}

// Keeps the event loop running while it waits, so that work posted to this thread can go on;
// blocking on the future would hold it up. It gives up after ten seconds without failing, which
// leaves the verdict to the checks that follow. The last call handles events posted just as the
// future finished.
void waitFor(const QFuture<void>& future) {
    QElapsedTimer timer;
    timer.start();
    while (!future.isFinished() && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
}

QString embeddedPictureSvg() {
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(QColor(0, 200, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, since a buffer has no file suffix to take it from.
    picture.save(&buffer, "PNG");
    return QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
        <image x="0" y="0" width="10" height="10" href="data:image/png;base64,%1"/></svg>)~")
        .arg(QString::fromLatin1(png.toBase64()));
}

// Renders one image object three times, so only the preparation can account for the difference.
// The future has to be awaited because the picture need not be decoded when prepareImages()
// returns.
TEST(EmbeddedPictures, ShowOnlyAfterPreparing) {
    const ScalableImagePtr image = ScalableImage::fromSvgString(embeddedPictureSvg(), quietWarnings);
    ASSERT_EQ(image->images.size(), 1);
    EXPECT_EQ(pixelAt(renderImage(*image, QSize(10, 10)), 5, 5).alpha(), 0);
    waitFor(image->prepareImages());
    EXPECT_EQ(pixelAt(renderImage(*image, QSize(10, 10)), 5, 5), QColor(0, 200, 0));
    image->unprepareImages();
    EXPECT_EQ(pixelAt(renderImage(*image, QSize(10, 10)), 5, 5).alpha(), 0);
}

TEST(EmbeddedPictures, PreparationsAreCountedAndUnpreparingTooOftenFails) {
    const ScalableImagePtr image = ScalableImage::fromSvgString(embeddedPictureSvg(), quietWarnings);
    ImageLoader& loader = image->images.front()->loader();
    // Prepared and at once unprepared: the decoded picture is not kept.
    loader.prepare();
    loader.unprepare();
    waitFor(loader.prepare());
    loader.unprepare();
    EXPECT_TRUE(loader.image().isNull());
    // The count goes to 1 and then 2, so the first unprepare() leaves 1 and the picture stays. The
    // second reaches 0 and drops it, and a third has nothing to take back and throws.
    waitFor(loader.prepare());
    waitFor(loader.prepare());
    loader.unprepare();
    EXPECT_FALSE(loader.image().isNull());
    loader.unprepare();
    EXPECT_TRUE(loader.image().isNull());
    EXPECT_THROW(loader.unprepare(), std::logic_error);
}
}  // namespace
