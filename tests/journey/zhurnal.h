#pragma once
// The pointer and keyboard of the journey: finds the real application's items by name, waits
// for conditions, taps, drags and types through the window as a child would.
#include "gra/shablon.h"

#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <functional>

namespace zhurnal {

// How long a step may take on a busy machine before the journey gives up.
constexpr int kroku = 30000;

struct Ruky {
    QQuickWindow* window = nullptr;

    // The first visible item (or popup) called `name` below `root` (the window when null).
    QObject* znaity(const QString& name, QObject* root = nullptr) const;
    QQuickItem* item(const QString& name, QObject* root = nullptr) const;
    // Waits until such an item is visible; fails the test when it never is.
    QQuickItem* chekatyNa(const QString& name, int ms = kroku, QObject* root = nullptr) const;
    bool chekaty(const std::function<bool()>& umova, int ms = kroku) const;
    // Waits until nothing called `name` shows, not even a popup on its way out.
    bool zniklo(const QString& name, int ms = kroku) const;

    void spokii() const;                            // waits until no page is on its way
    void natysnuty(QQuickItem* item) const;        // a tap at the item's centre
    void natysnuty(QPointF scene) const;            // a tap at a window point
    void dovgoNatysnuty(QQuickItem* item) const;    // a long press
    void tyagnuty(QPointF from, QPointF to) const;  // press, move in steps, release
    void dvomaPalcyamy(QPointF a, QPointF b) const; // two fingers pressed together, then lifted
    void nabraty(const QString& text) const;        // keys into the focused field
    void klavisha(Qt::Key key) const;

    // The item of a QML object (a popup's own item, or the item itself).
    static QQuickItem* yakItem(QObject* object);
    // A text control whose text is `text` below `root`.
    QQuickItem* zTekstom(const QString& text, QObject* root) const;
};

// After a failed test: the window as it was, kept as <temp>/brinzola-<who>-<test>.png for whoever
// reads the log, which says where.
void znimokNevdachi(QQuickWindow* window, const char* who);

// The task screen on top of the navigator, once no page is on its way; null otherwise.
QQuickItem* ekranGry(const Ruky& ruky);
// The catalogue showing the collection's card, once the error dialog of an offline start is closed.
bool katalog(const Ruky& ruky, int kod);
// From the catalogue (closing the error dialog of an offline start): the collection's card, the
// topic in the carousel and the task, until the task screen shows; false when a step never comes.
bool vidkrytyZadachu(const Ruky& ruky, int kod, int tema, int zadacha);

// The scene of the task screen shown now: its template and where its ids lie in the window.
struct Scena {
    QQuickItem* obraz = nullptr;  // the template's image item
    Shablon* shablon = nullptr;
    std::optional<QPointF> tsentr(const QString& id) const;
};

}  // namespace zhurnal
