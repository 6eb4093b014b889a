/*
 * Runs a scene where tapping correct objects shows their hidden pictures. Loading hides the
 * pictures and rebuilds the image; a tap is narrowed to one candidate, tested against the step
 * list and recorded in the XML as "data-clicked". Both the finish test and the search for the
 * hint's target read that mark, so progress has no separate counter. Results leave through the
 * callbacks in perevirky.
 */
#include "vybir_pravilno.h"

#include "vuzly_sceny.h"

#include "svg/render/svg_dom_manager.h"

#include <QRandomGenerator>

using namespace vuzly_sceny;

std::function<double()> systemnyiVypadokDrobu() {
    return [] { return QRandomGenerator::global()->generateDouble(); };
}

// Inside the initializer `vypadok` is the parameter, not the field; an empty function is replaced
// here, so the hint can call the field without a test.
VybirPravilno::VybirPravilno(Perevirky perevirky, std::function<double()> vypadok, QObject* parent)
    : Shablon(std::move(perevirky), parent), vypadok(vypadok ? std::move(vypadok) : systemnyiVypadokDrobu()) {}

void VybirPravilno::z4ytaty(DaniScenyPtr dani) {
    setDani(std::move(dani));
    if (!this->dani() || !this->dani()->svg) return;
    skhovatyVidkryttya(this->dani()->svg->dom());
    perebuduvaty();
    pyka()->doSpokoyu();
}

void VybirPravilno::natysk(double x, double y) {
    const DaniScenyPtr scena = dani();
    if (!scena || !scena->svg) return;
    SvgDOM& dom = scena->svg->dom();
    const Torkannya hit = znaity(*scena, lookup().hits(QPointF(x, y)), [](const pugi::xml_node& e) {
        // An object already answered does not end the walk, so where objects overlap a later hit
        // that is still unanswered can become the candidate.
        return ye(e, "data-correct", "true") && !maye(e, "data-clicked");
    });
    if (hit.zvuk && perevirky.ozvu4ka) perevirky.ozvu4ka(*hit.zvuk);
    if (!hit.kandydat) return;
    if (!hit.klas) return;  // its group has no child group: nothing to judge by

    pugi::xml_node candidate = scena->xmlMapId.value(*hit.kandydat);
    if (!ye(candidate, "data-correct", "true") || !krokPidkhodyt(*scena, atrybut(candidate, "data-group_id"))) {
        perevirky.perevirka_pomylka(std::nullopt, nullptr, false);
        return;
    }
    // krokPidkhodyt has just accepted the first step; removing it makes the next one current for
    // both taps and hints.
    if (scena->kroky && !scena->kroky->isEmpty()) scena->kroky->removeFirst();
    if (!maye(candidate, "data-clicked")) candidate.append_attribute("data-clicked");
    candidate.attribute("data-clicked").set_value("true");

    auto reveal = pershaDytynaKorenya(dom, QLatin1String(klasVidkryttya), *hit.klas);
    if (!reveal || reveal->display) return;
    reveal->display = true;
    perebuduvaty();

    int correct = 0, clicked = 0;
    for (const pugi::xml_node& e : elementy(*scena)) {
        correct += maye(e, "data-correct");
        clicked += maye(e, "data-clicked");
    }
    // With three correct objects, the first two answers report a correct choice and the third
    // reports the finish.
    if (correct == clicked)
        perevirky.perevirka_gotovo(std::nullopt, nullptr);
    else
        perevirky.perevirka_pravylno(*hit.kandydat, nullptr);
}

std::optional<Shablon::Krok> VybirPravilno::nastupnyiKrok() {
    const DaniScenyPtr scena = dani();
    if (!scena) return std::nullopt;
    for (const pugi::xml_node& e : elementy(*scena)) {
        if (!maye(e, "data-correct") || maye(e, "data-clicked")) continue;
        if (!krokPidkhodyt(*scena, atrybut(e, "data-group_id"))) continue;
        const QString id = atrybut(e, "id");
        return Krok{id, id};
    }
    return std::nullopt;
}

void VybirPravilno::clickOsnovHelper() {
    pyka()->zrushyty(vypadok(), vypadok());
    // Reported before the search, so it happens even when there is no object left to point at.
    perevirky.perevirka_pomylka(std::nullopt, nullptr, true);
    const std::optional<Krok> krok = nastupnyiKrok();
    if (!krok) return;
    if (const auto centre = tsentr(obraz(), krok->tsil)) pyka()->vkazaty(*centre);
}

void VybirPravilno::pykaTransEnd() {
    pyka()->zgasnuty();
}

void VybirPravilno::pykaOpacityEnd() {
    pyka()->pislyaZgasannya();
}
