// The tap templates on small scenes: what each tap and hint reports, what the scene shows after
// it, and where the hint hand goes.
#include "gra/bagato_dotykiv.h"
#include "gra/scena.h"
#include "gra/vybir_pravilno.h"

#include "svg/render/svg_dom_manager.h"
#include "svg/svg_group.h"
#include "test_dirs.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Runs the two tap templates on fixture scenes without the game screen. zavantazhyty builds the
// scene data, z4ytaty hands it to a template, and tap sends it a point; the template answers
// through the callbacks of Zvity, which write each report to a log. take() returns that log and
// empties it, so a check sees only what came since the last one. drawn() and pyka() then show the
// state of the scene and of the hint hand. Steps passed as kroky fix the order of the groups, and
// without them the order is free.
DaniScenyPtr zavantazhyty(const QString& file, std::optional<QStringList> kroky = std::nullopt) {
    ScenaAboPomylka loaded = zavantazhytyScenu(testdirs::fixture("gra_player/materials"), "/sceny/" + file, false);
    EXPECT_TRUE(loaded.scena) << loaded.pomylka.toStdString();
    auto dani = std::make_shared<DaniSceny>();
    dani->tekst = loaded.scena->tekst;
    dani->document = loaded.scena->document;
    dani->xmlMapId = loaded.scena->xmlMapId;
    dani->svg = SvgDOMManager::fromString(dani->tekst, loaded.scena->ids);
    dani->kroky = std::move(kroky);
    return dani;
}

// Every report, written as "pravylno a1", "pomylka -", "pomylka helper", "gotovo -", "zvuk a1".
struct Zvity {
    QStringList log;
    // The callbacks hold a pointer to this object, so it must outlive the template; the fixtures
    // declare zvity before shablon for that reason.
    Perevirky perevirky() {
        Perevirky p;
        p.perevirka_pravylno = [this](const QString& id, const Pole*) { log << "pravylno " + id; };
        p.perevirka_pomylka = [this](const std::optional<QString>& id, const Pole*, bool helper) {
            log << (helper ? QStringLiteral("pomylka helper") : "pomylka " + id.value_or("-"));
        };
        p.perevirka_gotovo = [this](const std::optional<QString>& id, const Pole*) { log << "gotovo " + id.value_or("-"); };
        p.ozvu4ka = [this](const QString& id) { log << "zvuk " + id; };
        return p;
    }
    QStringList take() { return std::exchange(log, {}); }
};

// Hidden elements are left out, and the tests compare the order as well as the ids.
QStringList drawn(const Shablon& s) {
    QStringList ids;
    for (const ExportedID& e : s.obraz()->exportedIDs()) ids << e.id;
    return ids;
}

// Taps the centre of where `id` lies in the scene as first shown.
template <typename T>
void tap(T& shablon, QPointF centre) {
    shablon.natysk(centre.x(), centre.y());
}

// Fixed points, so a test can tap the same place after the scene has changed. The last one lies
// clear of every object, and a tap there is not a mistake.
const QPointF a1{50, 50}, a2{250, 50}, w{450, 50}, nothing{1000, 700};

class VybirPravilnoTest : public testing::Test {
protected:
    Zvity zvity;
    // A constant in place of chance makes the hand's nudge exact: 1307 becomes 1307.25.
    VybirPravilno shablon{zvity.perevirky(), [] { return 0.25; }};
};

}  // namespace

TEST_F(VybirPravilnoTest, RevealsAreHiddenAndOtherLanguagesGone) {
    shablon.z4ytaty(zavantazhyty("ukr_11_1_html.html"));
    EXPECT_EQ(drawn(shablon), QStringList({"a1", "a2", "w"}));
    EXPECT_EQ(shablon.pyka()->x(), 1307);
    EXPECT_EQ(shablon.pyka()->opacity(), 0);
}

