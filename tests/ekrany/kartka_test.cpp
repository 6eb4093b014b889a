#include "dani/rezultaty.h"
#include "ui/ekrany/igor/kartka.h"
#include "ui/ekrany/igor/karty_model.h"

#include <gtest/gtest.h>
#include "qt_printers.h"

class KartkaTest : public ::testing::Test {
protected:
    void SetUp() override { setStore(&results); }
    void TearDown() override { setStore(nullptr); }
    ResultsMap results;
};

TEST_F(KartkaTest, ProgressAndAverageStars) {
    struct Case { std::vector<std::pair<const char*, const char*>> entries; int count; int done; int stars; };
    const std::vector<Case> cases = {
        {{}, 12, 0, 0},
        {{{"7tt1", "12"}, {"7tt2", "22"}, {"7tt3", "13"}}, 12, 3, 0},   // 4 stars / 12 tasks
        {{{"7tt1", "14"}, {"7tt2", "24"}}, 3, 2, 2},                    // (3 + 3) / 3
        {{{"7tt1", "14"}, {"7tt2", "14"}, {"7tt3", "34"}}, 3, 3, 3},
        {{{"7tt1", "14"}, {"8tt1", "14"}}, 1, 1, 3},                     // other collections do not count
        {{{"7tt1", "14"}}, 0, 1, 0},                                      // no task count: no stars
    };
    for (const Case& c : cases) {
        results.clear();
        for (const auto& [key, value] : c.entries) results.insert(key, value);
        const KartkaRezultaty shown = rezultatyKartky(7, c.count);
        EXPECT_EQ(shown.zrobleno, c.done) << c.entries.size();
        EXPECT_EQ(shown.zirky, c.stars) << c.entries.size();
    }
}

TEST_F(KartkaTest, HomeworkHouse) {
    EXPECT_EQ(rezultatyKartky(7, 3).domik, Domik::Pusto);
    results.insert("7home2", "1");
    EXPECT_EQ(rezultatyKartky(7, 3).domik, Domik::Nezroblene);  // no result yet
    results.insert("7tt2", "1");
    EXPECT_EQ(rezultatyKartky(7, 3).domik, Domik::Nezroblene);  // stored value below 2
    results.insert("7tt2", "13");
    EXPECT_EQ(rezultatyKartky(7, 3).domik, Domik::Zroblene);
}

TEST(Kartka, SignForATopicAndTaskSearch) {
    EXPECT_EQ(znakKartky("Math,1,1"), "       ");
    EXPECT_EQ(znakKartky(""), "       ");
    EXPECT_EQ(znakKartky("Math,1,1,3,2"), QString::fromUtf8("Тема 3, Завдання 2"));
}

// An answer that repeats the collections shown keeps their cards and refreshes what they show;
// another list, or another search sign, builds the cards anew.
TEST(KartyModel, TheSameCollectionsKeepTheirCards) {
    const auto zbirnyk = [](int id, QString nazva) {
        auto z = std::make_shared<Zbirnyk>();
        z->id = id;
        z->nazva = std::move(nazva);
        return ZbirnykPtr(z);
    };
    KartyModel model;
    int resets = 0, refreshes = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++refreshes; });

    model.zadaty({zbirnyk(101, "A"), zbirnyk(102, "B")}, "");
    EXPECT_EQ(resets, 1);
    model.zadaty({zbirnyk(101, "A2"), zbirnyk(102, "B")}, "");
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(model.data(model.index(0), KartyModel::Nazva).toString(), "A2");

    model.zadaty({zbirnyk(102, "B"), zbirnyk(101, "A2")}, "");
    model.zadaty({zbirnyk(102, "B")}, "");
    model.zadaty({zbirnyk(102, "B")}, "Тема 1");
    model.zadaty({}, "Тема 1");
    model.zadaty({}, "Тема 1");
    EXPECT_EQ(resets, 6);
    EXPECT_EQ(model.rowCount(), 0);
}
