/*
 * Checks how an animated HTML scene becomes key frames, sprites and timed objects, from a single
 * matrix up to a running screen. Small strings go to the readers daiMatrix4, z4ytatyKadry and
 * spraitZBloku, and hand-made key frames go to ObjectAnimacii. scena() builds a complete page for
 * rozibratyAnimaciyu, and the fixture at the end passes the same kind of page to EkranAnimacii.
 * That fixture puts a fake player under the narration and records the screen's callbacks in
 * zapysy. The clock starts after a preparation time, so the screen tests wait on the event loop
 * after z4ytaty.
 */
#include "gra/animacii_rozbir.h"
#include "gra/ekran_animacii.h"
#include "gra/object_animacii.h"
#include "kontrol_chekannya.h"
#include "test_dirs.h"
#include "fake_audio_backend.h"
#include "zvuk/progravach.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// ---- matrices ---------------------------------------------------------------------------------

struct MatrixCase {
    const char* text;
    // When false, the two rows below are left zeroed and never compared.
    bool readable;
    float row0[4];
    float row1[4];
};

class DaiMatrix4 : public ::testing::TestWithParam<MatrixCase> {};

// The six numbers a,b,c,d,e,f land as row 0 = (a, -b, 0, e) and row 1 = (-c, d, 0, f). So
// 1,2,3,4,5,6 gives (1, -2, 0, 5) and (-3, 4, 0, 6). For a pure rotation, where c = -b, this
// equals the usual CSS matrix; for other values the off-diagonal signs differ, which the second
// case pins down.
TEST_P(DaiMatrix4, ReadsSixNumbersIntoItsOwnRowLayout) {
    const MatrixCase& c = GetParam();
    const std::optional<QMatrix4x4> m = daiMatrix4(QString::fromUtf8(c.text));
    // This has to be an ASSERT: the lines below dereference m, and a mismatch must stop the test
    // before that.
    ASSERT_EQ(m.has_value(), c.readable);
    if (!m)
        return;
    for (int column = 0; column < 4; ++column) {
        EXPECT_FLOAT_EQ((*m)(0, column), c.row0[column]) << "row 0 column " << column;
        EXPECT_FLOAT_EQ((*m)(1, column), c.row1[column]) << "row 1 column " << column;
    }
    EXPECT_FLOAT_EQ((*m)(2, 2), 1);
    EXPECT_FLOAT_EQ((*m)(3, 3), 1);
}

// The last three cases fix what is refused: five numbers, seven numbers, and six parts of which
// one is not a number. The 1.15 case shows that scale and a negative offset keep their places.
INSTANTIATE_TEST_SUITE_P(Cases, DaiMatrix4, ::testing::Values(
    MatrixCase{"0,1,-1,0,0,0", true, {0, -1, 0, 0}, {1, 0, 0, 0}},    // a quarter turn
    MatrixCase{"1,2,3,4,5,6", true, {1, -2, 0, 5}, {-3, 4, 0, 6}},
    MatrixCase{"1.15,0,0,1.15,0,-260", true, {1.15f, 0, 0, 0}, {0, 1.15f, 0, -260}},
    MatrixCase{"1,0,0,1,0", false, {}, {}},
    MatrixCase{"1,0,0,1,0,0,0", false, {}, {}},
    MatrixCase{"1,0,0,1,0,px", false, {}, {}}));

// ---- key frames -------------------------------------------------------------------------------

QList<KlyuchovyiKadr> kadry(const QString& body) {
    // Wraps the frames in a rule and puts another rule after it, so the reader has to stop at the
    // closing brace by itself. The 0 is the position in the text where reading starts.
    const QString text = QStringLiteral("@keyframes el_id_label_allch1 {\n") + body + QStringLiteral("}\n#x{}");
    std::optional<QList<KlyuchovyiKadr>> read = z4ytatyKadry(text, 0);
    // A function that returns a value cannot use ASSERT, so a failed read is recorded here and an
    // empty list goes back, which the callers' own comparisons can handle.
    EXPECT_TRUE(read.has_value());
    return read.value_or(QList<KlyuchovyiKadr>());
}

struct OpacityCase {
    const char* frames;
    // One value for each key frame, in text order, so a frame that was dropped shows up as a
    // different length.
    QList<double> opacities;
};

