#pragma once
// Enter and Return press the focused control as Space does. Qt Quick's buttons, and our tap
// areas (NatyskKnopka), answer Space only; a child at the keyboard expects Enter to work too.
// Text fields keep their Enter (it submits the field).
#include <QObject>

class EnterYakProbil : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    // Installed on a QQuickWindow.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
