/*
 * Talks to the web service and keeps what the screens read from its answers. A sign-in fetches the
 * catalogue through the cache, pryiniatyVidpovid installs it together with the account's fields,
 * and check then posts the device's marks and merges the reply. That order matters, because check
 * builds its request from the catalogue and the account fields. Sign-out runs the same check
 * first, wipes the device and starts a guest request. The results map `store()` is shared by all
 * of this and may change while a request is under way.
 */
#include "dani/books_repository.h"

#include "dani/json_text.h"
#include "dani/shov.h"
#include "platform/device_identity.h"
#include "platform/encrypted_store.h"
#include "platform/opcii.h"
#include "platform/spilnyi.h"

#include <QCryptographicHash>
#include <QPromise>
#include <QtDebug>
#include <memory>

using nlohmann::ordered_json;

namespace {
// Keeps a value from breaking the query: "a&b" becomes "a%26b". The encoded form is plain ASCII,
// so reading it as Latin-1 loses nothing.
QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QString md5Hex(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// A key that holds JSON null counts as missing, so callers need only one test.
bool present(const ordered_json& answer, const char* key) {
    const auto it = answer.find(key);
    return it != answer.end() && !it->is_null();
}

template <typename T>
void resolve(QPromise<T>& promise, T value) {
    // The value goes in before finish, since a finished promise takes no more results.
    promise.addResult(std::move(value));
    promise.finish();
}
}  // namespace

BooksRepository::BooksRepository(QString serviceHost, EncryptedStore& store, Shov& cache, QObject* parent)
    : QObject(parent), serviceHost_(std::move(serviceHost)), sejf(store), shov(cache) {
    while (serviceHost_.endsWith('/')) serviceHost_.chop(1);
}

QUrl BooksRepository::adresa(const QString& path) const { return QUrl(serviceHost_ + path); }

// Reads deviceKey_, so zapytaiZbirnyky sets that field before it builds the address.
QString BooksRepository::katalogUri(const QString& login, const QString& password) const {
    return serviceHost_ + katalogShlyakh + "/?login=" + encoded(login) + "&pass=" + encoded(password)
           + "&imei=" + encoded(deviceKey_) + "&os=" + encoded(operatingSystemText());
}

QFuture<std::optional<QString>> BooksRepository::zapytaiZbirnyky(QString login, QString password) {
    if (login.isEmpty()) {
        // With nothing stored both values become empty, and the request goes out as a guest's.
        login = sejf.read("login").value_or(QString());
        password = sejf.read("password").value_or(QString());
    }
    // The leading "::" picks the free function; the plain name would be the member getter, which
    // returns this very field.
    deviceKey_ = ::deviceKey();

    // Shared because QPromise cannot be copied, while the outer and the inner continuation both
    // need to resolve it.
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    // An answer that is no JSON object (a captive portal's page, a cut answer) keeps the last copy.
    const auto jeObjektom = [](const QByteArray& bytes) {
        // The brace test is needed because accept alone would also pass valid JSON such as "[]" or
        // "12".
        return bytes.trimmed().startsWith('{') && ordered_json::accept(bytes.begin(), bytes.end());
    };
    // The lambda is mutable so that pryiniatyVidpovid can replace the captured login with the name
    // the service reports. The inner continuation copies login after that, so the reported name is
    // the one stored.
    shov.dai(katalogUri(login, password), jeObjektom).then(this, [this, login, password, promise](QFuture<QByteArray> fetched) mutable {
        std::optional<QString> code;
        try {
            // A failed fetch is rethrown by result() and ends as a "4." code, like an unreadable
            // answer.
            const QByteArray bytes = fetched.result();
            code = pryiniatyVidpovid(bytes, login, password);
        } catch (const std::exception& error) {
            code = "4." + QString::fromUtf8(error.what());
        }
        // A refusal stops before the check, so the stored credentials and results stay untouched.
        if (code) {
            resolve(*promise, code);
            return;
        }
        // The check empties the encrypted store, so the credentials are written after it.
        check().then(this, [this, login, password, promise](QFuture<void>) {
            sejf.write("login", login);
            sejf.write("password", password);
            resolve(*promise, std::optional<QString>());
        });
    });
    return promise->future();
}

// Reads a catalogue answer: its error code, or none once the repository holds the
// new catalogue and the account's credentials.
std::optional<QString> BooksRepository::pryiniatyVidpovid(const QByteArray& bytes, QString& login, const QString& password) {
    // No bytes at all read as a text that is no JSON, so they fail like any unreadable answer.
    const QByteArray text = bytes.isEmpty() ? QByteArray("books list is null") : bytes;
    ordered_json answer;
    try {
        answer = ordered_json::parse(text.constBegin(), text.constEnd());
    } catch (const ordered_json::exception& error) {
        return "4." + QString::fromUtf8(error.what());
    }
    if (!answer.is_object()) return QString("4.The answer is not a JSON object");
    // Tested before the lists, so a refusal that carries no lists still returns its own code.
    // Through textForm the number 1 and the text "1" give the same code.
    if (present(answer, "PRIZNAK")) return textForm(answer["PRIZNAK"]);
    if (!present(answer, "CLASSES") || !present(answer, "SUBJECTS")) return QString("Classes or subjects are empty");

    // Filled as a local and moved into katalog_ only when complete; each error return above that
    // move leaves the old catalogue and account in place.
    Katalog katalog;
    try {
        katalog = rozberySpysok(answer);
    } catch (const KatalogError& error) {
        // The previous catalogue stays; the screens show why.
        return "4." + QString::fromUtf8(error.what());
    }
    paketPrefix_ = present(answer, "PATH") ? textForm(answer["PATH"]) : QString();
    katalog_ = std::move(katalog);
    maZbirnyky_ = true;
    if (present(answer, "CURRENT_USER")) {
        const QString current = textForm(answer["CURRENT_USER"]);
        // login is the caller's variable, so this also changes what gets stored later. An empty
        // name keeps the login that was sent.
        if (!current.isEmpty()) login = current;
    }
    login_ = login;
    // A missing salt becomes the text "null", and that text is hashed in front of the password
    // like any other salt.
    salt_ = present(answer, "SALT") ? textForm(answer["SALT"]) : QString("null");
    passHash_ = md5Hex(salt_ + password);
    password_ = password;
    // Emitted once every field is set, so a directly connected slot sees the new catalogue and
    // account together. The account check has not run yet, so `store()` still holds the device's
    // own marks.
    emit zminyvsya();
    return std::nullopt;
}

QFuture<void> BooksRepository::check(bool logout) {
    // Made an array explicitly: with an empty catalogue the request then carries [] and not null.
    ordered_json books = ordered_json::array();
    for (const ZbirnykPtr& zbirnyk : katalog_.zbirnyky)
        books.push_back({{"book_ID", std::to_string(zbirnyk->id)}, {"task", daiOcinkyZavdan(zbirnyk->id, store())}});
    const ordered_json text = {{"books", books}};
    const FormFields form{{"login", login_},
                          {"pass", password_},
                          {"imei", deviceKey_},
                          {"text", QString::fromStdString(text.dump())},
                          {"logout", logout ? "true" : "false"}};

    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // The child may finish a task while the check is in flight: its mark must outlive the answer.
    const ResultsMap nadislano = store();
    http.postForm(adresa("/bookreader/check-uncript"), form).then(this, [this, promise, nadislano](QFuture<QString> posted) {
        try {
            // result() rethrows a failed request, which the catch below logs.
            const std::string body = posted.result().toStdString();
            // With exceptions switched off, malformed text gives a discarded value, which
            // is_object() rejects.
            const ordered_json answer = ordered_json::parse(body, nullptr, false);
            const auto books = answer.is_object() ? answer.find("books") : answer.end();
            // Only a usable answer replaces the device's results; anything else keeps them.
            if (answer.is_object() && books != answer.end() && books->is_array()) {
                // Compared before udalitDomaski empties `store()`; afterwards a mark earned during
                // the request could no longer be found.
                const auto zarobleno = zaroblenoPislya(nadislano, store());
                udalitDomaski();
                setResult(answer, zarobleno);
            } else {
                qWarning() << "account check: the answer holds no results list; the device's results are kept";
            }
        } catch (const std::exception& error) {
            qWarning().noquote() << "account check failed:" << error.what();
        }
        // Reached after a failure too, so sign-in and sign-out carry on when the service cannot be
        // reached.
        promise->finish();
    });
    return promise->future();
}

QFuture<void> BooksRepository::vyhid() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // The check needs the login and password for its request, so the fields are cleared only once
    // it has ended.
    check(true).then(this, [this, promise](QFuture<void>) {
        login_.clear();
        salt_.clear();
        passHash_.clear();
        password_.clear();
        // The interface stays as the family set it; everything else of the device is wiped.
        opcii().clearExcept(opcii_keys::interfeis);
        // Repeated here because the check wipes the results only after a usable answer.
        udalitDomaski();
        emit zminyvsya();
        // The store is empty by now, so the empty login finds no credentials and makes this a
        // guest request. Its error code is dropped; sign-out finishes either way.
        zapytaiZbirnyky({}, {}).then(this, [promise](QFuture<std::optional<QString>>) { promise->finish(); });
    });
    return promise->future();
}