class KeyFrameOpacity : public ::testing::TestWithParam<OpacityCase> {};

// "fill-opacity:" contains the label "opacity:" too, and the distance between the two starts
// decides which is read. With fill-opacity:0.25 they are 13 characters apart and the later value
// 0.5 is taken; with fill-opacity:1 they are 10 apart and the earlier value 1 stays. The cutoff
// lies between those distances.
TEST_P(KeyFrameOpacity, TakesTheLaterLabelOnlyWhenItStartsFarEnoughAway) {
    const QList<KlyuchovyiKadr> read = kadry(QString::fromUtf8(GetParam().frames));
    QList<double> opacities;
    for (const KlyuchovyiKadr& k : read)
        opacities.append(k.opacity);
    EXPECT_EQ(opacities, GetParam().opacities);
}

// The last two cases cover a value that cannot be read. A first frame without opacity gets 0,
// while later frames inherit the previous value, so 0.7 carries over both the "x" and the frame
// with no opacity.
INSTANTIATE_TEST_SUITE_P(Cases, KeyFrameOpacity, ::testing::Values(
    OpacityCase{"0%{transform:matrix(1,0,0,1,0,0);fill-opacity:0.25;opacity:0.5;}\n", {0.5}},
    OpacityCase{"0%{transform:matrix(1,0,0,1,0,0);fill-opacity:1;opacity:0.5;}\n", {1}},
    OpacityCase{"0%{transform:matrix(1,0,0,1,0,0);}\n", {0}},
    OpacityCase{"0%{transform:matrix(1,0,0,1,0,0);opacity:0.7;}\n50%{transform:matrix(1,0,0,1,0,0);opacity:x;}\n"
                "60%{transform:matrix(1,0,0,1,0,0);}\n", {0.7, 0.7, 0.7}}));

// Frames keep their text order, and a time below its predecessor is raised to it: 20%, 10%, 35.5%
// become 0.2, 0.2, 0.355. Code that looks up a frame by time can therefore rely on a sorted list.
TEST(KeyFrames, TimesNeverDecrease) {
    const QList<KlyuchovyiKadr> read = kadry(QStringLiteral(
        "20%{transform:matrix(1,0,0,1,0,0);opacity:1;}\n10%{transform:matrix(1,0,0,1,0,0);opacity:1;}\n"
        "35.5%{transform:matrix(1,0,0,1,0,0);opacity:1;}\n"));
    ASSERT_EQ(read.size(), 3);
    EXPECT_DOUBLE_EQ(read[0].time, 0.2);
    EXPECT_DOUBLE_EQ(read[1].time, 0.2);
    EXPECT_DOUBLE_EQ(read[2].time, 0.355);
}

// A translate inside the matrix is an end marker and not an error. The 40% frame and the valid 80%
// frame after it are both left out, and the 0% frame is still returned.
TEST(KeyFrames, ATranslateEndsTheListBeforeIt) {
    const QList<KlyuchovyiKadr> read = kadry(QStringLiteral(
        "0%{transform:matrix(1,0,0,1,0,0);opacity:1;}\n"
        "40%{transform:matrix(translate(3px),0,0,1,0,0);opacity:1;}\n"
        "80%{transform:matrix(2,0,0,2,0,0);opacity:1;}\n"));
    EXPECT_EQ(read.size(), 1);
}

// Unlike the translate above, these faults discard the whole result: the first body has a
// percentage that is not a number, the second a matrix with five values.
TEST(KeyFrames, APercentageOrMatrixThatIsNotANumberMakesTheSceneUnreadable) {
    for (const char* body : {"x%{transform:matrix(1,0,0,1,0,0);opacity:1;}\n",
                             "0%{transform:matrix(1,0,0,1,0);opacity:1;}\n"}) {
        // Built here and not with kadry(), because that helper records a failure when reading
        // fails, and failure is the expected result.
        const QString text = QStringLiteral("el_id_label_allch1 {\n") + QString::fromUtf8(body) + QStringLiteral("}\n");
        EXPECT_FALSE(z4ytatyKadry(text, 0).has_value()) << body;
    }
}

// ---- the object at a clock value --------------------------------------------------------------

