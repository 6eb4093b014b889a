/*
 * Runs GET, download and form POST requests on the Qt event loop and settles a QFuture for each. A
 * request method first calls started, which checks the address and returns an already failed
 * promise for a refused one, so nothing is sent. Otherwise send starts the transfer and a finished
 * handler fails or completes the promise, which the handler's lambda keeps alive through a shared
 * pointer. The methods differ in what counts as failure: get also rejects a status of 400 or more,
 * while download and postForm accept an error status as long as the transfer itself held.
 */
#include "platform/http_client.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QStringDecoder>
#include <memory>

namespace {
template <typename T>
void fail(QPromise<T>& promise, const QString& message) {
    // The exception must be stored before finish, since a finished promise accepts nothing more;
    // reading the future then rethrows the HttpError.
    promise.setException(std::make_exception_ptr(HttpError(message)));
    promise.finish();
}

// A started promise; already failed when `url` may not be requested.
template <typename T>
std::shared_ptr<QPromise<T>> started(const QUrl& url) {
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QString why;
    if (!HttpClient::allowed(url, &why)) fail(*promise, why);
    return promise;
}

// Set on a reply that zupynytyVse ended, so its end is not taken for a stall.
constexpr const char* zupyneno = "brinzola_zupyneno";

// Qt's error texts may quote the URL; the query (which may hold a password) is cut out of them.
QString networkError(const QNetworkReply* reply, const QUrl& url) {
    // Qt ends a stalled transfer the way an abort does.
    if (reply->error() == QNetworkReply::OperationCanceledError && !reply->property(zupyneno).toBool()) {
        // Rounds up to whole seconds: 30000 ms gives 30999 / 1000 = 30, and 1500 ms gives 2499 /
        // 1000 = 2.
        const int seconds = (reply->request().transferTimeout() + 999) / 1000;
        return QStringLiteral("No answer from %1 for %2 s.").arg(HttpClient::forLog(url)).arg(seconds);
    }
    QString text = reply->errorString();
    const QString safe = HttpClient::forLog(url);
    // The error text may hold the readable or the percent-encoded spelling of the address, so both
    // are replaced.
    text.replace(url.toString(), safe);
    text.replace(QString::fromUtf8(url.toEncoded()), safe);
    return text;
}

// Whether the transfer itself broke (no answer, or the connection failed mid-way), as opposed to
// the server answering with an error status.
bool transferBroken(const QNetworkReply* reply) {
    const auto error = reply->error();
    if (error == QNetworkReply::NoError) return false;
    // Qt numbers connection and proxy errors below ContentAccessDenied. A 404 lies above it and
    // has a status, so it is not broken; a higher code without a status is, because no response
    // head came.
    return error < QNetworkReply::ContentAccessDenied
           || !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

QString charsetOf(const QNetworkReply* reply) {
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    for (const QString& part : type.split(';')) {
        const QString parameter = part.trimmed();
        // For `text/html; charset="windows-1251"` the second part matches, and dropping the 8
        // characters of `charset=` and the quotes leaves windows-1251.
        if (parameter.startsWith("charset=", Qt::CaseInsensitive))
            return parameter.mid(8).remove('"').trimmed();
    }
    return {};
}

// A charset name that Qt does not know gives an invalid decoder and falls through to Latin-1,
// which has a character for every byte and so cannot fail.
QString decodeBody(const QByteArray& body, const QString& charset) {
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid()) return decoder.decode(body);
    }
    return QString::fromLatin1(body);
}

// Keeps the order and any repeated names. The fields (a, "1 2") and (b, "x&y") become
// `a=1%202&b=x%26y`; encoding both sides keeps a `&` or `=` inside a value from splitting it.
QByteArray formEncode(const FormFields& fields) {
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}
}  // namespace

HttpClient::HttpClient(QObject* parent) : QObject(parent) {}

