#pragma once
// The application root: the router, the texts of the current language and the QML engine that
// shows Main.qml. Created once; lives for the whole run.
#include "l10n/texty.h"
#include "ui/enter_yak_probil.h"
#include "ui/vidpusk_pamyati.h"
#include "storinky/storinka_delegat.h"

#include <QQmlApplicationEngine>
#include <QTranslator>

class QQuickWindow;

class MyApp : public QObject {
    Q_OBJECT
public:
    explicit MyApp(QObject* parent = nullptr);
    ~MyApp() override;

    // Loads the root component; false when it could not be created.
    bool run();
    QQuickWindow* window() const;
    QQmlApplicationEngine& engine() { return qml; }
    StorinkaDelegat& router() { return delegat; }
    Texty& texty() { return texts; }
    VidpuskPamyati& pamyat() { return vidpusk; }

private:
    static void registerSingletons();
    void applyLanguage();

    StorinkaDelegat delegat;
    Texty texts;
    QTranslator qtTexts;
    EnterYakProbil enter;  // outlives the window it watches
    VidpuskPamyati vidpusk;
    QQmlApplicationEngine qml;
};