QList<KlyuchovyiKadr> prostiKadry(QList<std::pair<double, double>> timeAndOpacity) {
    // Each frame is shifted along x by 100 times its time, so the frame at 0.5 has x = 50 and a
    // test can tell from the matrix which frame was chosen.
    QList<KlyuchovyiKadr> list;
    for (auto [time, opacity] : timeAndOpacity) {
        QMatrix4x4 m;
        m.translate(float(time * 100), 0);  // a matrix telling the frames apart
        // The pairs come as time, opacity, but the key frame takes matrix, opacity, time. Both are
        // doubles, so swapping them would still compile.
        list.append({m, opacity, time});
    }
    return list;
}

struct StanCase {
    // The clock value, on the same 0 to 1 scale as the key frame times.
    double v;
    double opacity;
    // True when the opacity is to be applied without smoothing.
    bool odrazu;
    double matrixOfTime;  // which key frame's matrix
};

class StanNa : public ::testing::TestWithParam<StanCase> {};

// The current frame is the last one whose time is not above v; neither matrix nor opacity is
// interpolated towards the next. The flag is set when the current frame and the one before it go
// between 0 and 1, and it stays set for as long as that frame is current, as the 0.75 case shows.
TEST_P(StanNa, ShowsTheCurrentKeyFrameAndFlipsOpacityAtOnce) {
    const QList<KlyuchovyiKadr> list = prostiKadry({{0, 1}, {0.5, 0}, {1, 1}});
    const ObjectAnimacii::Stan stan = ObjectAnimacii::stanNa(list, GetParam().v);
    EXPECT_DOUBLE_EQ(stan.opacity, GetParam().opacity);
    EXPECT_EQ(stan.odrazu, GetParam().odrazu);
    // Element (0, 3) is the x shift that prostiKadry() derived from the time, so 0.5 is expected
    // as 50.
    EXPECT_FLOAT_EQ(stan.matrix(0, 3), float(GetParam().matrixOfTime * 100));
}

INSTANTIATE_TEST_SUITE_P(Cases, StanNa, ::testing::Values(
    StanCase{0, 1, false, 0},
    StanCase{0.25, 1, false, 0},
    StanCase{0.5, 0, true, 0.5},    // 1 -> 0 at once
    StanCase{0.75, 0, true, 0.5},
    StanCase{1, 1, true, 1}));      // 0 -> 1 at once

// With v = 0.1 and a first frame at 0.3 no frame has begun yet. The first one is used, with its
// opacity 0.4 and no flip, instead of an empty state.
TEST(StanNa, BelowEveryTimeShowsTheFirstKeyFrame) {
    const ObjectAnimacii::Stan stan = ObjectAnimacii::stanNa(prostiKadry({{0.3, 0.4}, {0.6, 0.8}}), 0.1);
    EXPECT_DOUBLE_EQ(stan.opacity, 0.4);
    EXPECT_FALSE(stan.odrazu);
}

// pokazatyNa takes the clock value and a time in milliseconds. The value picks the key frame,
// while the milliseconds drive the smoothing, so the two can be moved separately here.
TEST(ObjectAnimacii, SmoothsAnOrdinaryChangeOver60MsAndShowsAFlipAtOnce) {
    OpysObjekta opys;
    opys.sprait.viewRect = QRectF(0, 0, 100, 100);
    // The pivot does not affect this test, since a pure shift is the same about any point.
    opys.sprait.origin = QPointF(25, 25);
    opys.kadry = prostiKadry({{0, 1}, {0.4, 0.5}, {0.8, 0}});
    ObjectAnimacii objekt(opys, ScalableImage::blank());
    objekt.pokazatyNa(0.1, 1000);
    EXPECT_DOUBLE_EQ(objekt.opacity(), 1);
    // At 0.45 the frame at 0.4 becomes current and its target is 0.5. The smoothing begins at this
    // call, at 1000 ms, so the old opacity 1 is still shown.
    objekt.pokazatyNa(0.45, 1000);
    EXPECT_DOUBLE_EQ(objekt.opacity(), 1);
    // 30 of 60 ms have passed, half of the way from 1 to 0.5, which gives 0.75. At 1060 ms the
    // target is reached.
    objekt.pokazatyNa(0.46, 1030);
    EXPECT_DOUBLE_EQ(objekt.opacity(), 0.75);
    objekt.pokazatyNa(0.5, 1060);
    EXPECT_DOUBLE_EQ(objekt.opacity(), 0.5);
    EXPECT_FLOAT_EQ(objekt.matrix()(0, 3), 40);

    // Same sprite, but its opacity goes from 0 to 1. That is a flip, so the full value is there
    // within the same call.
    OpysObjekta flipping = opys;
    flipping.kadry = prostiKadry({{0, 0}, {0.4, 1}});
    ObjectAnimacii flip(flipping, ScalableImage::blank());
    flip.pokazatyNa(0.45, 1000);
    EXPECT_DOUBLE_EQ(flip.opacity(), 1);
}

