#pragma once
// `Shov` fetches a URL's bytes and keeps them: in memory for the whole run (but the catalogue's,
// which change while the app runs), and on disk (below the cache folder, in "eskizy") so that
// the catalogue and the covers show without a network.
// A disk copy is named by a keyed digest of its URL (the URL of a catalogue carries the
// password), with a key of this device that never leaves the encrypted store.
#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class EncryptedStore;
class HttpClient;

// The path of the catalogue request below the service host.
inline constexpr char katalogShlyakh[] = "/bookreader/get-books";
// How the failure of a fetch with neither network nor disk copy begins.
inline constexpr char bezMerezhi[] = "The first start requires Internet connection. \n";

class Shov : public QObject {
    Q_OBJECT
public:
    // `cacheDir` is the application cache directory; requests go through `http`; `nameKey` keys the
    // names of the disk copies (klyuchNazvKopiy).
    Shov(QString cacheDir, HttpClient& http, QByteArray nameKey, QObject* parent = nullptr);

    // Whether fetched bytes are an answer worth keeping.
    using Hodytsia = std::function<bool(const QByteArray&)>;

    // The bytes of `url`: from memory when fetched before in this run (never for the addresses
    // `zavzhdyZanovo` names), else from the network, else from the disk copy. Fails with HttpError
    // (`bezMerezhi` + the fetch error) when none has them.
    // Fetched bytes that `hodytsia` refuses (a page of a captive portal instead of the catalogue)
    // never replace the disk copy; the copy is given instead while there is one.
    QFuture<QByteArray> dai(const QString& url, const Hodytsia& hodytsia = {});

    // Where the disk copy of `url` lives.
    QString diskCopyPath(const QString& url) const;

    // Whether `url` goes to the network on every request: the catalogue (its path, whatever the
    // service host and the query), whose collections and homework change while the app runs,
    // and any address holding "books.php".
    static bool zavzhdyZanovo(const QString& url);

private:
    // The name copies had before they were keyed; a copy found there moves to its keyed name.
    QString legacyCopyPath(const QString& url) const;

    QString cacheDir;
    HttpClient& http;
    QByteArray nameKey;
    QHash<QString, QByteArray> karta;
};

// This device's key for the names of the disk copies: kept in `store`, made at the first call.
// The store is its own (tekaKlyuchaKopiy), because the account's store is emptied on every
// account check.
QByteArray klyuchNazvKopiy(EncryptedStore& store);
QString tekaKlyuchaKopiy();

// The process-wide store; start-up creates it, tests set their own.
Shov& shov();
void setShov(Shov* instance);