QList<ZbirnykPtr> BooksRepository::loadBooks(const Predmet& predmet, const QString& search, const Klas& klas,
                                             Mova mova) const {
    return ::loadBooks(katalog_, predmet, search, klas, mova);
}

ResultsMap BooksRepository::daiRezultaty() const { return ResultsMap::z4ytaty(sejf); }

bool BooksRepository::zberegtyRezultaty() { return store().zberegty(); }

void BooksRepository::udalitDomaski() {
    sejf.deleteAll();
    store().clear();
}

void BooksRepository::setResult(const ordered_json& answer, const QList<QPair<QString, QString>>& zarobleno) {
    // The service's copy is merged first, so that the marks in `zarobleno` are weighed against it.
    // One save then covers both.
    if (!vlyityRezultaty(store(), answer)) return;
    zberegtyKrashchi(store(), zarobleno);
    zberegtyRezultaty();
}

QFuture<void> BooksRepository::vidpravResultat(int kod, int zavdannya, int ocinka) {
    // Without a service (the preview of a collection) the mark stays on the device.
    if (serviceHost_.isEmpty()) return QtFuture::makeReadyFuture();
    // Collection 12, task 5 and mark 4 give
    // {"books":[{"book_ID":"12","task":[{"task_ID":"5","mark":4}]}]}: the ids travel as text, the
    // mark as a number.
    const ordered_json text = {
        {"books", {{{"book_ID", std::to_string(kod)}, {"task", {{{"task_ID", std::to_string(zavdannya)}, {"mark", ocinka}}}}}}}};
    const FormFields form{{"login", login_},
                          {"pass", password_},
                          {"imei", deviceKey_},
                          {"text", QString::fromStdString(text.dump())}};
    // The answer carries nothing the device needs; the next account check carries the mark again
    // if this one is lost.
    return http.postForm(adresa("/bookreader/update-uncript"), form).then(this, [](QFuture<QString> posted) {
        try {
            // The request has already ended here, so this does not block; it only rethrows a
            // stored failure for the log.
            posted.waitForFinished();
        } catch (const std::exception& error) {
            qWarning().noquote() << "results upload failed:" << error.what();
        }
    });
}

namespace {
Spilnyi<BooksRepository> current("booksRepository");
}

BooksRepository& booksRepository() { return current.get(); }

void setBooksRepository(BooksRepository* instance) { current.set(instance); }