TEST(ObjectAnimacii, TurnsAboutTheOriginsPointOfItsBox) {
    OpysObjekta opys;
    opys.sprait.viewRect = QRectF(10, 20, 100, 50);
    opys.sprait.origin = QPointF(50, 50);  // alignment (1, 1): the bottom-right corner
    opys.kadry = {{*daiMatrix4(QStringLiteral("0,1,-1,0,0,0")), 1, 0}};
    ObjectAnimacii objekt(opys, ScalableImage::blank());
    // The point is given in the box's own coordinates, 100 by 50, without the view rectangle's
    // offset of (10, 20). A quarter turn about the bottom-right corner must leave that corner in
    // place.
    const QPointF corner = objekt.matrix().map(QPointF(100, 50));
    EXPECT_NEAR(corner.x(), 100, 1e-4);
    EXPECT_NEAR(corner.y(), 50, 1e-4);
}

// ---- sprites ----------------------------------------------------------------------------------

const char* block(const char* style, const char* svg) {
    // The returned pointer refers to this shared buffer and holds until the next call. Callers
    // turn it into a QString at once and never keep two results.
    static std::string text;
    // The text starts in the middle of a div's style attribute, so style must begin with the
    // origin value; the closing quote and bracket are added here.
    text = std::string("transform-origin:") + style + "\"><div>" + svg + "</div></div>";
    return text.c_str();
}

// Just the inner svg tags are renamed to g, keeping their attributes; the outer pair stays. The
// block's style supplies the origin in percent and the base matrix, whose shift 5, 6 ends up in
// column 3.
TEST(Sprait, NestedSvgsBecomeGroupsOfOneOuterSvg) {
    const std::optional<Sprait> s = spraitZBloku(QString::fromUtf8(block(
        "50% 25%;transform:matrix(2,0,0,2,5,6);",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="420 285 100 -110"><svg x="1"><rect/></svg></svg>)")));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->svg, QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="420 285 100 -110"><g x="1"><rect/></g></svg>)"));
    EXPECT_EQ(s->origin, QPointF(50, 25));
    EXPECT_FLOAT_EQ(s->baseMatrix(0, 0), 2);
    EXPECT_FLOAT_EQ(s->baseMatrix(0, 3), 5);
    EXPECT_FLOAT_EQ(s->baseMatrix(1, 3), 6);
    EXPECT_EQ(s->viewRect, QRectF(420, 285, 100, 0));  // a negative height becomes 0
}

// A sprite child with a viewBox moves by its position less the viewBox corner: 12 - 2 = 10 and 5 -
// 1 = 4. A child without one moves by its plain position, 3 and 4.5.
TEST(Sprait, SpriteChildrenAreMovedByTheirPositionLessTheirOwnViewBox) {
    const std::optional<Sprait> s = spraitZBloku(QString::fromUtf8(block(
        "25% 25%;",
        R"(<svg viewBox="0 0 10 10"><g data-dom="sprite"><g x="12" y="5" viewBox="2 1 4 4"/><g x="3" y="4.5"/></g>)"
        R"(<text data-dom="text-matrix" x="7" y="8">a</text></svg>)")));
    ASSERT_TRUE(s);
    EXPECT_THAT(s->svg.toStdString(), ::testing::HasSubstr(R"x(transform="translate(10.0,4.0)")x"));
    EXPECT_THAT(s->svg.toStdString(), ::testing::HasSubstr(R"x(transform="translate(3.0,4.5)")x"));
    // Here the x and y texts are copied as written, without the added decimal, and the transform
    // replaces the element's other attributes.
    EXPECT_THAT(s->svg.toStdString(), ::testing::HasSubstr(R"x(<text transform="translate(7,8)">)x"));
    EXPECT_FLOAT_EQ(s->baseMatrix(0, 0), 1);  // no matrix in the block: the identity
}

