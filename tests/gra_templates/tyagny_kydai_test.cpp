/*
 * Drives the drag-and-drop screen EkranTyagnyKydai with simulated pointer events on small SVG
 * scenes built as text. Two templates are covered: in direct mode a drop is judged at once, and in
 * fill-and-check mode objects are first placed on fields and judged when the check element is
 * pressed. zavantazhyty() has to come first in each test, since it creates both the scene data and
 * the screen. The screen changes the shared dani in two places, the XML map and the SVG tree, and
 * the tests read both, together with the callback log and the list of drawn elements.
 */
#include "gra/scena.h"
#include "gra/tyagny_kydai.h"
#include "svg/render/svg_dom_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Stage-sized scenes of 100-unit fields and 50-unit objects; everything is a plain rectangle.
QString object(const char* id, const char* attributes, int x, int y) {
    // The nesting matters: the translate group holds the object's placement, and the innermost
    // group around the rectangle receives the drag offset. arg() fills the lowest marker left, so
    // x goes to %3 and y to %4.
    return QStringLiteral("<g id=\"%1\" data-obj_type=\"start\" data-active=\"true\" %2>"
                          "<g transform=\"translate(%3,%4)\"><g><g><rect width=\"50\" height=\"50\"/></g></g></g></g>\n")
        .arg(QString::fromUtf8(id), QString::fromUtf8(attributes)).arg(x).arg(y);
}

// groups is a complete attribute, such as data-group_id="1,2", or empty for a field that names no
// group.
QString field(const char* id, const char* groups, int x, int y) {
    return QStringLiteral("<g id=\"%1\" data-obj_type=\"field\" %2><g transform=\"translate(%3,%4)\">"
                          "<rect width=\"100\" height=\"100\" fill=\"#eee\"/></g></g>\n")
        .arg(QString::fromUtf8(id), QString::fromUtf8(groups)).arg(x).arg(y);
}

// Serves both as a result picture in direct mode and as the check element in fill-and-check mode.
QString end(const char* id, const char* group, int x, int y) {
    return QStringLiteral("<g id=\"%1\" data-obj_type=\"end\" %2><g transform=\"translate(%3,%4)\">"
                          "<rect width=\"100\" height=\"100\" fill=\"green\"/></g></g>\n")
        .arg(QString::fromUtf8(id), QString::fromUtf8(group)).arg(x).arg(y);
}

// Leaves the svg element open; whoever appends to it has to add the closing tag. The group with
// class under_obj is expected to be hidden when a scene starts.
const QString pochatok = QStringLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1366\" height=\"768\" viewBox=\"0 0 1366 768\">\n"
    "<g id=\"fon\"><rect width=\"1366\" height=\"768\" fill=\"white\"/></g>\n"
    "<g id=\"reveal\" class=\"under_obj\"><rect x=\"600\" y=\"600\" width=\"10\" height=\"10\"/></g>\n");

// Direct mode: field 1,2 at (100,100), field 3 at (300,100); result pictures of groups 2 and 3
// on them; correct objects of groups 2 and 3, a wrong one of group 2, and one without the nested
// groups.
QString pryamaScena() {
    // The result pictures lie exactly over their fields, kin2 over pole12 and kin3 over pole3. zle
    // shares group 2 with ob2 but lacks data-correct, so the group alone does not make a drop
    // right.
    return pochatok + field("pole12", "data-group_id=\"1,2\"", 100, 100) + field("pole3", "data-group_id=\"3\"", 300, 100)
         + end("kin2", "data-group_id=\"2\"", 100, 100) + end("kin3", "data-group_id=\"3\"", 300, 100)
         + object("ob2", "data-correct=\"true\" data-group_id=\"2\"", 100, 400)
         + object("ob3", "data-correct=\"true\" data-group_id=\"3\"", 300, 400)
         + object("zle", "data-group_id=\"2\" data-correctsound=\"zle_zvuk\"", 500, 400) + QStringLiteral("</svg>");
}

