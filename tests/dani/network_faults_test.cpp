// Network faults on every request of the application: the catalogue, the account check, the
// results upload and the package download, each against a server that stalls, drops the
// connection, trickles, fails or talks nonsense. The event loop keeps turning, every request ends
// with a reason, what the device had (the catalogue and its copy, an installed package, the
// results) stays, and the next chance asks again.
#include "dani/pakety.h"
#include "qt_printers.h"
#include "test_device.h"
#include "test_files.h"
#include "zbiinyi_server.h"
#include "zip_maker.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
constexpr int zavysannyaMs = 1000;  // the stall limit of the requests under test
const QString katalogPath = "/bookreader/get-books/";
const QString checkPath = "/bookreader/check-uncript";
const QString uploadPath = "/bookreader/update-uncript";
const QString packagePath = "/packages/601.zip";

QByteArray katalog(const char* name) {
    return R"({"CLASSES": {"1": {"name": {"en": "1 grade"}}}, "SUBJECTS": {"1": {"name": {"en": "Maths"}}},
               "PATH": "%PATH%", "601": {"NAME": ")" + QByteArray(name) + R"(", "PREDMET_ID": "1", "PICTURES": "",
               "LANG": "українська", "YEAR": [1], "HACK": "601", "VERSION": 2}})";
}

struct Fault {
    const char* what;
    Zbii zbii = Zbii::Nemaie;
    int status = 200;
    bool garbage = false;    // the body is no JSON and no archive
    const char* reason = nullptr;  // a failed install gives this reason; none: the request succeeds
};
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.what; }

class NetworkFaults : public testing::TestWithParam<Fault> {
protected:
    NetworkFaults() : device(folder.path(), server.url()) {
        device.http.setStallTimeout(zavysannyaMs);
        device.repository.setStallTimeout(zavysannyaMs);
    }
    QString cacheDir() const { return device.cacheDir; }
    // Waits for `future`; one that takes its time (a stall, a trickle) leaves the event loop turning.
    template <typename T>
    T waitTurning(QFuture<T> future) const {
        int turns = 0;
        wait(future, &turns);
        if (GetParam().zbii != Zbii::Nemaie && GetParam().zbii != Zbii::ObryvVSeredyni) {
            EXPECT_GT(turns, 0) << "the event loop stood still";
        }
        if constexpr (!std::is_void_v<T>) return future.result();
    }
    Vidpovid faulty(QByteArray good) const {
        const Fault& f = GetParam();
        if (f.garbage) good = R"({"CLASSES": [tru)";
        if (f.status >= 400) good = "<html><body>Internal Server Error</body></html>";
        return {f.status, good, f.zbii};
    }
    void serveKatalog(const char* name) {
        server.setAnswer(katalogPath, {200, katalog(name).replace("%PATH%", (server.url() + "/packages/").toUtf8())});
    }
    QString katalogName() const {
        return repository.zbirnyky().isEmpty() ? QString() : repository.zbirnyky()[0]->nazva;
    }
    ArgumentyUstanovky install(double versia) const {
        ArgumentyUstanovky a;
        a.kod = "601";
        a.cacheDir = cacheDir();
        a.prefix = server.url() + "/packages/";
        a.versia = versia;
        a.zavysannyaMs = zavysannyaMs;
        return a;
    }
    // The marks that reached the service's check, by task.
    QStringList checkedMarks() const {
        QStringList marks;
        for (const QByteArray& body : server.bodies(checkPath)) marks << ::checkedMarks(body);
        return marks;
    }

    QTemporaryDir folder;
    ZbiinyiServer server;
    Device device;
    BooksRepository& repository = device.repository;
};

TEST_P(NetworkFaults, TheCatalogueKeepsItsCopyAndAsksAgainNextTime) {
    serveKatalog("First");
    server.setAnswer(checkPath, {200, R"({"books": []})"});
    wait(repository.zapytaiZbirnyky("", ""));
    ASSERT_EQ(katalogName(), "First");

    // A later start meets the fault: the copy stands in for the answer, and is not replaced.
    Shov laterShov(cacheDir(), device.http, klyuchNazvKopiy(device.klyuchi));
    BooksRepository later(server.url(), device.sejf, laterShov);
    later.setStallTimeout(zavysannyaMs);
    server.setAnswer(katalogPath, faulty(katalog("Second").replace("%PATH%", "")));
    const std::optional<QString> code = waitTurning(later.zapytaiZbirnyky("", ""));
    const bool fresh = GetParam().zbii == Zbii::Povilno;
    EXPECT_EQ(code, std::nullopt) << code.value_or("").toStdString();
    ASSERT_FALSE(later.zbirnyky().isEmpty());
    EXPECT_EQ(later.zbirnyky()[0]->nazva, fresh ? "Second" : "First");

    // The next chance asks the service again and takes its answer.
    const int before = server.requests(katalogPath);
    serveKatalog("Third");
    wait(later.zapytaiZbirnyky("", ""));
    if (!fresh) {
        EXPECT_EQ(server.requests(katalogPath), before + 1);
        EXPECT_EQ(later.zbirnyky()[0]->nazva, "Third");
    }
}

