#pragma once
// What the tests of the application's QML stand on: its service layer pointed at an address where
// nothing listens, fresh settings, the application root with its QML engine (Main.qml loaded only
// by tests that call `app.run()`), and a check that no QML warning was written.
#include "dani/books_repository.h"
#include "dani/rezultaty.h"
#include "dani/shov.h"
#include "platform/encrypted_store.h"
#include "platform/http_client.h"
#include "platform/opcii.h"
#include "qml_warnings.h"
#include "ui/my_app.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// The catalogue screen's service layer and the results map; nothing listens at its address.
struct Sluzhba {
    QTemporaryDir dir;
    EncryptedStore sejf{dir.filePath("sejf")};
    HttpClient http;
    Shov shov{dir.filePath("cache"), http, klyuchNazvKopiy(sejf)};
    BooksRepository repository{"http://127.0.0.1:9", sejf, shov};
    ResultsMap results = repository.daiRezultaty();
    Sluzhba() {
        setBooksRepository(&repository);
        setStore(&results);
    }
    ~Sluzhba() {
        setStore(nullptr);
        setBooksRepository(nullptr);
    }
};

class QmlStend : public ::testing::Test {
protected:
    QmlStend();
    ~QmlStend() override;
    void TearDown() override;

    // An object of the QML text, made in the application's engine; its items go into `vikno`.
    std::unique_ptr<QObject> stvoryty(const QByteArray& qml);
    // The value of a JavaScript expression in the application's engine, with Brinzola imported.
    QVariant obchyslyty(const QString& expression);
    // A shown window for items made by `stvoryty`.
    QQuickWindow& vikno();

    QmlWarnings warnings;
    Sluzhba sluzhba;
    Opcii settings;
    std::unique_ptr<MyApp> app;

private:
    std::unique_ptr<QQuickWindow> window;
};

// The image elements below `item` that show an SVG picture: those drawn by our engine (through
// "image://svg/") and the addresses of those Qt's SVG plugin would draw.
struct SvgZobrazhennya {
    QList<QQuickItem*> nashi;
    QStringList cherezQt;
};
SvgZobrazhennya svgZobrazhennya(QQuickItem* item);
