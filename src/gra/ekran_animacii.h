#pragma once
// EkranAnimacii: plays a narrated animation (any template named with "anim"). The scene text is cut into one
// picture per object; one clock runs all objects together with the narration, and the scene is
// finished when the clock completes. The task screen's menu pauses and resumes both.
#include "gra/object_animacii.h"
#include "gra/shablon.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QVariantAnimation>

class Progravach;

class EkranAnimacii : public Shablon {
    Q_OBJECT
    Q_PROPERTY(QList<QObject*> objekty READ objektyDlyaVyglyadu NOTIFY objektyZminylysya)
    Q_PROPERTY(bool ide READ ide NOTIFY ideZminylosya)
    Q_PROPERTY(double zna4ennya READ zna4ennya NOTIFY zna4ennyaZminylosya)
public:
    // The clock's duration until the scene gives one.
    static constexpr int tryvalistZaZamovchuvannyamMs = 50000;
    // The pause between parsing and the start of clock and narration.
    static constexpr int pidgotovkaMs = 100;

    EkranAnimacii(Perevirky perevirky, Progravach* narration, QObject* parent = nullptr);
    ~EkranAnimacii() override;

    void z4ytaty(DaniScenyPtr dani) override;
    void menuMarkZminyvsya(int menuMark) override;

    // Parses the scene text into the objects and starts; a text that cannot be read shows
    // nothing and is never reported finished.
    void ruxorys();
    // Resets the clock to the first object's duration and, after a short pause, starts it with
    // the narration (with two seconds of silence ahead of it on the first scene).
    void startZvukAnimacia();
    // Pauses a playing scene, resumes a paused one (the play/pause button).
    Q_INVOKABLE void toggleAnimacia();
    // The menu's pause and resume: clock and narration stop and go on together.
    void pryzupynyty();
    void prodovzhyty();

    const QList<ObjectAnimacii*>& objekty() const { return objekty_; }
    QList<QObject*> objektyDlyaVyglyadu() const;
    bool ide() const { return clock.state() == QAbstractAnimation::Running; }
    bool zavershena() const { return completed; }
    double zna4ennya() const;
    int tryvalistMs() const { return clock.duration(); }
    // Why the last scene text could not be read; empty when it was.
    QString pomylka() const override { return pomylka_; }

signals:
    void objektyZminylysya();
    void ideZminylosya();
    void zna4ennyaZminylosya();

private:
    void pokazaty(double v);
    void zaversheno();

    Progravach* narration;
    QList<ObjectAnimacii*> objekty_;
    QVariantAnimation clock;
    QTimer pidgotovka;
    QElapsedTimer hodynnyk;
    bool completed = false;
    bool narraciyaPryzupynena = false;  // the pause stopped a sounding narration
    QString pomylka_;
};