TEST_F(VybirPravilnoTest, TapsWithoutSteps) {
    shablon.z4ytaty(zavantazhyty("ukr_11_1_html.html"));
    tap(shablon, w);
    EXPECT_EQ(zvity.take(), QStringList({"pomylka -"}));  // a mistake with nothing to record
    tap(shablon, nothing);
    EXPECT_EQ(zvity.take(), QStringList());
    tap(shablon, a1);
    EXPECT_EQ(zvity.take(), QStringList({"zvuk a1", "pravylno a1"}));
    EXPECT_TRUE(drawn(shablon).contains("r1"));
    // The answered state is kept on the element itself, which is why a second tap on a1 reports
    // only its sound.
    EXPECT_STREQ(shablon.dani()->xmlMapId["a1"].attribute("data-clicked").value(), "true");
    tap(shablon, a1);  // answered already: its reveal is shown, nothing is reported
    EXPECT_EQ(zvity.take(), QStringList({"zvuk a1"}));
    tap(shablon, a2);
    // The last correct tap reports gotovo in place of pravylno, not both.
    EXPECT_EQ(zvity.take(), QStringList({"gotovo -"}));
}

TEST_F(VybirPravilnoTest, StepsDecideTheOrder) {
    shablon.z4ytaty(zavantazhyty("ukr_11_1_html.html", QStringList{"g1", "g2"}));
    tap(shablon, a2);
    EXPECT_EQ(zvity.take(), QStringList({"pomylka -"}));
    // A wrong tap leaves the steps as they were; a right one takes the first step off the list, as
    // g1 below.
    EXPECT_EQ(*shablon.dani()->kroky, QStringList({"g1", "g2"}));
    tap(shablon, a1);
    EXPECT_EQ(zvity.take(), QStringList({"zvuk a1", "pravylno a1"}));
    EXPECT_EQ(*shablon.dani()->kroky, QStringList({"g2"}));
    tap(shablon, a2);
    EXPECT_EQ(zvity.take(), QStringList({"gotovo -"}));
}

TEST_F(VybirPravilnoTest, AStepNotBeginningWithGMakesEveryTapWrong) {
    shablon.z4ytaty(zavantazhyty("ukr_11_1_html.html", QStringList{"x1", "g2"}));
    tap(shablon, a1);
    tap(shablon, a2);
    // The sound of a1 is reported even though the tap counts as wrong, so it does not depend on
    // the answer.
    EXPECT_EQ(zvity.take(), QStringList({"zvuk a1", "pomylka -", "pomylka -"}));
}

TEST_F(VybirPravilnoTest, HintPointsAtTheNextCorrectObjectOfTheStep) {
    shablon.z4ytaty(zavantazhyty("ukr_11_1_html.html", QStringList{"g2", "g1"}));
    shablon.clickOsnovHelper();
    EXPECT_EQ(zvity.take(), QStringList({"pomylka helper"}));
    // The first step is g2, so the hand goes to a2 although a1 is unanswered too.
    EXPECT_EQ(QPointF(shablon.pyka()->x(), shablon.pyka()->y()), a2);
    EXPECT_DOUBLE_EQ(shablon.pyka()->opacity(), 0.99);
    EXPECT_EQ(shablon.pyka()->scale(), 1);
    // The test calls the ends of the hand's animations itself, in their order: after the move the
    // hand fades and shrinks, and only after the fade is it back in its place.
    shablon.pykaTransEnd();
    EXPECT_EQ(shablon.pyka()->opacity(), 0);
    EXPECT_DOUBLE_EQ(shablon.pyka()->scale(), 0.55);
    shablon.pykaOpacityEnd();
    EXPECT_TRUE(shablon.pyka()->naMisci());
}

