#pragma once
// `BooksRepository`, the application's one conversation partner with the web service: the
// catalogue request, the account check that exchanges the results, the results upload, sign-out.
// It keeps the credentials in the encrypted store so that the next start signs in by itself, and
// what the last good catalogue answer said for the screens. Everything runs on the Qt event loop.
#include "dani/rezultaty.h"
#include "dani/zbirnyk.h"
#include "platform/http_client.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <optional>
#include <nlohmann/json.hpp>

class EncryptedStore;
class Shov;

class BooksRepository : public QObject {
    Q_OBJECT
public:
    // `serviceHost` is the service's address without a trailing "/" (a build setting or the
    // --service option); credentials and results live in `sejf`; the catalogue comes through `shov`.
    BooksRepository(QString serviceHost, EncryptedStore& sejf, Shov& shov, QObject* parent = nullptr);

    // The catalogue request. An empty login means: use the stored credentials. The result is
    // none on success, else the error code: "1" (wrong login or password), "4." + a reason (no
    // usable answer, or a malformed collection record), "Classes or subjects are empty", or the
    // service's own refusal text. A refused request keeps the previous catalogue and credentials.
    QFuture<std::optional<QString>> zapytaiZbirnyky(QString login, QString password);
    // The account check: sends every result of the device and takes the service's copy back.
    // The device's copy is replaced only by an answer that holds a "books" list; failures are
    // dropped.
    QFuture<void> check(bool logout = false);
    // Sign-out: a last check, then credentials, results and settings are wiped and the catalogue
    // is requested again as a guest.
    QFuture<void> vyhid();

    // The collections to show for the filters and the search text, in catalogue order.
    QList<ZbirnykPtr> loadBooks(const Predmet& predmet, const QString& search, const Klas& klas, Mova mova) const;

    const Katalog& katalog() const { return katalog_; }
    const QList<Predmet>& predmety() const { return katalog_.predmety; }
    const QList<Klas>& klasy() const { return katalog_.klasy; }
    const QList<ZbirnykPtr>& zbirnyky() const { return katalog_.zbirnyky; }
    bool maZbirnyky() const { return maZbirnyky_; }  // whether a catalogue answer has arrived
    const QList<TemaPoshuku>& poshuk() const { return katalog_.poshuk; }
    const QString& login() const { return login_; }
    const QString& passHash() const { return passHash_; }
    const QString& salt() const { return salt_; }
    const QString& password() const { return password_; }
    const QString& paketPrefix() const { return paketPrefix_; }  // the answer's "PATH"
    const QString& deviceKey() const { return deviceKey_; }
    const QString& serviceHost() const { return serviceHost_; }

    // The results map as stored under "results" in the encrypted store; empty when absent or
    // unreadable. Start-up makes it `store`.
    ResultsMap daiRezultaty() const;
    // Writes `store` under "results" (the map saves itself where it was read from).
    bool zberegtyRezultaty();
    // Deletes everything in the encrypted store and empties `store`.
    void udalitDomaski();
    // Merges an account check answer into `store` and saves it (nothing without a "books" list).
    // `zarobleno`, the results earned since the check was sent, are kept where they are better.
    void setResult(const nlohmann::ordered_json& answer, const QList<QPair<QString, QString>>& zarobleno = {});
    // Sends one improved mark; the caller need not wait (failures are dropped). Nothing is sent
    // without a service host.
    QFuture<void> vidpravResultat(int kod, int zavdannya, int ocinka);
    // How long a request of the check or the upload may move no byte (HttpClient::stallTimeoutMs).
    void setStallTimeout(int ms) { http.setStallTimeout(ms); }

signals:
    // A catalogue answer replaced the catalogue, or the account's login changed.
    void zminyvsya();

private:
    QUrl adresa(const QString& path) const;
    QString katalogUri(const QString& login, const QString& password) const;
    std::optional<QString> pryiniatyVidpovid(const QByteArray& bytes, QString& login, const QString& password);

    QString serviceHost_;
    EncryptedStore& sejf;
    Shov& shov;
    HttpClient http;

    Katalog katalog_;
    bool maZbirnyky_ = false;
    QString paketPrefix_;
    QString deviceKey_;
    QString login_;
    QString passHash_;
    QString salt_;
    QString password_;
};

// The process-wide repository; start-up creates it, tests set their own.
BooksRepository& booksRepository();
void setBooksRepository(BooksRepository* instance);