bool HttpClient::allowed(const QUrl& url, QString* why) {
    const QString scheme = url.scheme().toLower();
    if (scheme == "https") return true;
    if (scheme == "http") {
        const QString host = url.host();
        // QHostAddress only parses literal IP addresses. Another host name gives a null address,
        // which is not loopback, so it is refused without a DNS lookup.
        if (host.compare("localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback()) return true;
        if (why) *why = "Plain HTTP is refused for " + forLog(url) + "; use HTTPS.";
        return false;
    }
    if (why) *why = "Unsupported address " + forLog(url) + ".";
    return false;
}

QString HttpClient::forLog(const QUrl& url) {
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

QNetworkReply* HttpClient::send(const QUrl& url, const QByteArray* formBody) {
    QNetworkRequest request(url);
    // Each redirect is checked like the first address, so a loopback HTTP request cannot be
    // sent on to a remote plain-HTTP host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(stallTimeout);
    QNetworkReply* reply = nullptr;
    if (formBody) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        reply = manager.post(request, *formBody);
    } else {
        reply = manager.get(request);
    }
    // Under the user-verified policy Qt waits at each redirect until redirectAllowed is emitted,
    // so this handler must either emit it or end the request.
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (allowed(target))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    return reply;
}

void HttpClient::zupynytyVse() {
    for (QNetworkReply* reply : manager.findChildren<QNetworkReply*>()) {
        // The mark must come before abort, which emits finished during the call, and the handlers
        // read the mark there. They use deleteLater, so the pointers in this list stay valid while
        // the loop runs.
        reply->setProperty(zupyneno, true);
        reply->abort();
    }
}

QFuture<QByteArray> HttpClient::get(const QUrl& url) {
    auto promise = started<QByteArray>(url);
    if (promise->future().isFinished()) return promise->future();
    QNetworkReply* reply = send(url, nullptr);
    connect(reply, &QNetworkReply::finished, this, [reply, promise, url] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The status is tested before the error because Qt also sets an error for 4xx and 5xx
        // answers, and the message should name the status. Without any response the status reads
        // as 0 and the error branch takes over.
        if (status >= 400) {
            const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            fail(*promise, QString("Request to %1 failed with status %2: %3.").arg(forLog(url)).arg(status).arg(reason));
        } else if (reply->error() != QNetworkReply::NoError) {
            fail(*promise, networkError(reply, url));
        } else {
            promise->addResult(reply->readAll());
            promise->finish();
        }
    });
    return promise->future();
}

QFuture<void> HttpClient::download(const QUrl& url, const QString& path, DownloadProgress progress) {
    auto promise = started<void>(url);
    if (promise->future().isFinished()) return promise->future();
    QNetworkReply* reply = send(url, nullptr);
    auto file = std::make_shared<QFile>(path);
    // The old file goes once the response has begun to arrive.
    auto openTarget = [file] {
        if (file->isOpen()) return true;
        QFile::remove(file->fileName());
        return file->open(QIODevice::WriteOnly);
    };
    connect(reply, &QNetworkReply::readyRead, this, [reply, file, openTarget] {
        if (!openTarget()) {
            reply->abort();
            return;
        }
        file->write(reply->readAll());
    });
    // Shared by the progress and finished handlers. It is set before abort because finished runs
    // inside that call and needs it to tell a cancellation from a stall; it also stops progress
    // from being called again after it returned false.
    auto cancelled = std::make_shared<bool>(false);
    if (progress)
        connect(reply, &QNetworkReply::downloadProgress, this, [reply, progress, cancelled](qint64 received, qint64 total) {
            if (*cancelled || progress(received, total)) return;
            *cancelled = true;
            reply->abort();
        });
    connect(reply, &QNetworkReply::finished, this, [reply, promise, file, url, openTarget, cancelled] {
        reply->deleteLater();
        if (*cancelled || transferBroken(reply)) {
            file->close();
            fail(*promise, *cancelled ? "Download of " + forLog(url) + " cancelled." : networkError(reply, url));
            return;
        }
        // Opening here as well covers an empty body, for which readyRead never came, so the target
        // is still replaced by an empty file. The flush pushes out buffered bytes before success
        // is reported.
        const bool written = openTarget() && file->write(reply->readAll()) >= 0 && file->flush()
                             && file->error() == QFileDevice::NoError;
        file->close();
        if (!written)
            fail(*promise, "Cannot write " + file->fileName() + ": " + file->errorString());
        else
            promise->finish();
    });
    return promise->future();
}

QFuture<QString> HttpClient::postForm(const QUrl& url, const FormFields& fields) {
    auto promise = started<QString>(url);
    if (promise->future().isFinished()) return promise->future();
    const QByteArray body = formEncode(fields);
    QNetworkReply* reply = send(url, &body);
    connect(reply, &QNetworkReply::finished, this, [reply, promise, url] {
        reply->deleteLater();
        // An error status still carries a body the caller reads; only a missing answer fails.
        if (transferBroken(reply)) {
            fail(*promise, networkError(reply, url));
            return;
        }
        promise->addResult(decodeBody(reply->readAll(), charsetOf(reply)));
        promise->finish();
    });
    return promise->future();
}
