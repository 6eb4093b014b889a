#include "dani/shov.h"

#include "platform/http_client.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPromise>
#include <QSaveFile>
#include <memory>

Shov::Shov(QString cacheDirectory, HttpClient& client, QObject* parent)
    : QObject(parent), cacheDir(std::move(cacheDirectory)), http(client) {}

QString Shov::diskCopyPath(const QString& url) const {
    const QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex();
    return cacheDir + "/eskizy/" + QString::fromLatin1(digest.left(32));
}

QFuture<QByteArray> Shov::dai(const QString& url) {
    const auto known = karta.constFind(url);
    if (known != karta.constEnd() && !url.contains("books.php")) return QtFuture::makeReadyFuture(*known);

    QDir().mkpath(cacheDir + "/eskizy");
    const QString copyPath = diskCopyPath(url);
    auto promise = std::make_shared<QPromise<QByteArray>>();
    promise->start();
    http.get(QUrl(url)).then(this, [this, url, copyPath, promise](QFuture<QByteArray> fetched) {
        QByteArray bytes;
        try {
            bytes = fetched.result();
            QSaveFile copy(copyPath);
            // A copy that cannot be written still leaves the fetched bytes.
            if (copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size()) copy.commit();
        } catch (const HttpError& error) {
            QFile copy(copyPath);
            if (!copy.open(QIODevice::ReadOnly)) {
                promise->setException(std::make_exception_ptr(
                    HttpError("The first start requires Internet connection. \n" + error.message())));
                promise->finish();
                return;
            }
            bytes = copy.readAll();
        }
        karta.insert(url, bytes);
        promise->addResult(bytes);
        promise->finish();
    });
    return promise->future();
}

namespace {
Shov* current = nullptr;
}

Shov& shov() {
    if (!current) qFatal("shov: main creates the store before anything asks for it");
    return *current;
}

void setShov(Shov* instance) { current = instance; }
