/*
 * Plays a scripted HTTP service over loopback sockets. Each connection's bytes gather in
 * properties on the socket until serve sees a whole request, which it counts, records and answers
 * by path with the failure set for it. Everything runs on signals and timers, so the owning
 * thread's event loop must turn for an answer to go out.
 */
#include "zbiinyi_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <nlohmann/json.hpp>

namespace {
constexpr int povilnyiShmatok = 256;    // bytes per piece of a slow answer
constexpr int povilnyiInterval = 20;    // milliseconds before each piece

// Content-Length declares the whole body even when serve sends only half of it, which is how a
// client can tell that bytes are lacking.
QByteArray head(const Vidpovid& v) {
    return "HTTP/1.1 " + QByteArray::number(v.status) + (v.status < 400 ? " OK" : " Failed")
           + "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(v.body.size())
           + "\r\nConnection: close\r\n\r\n";
}

// Sends `bytes` piece by piece, each after a pause, while the socket lasts, then closes it.
void trickle(QPointer<QTcpSocket> socket, QByteArray bytes) {
    // The socket is the timer's context, so its deletion cancels the pending piece. 600 bytes
    // leave as 256, 256 and 88, and the connection closes right after the last.
    QTimer::singleShot(povilnyiInterval, socket, [socket, bytes]() mutable {
        if (!socket) return;
        socket->write(bytes.left(povilnyiShmatok));
        bytes.remove(0, povilnyiShmatok);
        if (bytes.isEmpty())
            socket->disconnectFromHost();
        else
            trickle(socket, bytes);
    });
}
}  // namespace

ZbiinyiServer::ZbiinyiServer(quint16 port) {
    server.listen(QHostAddress::LocalHost, port);
    connect(&server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is drained.
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QString ZbiinyiServer::url() const { return "http://127.0.0.1:" + QString::number(server.serverPort()); }

void ZbiinyiServer::serve(QTcpSocket* socket) {
    // The whole request (head, and a body of Content-Length bytes) is there before it is answered.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const qsizetype end = request.indexOf("\r\n\r\n");
    // The mark keeps bytes that arrive after the answer from being served as a second request.
    if (end < 0 || socket->property("answered").toBool()) return;
    qsizetype length = 0;
    for (const QByteArray& line : request.left(end).split('\n'))
        if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
    // The 4 is the blank line's length: with the head ending at 80 and a body of 20, 104 bytes are
    // needed.
    if (request.size() < end + 4 + length) return;
    socket->setProperty("answered", true);

    const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
    // "GET /a?x=1 HTTP/1.1" gives the path "/a", so the query plays no part in choosing the
    // answer.
    const QString path = QUrl(QString::fromLatin1(first.value(1))).path();
    // Counting comes before the answer, so a request left hanging or cut off counts too.
    ++counts[path];
    received[path] << request.mid(end + 4, length);
    const Vidpovid v = answers.value(path, Vidpovid{404, "<html><body>404 Not Found</body></html>", Zbii::Nemaie});
    const QByteArray half = v.body.left(v.body.size() / 2);
    switch (v.zbii) {
    case Zbii::Nemaie:
        socket->write(head(v) + v.body);
        socket->disconnectFromHost();
        break;
    case Zbii::ZavysaieDoZagolovkiv:
        break;
    case Zbii::ZavysaieVSeredyni:
        socket->write(head(v) + half);
        break;
    case Zbii::ObryvVSeredyni:
        socket->write(head(v) + half);
        // abort discards what is still buffered, so the half must be flushed first.
        socket->flush();
        socket->abort();
        break;
    case Zbii::Povilno:
        trickle(QPointer<QTcpSocket>(socket), head(v) + v.body);
        break;
    }
}

// Text that does not parse gives an empty list, as exceptions are off in parse. A task with
// task_ID "5" and mark "9" becomes "5=9".
QStringList checkedMarks(const QByteArray& body) {
    QStringList marks;
    const QString text = QUrlQuery(QString::fromUtf8(body)).queryItemValue("text", QUrl::FullyDecoded);
    const auto json = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
    if (!json.is_object()) return marks;
    for (const auto& book : json["books"])
        for (const auto& task : book["task"])
            marks << QString::fromStdString(task["task_ID"].get<std::string>() + "=" + task["mark"].get<std::string>());
    return marks;
}