// Fill-and-check: fields pole_1 (solutions 1,2) and pole_2 (2,1), objects of groups 1 to 3 and the
// check element.
QString perevirnaScena() {
    // Solutions are read across the fields by position: the first entries give 1 on pole_1 and 2
    // on pole_2, the second entries give 2 and 1. Group 3 is in neither. pole_2 comes first in the
    // document, so order by id number differs from document order.
    QString text = pochatok + field("pole_2", "data-group_id=\"2,1\"", 300, 100) + field("pole_1", "data-group_id=\"1,2\"", 100, 100)
                 + end("perevir", "", 1000, 600);
    for (int g = 1; g <= 3; ++g) {
        const std::string id = "obj_" + std::to_string(g);
        // The start translation repeats the object's initial position, x = 100, 300, 500 for g =
        // 1, 2, 3; a moved object goes back to it.
        const std::string attributes = "data-group_id=\"" + std::to_string(g) + "\" data-start_trans=\"translate("
                                     + std::to_string(g * 200 - 100) + ",400)\"";
        text += object(id.c_str(), attributes.c_str(), g * 200 - 100, 400);
    }
    return text + QStringLiteral("</svg>");
}

// Centres of the 100-unit fields at (100, 100) and (300, 100). Both scenes put their fields in the
// same places, so the points are shared.
const QPointF vPoli12(150, 150), vPoli3(350, 150), vPoli1 = vPoli12, vPoli2 = vPoli3;
// The first point lies outside every field; the second is the centre of the check element at
// (1000, 600).
const QPointF pusto(900, 300), perevir(1050, 650);
// Inside an object placed on field 1 or 2 (objects sit at the field's top-left corner).
const QPointF zPolya1(125, 125), zPolya2(325, 125);
// Gives the centre of an object at its starting place, 25 units in from its corner. It does not
// follow an object that has been moved; use zPolya1 or zPolya2 to take one from a field. An
// unknown id throws.
QPointF na(const char* id) {
    const std::map<std::string, QPointF> starts = {{"ob2", {125, 425}}, {"ob3", {325, 425}}, {"zle", {525, 425}},
                                                   {"obj_1", {125, 425}}, {"obj_2", {325, 425}}, {"obj_3", {525, 425}}};
    return starts.at(id);
}

class TyagnyKydai : public ::testing::Test {
protected:
    void zavantazhyty(const QString& text, const QString& shablon, std::optional<QString> scenario) {
        ScenaAboPomylka loaded = zavantazhytyScenuZTekstu(text, false);
        ASSERT_TRUE(loaded.scena) << loaded.pomylka.toStdString();
        dani = std::make_shared<DaniSceny>();
        dani->tekst = loaded.scena->tekst;
        dani->document = loaded.scena->document;
        dani->xmlMapId = loaded.scena->xmlMapId;
        // Built from the text and ids the loader returned, not from the argument, since the tests
        // look up the same ids in this tree and in the XML map.
        dani->svg = SvgDOMManager::fromString(loaded.scena->tekst, loaded.scena->ids);
        dani->scenario = scenario;
        // The scenario means different things per template: a list of steps in direct mode,
        // "g3,g2" becoming g3 and g2, and the word "copy" or "move" in fill-and-check, which must
        // not be split into steps.
        if (scenario && !scenario->isEmpty() && shablon == EkranTyagnyKydai::shablonPryamyi)
            dani->kroky = scenario->split(u',');

        Perevirky perevirky;
        // Gives the field's id, or "null" when there is no field, group or id, so a log line
        // always has three parts.
        auto pole = [](const Pole* p) { return p && p->group && p->group->id ? *p->group->id : QStringLiteral("null"); };
        // The callbacks outlive this function, so they copy the local helper pole and capture the
        // fixture by pointer.
        perevirky.perevirka_pravylno = [=, this](const QString& id, const Pole* p) { log << "pravylno " + id + " " + pole(p); };
        // A hint arrives through the same callback as a mistake, with helper set, and is logged as
        // "helper" in place of an id.
        perevirky.perevirka_pomylka = [=, this](const std::optional<QString>& id, const Pole* p, bool helper) {
            log << "pomylka " + (helper ? QStringLiteral("helper") : id.value_or("-")) + " " + pole(p);
        };
        perevirky.perevirka_gotovo = [=, this](const std::optional<QString>& id, const Pole* p) {
            log << "gotovo " + id.value_or("-") + " " + pole(p);
        };
        perevirky.ozvu4ka = [this](const QString& id) { ozvu4eni << id; };
        ekran = std::make_unique<EkranTyagnyKydai>(perevirky, shablon, nullptr);
        ekran->z4ytaty(dani);
    }

