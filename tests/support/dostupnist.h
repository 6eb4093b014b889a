#pragma once
// What screen readers and the keyboard find on a screen: its controls, their accessible names,
// and which of them the Tab key reaches. Walks the window's root item, so open dialogs and
// popups count too.
//
// A control is
//  - a control of Qt Quick Controls that a child works: a button of any kind (also a radio
//    button, switch, delegate or link), a text field or area, a combo box, slider, spin box or
//    dial; visible;
//  - a MouseArea, MultiPointTouchArea or TapHandler that is enabled and visible;
//  - any other visible item the Tab key stops at (activeFocusOnTab).
// Its name is its own Accessible.name or, for a button of Qt Quick Controls, its text (which
// Qt hands to screen readers). A tap area may carry the name itself or leave it to the item it
// sits in (its parent, the item it fills; in a Pane or another control, that control): that item
// is then the control, and the one the Tab key should reach. A name needs a role beside it: Qt Quick Controls give theirs; any other item sets
// Accessible.role (Pane, Client or none does not count). An area that only keeps presses from
// what lies below says so with Accessible.ignored and is no control. Invisible or fully
// transparent items and everything below them are left out.
#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

struct Kontrol {
    QQuickItem* item = nullptr;  // what carries the name, and what the Tab key should reach
    QString imya;                // its accessible name, "" when it has none
    bool maRol = false;          // whether a screen reader learns what kind of control it is
    QString opys;                // how a failure names it: type, objectName and named ancestors
};

// How a failure names an item: its type, objectName and up to three named ancestors.
QString opysElementa(QQuickItem* item);

QList<Kontrol> kontroli(QQuickItem* root);

// The controls below `root` without a name or a role, as `opys` names them.
QStringList bezImen(QQuickItem* root);

// Presses Tab in the window until the focus has gone round once and gives back those of
// `kontroli` that the keyboard focus never reached.
QStringList neDosyazhni(QQuickWindow& window, const QList<Kontrol>& kontroli);
