#pragma once
// A small HTTP server on loopback for the tests, whose answers can go wrong in the ways a real
// network does: no answer at all, a stall part way, a connection dropped part way, a slow trickle,
// an error status, a body that is no JSON. It serves on the event loop of the thread it lives in.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

enum class Zbii {
    Nemaie,                 // the whole answer at once
    ZavysaieDoZagolovkiv,   // takes the request and never answers
    ZavysaieVSeredyni,      // sends the head and half the body, then nothing
    ObryvVSeredyni,         // sends the head and half the body, then closes the connection
    Povilno,                // sends the body in small pieces, one every few milliseconds
};

struct Vidpovid {
    int status = 200;
    QByteArray body;
    Zbii zbii = Zbii::Nemaie;
};

class ZbiinyiServer : public QObject {
    Q_OBJECT
public:
    // Listens on `port`; 0 picks a free one.
    explicit ZbiinyiServer(quint16 port = 0);
    // "http://127.0.0.1:<port>".
    QString url() const;
    // The answer for a path (the query left out); other paths get 404.
    void setAnswer(const QString& path, Vidpovid vidpovid) { answers.insert(path, std::move(vidpovid)); }
    // How many requests have come for a path.
    int requests(const QString& path) const { return counts.value(path); }
    // The form bodies of the requests for a path, in order.
    QList<QByteArray> bodies(const QString& path) const { return received.value(path); }

private:
    void serve(QTcpSocket* socket);

    QTcpServer server;
    QHash<QString, Vidpovid> answers;
    QHash<QString, int> counts;
    QHash<QString, QList<QByteArray>> received;
};

// The "task=mark" pairs an account check's form body carries, in its order.
QStringList checkedMarks(const QByteArray& body);