    // pointerMove takes the step since the last position and then the new position. The drag is
    // split into two equal steps, so the screen must add them up: from (125, 425) to (150, 150)
    // each step is (12.5, -137.5).
    void tyagny(QPointF from, QPointF to) {
        ekran->pointerDown(from);
        const QPointF half = (from + to) / 2;
        ekran->pointerMove(half - from, half);
        ekran->pointerMove(to - half, to);
        ekran->pointerUp(to);
    }

    // Null when the id is unknown or does not belong to a group, which the tests use to see that a
    // copy has been deleted.
    std::shared_ptr<SvgGroup> grupa(const QString& id) {
        return std::dynamic_pointer_cast<SvgGroup>(dani->svg->dom().idLookup().value(id));
    }
    // An absent attribute reads as an empty text here; use maye() where absent and empty must be
    // told apart.
    QString atr(const QString& id, const char* name) {
        return QString::fromUtf8(dani->xmlMapId.value(id).attribute(name).value());
    }
    bool maye(const QString& id, const char* name) { return bool(dani->xmlMapId.value(id).attribute(name)); }
    // The object's placement (first child) and drag offset, as translations.
    QPointF rozmishchennya(const QString& id) {
        // Needs an existing id whose first child is a group.
        const auto placed = std::dynamic_pointer_cast<SvgGroup>(grupa(id)->children.front());
        // Column 2 of the transform holds the shift; a group without a transform counts as (0, 0).
        return placed->transform ? QPointF(placed->transform->get(0, 2), placed->transform->get(1, 2)) : QPointF();
    }
    QStringList exported() {
        // The ids come in drawing order, the topmost last. Elements with display off are left out,
        // while those with alpha 0 stay in.
        QStringList ids;
        for (const ExportedID& e : ekran->obraz()->exportedIDs())
            ids << e.id;
        return ids;
    }

    // Shared with the screen, so changes the screen makes to steps, attributes and groups can be
    // read here.
    DaniScenyPtr dani;
    std::unique_ptr<EkranTyagnyKydai> ekran;
    QStringList log, ozvu4eni;
};

// ---- direct mode ------------------------------------------------------------------------------

struct Kydok {
    const char* what;
    QPointF to;
};

struct PryamyiCase {
    const char* name;
    std::optional<QString> scenario;
    // Carried out in this order on one scene, so an earlier drop affects the later ones.
    std::vector<Kydok> drops;
    // The complete expected log, so an extra report fails the case as well.
    QStringList log;
    QStringList shown;   // result pictures made visible
    QStringList hidden;  // objects that vanished
};

class Pryamyi : public TyagnyKydai, public ::testing::WithParamInterface<PryamyiCase> {};

// Checks the report and both visible effects of a drop. Result pictures switch their alpha between
// 0 and 255, whereas a used object has its display turned off and leaves the exported ids.
TEST_P(Pryamyi, JudgesEveryDropAtOnce) {
    const PryamyiCase& c = GetParam();
    zavantazhyty(pryamaScena(), EkranTyagnyKydai::shablonPryamyi, c.scenario);
    for (const Kydok& drop : c.drops)
        tyagny(na(drop.what), drop.to);
    EXPECT_EQ(log, c.log);
    for (const char* id : {"kin2", "kin3"})
        EXPECT_EQ(grupa(id)->groupAlpha, c.shown.contains(id) ? std::optional<int>(255) : std::optional<int>(0)) << id;
    for (const char* id : {"ob2", "ob3", "zle"}) {
        EXPECT_EQ(grupa(id)->display, !c.hidden.contains(id)) << id;
        EXPECT_EQ(exported().contains(id), !c.hidden.contains(id)) << id;
    }
}