// The two failures differ. An unclosed g still yields a sprite, with the rectangle (1, 1, 1, 1),
// whereas an origin in words instead of percentages yields no sprite at all.
TEST(Sprait, UnreadableXmlGivesTheUnitViewRectangleAndAnUnreadableOriginFails) {
    const std::optional<Sprait> broken = spraitZBloku(QString::fromUtf8(block("25% 25%;", "<svg a=\"1\"><g></svg>")));
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->viewRect, QRectF(1, 1, 1, 1));
    EXPECT_FALSE(spraitZBloku(QString::fromUtf8(block("left top;", "<svg viewBox=\"0 0 1 1\"></svg>"))).has_value());
}

// ---- whole scenes -----------------------------------------------------------------------------

QString scena(const QString& duration, int objects, int names) {
    // The duration goes to ch1 alone; ch2 always has 3 s. arg() replaces just %1, since the
    // percent signs of the key frames are followed by a brace and not a digit. Key frames exist
    // for ch1 and ch2, so a readable scene can have at most two names.
    QString text = QStringLiteral("<style>\n#ch1 > div {animation: el_id_label_allch1 %1 linear;}\n"
                                  "@keyframes el_id_label_allch1 {\n0%{transform:matrix(1,0,0,1,0,0);opacity:0;}\n"
                                  "50%{transform:matrix(1,0,0,1,10,0);opacity:1;}\n}\n"
                                  "#ch2 > div {animation: el_id_label_allch2 3s linear;}\n"
                                  "@keyframes el_id_label_allch2 {\n0%{transform:matrix(1,0,0,1,0,0);opacity:1;}\n}\n"
                                  "</style>\n").arg(duration);
    // Names and sprite blocks are counted separately, and unequal counts give a scene that must be
    // refused. With objects = 2 and names = 1 the second div has a sprite block but no id.
    for (int i = 1; i <= std::max(objects, names); ++i) {
        if (i <= names)
            text += QStringLiteral("<div class=\"object\" id=\"ch%1\" ").arg(i);
        else
            text += QStringLiteral("<div class=\"other\" ");
        if (i <= objects)
            text += QStringLiteral("style=\"left:0px;transform-origin:25% 25%;transform:matrix(1,0,0,1,0,0);\"><div>"
                                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
                                   "<rect width=\"10\" height=\"10\"/></svg></div></div>\n");
        else
            text += QStringLiteral("></div>\n");
    }
    return text;
}

// Each object must get the animation of its own id: ch1 has 7.5 s and two key frames, ch2 has 3 s
// and one, so mixing them up would fail.
TEST(RozibratyAnimaciyu, ReadsEveryObjectWithItsDurationAndKeyFrames) {
    const RozbirAnimacii rozbir = rozibratyAnimaciyu(scena(QStringLiteral("7.5s"), 2, 2));
    ASSERT_TRUE(rozbir.pomylka.isEmpty()) << rozbir.pomylka.toStdString();
    ASSERT_EQ(rozbir.objekty.size(), 2);
    EXPECT_EQ(rozbir.objekty[0].name, QStringLiteral("ch1"));
    EXPECT_DOUBLE_EQ(rozbir.objekty[0].duration, 7.5);
    EXPECT_EQ(rozbir.objekty[0].kadry.size(), 2);
    EXPECT_DOUBLE_EQ(rozbir.objekty[1].duration, 3);
    EXPECT_EQ(rozbir.objekty[1].kadry.size(), 1);
}

// The texts differ in one thing each: a sprite block without a name, and a duration that ends in
// "s" but has no number before it. An error is reported through a non-empty pomylka.
TEST(RozibratyAnimaciyu, FailsWhenNamesAndBlocksDifferOrADurationIsMissing) {
    EXPECT_EQ(rozibratyAnimaciyu(scena(QStringLiteral("7s"), 2, 1)).pomylka, QStringLiteral("ids != objs"));
    EXPECT_FALSE(rozibratyAnimaciyu(scena(QStringLiteral("longs"), 2, 2)).pomylka.isEmpty());
}

