#pragma once
// Work that the first frame does not show waits until that frame is on screen: the first frame
// is what a parent waits for at start, and making it competes with everything else the process
// does at that moment. Nothing waits unless the start has closed the gate (screens made without
// a window, as in tests, run everything at once).
#include <QObject>

#include <functional>

class PislyaPershogoKadru : public QObject {
    Q_OBJECT
public:
    // From now on work waits, until vidkryty().
    void zakryty();
    void vidkryty();
    // Runs `diya` now, or once the gate opens while `context` still exists.
    void pislya(QObject* context, std::function<void()> diya);

signals:
    void vidkryto();

private:
    bool zakryto = false;
};

PislyaPershogoKadru& pislyaPershogoKadru();