// The drop that shows the last result is reported as gotovo in place of pravylno, not in addition
// to it. A drop outside the fields is no mistake and logs nothing. With steps g3,g2 even a right
// object on its own field is a mistake while g3 is still due.
INSTANTIATE_TEST_SUITE_P(Cases, Pryamyi, ::testing::Values(
    PryamyiCase{"CorrectOnAcceptingField", {}, {{"ob2", vPoli12}}, {"pravylno ob2 pole12"}, {"kin2"}, {"ob2"}},
    PryamyiCase{"LastResultShownFinishes", {}, {{"ob2", vPoli12}, {"ob3", vPoli3}},
                {"pravylno ob2 pole12", "gotovo ob3 pole3"}, {"kin2", "kin3"}, {"ob2", "ob3"}},
    PryamyiCase{"CorrectOnOtherField", {}, {{"ob2", vPoli3}}, {"pomylka ob2 pole3"}, {}, {}},
    PryamyiCase{"WrongOutsideFields", {}, {{"zle", pusto}}, {}, {}, {}},
    PryamyiCase{"WrongOnAcceptingField", {}, {{"zle", vPoli12}}, {"pomylka zle pole12"}, {}, {}},
    PryamyiCase{"OutOfStepOrder", QStringLiteral("g3,g2"), {{"ob2", vPoli12}}, {"pomylka ob2 pole12"}, {}, {}},
    PryamyiCase{"InStepOrder", QStringLiteral("g3,g2"), {{"ob3", vPoli3}, {"ob2", vPoli12}},
                {"pravylno ob3 pole3", "gotovo ob2 pole12"}, {"kin2", "kin3"}, {"ob2", "ob3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TyagnyKydai, SceneStartHidesRevealsAndResultsAndGivesFieldsWithoutGroupsNothing) {
    zavantazhyty(pochatok + field("bez", "", 100, 100) + end("kin", "data-group_id=\"2\"", 100, 100) + QStringLiteral("</svg>"),
                 EkranTyagnyKydai::shablonPryamyi, std::nullopt);
    EXPECT_FALSE(grupa("reveal")->display);
    EXPECT_EQ(grupa("kin")->groupAlpha, 0);
    EXPECT_TRUE(exported().contains("kin"));  // present, invisible, still hit
    ASSERT_EQ(ekran->polya().size(), 1);
    // A field that names no group has one written into its XML, and none of the scene's objects
    // belongs to it.
    EXPECT_EQ(atr("bez", "data-group_id"), QStringLiteral("99999"));
}

TEST_F(TyagnyKydai, ADroppedStepIsConsumedAndAMistakeReturnsTheObject) {
    zavantazhyty(pryamaScena(), EkranTyagnyKydai::shablonPryamyi, QStringLiteral("g3,g2"));
    tyagny(na("ob2"), vPoli12);
    // A mistake leaves the step list untouched; the matching drop further down removes the first
    // entry.
    EXPECT_EQ(dani->kroky, QStringList({"g3", "g2"}));
    EXPECT_EQ(exported().last(), QStringLiteral("ob2"));  // drawn on top since it was taken
    // Walks down from the object through its placement group to the innermost group, where the
    // drag offset is kept. After a mistake that offset must be back to the identity, which puts
    // the object at its start.
    const auto node = std::dynamic_pointer_cast<SvgGroup>(std::dynamic_pointer_cast<SvgGroup>(
        grupa("ob2")->children.front())->children.front())->children.back();
    EXPECT_TRUE(std::dynamic_pointer_cast<SvgInheritableAttributesNode>(node)->transform->isIdentity());
    tyagny(na("ob3"), vPoli3);
    EXPECT_EQ(dani->kroky, QStringList({"g2"}));
}

// Entering a field adds the class exactly once and leaving it removes the class. The object then
// enters again, so the release is tested with the highlight on.
TEST_F(TyagnyKydai, OverAFieldTheDraggedObjectCarriesTheHighlightClass) {
    zavantazhyty(pryamaScena(), EkranTyagnyKydai::shablonPryamyi, std::nullopt);
    ekran->pointerDown(na("ob2"));
    ekran->pointerMove(vPoli12 - na("ob2"), vPoli12);
    EXPECT_EQ(grupa("ob2")->styleClass().count(EkranTyagnyKydai::pidsvitka), 1);
    ekran->pointerMove(pusto - vPoli12, pusto);
    EXPECT_FALSE(grupa("ob2")->styleClass().contains(EkranTyagnyKydai::pidsvitka));
    ekran->pointerMove(vPoli12 - pusto, vPoli12);
    ekran->pointerUp(vPoli12);
    EXPECT_FALSE(grupa("ob2")->styleClass().contains(EkranTyagnyKydai::pidsvitka));
}

TEST_F(TyagnyKydai, PressingPlaysTheElementsNarrationAndACancelLeavesTheObjectWhereItIs) {
    zavantazhyty(pryamaScena(), EkranTyagnyKydai::shablonPryamyi, std::nullopt);
    ekran->pointerDown(na("zle"));
    EXPECT_EQ(ozvu4eni, QStringList({"zle"}));
    ekran->pointerMove(QPointF(10, 20), na("zle") + QPointF(10, 20));
    // A cancel ends the drag without judging it. Unlike a mistake it does not reset the offset, so
    // the shift (10, 20) is still on the innermost group below.
    ekran->pointerCancel();
    EXPECT_FALSE(ekran->tyagnutyi());
    ekran->pointerUp(vPoli12);  // a release with nothing dragged reports nothing
    EXPECT_TRUE(log.isEmpty());
    const auto z = std::dynamic_pointer_cast<SvgInheritableAttributesNode>(std::dynamic_pointer_cast<SvgGroup>(
        std::dynamic_pointer_cast<SvgGroup>(grupa("zle")->children.front())->children.front())->children.back());
    EXPECT_EQ(z->transform->get(0, 2), 10);
    EXPECT_EQ(z->transform->get(1, 2), 20);
}

// The first step g3 picks ob3 as the start and its result picture kin3 as the destination. Asking
// for the hint is itself reported once through the mistake callback.
TEST_F(TyagnyKydai, HintHandFliesToTheStepsObjectThenToItsResultThenFades) {
    zavantazhyty(pryamaScena(), EkranTyagnyKydai::shablonPryamyi, QStringLiteral("g3,g2"));
    ekran->clickOsnovHelper();
    EXPECT_EQ(log, QStringList({"pomylka helper null"}));
    Pyka& pyka = *ekran->pyka();
    EXPECT_DOUBLE_EQ(pyka.opacity(), Pyka::pokazana);
    EXPECT_DOUBLE_EQ(pyka.scale(), 1);
    EXPECT_NEAR(pyka.x(), 325, 1);  // the centre of ob3
    EXPECT_NEAR(pyka.y(), 425, 1);
    EXPECT_NEAR(ekran->pryznachennya().x(), 350, 1);  // the centre of kin3
    // The test calls the end-of-animation handlers itself, so each stage of the hand can be
    // checked without waiting for real movement.
    ekran->pykaTransEnd();
    EXPECT_NEAR(pyka.x(), 351, 1);
    EXPECT_DOUBLE_EQ(pyka.opacity(), Pyka::pokazana);
    EXPECT_DOUBLE_EQ(pyka.scale(), Pyka::masshtabSpokii);  // shrinking on its way to the field
    ekran->pykaTransEnd();
    EXPECT_DOUBLE_EQ(pyka.opacity(), 0);
    // The hand returns to its rest position after the fade has ended, not when the fade begins.
    ekran->pykaOpacityEnd();
    EXPECT_EQ(pyka.x(), Pyka::spokiiX);
    EXPECT_EQ(pyka.y(), Pyka::spokiiY);
}

// pole12 accepts groups 1 and 2, and no object has group 1, so the hint takes ob2. Once ob2 is
// gone, zle still has group 2 but is not marked correct; the hint therefore goes on to pole3 and
// ob3 at x = 325.
TEST_F(TyagnyKydai, HintWithoutStepsTakesTheFirstFieldsFirstGroupThatHasAnObjectLeft) {
    zavantazhyty(pryamaScena(), EkranTyagnyKydai::shablonPryamyi, std::nullopt);
    ekran->clickOsnovHelper();  // field 1,2: no object of group 1, so ob2
    EXPECT_NEAR(ekran->pyka()->x(), 125, 1);
    tyagny(na("ob2"), vPoli12);
    ekran->clickOsnovHelper();
    EXPECT_NEAR(ekran->pyka()->x(), 325, 1);
}

// ---- fill-and-check ---------------------------------------------------------------------------

class Pereviryty : public TyagnyKydai {
protected:
    void SetUp() override {}
    void start(const char* mode) {
        zavantazhyty(perevirnaScena(), EkranTyagnyKydai::shablonPereviryty, QString::fromUtf8(mode));
        // The number of root children before any drop is the prefix of a copy's id: with a count
        // of 8, the copy of obj_1 is called 8obj_1.
        kilkist = int(dani->svg->dom().root->children.size());
    }
    int kilkist = 0;
};

// A copy is linked both ways in the XML: it names its field, and the field names its occupant. It
// is set at the field's corner (100, 100) and not where the pointer let go, and its transform is
// written to the XML as well as to the SVG tree.
TEST_F(Pereviryty, CopyPlacesACopyAndLeavesThePaletteObject) {
    start("copy");
    tyagny(na("obj_1"), vPoli1);
    const QString copy = QString::number(kilkist) + "obj_1";
    ASSERT_TRUE(dani->xmlMapId.contains(copy));
    EXPECT_EQ(atr(copy, "data-tpl5cloned"), "1");
    EXPECT_EQ(atr(copy, "data-tpl5fld"), "pole_1");
    EXPECT_EQ(atr("pole_1", "data-tpl5cur"), copy);
    EXPECT_EQ(rozmishchennya(copy), QPointF(100, 100));
    EXPECT_EQ(QString::fromUtf8(dani->xmlMapId.value(copy).first_child().attribute("transform").value()),
              "translate(100,100)");
    // The original keeps its place, so the same object can be dragged again.
    EXPECT_EQ(rozmishchennya("obj_1"), QPointF(100, 400));
    EXPECT_TRUE(exported().contains(copy));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Pereviryty, CopyReplacesTheOccupantAndACopyDraggedOutIsDeleted) {
    start("copy");
    tyagny(na("obj_1"), vPoli1);
    const QString first = QString::number(kilkist) + "obj_1";
    tyagny(na("obj_2"), vPoli1);
    // Deleting the occupant first brings the child count back to its starting value, so the second
    // copy gets the same prefix.
    const QString second = QString::number(kilkist) + "obj_2";  // the first was deleted before
    EXPECT_FALSE(dani->xmlMapId.contains(first));
    EXPECT_FALSE(grupa(first));
    EXPECT_EQ(atr("pole_1", "data-tpl5cur"), second);

    tyagny(na("obj_3"), vPoli2);
    // The check appears as soon as both fields are filled, right or wrong; obj_3 belongs to no
    // solution.
    EXPECT_EQ(grupa("perevir")->groupAlpha, 255);  // every field filled: the check is shown
    // Taking a copy off its field deletes it from both trees and removes the field's link, which
    // leaves a field empty and hides the check again.
    tyagny(zPolya1, pusto);
    EXPECT_FALSE(dani->xmlMapId.contains(second));
    EXPECT_FALSE(exported().contains(second));
    EXPECT_FALSE(maye("pole_1", "data-tpl5cur"));
    EXPECT_EQ(grupa("perevir")->groupAlpha, 0);
}

TEST_F(Pereviryty, MoveSwapsBetweenFieldsAndReturnsToStartOutside) {
    start("move");
    tyagny(na("obj_1"), vPoli1);
    tyagny(na("obj_2"), vPoli2);
    EXPECT_EQ(atr("obj_1", "data-tpl5fld"), "pole_1");
    // Both fields are occupied, so the objects trade places and all four links have to change
    // together. A link left behind would make a field name an object that is elsewhere.
    tyagny(zPolya1, vPoli2);
    EXPECT_EQ(atr("pole_1", "data-tpl5cur"), "obj_2");
    EXPECT_EQ(atr("pole_2", "data-tpl5cur"), "obj_1");
    EXPECT_EQ(atr("obj_2", "data-tpl5fld"), "pole_1");
    EXPECT_EQ(atr("obj_1", "data-tpl5fld"), "pole_2");
    EXPECT_EQ(rozmishchennya("obj_2"), QPointF(100, 100));
    EXPECT_EQ(rozmishchennya("obj_1"), QPointF(300, 100));

    // Outside the fields the object returns to its data-start_trans position. The links are
    // removed as attributes, not blanked.
    tyagny(zPolya2, pusto);
    EXPECT_FALSE(maye("pole_2", "data-tpl5cur"));
    EXPECT_FALSE(maye("obj_1", "data-tpl5fld"));  // back at its start it holds no field
    EXPECT_EQ(rozmishchennya("obj_1"), QPointF(100, 400));
    EXPECT_EQ(QString::fromUtf8(dani->xmlMapId.value("obj_1").first_child().attribute("transform").value()),
              "translate(100,400)");
}

// An object coming from its start has no field to offer in exchange, so the occupant is sent home
// instead of being swapped.
TEST_F(Pereviryty, MoveFromOutsideOntoAnOccupiedFieldSendsTheOccupantHome) {
    start("move");
    tyagny(na("obj_1"), vPoli1);
    tyagny(na("obj_3"), vPoli1);
    EXPECT_EQ(atr("pole_1", "data-tpl5cur"), "obj_3");
    EXPECT_FALSE(maye("obj_1", "data-tpl5fld"));
    EXPECT_EQ(rozmishchennya("obj_1"), QPointF(100, 400));
}

struct RishennyaCase {
    const char* name;
    // The ids of the palette objects dropped on pole_1 and on pole_2, in that order.
    const char* onField1;
    const char* onField2;
    const char* report;
};

class Rishennya : public Pereviryty, public ::testing::WithParamInterface<RishennyaCase> {};

// Placing objects logs nothing, so the single expected line comes from pressing the check. After a
// right answer the check disappears; after a mistake it stays so that it can be pressed again.
TEST_P(Rishennya, TheCheckComparesFieldsWithEverySolution) {
    start("copy");
    tyagny(na(GetParam().onField1), vPoli1);
    tyagny(na(GetParam().onField2), vPoli2);
    ekran->pointerDown(perevir);
    ekran->pointerUp(perevir);
    EXPECT_EQ(log, QStringList({QString::fromUtf8(GetParam().report)}));
    EXPECT_EQ(grupa("perevir")->display, log.first().startsWith("pomylka"));
}

// SameGroupTwice matters most: group 1 fits pole_1 in the first solution and pole_2 in the second,
// but no single solution holds for both fields. Comparing each field on its own would accept it.
INSTANTIATE_TEST_SUITE_P(Cases, Rishennya, ::testing::Values(
    RishennyaCase{"FirstSolution", "obj_1", "obj_2", "gotovo perevir null"},
    RishennyaCase{"SecondSolution", "obj_2", "obj_1", "gotovo perevir null"},
    RishennyaCase{"SameGroupTwice", "obj_1", "obj_1", "pomylka perevir null"},
    RishennyaCase{"GroupOfNoSolution", "obj_3", "obj_1", "pomylka perevir null"}),
    [](const auto& info) { return std::string(info.param.name); });

// With one of two fields filled the check still has alpha 0. It is present in the scene, so a
// release on it must be ignored explicitly.
TEST_F(Pereviryty, TheHiddenCheckIsNotJudged) {
    start("copy");
    tyagny(na("obj_1"), vPoli1);
    ekran->pointerUp(perevir);
    EXPECT_TRUE(log.isEmpty());
}

// The hint follows the solution that fits what is already placed. With group 1 on pole_1 that is
// the first solution, so pole_2 wants obj_2 at x = 325 and the destination is x = 350.
TEST_F(Pereviryty, HintPointsAtTheObjectTheNextFieldWantsThenAtTheCheck) {
    start("copy");
    ekran->clickOsnovHelper();
    EXPECT_NEAR(ekran->pyka()->x(), 125, 1);  // obj_1 for pole_1 (hint order by the number in the id)
    EXPECT_NEAR(ekran->pryznachennya().x(), 150, 1);
    tyagny(na("obj_1"), vPoli1);
    ekran->clickOsnovHelper();
    EXPECT_NEAR(ekran->pyka()->x(), 325, 1);  // obj_2 completes solution 1,2
    EXPECT_NEAR(ekran->pryznachennya().x(), 350, 1);
    tyagny(na("obj_2"), vPoli2);
    ekran->clickOsnovHelper();
    EXPECT_NEAR(ekran->pyka()->x(), 1050, 1);  // all right: the check element
    // One entry for each hint request; the two placements in between add none.
    EXPECT_EQ(log.count("pomylka helper null"), 3);
}

}  // namespace