TEST(RozibratyAnimaciyu, ReadsEveryDemoAnimation) {
    const QStringList files = {"101/materials/anim/101_1_1_anim.html", "103/materials/anim/103_1_1_anim.html",
                               "104/materials/anim/104_1_1_anim.html", "104/materials/anim/104_2_1_anim.html"};
    for (const QString& name : files) {
        // The scenes are read from the source tree, so the content directory has to be there when
        // the tests run. A file that does not open ends the whole test.
        QFile file(testdirs::sourceDir() + "/content/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const RozbirAnimacii rozbir = rozibratyAnimaciyu(QString::fromUtf8(file.readAll()));
        EXPECT_TRUE(rozbir.pomylka.isEmpty()) << name.toStdString() << ": " << rozbir.pomylka.toStdString();
        EXPECT_FALSE(rozbir.objekty.isEmpty()) << name.toStdString();
        for (const OpysObjekta& objekt : rozbir.objekty) {
            EXPECT_GT(objekt.duration, 0) << name.toStdString() << " " << objekt.name.toStdString();
            EXPECT_FALSE(objekt.kadry.isEmpty()) << name.toStdString() << " " << objekt.name.toStdString();
            // Messages passed to the callback are dropped; an exception is what fails the check.
            EXPECT_NO_THROW(ScalableImage::fromSvgString(objekt.sprait.svg, [](const QString&) {}))
                << name.toStdString() << " " << objekt.name.toStdString();
        }
    }
}

// ---- the template -----------------------------------------------------------------------------

struct Zapysy {
    // The lead-in argument of each start request, in order, so the size is also the number of
    // starts.
    QList<QVariant> startZvuk;
    int gotovo = 0;
};

class EkranAnimaciiTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto player = std::make_unique<FakeAudioPlayer>();
        // Kept before the move, because narration takes ownership of the player. The raw pointer
        // is valid while narration lives.
        fakePlayer = player.get();
        narration = std::make_unique<Progravach>(std::move(player));
        Perevirky perevirky;
        perevirky.startZvuk = [this](const QVariant& leadIn) {
            zapysy.startZvuk.append(leadIn);
            // Marks the narration as running, which the menu tests need in order to see it pause
            // and resume.
            fakePlayer->current.playing = true;
        };
        perevirky.perevirka_gotovo = [this](const std::optional<QString>& id, const Pole* pole) {
            // A finished animation has no element or field to report, so both arguments must be
            // empty.
            EXPECT_FALSE(id.has_value());
            EXPECT_EQ(pole, nullptr);
            ++zapysy.gotovo;
        };
        ekran = std::make_unique<EkranAnimacii>(perevirky, narration.get());
    }

    DaniScenyPtr dani(const QString& duration, bool persha) {
        auto d = std::make_shared<DaniSceny>();
        d->tekst = scena(duration, 2, 2);
        d->pershaScena = persha;
        return d;
    }

    // The order matters: members are destroyed from the last to the first, so ekran goes before
    // the narration it points to and before the zapysy its callbacks write to.
    Zapysy zapysy;
    FakeAudioPlayer* fakePlayer = nullptr;
    std::unique_ptr<Progravach> narration;
    std::unique_ptr<EkranAnimacii> ekran;
};

// The lead-in is 0.5 for the first scene and 0 for a later one. Right after z4ytaty the clock
// stands still; it runs once the sound has been requested.
TEST_F(EkranAnimaciiTest, FirstSceneAsksForTheLeadInAndLaterScenesStartTogether) {
    ekran->z4ytaty(dani(QStringLiteral("4s"), true));
    EXPECT_EQ(ekran->tryvalistMs(), 4000);
    EXPECT_FALSE(ekran->ide());
    QTRY_COMPARE_WITH_TIMEOUT(zapysy.startZvuk.size(), 1, 2000);
    EXPECT_DOUBLE_EQ(zapysy.startZvuk[0].toDouble(), 0.5);
    EXPECT_TRUE(ekran->ide());

    ekran->z4ytaty(dani(QStringLiteral("4s"), false));
    QTRY_COMPARE_WITH_TIMEOUT(zapysy.startZvuk.size(), 2, 2000);
    EXPECT_DOUBLE_EQ(zapysy.startZvuk[1].toDouble(), 0);
}

