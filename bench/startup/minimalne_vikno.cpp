// The peer of the start-up benchmark: Qt's own minimal Qt Quick window, one Rectangle, built
// like the application and printing its first frame the way the application prints its
// catalogue's.
#include "zamir/zamir.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        Window {
            width: 1366
            height: 768
            visible: true
            Rectangle { anchors.fill: parent; color: "teal" }
        })");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window) return 1;
    zamir::naNastupnomuKadri(window, QStringLiteral("vikno"));
    return app.exec();
}
