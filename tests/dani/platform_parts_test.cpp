// The platform parts the service layer stands on: the encrypted store, the device identity and
// the HTTP client's address check and stall limit.
#include "platform/device_identity.h"
#include "platform/encrypted_store.h"
#include "platform/http_client.h"
#include "qt_printers.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class EncryptedStoreTest : public testing::Test {
protected:
    QString path() const { return folder.path() + "/sejf"; }
    // Lists the data files that the store has set aside under a new name.
    QStringList damaged() const { return QDir(path()).entryList({"*.damaged-*"}, QDir::Files); }
    QTemporaryDir folder;
};
}  // namespace

TEST_F(EncryptedStoreTest, ValuesSurviveAReopenAndAreNotReadableOnDisk) {
    {
        // The inner block ends this store's life, so what the second one reads can only come from
        // the disk.
        EncryptedStore store(path());
        ASSERT_TRUE(store.write("login", "demo@brinzola.local"));
        ASSERT_TRUE(store.write("password", "p&ss #1"));
        ASSERT_TRUE(store.remove("password"));
        ASSERT_TRUE(store.write("results", "{}"));
    }
    EncryptedStore store(path());
    EXPECT_EQ(store.read("login"), "demo@brinzola.local");
    // A removed key reads as nullopt, which differs from a stored empty string.
    EXPECT_EQ(store.read("password"), std::nullopt);
    EXPECT_EQ(store.keys(), QStringList({"login", "results"}));
    EXPECT_FALSE(readAll(store.dataPath()).contains("brinzola"));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    // Masking with the group and other bits must leave nothing: only the owner may have access to
    // the key file.
    EXPECT_EQ(QFile::permissions(store.keyPath()) & others, QFile::Permissions());
    ASSERT_TRUE(store.deleteAll());
    EXPECT_TRUE(EncryptedStore(path()).keys().isEmpty());
}

TEST_F(EncryptedStoreTest, DamagedFilesAreKeptAsideAndTheStoreStartsEmpty) {
    struct Damage {
        const char* what;
        // Changes the files behind an open store, which supplies their paths.
        std::function<void(const EncryptedStore&)> apply;
    };
    const Damage table[] = {
        {"a flipped byte", [](const EncryptedStore& s) {
             QByteArray bytes = readAll(s.dataPath());
             // Flips a single bit near the end. The length and the start of the file stay as they
             // were, so only a check over the content can notice it.
             bytes[bytes.size() - 3] = char(bytes[bytes.size() - 3] ^ 0x20);
             writeAll(s.dataPath(), bytes);
         }},
        {"a truncated file", [](const EncryptedStore& s) { writeAll(s.dataPath(), "BRZ1"); }},
        {"another key", [](const EncryptedStore& s) { writeAll(s.keyPath(), QByteArray(32, 'k')); }},
        {"a lost key", [](const EncryptedStore& s) { QFile::remove(s.keyPath()); }},
    };
    for (const Damage& damage : table) {
        // Each case starts with an empty folder, so the single copy counted below belongs to this
        // case.
        QDir(path()).removeRecursively();
        QByteArray original;
        {
            EncryptedStore store(path());
            store.write("login", "child");
            damage.apply(store);
            // Read after the damage and before the reopening. In the two key cases the data file
            // itself is unharmed, and the copy kept aside must equal it byte for byte.
            original = readAll(store.dataPath());
        }
        EncryptedStore reopened(path());
        EXPECT_EQ(reopened.read("login"), std::nullopt) << damage.what;
        ASSERT_EQ(damaged().size(), 1) << damage.what;
        EXPECT_EQ(readAll(path() + "/" + damaged().first()), original) << damage.what;
        // The store works again and never touches the copy kept aside.
        EXPECT_TRUE(reopened.write("login", "again")) << damage.what;
        // A third store has to read what the second wrote, which shows that the key and data on
        // disk match again. A mismatch would also raise the count of copies to 2.
        EXPECT_EQ(EncryptedStore(path()).read("login"), "again") << damage.what;
        EXPECT_EQ(damaged().size(), 1) << damage.what;
    }
}