TEST_F(VybirPravilnoTest, HintWithEverythingAnsweredOnlyCountsAMistake) {
    shablon.z4ytaty(zavantazhyty("ukr_11_1_html.html"));
    tap(shablon, a1);
    tap(shablon, a2);
    zvity.take();
    shablon.clickOsnovHelper();
    // The mistake is reported even when there is nothing left to point at.
    EXPECT_EQ(zvity.take(), QStringList({"pomylka helper"}));
    EXPECT_EQ(shablon.pyka()->opacity(), 0);
    EXPECT_DOUBLE_EQ(shablon.pyka()->x(), 1307.25);  // only the nudge
}

TEST(Pyka, TheHatIsWornFromTheFirstToTheFifteenthOfJanuary) {
    const struct {
        QDate day;
        bool hat;
    } table[] = {{{2027, 1, 1}, true}, {{2027, 1, 15}, true}, {{2027, 1, 16}, false},
                 {{2026, 12, 31}, false}, {{2027, 6, 10}, false}};
    // Both ends of the range count: the 15th still has the hat, the 16th does not.
    for (const auto& c : table) EXPECT_EQ(Pyka::shapkaNaDen(c.day), c.hat) << c.day.toString().toStdString();
}

namespace {
const QPointF o1a{50, 50}, o1b{170, 50}, o2a{290, 50}, o2b{410, 50}, wrong{530, 50};

class BagatoDotykivTest : public testing::Test {
protected:
    // Loaded without steps, so the first tap chooses the group.
    void SetUp() override { shablon.z4ytaty(zavantazhyty("ukr_12_1_html.html")); }
    Zvity zvity;
    BagatoDotykiv shablon{zvity.perevirky(), [] { return 0.0; }};
};
}  // namespace

TEST_F(BagatoDotykivTest, GroupAfterGroup) {
    EXPECT_EQ(drawn(shablon), QStringList({"o1a", "o1b", "o2a", "o2b", "w"}));
    tap(shablon, o2a);  // fixes group 2
    // An object that does not complete its group is accepted silently; a report comes with the
    // last one.
    EXPECT_EQ(zvity.take(), QStringList());
    EXPECT_EQ(shablon.potochnaGrupa(), "2");
    EXPECT_TRUE(drawn(shablon).contains("v2a"));
    tap(shablon, o1a);  // group 1 before group 2 is complete
    tap(shablon, wrong);
    EXPECT_EQ(zvity.take(), QStringList({"pomylka -", "pomylka -"}));
    // Wrong taps do not release the group that was begun.
    EXPECT_EQ(shablon.potochnaGrupa(), "2");
    tap(shablon, o2b);
    EXPECT_EQ(zvity.take(), QStringList({"pravylno o2b"}));
    EXPECT_EQ(shablon.potochnaGrupa(), std::nullopt);
    // A complete group disappears together with its v2a mark, and e2 is shown instead.
    EXPECT_EQ(drawn(shablon), QStringList({"o1a", "o1b", "w", "e2"}));
    // The objects are removed from the document too, not just hidden.
    EXPECT_FALSE(shablon.dani()->document->document_element().find_child_by_attribute("id", "o2a"));
    // Within a group the order is free: o1b may come before o1a.
    tap(shablon, o1b);
    tap(shablon, o1a);
    EXPECT_EQ(zvity.take(), QStringList({"gotovo -"}));
    EXPECT_EQ(drawn(shablon), QStringList({"w", "e1", "e2"}));
}

TEST_F(BagatoDotykivTest, HintFollowsTheCurrentGroup) {
    shablon.clickOsnovHelper();
    EXPECT_EQ(QPointF(shablon.pyka()->x(), shablon.pyka()->y()), o1a);
    // The hint at o1a did not fix group 1, so group 2 can still be begun, and the next hint goes
    // to its remaining object.
    tap(shablon, o2b);
    shablon.clickOsnovHelper();
    EXPECT_EQ(QPointF(shablon.pyka()->x(), shablon.pyka()->y()), o2a);
    EXPECT_EQ(zvity.take(), QStringList({"pomylka helper", "pomylka helper"}));
    shablon.pykaTransEnd();
    EXPECT_EQ(shablon.pyka()->opacity(), 0);
}
