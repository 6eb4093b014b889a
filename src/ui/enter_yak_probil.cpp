/*
 * Turns Enter and Return into Space for the window's focused item, unless that item is a text
 * input.
 */
#include "ui/enter_yak_probil.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

bool EnterYakProbil::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    const QQuickItem* focus = window ? window->activeFocusItem() : nullptr;
    if (!focus || focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit")) return false;
    // Type and auto-repeat are kept so that presses and releases stay paired; numpad Enter's
    // keypad modifier is dropped.
    QKeyEvent space(key->type(), Qt::Key_Space, key->modifiers() & ~Qt::KeypadModifier, QStringLiteral(" "),
                    key->isAutoRepeat());
    // This event passes the filter again, but its key is Space, so it is not translated twice.
    QCoreApplication::sendEvent(window, &space);
    return true;
}
