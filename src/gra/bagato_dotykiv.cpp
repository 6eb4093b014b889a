/*
 * Plays a scene in which one group of correct objects is tapped out at a time. A tap enters
 * through natysk, which marks the XML element as clicked, shows its reveal and remembers it in
 * pokazani; when the reveals equal the group in number, zavershytyGrupu takes the group away and a
 * later tap may choose another. The SVG tree and the XML elements describe the same objects, so
 * both have to change together, and perebuduvaty follows each change of what is displayed.
 */
#include "bagato_dotykiv.h"

#include "vuzly_sceny.h"
#include "vybir_pravilno.h"

#include "svg/render/svg_dom_manager.h"

#include <algorithm>

using namespace vuzly_sceny;

BagatoDotykiv::BagatoDotykiv(Perevirky perevirky, std::function<double()> vypadok, QObject* parent)
    : Shablon(std::move(perevirky), parent), vypadok(vypadok ? std::move(vypadok) : systemnyiVypadokDrobu()) {}

// The turn is cleared before the check for a scene, so a null scene or one without a picture
// leaves no group or reveal of the previous one behind.
void BagatoDotykiv::z4ytaty(DaniScenyPtr dani) {
    setDani(std::move(dani));
    potochna.reset();
    pokazani.clear();
    pidkazka = false;
    const DaniScenyPtr scena = this->dani();
    if (!scena || !scena->svg) return;
    SvgDOM& dom = scena->svg->dom();
    skhovatyVidkryttya(dom);
    for (const pugi::xml_node& e : elementy(*scena))
        if (ye(e, "data-obj_type", "end"))
            if (auto end = grupa(dom, atrybut(e, "id"))) end->display = false;
    perebuduvaty();
    pyka()->doSpokoyu();
}

void BagatoDotykiv::natysk(double x, double y) {
    const DaniScenyPtr scena = dani();
    if (!scena || !scena->svg) return;
    SvgDOM& dom = scena->svg->dom();
    const Torkannya hit = znaity(*scena, lookup().hits(QPointF(x, y)), [this](const pugi::xml_node& e) {
        return ye(e, "data-correct", "true") && !maye(e, "data-clicked")
               && (!potochna || atrybut(e, "data-group_id") == *potochna);
    });
    // The sound does not depend on a candidate: a tap that finds a sound but no object to answer
    // with is still heard, and then ends on the next line.
    if (hit.zvuk && perevirky.ozvu4ka) perevirky.ozvu4ka(*hit.zvuk);
    if (!hit.kandydat) return;

    pugi::xml_node candidate = scena->xmlMapId.value(*hit.kandydat);
    const QString groupId = atrybut(candidate, "data-group_id");
    // With group "1" chosen, a correct object of group "2" is as much a mistake as a wrong one.
    // The report carries no id, and it leaves the turn and its reveals as they were.
    if (!ye(candidate, "data-correct", "true") || (potochna && *potochna != groupId)) {
        perevirky.perevirka_pomylka(std::nullopt, nullptr, false);
        return;
    }
    if (!potochna) potochna = groupId;
    // The attribute is added only when missing, because append_attribute would otherwise give the
    // element a second one of the same name. Its presence alone takes the element out of the
    // hints.
    if (!maye(candidate, "data-clicked")) candidate.append_attribute("data-clicked");
    candidate.attribute("data-clicked").set_value("true");

    // The reveal paired by class; an object without one stands in for itself.
    std::shared_ptr<SvgInheritableAttributesNode> reveal;
    if (hit.klas) reveal = pershaDytynaKorenya(dom, QLatin1String(klasVidkryttya), *hit.klas);
    if (!reveal) reveal = grupa(dom, *hit.kandydat);
    // A reveal already on display is not added again, so a repeated tap cannot count twice towards
    // the group.
    if (!reveal || reveal->display) return;
    pokazani.push_back(reveal);
    reveal->display = true;
    perebuduvaty();

    // Counts the whole group, clicked or not. With three elements in it the first two taps return
    // below with 1 and 2 reveals, and the third completes the turn.
    int inGroup = 0;
    for (const pugi::xml_node& e : elementy(*scena))
        inGroup += maye(e, "data-correct") && atrybut(e, "data-group_id") == *potochna;
    if (inGroup != int(pokazani.size())) return;  // the turn goes on

    // This must come before the search for what is left, since it removes the finished objects
    // from the XML. After it `candidate` may refer to a removed element, so only the id kept in
    // `hit` is used.
    zavershytyGrupu();
    const bool left = std::ranges::any_of(elementy(*scena), [](const pugi::xml_node& e) { return maye(e, "data-correct"); });
    if (left)
        perevirky.perevirka_pravylno(*hit.kandydat, nullptr);
    else
        perevirky.perevirka_gotovo(std::nullopt, nullptr);
}

