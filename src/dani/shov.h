#pragma once
// `Shov` fetches a URL's bytes and keeps them: in memory for the whole run, and on disk (below
// the cache folder, in "eskizy") so that the catalogue and the covers show without a network.
#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>

class HttpClient;

class Shov : public QObject {
    Q_OBJECT
public:
    // `cacheDir` is the application cache directory; requests go through `http`.
    Shov(QString cacheDir, HttpClient& http, QObject* parent = nullptr);

    // The bytes of `url`: from memory when fetched before in this run (never for "books.php"
    // addresses), else from the network, else from the disk copy. Fails with HttpError
    // ("The first start requires Internet connection. \n" + the fetch error) when none has them.
    QFuture<QByteArray> dai(const QString& url);

    // Where the disk copy of `url` lives.
    QString diskCopyPath(const QString& url) const;

private:
    QString cacheDir;
    HttpClient& http;
    QHash<QString, QByteArray> karta;
};

// The process-wide store; main creates it, tests substitute their own.
Shov& shov();
void setShov(Shov* instance);
