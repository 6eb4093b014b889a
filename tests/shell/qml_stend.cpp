/*
 * Builds and takes down the surroundings of a QML test, and sorts the SVG images of an item tree
 * by who draws them. Objects come from `stvoryty`; expressions go through it too, wrapped in a
 * small object. The window is made on first use, so a test that creates no items this way opens
 * none.
 */
#include "qml_stend.h"

#include <QQmlComponent>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrinzolaPlugin)

QmlStend::QmlStend() {
    // Has to be in place before the first window exists, because Qt Quick picks its renderer then.
    qputenv("QT_QUICK_BACKEND", "software");
    setOpcii(&settings);
    app = std::make_unique<MyApp>();
}

// The window goes before the engine whose items it may show, and the settings pointer is cleared
// last, while `settings` itself still exists.
QmlStend::~QmlStend() {
    window.reset();
    app.reset();
    setOpcii(nullptr);
}

void QmlStend::TearDown() {
    const QStringList seen = warnings.take();
    EXPECT_TRUE(seen.isEmpty()) << seen.join('\n').toStdString();
}

std::unique_ptr<QObject> QmlStend::stvoryty(const QByteArray& qml) {
    QQmlComponent component(&app->engine());
    component.setData(qml, QUrl("qrc:/stend.qml"));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_TRUE(object) << component.errorString().toStdString();
    // This sets only the visual parent: the returned pointer still owns the item, and destroying
    // it takes the item out of the window.
    if (auto* item = qobject_cast<QQuickItem*>(object.get())) item->setParentItem(vikno().contentItem());
    return object;
}

QVariant QmlStend::obchyslyty(const QString& expression) {
    const std::unique_ptr<QObject> object = stvoryty(
        "import QtQuick\nimport Brinzola\nQtObject { property var result; Component.onCompleted: result = (" +
        expression.toUtf8() + ") }");
    return object ? object->property("result") : QVariant();
}

QQuickWindow& QmlStend::vikno() {
    if (!window) {
        window = std::make_unique<QQuickWindow>();
        window->resize(800, 600);
        window->show();
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    return *window;
}

SvgZobrazhennya svgZobrazhennya(QQuickItem* item) {
    SvgZobrazhennya found;
    if (item->inherits("QQuickImageBase")) {
        const QUrl source = item->property("source").toUrl();
        const QString text = source.toString();
        if (source.scheme() == QLatin1String("image") && source.host() == QLatin1String("svg"))
            found.nashi << item;
        else if (text.startsWith(QLatin1String("data:image/svg+xml")) ||
                 source.path().endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
            found.cherezQt << text.left(120);
    }
    for (QQuickItem* child : item->childItems()) {
        const SvgZobrazhennya below = svgZobrazhennya(child);
        found.nashi << below.nashi;
        found.cherezQt << below.cherezQt;
    }
    return found;
}