TEST(DeviceIdentity, KeyIsTheShortenedSha256OfTheProductId) {
    // SHA-256 gives 64 hex digits, and the key is the first 32 of them.
    EXPECT_EQ(deviceKeyFor("abc"), "ba7816bf8f01cfea414140de5dae2223");
    EXPECT_EQ(deviceKey().size(), 32);
    // The key has to be the same on each call, because it becomes part of the sign-in address.
    EXPECT_EQ(deviceKey(), deviceKey());
    EXPECT_TRUE(operatingSystemText().startsWith(QSysInfo::kernelType() + "-"));
}

TEST(HttpClientAddresses, PlainHttpOnlyForALoopbackHost) {
    const std::pair<const char*, bool> table[] = {
        {"https://books.example.org/x", true},      {"http://127.0.0.1:8734/x", true},
        {"http://127.3.4.5/x", true},               {"http://localhost:1/x", true},
        {"http://[::1]:8080/x", true},              {"http://books.example.org/x", false},
        {"http://10.0.0.1/x?login=a&pass=b", false}, {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false}};
    for (const auto& [url, allowed] : table) EXPECT_EQ(HttpClient::allowed(QUrl(url)), allowed) << url;
    QString why;
    // The reason is an optional output. It must leave out the query, which is where the login and
    // password travel.
    HttpClient::allowed(QUrl("http://10.0.0.1/x?login=a&pass=secret"), &why);
    EXPECT_FALSE(why.contains("secret")) << why.toStdString();
    // User info, query and fragment are dropped; scheme, host and path remain.
    EXPECT_EQ(HttpClient::forLog(QUrl("https://u:p@h/x?pass=secret#f")), "https://h/x");
}

// A server that reads the request and then sends `start` (nothing, or a head and part of a
// body) and falls silent.
class StallingServer {
public:
    // The server has no thread of its own, so it answers only while the test's thread processes
    // events. The lambdas hold copies of start, and nothing closes the connection, so the client
    // sees silence rather than an end.
    explicit StallingServer(QByteArray start) {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this, start] {
            QTcpSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, start] {
                socket->readAll();
                if (!start.isEmpty()) socket->write(start);
            });
        });
    }
    QUrl url(const QString& path) const {
        // The query carries a password so that the test can look for it in the error texts.
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2?login=a&pass=secret").arg(server.serverPort()).arg(path));
    }

private:
    QTcpServer server;
};

TEST(HttpClientStall, ARequestThatStallsFailsWithAPlainMessage) {
    StallingServer silent({});
    // The head promises 1000 bytes and 10 follow, so the download stalls after a good status, in
    // the middle of the body.
    StallingServer halfway("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
    QTemporaryDir folder;
    HttpClient client;
    // This limit is shorter than a second, yet the message below says 1 s: the time is not rounded
    // down to 0.
    client.setStallTimeout(300);
    const std::pair<const char*, std::function<void()>> requests[] = {
        {"get", [&] { awaitInThisThread(client.get(silent.url("/catalogue"))); }},
        {"post", [&] { awaitInThisThread(client.postForm(silent.url("/check"), {{"pass", "secret"}})); }},
        {"download", [&] { awaitInThisThread(client.download(halfway.url("/p.zip"), folder.filePath("p.zip"))); }},
    };
    // The same message is expected whether the silence comes before the answer or halfway through
    // it.
    for (const auto& [kind, request] : requests) {
        try {
            request();
            ADD_FAILURE() << kind << " did not fail";
        } catch (const HttpError& error) {
            EXPECT_TRUE(error.message().startsWith("No answer from http://127.0.0.1:")) << kind << ": " << error.what();
            EXPECT_TRUE(error.message().endsWith("for 1 s.")) << kind << ": " << error.what();
            EXPECT_FALSE(error.message().contains("secret")) << kind;
        }
    }
}