// The turn's objects leave the scene (document and XML both) and its "end" pictures appear.
void BagatoDotykiv::zavershytyGrupu() {
    DaniSceny& scena = *dani();
    SvgDOM& dom = scena.svg->dom();
    for (const auto& reveal : pokazani) {
        reveal->display = false;
        const auto pair = klasPershoyi(std::static_pointer_cast<SvgNode>(reveal));
        auto object = pair ? pershaDytynaKorenya(dom, QLatin1String(klasObyekta), *pair) : nullptr;
        if (!object) break;  // content gives every reveal its object
        object->display = false;
        std::erase_if(dom.root->children, [&](const SvgNodePtr& child) { return child.get() == object.get(); });
        if (object->id) {
            // The map entry goes together with the element, as a handle left in xmlMapId would
            // point into removed XML. An unknown id gives an empty node, and nothing is removed.
            pugi::xml_node element = scena.xmlMapId.take(*object->id);
            if (element) element.parent().remove_child(element);
        }
    }
    perebuduvaty();
    for (const pugi::xml_node& e : elementy(scena))
        if (ye(e, "data-obj_type", "end") && atrybut(e, "data-group_id") == *potochna)
            if (auto end = grupa(dom, atrybut(e, "id"))) end->display = true;
    perebuduvaty();
    // The group is forgotten only now, because the loop above still picks the "end" pictures by
    // it.
    potochna.reset();
    pokazani.clear();
}

// Between turns there is no chosen group and the unanswered objects of every group qualify; during
// a turn only those of its group do.
std::vector<pugi::xml_node> BagatoDotykiv::kandydatyPidkazky() const {
    std::vector<pugi::xml_node> result;
    if (!dani()) return result;
    for (const pugi::xml_node& e : elementy(*dani()))
        if (maye(e, "data-correct") && !maye(e, "data-clicked")
            && (!potochna || atrybut(e, "data-group_id") == *potochna))
            result.push_back(e);
    return result;
}

std::optional<Shablon::Krok> BagatoDotykiv::nastupnyiKrok() {
    const auto candidates = kandydatyPidkazky();
    if (candidates.empty()) return std::nullopt;
    const QString id = atrybut(candidates.front(), "id");
    return Krok{id, id};
}

// The hint is reported as a mistake with the helper flag set, even when no step is left to point
// at. The hand moves to the object's centre only if one can be found.
void BagatoDotykiv::clickOsnovHelper() {
    pyka()->zrushyty(vypadok(), vypadok());
    perevirky.perevirka_pomylka(std::nullopt, nullptr, true);
    pidkazka = true;
    const std::optional<Krok> krok = nastupnyiKrok();
    if (!krok) return;
    if (const auto centre = tsentr(obraz(), krok->tsil)) pyka()->vkazaty(*centre);
}

void BagatoDotykiv::pykaTransEnd() {
    if (potochna && kandydatyPidkazky().empty()) return;  // the hand stays where it is
    if (pidkazka) pyka()->zgasnuty();
}

void BagatoDotykiv::pykaOpacityEnd() {
    pyka()->pislyaZgasannya();
}
