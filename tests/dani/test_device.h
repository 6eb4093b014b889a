#pragma once
// One run of the application on the device for the tests of the service layer, and the wait for
// its futures on the event loop.
#include "dani/books_repository.h"
#include "dani/shov.h"
#include "gra/ocinka_zavdannya.h"
#include "platform/encrypted_store.h"
#include "platform/opcii.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>
#include <gtest/gtest.h>

// Waits for `future` on this thread's event loop, a minute at most. `turns`, when given, counts
// the turns of a 10 ms timer meanwhile: whether the loop went on while the future was pending.
template <typename T>
T wait(QFuture<T> future, int* turns = nullptr) {
    QEventLoop loop;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    QTimer tick;
    if (turns) QObject::connect(&tick, &QTimer::timeout, [turns] { ++*turns; });
    tick.start(10);
    watcher.setFuture(future);
    if (!future.isFinished()) loop.exec();
    EXPECT_TRUE(future.isFinished()) << "no answer within a minute";
    if constexpr (!std::is_void_v<T>) return future.result();
}

// A task finished as the application's task screen finishes it: an improved mark goes to the
// service through `repository`. Returns the kept mark.
inline int zavershyZavdannyaDo(BooksRepository& repository, int kod, int zavdannya, int pomylky, int sproby) {
    return zavershyZavdannya(kod, zavdannya, pomylky, sproby, [&repository](int k, int z, int ocinka) {
        repository.vidpravResultat(k, z, ocinka);
    });
}

// One run of the application on the device: its cache folder, encrypted store, settings and
// results map, and the repository over them.
struct Device {
    Device(const QString& folder, const QString& serviceUrl)
        : cacheDir(folder + "/cache"), sejf(folder + "/sejf"), klyuchi(folder + "/klyuchi"),
          shov(cacheDir, http, klyuchNazvKopiy(klyuchi)), repository(serviceUrl, sejf, shov) {
        setOpcii(&settings);
        setStore(&results);
        setShov(&shov);
        setBooksRepository(&repository);
        results = repository.daiRezultaty();
    }
    ~Device() {
        setBooksRepository(nullptr);
        setShov(nullptr);
        setStore(nullptr);
        setOpcii(nullptr);
    }
    std::optional<QString> signIn(const QString& login = {}, const QString& password = {}) {
        return wait(repository.zapytaiZbirnyky(login, password));
    }
    QList<int> codes() const {
        QList<int> result;
        for (const ZbirnykPtr& z : repository.zbirnyky()) result << z->id;
        return result;
    }

    QString cacheDir;
    EncryptedStore sejf;
    EncryptedStore klyuchi;
    Opcii settings;
    ResultsMap results;
    HttpClient http;
    Shov shov;
    BooksRepository repository;
};