TEST_P(NetworkFaults, AFailedInstallSaysWhyAndKeepsTheOlderPackage) {
    const QByteArray package = zipBytes({{"materials/tutorialu.json", R"({"topics": []})"}, {"materials/a.txt", QByteArray(6000, 'a')}});
    const QByteArray older = zipBytes({{"materials/tutorialu.json", R"({"topics": []})"}, {"materials/old.txt", "old"}});
    for (const bool update : {false, true}) {
        QDir(cacheDir() + "/igry").removeRecursively();
        if (update) {
            ArgumentyUstanovky first = install(1);
            first.arxiv = older;
            ASSERT_TRUE(rozpakovkaIgor(first));
        }
        server.setAnswer(packagePath, faulty(package));
        const bool installed = waitTurning(update ? zapustyOnovlennya(install(2)) : zapustyRozpakovku(install(2)));
        const Fault& f = GetParam();
        EXPECT_EQ(installed, f.reason == nullptr) << update;
        EXPECT_EQ(perevirUstanovku(cacheDir(), "601"), update || f.reason == nullptr);
        if (f.reason) {
            const QString why = prychynaNevdachi(cacheDir(), "601");
            EXPECT_TRUE(why.contains(f.reason)) << why.toStdString();
            EXPECT_EQ(vstanovlenaVersia(cacheDir(), "601"), update ? 1 : 0);
            QStringList left = QDir(cacheDir() + "/igry").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
            EXPECT_EQ(left, update ? QStringList({"601", "601.log"}) : QStringList({"601.log"}));

            // The next tap downloads again.
            server.setAnswer(packagePath, {200, package});
            EXPECT_TRUE(wait(update ? zapustyOnovlennya(install(2)) : zapustyRozpakovku(install(2))));
        }
        EXPECT_EQ(vstanovlenaVersia(cacheDir(), "601"), 2);
        EXPECT_EQ(readAll(cacheDir() + "/igry/601/materials/a.txt"), QByteArray(6000, 'a'));
    }
}

TEST_P(NetworkFaults, AMarkThatCouldNotBeUploadedTravelsWithTheNextCheck) {
    serveKatalog("First");
    server.setAnswer(checkPath, {200, R"({"books": []})"});
    wait(repository.zapytaiZbirnyky("", ""));
    ASSERT_EQ(katalogName(), "First");

    server.setAnswer(uploadPath, faulty(R"({"status": "ok"})"));
    server.setAnswer(checkPath, faulty(R"({"books": [{"book_ID": "601", "task": [{"task_ID": "7", "mark": 4}]}]})"));
    EXPECT_EQ(zavershyZavdannyaDo(repository, 601, 7, 0, 0), 4);
    waitTurning(repository.vidpravResultat(601, 7, 4));
    waitTurning(repository.check());
    // The device's result stays, saved (a steady answer replaced it by the service's copy).
    EXPECT_EQ(opcii_daiOcinka(601, 7), 4);
    EXPECT_EQ(repository.daiRezultaty().value(klyu4(601, 7)), GetParam().zbii == Zbii::Povilno ? "4" : "14");

    // The next check, with the service answering, carries it.
    server.setAnswer(checkPath, {200, R"({"books": [{"book_ID": "601", "task": [{"task_ID": "7", "mark": 4}]}]})"});
    wait(repository.check());
    EXPECT_TRUE(checkedMarks().contains("7=4")) << checkedMarks().join(' ').toStdString();
    EXPECT_EQ(opcii_daiOcinka(601, 7), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkFaults,
    testing::Values(Fault{"stall_before_headers", Zbii::ZavysaieDoZagolovkiv, 200, false, "No answer from"},
                    Fault{"stall_mid_body", Zbii::ZavysaieVSeredyni, 200, false, "No answer from"},
                    Fault{"dropped_mid_download", Zbii::ObryvVSeredyni, 200, false, "closed"},
                    Fault{"slow_but_steady", Zbii::Povilno},
                    Fault{"status_500", Zbii::Nemaie, 500, false, "it is no zip archive, it begins with \"<html>"},
                    Fault{"garbage_json", Zbii::Nemaie, 200, true, "it is no zip archive, it begins with \"{\"CLASSES\": [tru\""}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.what); });
}  // namespace
