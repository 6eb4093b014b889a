// What the fetch-and-keep store answers from this run's memory: a cover or any other address once
// per run, but the catalogue (whatever the host's path and the query) and "books.php" pages on
// every request, with the disk copy of the last good answer when the service fails. So a second
// sign-in, a sign-out or a guest's new request shows the catalogue the service holds then.
#include "katalog_vidpovid.h"
#include "qt_printers.h"
#include "test_device.h"
#include "zbiinyi_server.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Adresa {
    const char* path;   // what the server answers
    const char* query;  // what the address adds after it
    bool zanovo;        // asked anew on every request
};
void PrintTo(const Adresa& a, std::ostream* out) { *out << a.path << a.query; }

class ShovPamyat : public testing::TestWithParam<Adresa> {
protected:
    QTemporaryDir folder;
    ZbiinyiServer server;
    Device device{folder.path(), server.url()};
};

TEST_P(ShovPamyat, AnAddressIsAskedOnceOrEveryTime) {
    const Adresa& a = GetParam();
    const QString url = server.url() + a.path + a.query;
    server.setAnswer(a.path, {200, "first"});
    EXPECT_EQ(wait(device.shov.dai(url)), "first");
    server.setAnswer(a.path, {200, "second"});
    EXPECT_EQ(wait(device.shov.dai(url)), a.zanovo ? "second" : "first");
    EXPECT_EQ(server.requests(a.path), a.zanovo ? 2 : 1);

    // The service fails: the last good answer still comes, from memory or from the disk copy.
    server.setAnswer(a.path, {503, "<html>down</html>"});
    EXPECT_EQ(wait(device.shov.dai(url)), a.zanovo ? "second" : "first");
    EXPECT_EQ(server.requests(a.path), a.zanovo ? 3 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Adresy, ShovPamyat,
    testing::Values(Adresa{"/bookreader/get-books/", "?login=kid%40x.org&pass=pw&imei=k&os=linux", true},
                    Adresa{"/bookreader/get-books", "?login=&pass=", true},
                    Adresa{"/service/bookreader/get-books/", "?login=&pass=", true},
                    Adresa{"/personal/books.php", "", true},
                    Adresa{"/", "?page=books.php", true},
                    Adresa{"/covers/7.png", "", false},
                    Adresa{"/covers/7.png", "?from=/bookreader/get-books", false},
                    Adresa{"/bookreader/get-books-archive/", "", false},
                    Adresa{"/bookreader/check-uncript", "", false}),
    [](const testing::TestParamInfo<Adresa>& info) { return "case" + std::to_string(info.index); });

// The same credentials asked again, a sign-out and a new sign-in in one run each see what the
// service holds at that moment.
TEST(KatalogZanovo, EveryCatalogueRequestShowsTheServicesCatalogueOfThatMoment) {
    QTemporaryDir folder;
    ZbiinyiServer server;
    Device device(folder.path(), server.url());
    const QString katalog = "/bookreader/get-books/";
    server.setAnswer("/bookreader/check-uncript", {200, R"({"books": []})"});

    struct Krok { const char* what; QList<int> service; bool vyhid; QString login; };
    const Krok kroky[] = {
        {"the child signs in", {601, 602}, false, "kid@x.org"},
        {"the same child asks again after a collection was granted", {601, 603, 602}, false, "kid@x.org"},
        {"the child signs out: the guest catalogue", {601}, true, ""},
        {"the guest asks again after a collection became free", {601, 604}, false, ""},
        {"the child signs in again after a collection was taken away", {601, 602}, false, "kid@x.org"},
    };
    int requests = 0;
    for (const Krok& krok : kroky) {
        SCOPED_TRACE(krok.what);
        server.setAnswer(katalog, {200, katalogVidpovid(krok.service)});
        if (krok.vyhid)
            wait(device.repository.vyhid());
        else
            EXPECT_EQ(device.signIn(krok.login, krok.login.isEmpty() ? QString() : QStringLiteral("pw")), std::nullopt);
        EXPECT_EQ(server.requests(katalog), ++requests);
        EXPECT_EQ(device.codes(), krok.service);
        EXPECT_EQ(device.repository.login(), krok.login);
    }
}

}  // namespace
