// The service layer and package installs against the reference web service, started for each
// test on a free port with a temporary data folder; the device side gets a temporary cache
// folder, encrypted store, settings and results map.
#include "dani/books_repository.h"
#include "dani/pakety.h"
#include "dani/shov.h"
#include "platform/device_identity.h"
#include "platform/encrypted_store.h"
#include "platform/opcii.h"
#include "qt_printers.h"
#include "service_process.h"
#include "test_files.h"
#include "test_device.h"
#include "zip_maker.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using nlohmann::ordered_json;

namespace {
const QString demoLogin = "demo@brinzola.local";
const QString demoPassword = "p&ss #1 word";  // needs percent-encoding in the catalogue query
const QByteArray scene = "<svg viewBox=\"0 0 10 10\"><circle r=\"4\"/></svg>";

// Lowercase hex MD5 of the UTF-8 text, used to work out the salted password hash that the
// repository should hold.
QString md5(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// A collection for the service to import: its metadata and its package.
void writeCollection(const QString& folder, int code, double version, bool free, const QByteArray& marker,
                     std::vector<ZipEntry> extra = {}) {
    // The two tasks here agree with TASK_COUNT in the metadata below.
    const QByteArray description = R"({"topics": [{"name": "tema_1", "title": "Тема", "tasks": [{"id": 1}, {"id": 2}]}]})";
    // The scene is stored inside its HTML wrapping, so an install has to reduce it to the bare SVG
    // that the tests compare with.
    std::vector<ZipEntry> entries = {{"materials/", ""},
                                     {"materials/tutorialu.json", description},
                                     {"materials/tema_1/1.html_file", "<html><body><div>" + scene + "</div>"},
                                     {"materials/marker.txt", marker}};
    entries.insert(entries.end(), extra.begin(), extra.end());
    const QString codeText = QString::number(code);
    writeZip(folder + "/" + codeText + ".zip", entries);
    // The metadata names its package by file name alone, so the zip and the JSON file are written
    // side by side in the same folder.
    const ordered_json meta = {{"code", code},       {"NAME", "Математика. Частина " + codeText.toStdString()},
                               {"PREDMET_ID", "1"},  {"YEAR", {1}},
                               {"VERSION", version}, {"TASK_COUNT", 2},
                               {"free", free},       {"package", codeText.toStdString() + ".zip"}};
    writeAll(folder + "/" + codeText + ".json", QByteArray::fromStdString(meta.dump()));
}

// The reference service of this build on the test's data folder, with the demo account and the
// test's collections.
class Service {
public:
    // Only remembers the folder. The process begins with start, which can be called again after
    // stop on the same data.
    explicit Service(QString dataFolder) : data(std::move(dataFolder)) {}

    // Fails the test (throws) when the service does not start.
    void start(const QString& content) {
        // Set before the process is created, because a child process receives its environment when
        // it starts.
        qputenv("BRINZOLA_DEMO_PASSWORD", demoPassword.toUtf8());
        process = std::make_unique<servicetest::ServiceProcess>(
            data.toStdString(), std::vector<std::string>{"--demo", "--demo-content", content.toStdString()});
        // Taken anew on every start, since the port may differ. Addresses built from an earlier
        // url do not follow.
        url = QString::fromStdString(process->url());
    }

    // Gone at once, as when the network goes away.
    void stop() {
        // The url stays as it was, so later requests go to the same address and find nobody there.
        if (process) process->killNow();
    }

    // Runs the admin command on the data folder with `input` on its standard input; its standard
    // output.
    QString admin(const QStringList& arguments, const std::string& input = {}) const {
        // Works on the data folder rather than through the url, so tests can change accounts and
        // collections while the service is running.
        std::vector<std::string> args = {"admin", "--data", data.toStdString()};
        for (const QString& argument : arguments) args.push_back(argument.toStdString());
        return QString::fromStdString(servicetest::runService(args, input).out);
    }

    QString url;
    QString data;

private:
    std::unique_ptr<servicetest::ServiceProcess> process;
};

class ServiceTest : public testing::Test {
protected:
    // The collections are written before the service starts, because it is given their folder at
    // that moment. The device comes last, as it needs the url.
    void SetUp() override {
        content = folder.path() + "/content";
        QDir().mkpath(content);
        // 301 is free and 302 is not, so the list of codes tells a guest from the signed-in demo
        // account.
        writeCollection(content, 301, 1, true, "first");
        // The extra entries lead out of the package folder by a relative path, an absolute path
        // and a link.
        writeCollection(content, 302, 1, false, "second",
                        {{"../escaped.txt", "x"}, {"/tmp/brinzola-escaped.txt", "x"}, {"materials/link", "/etc", true}});
        service = std::make_unique<Service>(folder.path() + "/data");
        service->start(content);
        device = std::make_unique<Device>(folder.path() + "/device", service->url);
    }

    // A later start of the application on the same device.
    void restart() {
        // Assigning the new device directly would build it while the old one still had the same
        // folder open. The reset ends the old one first.
        device.reset();
        device = std::make_unique<Device>(folder.path() + "/device", service->url);
    }

    QString igry() const { return device->cacheDir + "/igry"; }
    ArgumentyUstanovky install(int code, double version) const {
        // The empty bytes make the install download the package from the repository's prefix.
        return {QString::number(code), device->cacheDir, {}, device->repository.paketPrefix(), version};
    }

    QTemporaryDir folder;
    QString content;
    // Members are destroyed in reverse order: first the device, then the service, and the
    // temporary folder after both.
    std::unique_ptr<Service> service;
    std::unique_ptr<Device> device;
};
}  // namespace

TEST_F(ServiceTest, GuestStartSeesTheFreeCollections) {
    // Without arguments and with nothing stored, signIn enters as a guest. It returns nullopt on
    // success and otherwise a code or message.
    EXPECT_EQ(device->signIn(), std::nullopt);
    EXPECT_EQ(device->repository.login(), "");
    EXPECT_EQ(device->codes(), QList<int>({301}));
    EXPECT_EQ(device->repository.paketPrefix(), service->url + "/packages/");
    // A guest is stored as an empty login and password, not as missing keys.
    EXPECT_EQ(device->sejf.read("login"), "");
    EXPECT_EQ(device->sejf.read("password"), "");
}

TEST_F(ServiceTest, SignInKeepsTheCredentialsAndAPasswordNeedingEncodingArrivesUnchanged) {
    EXPECT_EQ(device->signIn(demoLogin, demoPassword), std::nullopt);
    EXPECT_EQ(device->repository.login(), demoLogin);
    // Collection 302 shows up only if the service accepted the password, so its blank, '&' and '#'
    // must have survived the query.
    EXPECT_EQ(device->codes(), QList<int>({301, 302}));
    // The hash covers the salt followed by the password, in that order.
    EXPECT_EQ(device->repository.passHash(), md5(device->repository.salt() + demoPassword));
    EXPECT_EQ(device->sejf.read("login"), demoLogin);
    EXPECT_EQ(device->sejf.read("password"), demoPassword);

    restart();  // the next start signs in by itself
    EXPECT_EQ(device->signIn(), std::nullopt);
    EXPECT_EQ(device->repository.login(), demoLogin);
}

TEST_F(ServiceTest, WrongPasswordKeepsThePreviousCatalogueAndCredentials) {
    ASSERT_EQ(device->signIn(), std::nullopt);
    // The answer "1" reports refused credentials. The guest's catalogue and stored values must
    // outlast the failed attempt.
    EXPECT_EQ(device->signIn(demoLogin, "wrong"), "1");
    EXPECT_EQ(device->codes(), QList<int>({301}));
    EXPECT_EQ(device->repository.login(), "");
    EXPECT_EQ(device->sejf.read("password"), "");
}

TEST_F(ServiceTest, TheServicesLoginIsAdopted) {
    // Spaces and capitals in the typed login do not matter. The service's spelling is what gets
    // shown and stored.
    EXPECT_EQ(device->signIn("  DEMO@Brinzola.Local", demoPassword), std::nullopt);
    EXPECT_EQ(device->repository.login(), demoLogin);
    EXPECT_EQ(device->sejf.read("login"), demoLogin);
}

TEST_F(ServiceTest, ASecondRequestWithTheServiceGoneIsAnsweredFromTheDiskCopy) {
    ASSERT_EQ(device->signIn(demoLogin, demoPassword), std::nullopt);
    service->stop();
    // The same credentials give the same address, and the disk copy is found by its address.
    EXPECT_EQ(device->signIn(demoLogin, demoPassword), std::nullopt);
    EXPECT_EQ(device->codes(), QList<int>({301, 302}));
}

TEST_F(ServiceTest, OfflineStartUsesTheDiskCopyAndAFirstStartNeedsTheNetwork) {
    ASSERT_EQ(device->signIn(demoLogin, demoPassword), std::nullopt);
    service->stop();
    restart();
    // The restarted device has nothing in memory, so this catalogue can only come from the disk.
    EXPECT_EQ(device->signIn(), std::nullopt);
    EXPECT_EQ(device->codes(), QList<int>({301, 302}));

    // Only the copies are removed. The credentials are in the encrypted store, so the next signIn
    // still asks for the demo account and finds neither network nor copy.
    QDir(device->cacheDir).removeRecursively();
    restart();
    const auto code = device->signIn();
    ASSERT_TRUE(code.has_value());
    EXPECT_TRUE(code->startsWith("4.The first start requires Internet connection. \n")) << code->toStdString();
    // The password is searched for in its percent-encoded form, as it would appear in an address.
    EXPECT_FALSE(code->contains(QUrl::toPercentEncoding(demoPassword))) << "the query stays out of messages";
    EXPECT_EQ(device->codes(), QList<int>());
}

TEST_F(ServiceTest, ErrorAnswersAreNotKeptButAnEarlierCopyIsUsed) {
    const QString missing = service->url + "/covers/404.png";
    try {
        wait(device->shov.dai(missing));
        ADD_FAILURE() << "a 404 was taken as an answer";
    } catch (const HttpError& error) {
        EXPECT_TRUE(error.message().contains("failed with status 404")) << error.what();
    }
    // A stored error page would later be handed out as if it were the cover.
    EXPECT_FALSE(QFileInfo::exists(device->shov.diskCopyPath(missing)));

    writeAll(device->shov.diskCopyPath(missing), "from an earlier run");
    restart();
    // The service still answers 404, but a copy on disk is preferred to failing.
    EXPECT_EQ(wait(device->shov.dai(missing)), "from an earlier run");
}

TEST_F(ServiceTest, CopiesAreNamedByThisDevicesKeyAndOldNamesMoveOver) {
    const QString url = service->url + "/covers/404.png?login=a&pass=secret";
    // The old naming scheme: the first 32 hex digits of the SHA-256 of the whole address, the same
    // on every device.
    const QString unkeyed = QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
    const QString name = QFileInfo(device->shov.diskCopyPath(url)).fileName();
    EXPECT_NE(name, unkeyed);
    // A separate encrypted store yields a different key, so the same address gets a different file
    // name.
    EncryptedStore otherDevice(folder.path() + "/other-sejf");
    HttpClient http;
    EXPECT_NE(QFileInfo(Shov(device->cacheDir, http, klyuchNazvKopiy(otherDevice)).diskCopyPath(url)).fileName(), name);

    // A copy kept under the old name still answers, now under the keyed one.
    QDir().mkpath(device->cacheDir + "/eskizy");
    writeAll(device->cacheDir + "/eskizy/" + unkeyed, "kept before names were keyed");
    restart();
    EXPECT_EQ(QFileInfo(device->shov.diskCopyPath(url)).fileName(), name) << "the key lasts across runs";
    EXPECT_EQ(wait(device->shov.dai(url)), "kept before names were keyed");
    // The old file is gone after the request, so it was moved to its new name and not just copied.
    EXPECT_FALSE(QFileInfo::exists(device->cacheDir + "/eskizy/" + unkeyed));
}

TEST_F(ServiceTest, ACoverIsFetchedOncePerRun) {
    ASSERT_EQ(device->signIn(), std::nullopt);
    const QString cover = device->repository.zbirnyky()[0]->kartynka;
    const QByteArray first = wait(device->shov.dai(cover));
    EXPECT_FALSE(first.isEmpty());
    service->stop();
    // With the service stopped and the disk copy removed, only the copy in memory is left to
    // answer.
    QFile::remove(device->shov.diskCopyPath(cover));
    EXPECT_EQ(wait(device->shov.dai(cover)), first);

    // "books.php" addresses go to the network every time: with the service and the disk copy
    // gone, the second request has nothing.
    service->start(content);
    // Built after the new start, because the service's address may have changed with it.
    const QString page = service->url + "/?page=books.php";
    EXPECT_FALSE(wait(device->shov.dai(page)).isEmpty());
    service->stop();
    QFile::remove(device->shov.diskCopyPath(page));
    EXPECT_THROW(wait(device->shov.dai(page)), HttpError);
}

TEST_F(ServiceTest, AnUnusableAnswerKeepsThePreviousCatalogueAndCredentials) {
    ASSERT_EQ(device->signIn(), std::nullopt);
    service->stop();
    // Answers for other credentials, planted where the offline request reads its disk copy.
    const QString uri = service->url + "/bookreader/get-books/?login=other%40x.org&pass=pw&imei=" + deviceKey()
                        + "&os=" + QUrl::toPercentEncoding(operatingSystemText());
    // A PRIZNAK text is returned as it stands. Missing subjects give a fixed message, while an
    // answer of the wrong shape or a record without a needed field gives a text that begins with
    // "4.".
    const std::pair<QByteArray, QString> table[] = {
        {R"({"PRIZNAK": "Account blocked"})", "Account blocked"},
        {R"({"PRIZNAK": "1", "CLASSES": {}, "SUBJECTS": {}})", "1"},
        {R"({"CLASSES": {}, "SUBJECTS": null})", "Classes or subjects are empty"},
        {"[1, 2]", "4.The answer is not a JSON object"},
        {R"({"CLASSES": {}, "SUBJECTS": {"1": {}}, "5": {"PREDMET_ID": "1", "YEAR": [1]}})",
         R"(4.Collection record 5: "HACK" is absent or not an integer)"},
    };
    for (const auto& [answer, code] : table) {
        writeAll(device->shov.diskCopyPath(uri), answer);
        // A fresh device holds no answer in memory from the case before, so it has to read the
        // newly planted one.
        restart();
        ASSERT_EQ(device->signIn(), std::nullopt) << "the guest's own disk copy";
        // The last record fails only after CLASSES and SUBJECTS were accepted, so the new
        // catalogue must not replace the old one before it has been read completely.
        EXPECT_EQ(device->signIn("other@x.org", "pw"), code);
        EXPECT_EQ(device->codes(), QList<int>({301})) << code.toStdString();
        EXPECT_EQ(device->repository.login(), "");
        EXPECT_EQ(device->sejf.read("login"), "");
    }
    writeAll(device->shov.diskCopyPath(uri), "<html>Service unavailable</html>");
    restart();
    // Text that is not JSON at all brings the parser's own message behind the same "4." start.
    EXPECT_TRUE(device->signIn("other@x.org", "pw")->startsWith("4.[json.exception.parse_error"));
}

TEST_F(ServiceTest, ResultsTravelToTheServiceAndBackToAnotherDevice) {
    ASSERT_EQ(device->signIn(demoLogin, demoPassword), std::nullopt);
    // There were no runs before, so the finished task is stored as "13": one run with mark 3. The
    // call returns the mark.
    EXPECT_EQ(zavershyZavdannyaDo(device->repository, 302, 2, 1, opcii_daiSprob(302, 2)), 3);
    wait(device->repository.vidpravResultat(301, 1, 4));
    EXPECT_EQ(device->results.value("302tt2"), "13");

    // Another device: the account check brings the service's copy (marks without run counts).
    device.reset();
    // The first device is already gone here, so the opcii_ calls below read this device's results.
    Device other(folder.path() + "/other", service->url);
    ASSERT_EQ(other.signIn(demoLogin, demoPassword), std::nullopt);
    // Only marks travel: the value is a bare "4", which reads as mark 4 with 0 runs.
    EXPECT_EQ(other.results.value("301tt1"), "4");
    EXPECT_EQ(opcii_daiOcinka(301, 1), 4);
    EXPECT_EQ(opcii_daiSprob(301, 1), 0);
    bool homework = false;
    for (const QString& key : other.results.keys()) homework |= key.contains("home");
    EXPECT_TRUE(homework) << "the demo account's homework marker";
}

TEST_F(ServiceTest, ARefusedCheckKeepsTheDevicesResults) {
    ASSERT_EQ(device->signIn(demoLogin, demoPassword), std::nullopt);
    device->results.insert("301tt1", "14");
    device->results.insert("301tt2", "23");
    // Saved explicitly, because the restart below reads the results back from the store.
    ASSERT_TRUE(device->repository.zberegtyRezultaty());
    const QStringList before = device->results.keys();

    // The password was changed on another device: the service refuses this one's check.
    ASSERT_EQ(service->admin({"set-password", demoLogin}, "a-new-password\n"), "password set for " + demoLogin + "\n");
    // The device still holds the old password. A refusal must neither empty the results nor sign
    // the account out.
    wait(device->repository.check());
    EXPECT_EQ(device->results.keys(), before);
    EXPECT_EQ(device->sejf.read("login"), demoLogin);
    restart();
    EXPECT_EQ(device->results.value("301tt2"), "23");

    service->stop();  // no answer at all
    // Waiting raises no exception although nobody answers, and the results stay as they were.
    wait(device->repository.check());
    EXPECT_EQ(device->results.keys(), before);
}

TEST_F(ServiceTest, SignOutWipesCredentialsResultsAndSettings) {
    ASSERT_EQ(device->signIn(demoLogin, demoPassword), std::nullopt);
    // Stands for the settings that a sign-out clears. The language and theme set next are the
    // exceptions.
    device->settings.setInt("klas", 1);
    device->settings.setString(opcii_keys::uiMova, "en");
    device->settings.setInt(opcii_keys::uiTema, 2);
    zavershyZavdannyaDo(device->repository, 302, 1, 0, 0);
    wait(device->repository.vyhid());

    EXPECT_EQ(device->repository.login(), "");
    // A guest's password is empty, so the hash covers the salt alone.
    EXPECT_EQ(device->repository.passHash(), md5(device->repository.salt()));  // the guest's
    EXPECT_FALSE(device->settings.contains("klas"));
    // The interface keeps the language and the theme the family chose.
    EXPECT_EQ(device->settings.getString(opcii_keys::uiMova), "en");
    EXPECT_EQ(device->settings.getInt(opcii_keys::uiTema), 2);
    EXPECT_EQ(device->results.value("302tt1"), std::nullopt);
    EXPECT_EQ(device->sejf.read("password"), "");
    // Signing out also loads the guest's catalogue, so 302 is gone without another signIn.
    EXPECT_EQ(device->codes(), QList<int>({301}));
    EXPECT_TRUE(service->admin({"results", demoLogin}).contains("302")) << "the account keeps its results";
}

TEST_F(ServiceTest, InstallUpdateAndDeleteRealArchives) {
    ASSERT_EQ(device->signIn(), std::nullopt);
    // The version written to versia.txt is the one the catalogue offered, so that later offers can
    // be compared with it.
    ASSERT_TRUE(wait(zapustyRozpakovku(install(301, device->repository.zbirnyky()[0]->versia))));
    EXPECT_TRUE(perevirUstanovku(device->cacheDir, "301"));
    EXPECT_EQ(readAll(igry() + "/301/versia.txt"), "1.0");
    EXPECT_EQ(readAll(igry() + "/301/materials/marker.txt"), "first");
    EXPECT_EQ(readAll(igry() + "/301/materials/tema_1/1.html_file"), scene);
    EXPECT_EQ(QDir(igry()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"301"}));

