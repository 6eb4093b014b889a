#pragma once
// Gives back what a page held once it has gone: the JavaScript garbage, compiled components
// no page uses, the scene graph's caches of the window, and the free pages the C allocator keeps
// from the system after the page's peak. Runs when a page leaves the navigator, a moment later,
// once the pop transition and the deferred deletions are over, and once for several pages that
// leave in a row.
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

class VidpuskPamyati : public QObject {
    Q_OBJECT
public:
    explicit VidpuskPamyati(QObject* parent = nullptr);

    // The engine and window it tidies and the navigator (a StackView) it watches; set by the
    // application root once its window exists.
    void nalashtuvaty(QQmlEngine* engine, QQuickWindow* window, QObject* navigator);

    static constexpr int zatrymkaMs = 1000;     // after the page's transition
    static constexpr int dochekatysyaMs = 500;  // after the frame that released the caches

signals:
    // Emitted when the memory has been given back (for tests and measurements).
    void vidpushcheno();

private slots:
    void navigatorZminyvsya();

private:
    void vidpustyty();
    void povernutySystemi();

    QTimer zatrymka;
    QTimer dochekatysya;
    QPointer<QQmlEngine> engine;
    QPointer<QQuickWindow> window;
    QPointer<QObject> navigator;
    int hlybyna = 0;
    bool storinkaPishla = false;
};
