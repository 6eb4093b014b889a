/*
 * Sets the hint hand's target values for rest, pointing, delivery and fading, with one change
 * signal per step, and builds a template's image from its scene document for the view.
 */
#include "shablon.h"

#include "svg/render/svg_dom_manager.h"

void Pyka::doSpokoyu() {
    x_ = spokiiX;
    y_ = spokiiY;
    opacity_ = 0;
    scale_ = masshtabSpokii;
    emit zminylasya();
}

void Pyka::zrushyty(double dx, double dy) {
    x_ += dx;
    y_ += dy;
    emit zminylasya();
}

void Pyka::vkazaty(QPointF tsil) { pokazaty(tsil, masshtabVkazuye); }

void Pyka::dolitaty(QPointF tsil) { pokazaty(tsil, masshtabSpokii); }

void Pyka::pokazaty(QPointF tsil, double masshtab) {
    opacity_ = pokazana;
    scale_ = masshtab;
    x_ = tsil.x();
    y_ = tsil.y();
    emit zminylasya();
}

void Pyka::zgasnuty() {
    opacity_ = 0;
    scale_ = masshtabSpokii;
    emit zminylasya();
}

void Pyka::pislyaZgasannya() {
    // A hint given during the fade makes the opacity non-zero again; the hand must then keep its
    // new position.
    if (opacity_ != 0) return;
    x_ = spokiiX;
    y_ = spokiiY;
    emit zminylasya();
}

Shablon::Shablon(Perevirky perevirky, QObject* parent) : QObject(parent), perevirky(std::move(perevirky)) {}

Shablon::~Shablon() = default;

void Shablon::perebuduvaty() {
    if (!dani_ || !dani_->svg) return;
    obraz_ = dani_->svg->build();
    // The lookup gets the new image before the signal, so listeners do not query the old one.
    lookup_.setImage(obraz_);
    ++versiya;
    emit obrazZminyvsya();
}
