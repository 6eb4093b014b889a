#include "ui/my_app.h"

#include "ui/mova_tema.h"
#include "svg/qml/scalable_image_widget.h"
#include "svg/qml/svg_image_provider.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>

MyApp::MyApp(QObject* parent) : QObject(parent) {
    // Set before any QML loads or any window shows, once:
    // - Controls draw in the Material style.
    // - Small pictures share texture atlases of 512x512. The scene graph's default is one atlas the
    //   size of the screen (2048x1024 at 1366x768), whose memory the software renderer clears
    //   when the first frame makes it. A size the user sets still wins.
    static const bool setUp = [] {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        for (const char* atlasSide : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"})
            if (!qEnvironmentVariableIsSet(atlasSide)) qputenv(atlasSide, "512");
        return true;
    }();
    Q_UNUSED(setUp)
    applyLanguage();
    connect(&movaTema(), &MovaTema::changed, this, &MyApp::applyLanguage);
    registerSingletons();
    addSvgImageProvider(qml);
    qml.setProperty("myApp", QVariant::fromValue(this));
    qml.addImportPath("qrc:/");
}

MyApp::~MyApp() {
    // The pages leave the navigator while everything they report to is still there; torn down
    // with the window instead, their leaving would call into screens already gone.
    if (QQuickWindow* root = window())
        if (QObject* stack = root->findChild<QObject*>(QStringLiteral("navigator")))
            QMetaObject::invokeMethod(stack, "clear");
}

namespace {
// Each engine gets the objects of the MyApp that owns it; the objects stay owned by C++.
template <typename T, T& (MyApp::*member)()>
QObject* fromOwner(QQmlEngine* engine, QJSEngine*) {
    auto* app = engine->property("myApp").value<MyApp*>();
    QObject* object = &(app->*member)();
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}
}  // namespace

void MyApp::registerSingletons() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    registerSvgQmlTypes();
    qmlRegisterSingletonType<Texty>("Brinzola", 1, 0, "T", fromOwner<Texty, &MyApp::texty>);
    qmlRegisterSingletonType<StorinkaDelegat>("Brinzola", 1, 0, "Router",
                                              fromOwner<StorinkaDelegat, &MyApp::router>);
    qmlRegisterSingletonType<MovaTema>("Brinzola", 1, 0, "MovaTema", [](QQmlEngine*, QJSEngine*) -> QObject* {
        QJSEngine::setObjectOwnership(&movaTema(), QJSEngine::CppOwnership);
        return &movaTema();
    });
}

void MyApp::applyLanguage() {
    const QLocale locale = movaTema().diiuchaMova();
    QLocale::setDefault(locale);
    texts.setLocale(locale);
    // Qt's own texts (context menus, standard dialog buttons) in the same language.
    QCoreApplication::removeTranslator(&qtTexts);
    if (qtTexts.load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    qml.retranslate();
}

bool MyApp::run() {
    const QUrl main(QStringLiteral("qrc:/Brinzola/Main.qml"));
    // The QML types start loading on the engine's loader thread while this thread sets up the
    // scene graph, which loads the graphics driver; the load below then finds them ready.
    QQmlComponent types(&qml, main, QQmlComponent::Asynchronous);
    { QQuickWindow setUp; }
    qml.load(main);
    if (QQuickWindow* root = window()) {
        root->installEventFilter(&enter);
        vidpusk.nalashtuvaty(&qml, root, root->findChild<QObject*>(QStringLiteral("navigator")));
    }
    return window() != nullptr;
}

QQuickWindow* MyApp::window() const {
    const auto roots = qml.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
}
