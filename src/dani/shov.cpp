/*
 * Serves the bytes of an address from the first source that has them: the map of this run, then
 * the network, then a file in the cache folder. `dai` answers at once from the map, or starts a
 * request and hands back a future that the request's continuation completes. The continuation
 * decides what is kept: a usable answer goes to disk and, unless the address must be asked afresh,
 * into the map. File names depend on the key given at construction, so the next run needs the same
 * key to find them.
 */
#include "dani/shov.h"

#include "platform/encrypted_store.h"
#include "platform/http_client.h"
#include "platform/spilnyi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QPromise>
#include <QRandomGenerator>
#include <QSaveFile>
#include <memory>

namespace {
const QString klyuchVSejfi = QStringLiteral("eskizy_key");

// 32 hex digits are the first 16 bytes of the digest. Keyed and old names share this form and
// differ by the digest alone.
QString copyName(const QByteArray& digest) { return QString::fromLatin1(digest.toHex().left(32)); }
}  // namespace

QByteArray klyuchNazvKopiy(EncryptedStore& store) {
    // An empty stored value counts as no key, so a new one is made and stored over it.
    if (const auto kept = store.read(klyuchVSejfi); kept && !kept->isEmpty()) return QByteArray::fromBase64(kept->toLatin1());
    QByteArray key(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(key.begin(), key.end());
    if (!store.write(klyuchVSejfi, QString::fromLatin1(key.toBase64())))
        qWarning() << "eskizy: the key of the copies' names is not kept; copies of this run are not found next time";
    return key;
}

QString tekaKlyuchaKopiy() { return EncryptedStore::defaultFolder() + QStringLiteral("/eskizy"); }

Shov::Shov(QString cacheDirectory, HttpClient& client, QByteArray key, QObject* parent)
    : QObject(parent), cacheDir(std::move(cacheDirectory)), http(client), nameKey(std::move(key)) {}

QString Shov::diskCopyPath(const QString& url) const {
    return cacheDir + "/eskizy/" + copyName(QMessageAuthenticationCode::hash(url.toUtf8(), nameKey, QCryptographicHash::Sha256));
}

QString Shov::legacyCopyPath(const QString& url) const {
    return cacheDir + "/eskizy/" + copyName(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256));
}

bool Shov::zavzhdyZanovo(const QString& url) {
    if (url.contains(QLatin1String("books.php"))) return true;
    // The query is not part of the path and trailing slashes are dropped, so
    // "/bookreader/get-books/?a=1" matches too.
    QString path = QUrl(url).path(QUrl::FullyDecoded);
    while (path.endsWith('/')) path.chop(1);
    return path.endsWith(QLatin1String(katalogShlyakh));
}

QFuture<QByteArray> Shov::dai(const QString& url, const Hodytsia& hodytsia) {
    const bool zanovo = zavzhdyZanovo(url);
    const auto known = karta.constFind(url);
    if (known != karta.constEnd() && !zanovo) return QtFuture::makeReadyFuture(*known);

    QDir().mkpath(cacheDir + "/eskizy");
    const QString copyPath = diskCopyPath(url);
    // A copy kept under its old name is given its keyed name.
    if (const QString legacy = legacyCopyPath(url); QFile::exists(legacy) && !QFile::exists(copyPath))
        QFile::rename(legacy, copyPath);
    // The old file is still there when both names existed and the rename was skipped; the keyed
    // copy wins.
    QFile::remove(legacyCopyPath(url));
    auto promise = std::make_shared<QPromise<QByteArray>>();
    promise->start();
    // The continuation takes the future itself, so that a failed fetch throws from result() inside
    // the try.
    http.get(QUrl(url)).then(this, [this, url, zanovo, copyPath, promise, hodytsia](QFuture<QByteArray> fetched) {
        QByteArray bytes;
        bool fresh = false;
        try {
            bytes = fetched.result();
            fresh = !hodytsia || hodytsia(bytes);
            // An unusable answer without a readable copy passes both branches: it is handed on as
            // fetched and stored nowhere.
            if (QFile kept(copyPath); !fresh && kept.open(QIODevice::ReadOnly)) {
                qWarning().noquote() << "eskizy: an unusable answer from" << HttpClient::forLog(QUrl(url)) << "- the copy is used";
                bytes = kept.readAll();
            } else if (fresh) {
                // QSaveFile replaces the old copy at commit, so a write that breaks off leaves the
                // earlier copy whole.
                QSaveFile copy(copyPath);
                // A copy that cannot be written still leaves the fetched bytes.
                if (copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size()) copy.commit();
            }
        } catch (const HttpError& error) {
            QFile copy(copyPath);
            if (!copy.open(QIODevice::ReadOnly)) {
                promise->setException(std::make_exception_ptr(
                    HttpError(bezMerezhi + error.message())));
                promise->finish();
                return;
            }
            bytes = copy.readAll();
        }
        // Only a fresh answer is kept for the run, and only where it may answer again; after a
        // failure the next request asks again.
        if (fresh && !zanovo) karta.insert(url, bytes);
        promise->addResult(bytes);
        promise->finish();
    });
    return promise->future();
}

namespace {
Spilnyi<Shov> current("shov");
}

Shov& shov() { return current.get(); }

void setShov(Shov* instance) { current.set(instance); }
