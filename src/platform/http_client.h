#pragma once
// HTTP on the Qt event loop of the thread that owns the client. HTTPS is checked as usual;
// plain HTTP is accepted only for a loopback host, because the service's protocol carries the
// password in the query. Messages never carry a URL's query.
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <stdexcept>

class HttpError : public std::runtime_error {
public:
    explicit HttpError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

using FormFields = QList<QPair<QString, QString>>;
// Told of every step of a download (`total` is -1 while unknown); false ends the download.
using DownloadProgress = std::function<bool(qint64 received, qint64 total)>;

class HttpClient : public QObject {
    Q_OBJECT
public:
    // A request that moves no byte for this long fails ("No answer from <url> for <n> s.").
    static constexpr int stallTimeoutMs = 30000;

    explicit HttpClient(QObject* parent = nullptr);
    // Another stall limit, for the requests sent from now on.
    void setStallTimeout(int ms) { stallTimeout = ms; }

    // The whole body. A network failure or a status of 400 or more fails with HttpError
    // ("Request to <url> failed with status <n>: <reason>.").
    QFuture<QByteArray> get(const QUrl& url);
    // The body streamed to `path` (replaced once the response head has arrived); the status is not
    // examined. A network failure fails with HttpError, and so does a download that `progress`
    // ends ("Download of <url> cancelled.").
    QFuture<void> download(const QUrl& url, const QString& path, DownloadProgress progress = {});
    // POSTs `fields` form-encoded; the body decoded by the declared charset, Latin-1 when none.
    QFuture<QString> postForm(const QUrl& url, const FormFields& fields);

    // Ends every request still on its way; their futures fail at once. For the end of the run,
    // while whoever waits for them is still there.
    void zupynytyVse();

    // Whether a request to `url` may be sent; `why` gets the reason when not.
    static bool allowed(const QUrl& url, QString* why = nullptr);
    // `url` as it may appear in logs and messages: without query, fragment and user info.
    static QString forLog(const QUrl& url);

private:
    QNetworkReply* send(const QUrl& url, const QByteArray* formBody);

    QNetworkAccessManager manager;
    int stallTimeout = stallTimeoutMs;
};

// Runs a local event loop in the calling thread until `future` is finished; for worker threads
// whose network requests resume on their own loop. Rethrows the future's exception.
template <typename T>
T awaitInThisThread(QFuture<T> future) {
    if (!future.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished()) loop.exec();
    }
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();  // rethrows a stored exception
    else
        return future.result();
}
