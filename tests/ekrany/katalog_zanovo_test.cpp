// The child comes back from a collection to the catalogue: the screen asks the service again, and
// a collection granted and homework set meanwhile show on cards that change in place (no reset,
// no waiting sign, the other cards keep their items). A service that fails leaves the cards as
// they are and tells the child nothing.
#include "katalog_vidpovid.h"
#include "qt_printers.h"
#include "test_device.h"
#include "ui/ekrany/igor/ekran_igor_stan.h"
#include "ui/ekrany/igor/kartka.h"
#include "zbiinyi_server.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString katalogPath = "/bookreader/get-books/";
const QString checkPath = "/bookreader/check-uncript";

// The service's copy of the results: homework on task 3 of `kod`.
QByteArray domashka(int kod) {
    return R"({"books": [{"book_ID": ")" + QByteArray::number(kod) + R"(", "task": [{"task_ID": "3", "mark": "0", "home": "1"}]}]})";
}

struct Zbii {
    const char* what;
    bool kopiya;  // the disk copy of the last answer is still there
};
void PrintTo(const Zbii& z, std::ostream* out) { *out << z.what; }

class KatalogZanovo : public testing::TestWithParam<Zbii> {
protected:
    void SetUp() override {
        server.setAnswer(katalogPath, {200, katalogVidpovid({601, 602})});
        server.setAnswer(checkPath, {200, R"({"books": []})"});
        stan.zapytaiZbirnyky();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model().rowCount() == 2; }));
        for (int row = 0; row < model().rowCount(); ++row)
            karty.insert(model().index(row).data(KartyModel::Kod).toInt(), QPersistentModelIndex(model().index(row)));
        QObject::connect(&model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
        QObject::connect(&model(), &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
        QObject::connect(&stan, &EkranIgorStan::chekaieZminyvsya, [&] { chekav = chekav || stan.chekaie(); });
    }

    KartyModel& model() { return *stan.karty(); }
    QList<int> kody() {
        QList<int> shown;
        for (int row = 0; row < model().rowCount(); ++row) shown << model().index(row).data(KartyModel::Kod).toInt();
        return shown;
    }
    int domik(int kod) {
        for (int row = 0; row < model().rowCount(); ++row)
            if (model().index(row).data(KartyModel::Kod).toInt() == kod)
                return model().index(row).data(KartyModel::Domik).toInt();
        return -1;
    }
    // The cards shown at the start kept their rows.
    void kartyTiSami() {
        for (auto card = karty.cbegin(); card != karty.cend(); ++card)
            EXPECT_EQ(card.value().data(KartyModel::Kod).toInt(), card.key()) << "the card of " << card.key() << " was not kept";
    }

    QTemporaryDir folder;
    ZbiinyiServer server;
    Device device{folder.path(), server.url()};
    EkranIgorStan stan;
    QSignalSpy vidpovid{&stan, &EkranIgorStan::vidpovid};
    QHash<int, QPersistentModelIndex> karty;
    int resets = 0, removed = 0;
    bool chekav = false;
};

TEST_P(KatalogZanovo, BackFromACollectionTheCardsFollowTheService) {
    // While the child was in a collection, the service granted 603 and set homework in 602.
    server.setAnswer(katalogPath, {200, katalogVidpovid({601, 603, 602})});
    server.setAnswer(checkPath, {200, domashka(602)});
    stan.zapytatyZanovo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return kody() == QList<int>({601, 603, 602}) && domik(602) == int(Domik::Nezroblene); }))
        << "shown: " << testing::PrintToString(kody());
    EXPECT_EQ(server.requests(katalogPath), 2);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(removed, 0);
    EXPECT_FALSE(chekav) << "the grid showed its waiting sign";
    kartyTiSami();

    // The service fails on the next return: the cards stay as they are, and nothing is said.
    if (!GetParam().kopiya) QDir(device.cacheDir + "/eskizy").removeRecursively();
    server.setAnswer(katalogPath, {503, "<html>down</html>"});
    server.setAnswer(checkPath, {503, "<html>down</html>"});
    stan.zapytatyZanovo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests(katalogPath) == 3; }));
    // And the one after that, with the service back, shows that the failed one changed nothing
    // before it: 604 comes in, and no card ever left.
    server.setAnswer(katalogPath, {200, katalogVidpovid({601, 603, 602, 604})});
    server.setAnswer(checkPath, {200, domashka(602)});
    stan.zapytatyZanovo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().rowCount() == 4; })) << "shown: " << testing::PrintToString(kody());
    EXPECT_EQ(kody(), QList<int>({601, 603, 602, 604}));
    EXPECT_EQ(domik(602), int(Domik::Nezroblene));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(removed, 0);
    EXPECT_FALSE(chekav);
    kartyTiSami();
    EXPECT_EQ(vidpovid.count(), 1) << "a return told the child something";
}

INSTANTIATE_TEST_SUITE_P(Zboi, KatalogZanovo,
                         testing::Values(Zbii{"with the disk copy", true}, Zbii{"without any copy", false}),
                         [](const testing::TestParamInfo<Zbii>& info) { return info.param.kopiya ? "ZKopiyeyu" : "BezKopii"; });

}  // namespace