    writeCollection(content, 301, 2, true, "updated");
    // Importing changes what the service offers. The device learns of it only by fetching the
    // catalogue again, hence the restart and second sign-in.
    service->admin({"import", content + "/301.json"});
    restart();
    ASSERT_EQ(device->signIn(), std::nullopt);
    const double offered = device->repository.zbirnyky()[0]->versia;
    ASSERT_GT(offered, vstanovlenaVersia(device->cacheDir, "301"));
    // An ordinary install would leave the existing package as it is. The update replaces it, and
    // the new marker text proves that the files changed along with the version.
    ASSERT_TRUE(wait(zapustyOnovlennya(install(301, offered))));
    EXPECT_EQ(readAll(igry() + "/301/versia.txt"), "2.0");
    EXPECT_EQ(readAll(igry() + "/301/materials/marker.txt"), "updated");

    EXPECT_FALSE(wait(zapustyVydalennya(device->cacheDir, "301")));
    EXPECT_FALSE(perevirUstanovku(device->cacheDir, "301"));
}

TEST_F(ServiceTest, ADownloadTellsItsBytesAndCanBeStopped) {
    ASSERT_EQ(device->signIn(), std::nullopt);
    const qint64 size = QFileInfo(service->data + "/packages/301.zip").size();
    ArgumentyUstanovky stopped = install(301, 1);
    stopped.postup = std::make_shared<PostupUstanovky>();
    // Set before the install begins, so the outcome does not depend on how fast the download runs.
    stopped.postup->skasovano = true;
    EXPECT_FALSE(wait(zapustyRozpakovku(stopped)));
    EXPECT_FALSE(perevirUstanovku(device->cacheDir, "301"));
    // The reason for a failed install can be asked for afterwards, and a cancelled one says so.
    EXPECT_TRUE(prychynaNevdachi(device->cacheDir, "301").contains("cancelled"))
        << prychynaNevdachi(device->cacheDir, "301").toStdString();

    ArgumentyUstanovky watched = install(301, 1);
    watched.postup = std::make_shared<PostupUstanovky>();
    ASSERT_TRUE(wait(zapustyRozpakovku(watched)));
    // The progress object is shared with the running install, so the caller can read it while
    // waiting. At the end the received and total bytes both equal the size of the service's file.
    EXPECT_EQ(watched.postup->otrymano, size);
    EXPECT_EQ(watched.postup->usyogo, size);
}

