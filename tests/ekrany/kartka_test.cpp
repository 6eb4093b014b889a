/*
 * Checks the figures and the sign on a collection's card, and the list model that holds the cards.
 * The fixture tests put a local results map behind setStore, fill it with text records and read
 * the outcome through rezultatyKartky. The model is given one list of collections and then
 * another, and persistent indexes taken in between show which cards kept their rows.
 */
#include "dani/rezultaty.h"
#include "l10n/l10n.h"
#include "ui/ekrany/igor/kartka.h"
#include "ui/ekrany/igor/karty_model.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>
#include "qt_printers.h"

// The fixture owns the map and setStore gets only its address, so TearDown withdraws the address
// before the map is destroyed; otherwise a later test could reach a dead object through it.
class KartkaTest : public ::testing::Test {
protected:
    void SetUp() override { setStore(&results); }
    void TearDown() override { setStore(nullptr); }
    ResultsMap results;
};

TEST_F(KartkaTest, ProgressAndAverageStars) {
    struct Case { std::vector<std::pair<const char*, const char*>> entries; int count; int done; int stars; };
    // In these cases the last digit of a mark less one gives its stars, whatever the first digit
    // is: 12, 22 and 13 make 1 + 1 + 2 = 4, and 4 / 12 truncates to 0. Tasks without a record
    // still count in the divisor.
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
    // The steps build on one map: the house appears with the homework record of task 2 and changes
    // only when the result of that same task reaches a finished mark.
    EXPECT_EQ(rezultatyKartky(7, 3).domik, Domik::Pusto);
    results.insert("7home2", "1");
    EXPECT_EQ(rezultatyKartky(7, 3).domik, Domik::Nezroblene);  // no result yet
    results.insert("7tt2", "1");
    EXPECT_EQ(rezultatyKartky(7, 3).domik, Domik::Nezroblene);  // stored value below 2
    results.insert("7tt2", "13");
    EXPECT_EQ(rezultatyKartky(7, 3).domik, Domik::Zroblene);
}

TEST(Kartka, SignForATopicAndTaskSearch) {
    const L10n uk{QLocale("uk")}, en{QLocale("en")};
    EXPECT_EQ(znakKartky("Math,1,1", uk), "       ");
    EXPECT_EQ(znakKartky("", uk), "       ");
    // The fourth field is the topic and the fifth the task, both shown as typed; the shorter texts
    // above give the blank sign of seven spaces.
    EXPECT_EQ(znakKartky("Math,1,1,3,2", uk), QString::fromUtf8("Тема 3, Завдання 2"));
    EXPECT_EQ(znakKartky("Math,1,1,3,2", en), "Topic 3, Task 2");
}

// Every new list of collections changes the cards in place: a collection shown before keeps its
// row (its card item in the grid, so no card flashes and the grid keeps its place), a new one
// comes in at its place, one no longer listed leaves; nothing is reset, and every card shows what
// the new records and the search sign say.
TEST(KartyModel, CardsChangeInPlace) {
    const auto zbirnyky = [](const QList<int>& ids, const QString& suffix) {
        QList<ZbirnykPtr> list;
        for (const int id : ids) {
            auto z = std::make_shared<Zbirnyk>();
            z->id = id;
            // The suffix makes the names of the second list differ from the first, so a row that
            // is kept but not refreshed is caught.
            z->nazva = QString::number(id) + suffix;
            list << z;
        }
        return list;
    };
    struct Case { const char* what; QList<int> before, after; const char* znak = "       "; };
    const Case cases[] = {
        {"the same collections", {101, 102, 103}, {101, 102, 103}},
        {"a collection granted in the middle", {101, 102, 103}, {101, 106, 102, 103}},
        {"collections granted at both ends", {101, 102}, {100, 101, 102, 107}},
        {"a collection taken away", {101, 102, 103}, {101, 103}},
        {"granted and taken away at once", {101, 102, 103}, {104, 101, 103, 105}},
        {"another order", {101, 102, 103}, {103, 101, 102}},
        {"reversed", {101, 102, 103, 104}, {104, 103, 102, 101}},
        {"the first answer", {}, {101, 102}},
        {"nothing left", {101, 102}, {}},
        {"nothing in common", {101, 102}, {201, 202, 203}},
        {"a search sign", {101, 102}, {102}, "Тема 1, Завдання 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KartyModel model;
        // The tester is attached while the model is still empty, so it follows the first fill too;
        // in Fatal mode an inconsistent row signal or index aborts the run.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.zadaty(zbirnyky(c.before, " old"), QString(7, ' '));
        QHash<int, QPersistentModelIndex> cards;
        for (int row = 0; row < model.rowCount(); ++row) cards.insert(c.before[row], QPersistentModelIndex(model.index(row)));
        int resets = 0;
        QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });

        model.zadaty(zbirnyky(c.after, " new"), QString::fromUtf8(c.znak));

        EXPECT_EQ(resets, 0);
        QList<int> shown;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex card = model.index(row);
            shown << card.data(KartyModel::Kod).toInt();
            EXPECT_EQ(card.data(KartyModel::Nazva).toString(), QString::number(shown.last()) + " new");
            EXPECT_EQ(card.data(KartyModel::Znak).toString(), QString::fromUtf8(c.znak));
        }
        EXPECT_EQ(shown, c.after);
        // A persistent index follows its item when rows move and turns invalid when its row is
        // removed, so a card taken out and put back at the same place fails here although the list
        // above looks right.
        for (auto card = cards.cbegin(); card != cards.cend(); ++card) {
            if (c.after.contains(card.key()))
                EXPECT_EQ(card.value().data(KartyModel::Kod).toInt(), card.key()) << "the card of " << card.key() << " was not kept";
            else
                EXPECT_FALSE(card.value().isValid()) << "the card of " << card.key() << " stayed";
        }
    }
}
