/*
 * Turns the text of an animation scene into objects and drives them with one clock running from 0
 * to 1. A new scene goes through ruxorys, which parses and builds the objects, to
 * startZvukAnimacia, which shows the first frame and arms the short timer pidgotovka; when that
 * fires, clock and narration start together. Each clock value reaches the objects through
 * pokazaty, and the end of the clock is reported by zaversheno. Pausing has to deal with both the
 * clock and the timer, since either may be the one running.
 */
#include "ekran_animacii.h"

#include "zvuk/progravach.h"

#include <QDebug>

EkranAnimacii::EkranAnimacii(Perevirky perevirky, Progravach* narration, QObject* parent)
    : Shablon(std::move(perevirky), parent), narration(narration) {
    clock.setStartValue(0.0);
    clock.setEndValue(1.0);
    clock.setDuration(tryvalistZaZamovchuvannyamMs);
    pidgotovka.setSingleShot(true);
    pidgotovka.setInterval(pidgotovkaMs);
    hodynnyk.start();
    connect(&clock, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { pokazaty(v.toDouble()); });
    connect(&clock, &QAbstractAnimation::stateChanged, this, &EkranAnimacii::ideZminylosya);
    connect(&clock, &QAbstractAnimation::finished, this, &EkranAnimacii::zaversheno);
    connect(&pidgotovka, &QTimer::timeout, this, [this] {
        clock.start();
        const std::chrono::milliseconds duration(clock.duration());
        // The cast drops the fraction: a clock of 12700 ms counts as 12 s, and the first scene
        // asks for 2 / 12, about 0.167. Below one second the result is 0, which must not become a
        // divisor.
        const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
        // Two seconds of silence ahead of the first scene's narration; the value only has to be
        // positive, so a clock shorter than a second asks for it too.
        const double leadIn = dani() && dani()->pershaScena ? (seconds > 0 ? 2.0 / double(seconds) : 2.0) : 0.0;
        if (this->perevirky.startZvuk)
            this->perevirky.startZvuk(leadIn);
    });
}

EkranAnimacii::~EkranAnimacii() {
    // Stopping can emit stateChanged, so it is done while the object is still whole and not left
    // to the members' destructors.
    pidgotovka.stop();
    clock.stop();
}

void EkranAnimacii::z4ytaty(DaniScenyPtr dani) {
    // Compares pointers, not contents: handing over the same scene again does not restart a
    // running animation.
    if (dani == this->dani())
        return;
    setDani(std::move(dani));
    ruxorys();
}

void EkranAnimacii::menuMarkZminyvsya(int menuMark) {
    if (menuMark >= 0)
        pryzupynyty();
    else
        prodovzhyty();
}

void EkranAnimacii::ruxorys() {
    // The clock is halted before the objects are deleted, because its ticks walk objekty_.
    pidgotovka.stop();
    clock.stop();
    completed = false;
    qDeleteAll(objekty_);
    objekty_.clear();
    pomylka_.clear();

    RozbirAnimacii rozbir = dani() ? rozibratyAnimaciyu(dani()->tekst) : RozbirAnimacii{{}, QStringLiteral("no scene")};
    if (!rozbir.pomylka.isEmpty()) {
        pomylka_ = rozbir.pomylka;
        qWarning().noquote() << "animation scene:" << pomylka_;
        // The signal is needed on failure too, so that a view lets go of the objects just deleted.
        emit objektyZminylysya();
        return;
    }
    for (OpysObjekta& opys : rozbir.objekty) {
        ScalableImagePtr picture;
        try {
            picture = ScalableImage::fromSvgString(opys.sprait.svg);
        } catch (const std::exception& error) {
            qWarning().noquote() << "animation sprite" << opys.name << ":" << error.what();
            picture = ScalableImage::blank();
        }
        // The description is moved away here, so its SVG and name have to be used before this
        // line. A sprite that cannot be read keeps its place as a blank picture.
        objekty_.append(new ObjectAnimacii(std::move(opys), std::move(picture), this));
    }
    emit objektyZminylysya();
    startZvukAnimacia();
}

void EkranAnimacii::startZvukAnimacia() {
    pidgotovka.stop();
    clock.stop();
    completed = false;
    // The clock is rewound before it takes its new length. The first object sets the length for
    // the whole scene: 12.5 seconds become 12500 ms.
    clock.setCurrentTime(0);
    if (!objekty_.isEmpty())
        clock.setDuration(int(objekty_.first()->dani().duration * 1000));
    pokazaty(0);
    pidgotovka.start();
}

void EkranAnimacii::toggleAnimacia() {
    // The short wait before the start counts as playing, so a press during it pauses the scene.
    if (ide() || pidgotovka.isActive())
        pryzupynyty();
    else
        prodovzhyty();
}

void EkranAnimacii::pryzupynyty() {
    // Only a narration that is still sounding is paused, so that resuming never replays one
    // that has already ended.
    narraciyaPryzupynena = narration && narration->isPlaying();
    if (narraciyaPryzupynena)
        narration->pause();
    if (clock.state() == QAbstractAnimation::Running)
        clock.pause();
    // Without this a scene paused during the wait would start by itself when the timer fires. No
    // clock state changes in that case, hence the explicit signal below.
    pidgotovka.stop();
    emit ideZminylosya();
}

void EkranAnimacii::prodovzhyty() {
    // A finished clock is in the Stopped state as well, so without this check resuming would play
    // the scene again from the start.
    if (completed)
        return;
    if (clock.state() == QAbstractAnimation::Paused) {
        clock.resume();
        if (narraciyaPryzupynena && narration)
            narration->resume();
    } else if (clock.state() == QAbstractAnimation::Stopped) {
        // Paused before it began: the start brings clock and narration in together.
        pidgotovka.start();
    }
    narraciyaPryzupynena = false;
    emit ideZminylosya();
}

QList<QObject*> EkranAnimacii::objektyDlyaVyglyadu() const {
    QList<QObject*> list;
    for (ObjectAnimacii* objekt : objekty_)
        list.append(objekt);
    return list;
}

double EkranAnimacii::zna4ennya() const {
    return clock.duration() > 0 ? double(clock.currentTime()) / clock.duration() : 0.0;
}

void EkranAnimacii::pokazaty(double v) {
    // One reading of the time serves the whole pass, so the objects are drawn for the same
    // instant.
    const qint64 now = hodynnyk.elapsed();
    for (ObjectAnimacii* objekt : objekty_)
        objekt->pokazatyNa(v, now);
    emit zna4ennyaZminylosya();
}

void EkranAnimacii::zaversheno() {
    if (clock.currentTime() < clock.duration())
        return;
    // Set before the report, because the receiver may open the menu and so call back into
    // pryzupynyty and later prodovzhyty.
    completed = true;
    pokazaty(1);
    if (perevirky.perevirka_gotovo)
        perevirky.perevirka_gotovo(std::nullopt, nullptr);
}