// Thirty seconds keep the clock from finishing during the test. A positive mark change opens the
// menu and the matching negative one closes it.
TEST_F(EkranAnimaciiTest, TheMenuPausesAndResumesNarrationAndClock) {
    ekran->z4ytaty(dani(QStringLiteral("30s"), false));
    QTRY_VERIFY_WITH_TIMEOUT(ekran->ide(), 2000);
    ekran->menuMarkZminyvsya(4);  // menu opened
    EXPECT_FALSE(ekran->ide());
    EXPECT_FALSE(narration->isPlaying());
    const double paused = ekran->zna4ennya();
    // Real time passes here, so an unchanged value shows that the clock itself is held and not
    // just reported as stopped.
    kontrol::zhdatyAnimacii(80);
    EXPECT_DOUBLE_EQ(ekran->zna4ennya(), paused);
    ekran->menuMarkZminyvsya(-4);  // menu closed
    EXPECT_TRUE(ekran->ide());
    EXPECT_TRUE(narration->isPlaying());
}

TEST_F(EkranAnimaciiTest, TheMenuHoldsTheClockAfterTheNarrationEndedAndBeforeItBegan) {
    ekran->z4ytaty(dani(QStringLiteral("30s"), false));
    QTRY_VERIFY_WITH_TIMEOUT(ekran->ide(), 2000);
    fakePlayer->current.playing = false;  // the narration is shorter than the clock
    // Cleared so that the later check sees commands sent from here on.
    fakePlayer->commands.clear();
    ekran->menuMarkZminyvsya(4);
    EXPECT_FALSE(ekran->ide());
    ekran->menuMarkZminyvsya(-4);
    EXPECT_TRUE(ekran->ide());
    EXPECT_FALSE(fakePlayer->commands.contains("play")) << "an ended narration is not replayed";

    // Opened while the scene prepares: closing starts clock and narration together.
    ekran->z4ytaty(dani(QStringLiteral("4s"), false));
    // Taken as a base because the first scene has already asked for sound once.
    const qsizetype started = zapysy.startZvuk.size();
    ekran->menuMarkZminyvsya(4);
    // Twice the preparation time goes by with the menu open, so the start would have happened by
    // now if the menu did not hold it.
    kontrol::zhdatyTaimera(EkranAnimacii::pidgotovkaMs * 2);
    EXPECT_FALSE(ekran->ide());
    EXPECT_EQ(zapysy.startZvuk.size(), started);
    ekran->menuMarkZminyvsya(-4);
    QTRY_VERIFY_WITH_TIMEOUT(ekran->ide(), 2000);
    EXPECT_EQ(zapysy.startZvuk.size(), started + 1);
}

// The clock takes its length from ch1: the scene finishes well within the limit although ch2 lists
// 3 s.
TEST_F(EkranAnimaciiTest, TheCompletedClockReportsTheSceneFinishedOnce) {
    ekran->z4ytaty(dani(QStringLiteral("0.3s"), false));
    QTRY_COMPARE_WITH_TIMEOUT(zapysy.gotovo, 1, 3000);
    EXPECT_TRUE(ekran->zavershena());
    fakePlayer->current.playing = false;
    ekran->toggleAnimacia();  // a completed scene does not run again
    EXPECT_FALSE(ekran->ide());
    // Run again, it would have started once its preparation was over, and finished 0.3 s later.
    kontrol::zhdatyTaimera(EkranAnimacii::pidgotovkaMs * 2);
    EXPECT_FALSE(ekran->ide());
    kontrol::zhdatyAnimacii(600);
    EXPECT_EQ(zapysy.gotovo, 1);
}

// After a failed read the screen keeps the error text but has no objects, and neither the sound
// request nor the finished report may follow.
TEST_F(EkranAnimaciiTest, AnUnreadableSceneShowsNothingAndIsNeverFinished) {
    auto d = std::make_shared<DaniSceny>();
    d->tekst = scena(QStringLiteral("1s"), 2, 1);
    ekran->z4ytaty(d);
    EXPECT_TRUE(ekran->objekty().isEmpty());
    EXPECT_EQ(ekran->pomylka(), QStringLiteral("ids != objs"));
    kontrol::zhdatyTaimera(EkranAnimacii::pidgotovkaMs * 2);  // a readable scene's sound starts by then
    EXPECT_TRUE(zapysy.startZvuk.isEmpty());
    EXPECT_EQ(zapysy.gotovo, 0);
}

}  // namespace