TEST_F(ServiceTest, ADamagedArchiveOrAnErrorPageIsNoInstall) {
    ASSERT_EQ(device->signIn(), std::nullopt);
    const QByteArray whole = readAll(service->data + "/packages/301.zip");
    // The record that ends a zip takes at least 22 bytes, so cutting 30 removes it. The download
    // itself succeeds and the failure comes when the archive is opened.
    writeAll(service->data + "/packages/301.zip", whole.left(whole.size() - 30));
    ArgumentyUstanovky errorPage = install(301, 1);
    errorPage.prefix = service->url + "/nowhere/";

    for (const ArgumentyUstanovky& attempt : {install(301, 1), errorPage}) {
        // Removes the log of the first attempt, so the second has to write its own.
        QDir(igry()).removeRecursively();
        EXPECT_FALSE(wait(zapustyRozpakovku(attempt))) << attempt.prefix.toStdString();
        EXPECT_EQ(QDir(igry()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"301.log"}));
    }
}

TEST_F(ServiceTest, EntriesLeadingOutOfThePackageAreNotWritten) {
    // The guest's catalogue lacks 302, so the test signs in with the demo account first.
    ASSERT_EQ(device->signIn(demoLogin, demoPassword), std::nullopt);
    // The install succeeds in spite of the three extra entries: they are passed over and do not
    // fail the package.
    ASSERT_TRUE(wait(zapustyRozpakovku(install(302, 1))));
    EXPECT_EQ(readAll(igry() + "/302/materials/marker.txt"), "second");
    EXPECT_FALSE(QFileInfo::exists(igry() + "/escaped.txt"));
    EXPECT_FALSE(QFileInfo::exists("/tmp/brinzola-escaped.txt"));
    EXPECT_FALSE(QFileInfo::exists(igry() + "/302/materials/link"));
    // The package is unpacked in a folder below igry, so an entry climbing one level would show up
    // in this list.
    EXPECT_EQ(QDir(igry()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"302"}));
}
