/*
 * Checks the calculations of the topics screen. Stars and homework houses are worked out from a
 * results map that the fixture installs with setStore, for the task numbers listed in a topic. The
 * rest are functions of their arguments alone: slot positions, card scale, the jump for a search
 * text, the icon for a mark and the splitting of an icon list.
 */
#include "dani/rezultaty.h"
#include "ui/ekrany/igor/kartka.h"
#include "ui/ekrany/ikony_spysku.h"
#include "ui/ekrany/temy/ekran_tem_stan.h"
#include "ui/ekrany/temy/temy_rozrahunky.h"

#include <gtest/gtest.h>
#include "qt_printers.h"

class TemyTest : public ::testing::Test {
protected:
    void SetUp() override { setStore(&results); }
    void TearDown() override { setStore(nullptr); }
    ResultsMap results;
};

TEST_F(TemyTest, AverageStarsPerTopic) {
    struct Case { std::vector<std::pair<const char*, const char*>> entries; QList<qint64> tasks; int stars; };
    // The divisor is the number of tasks listed, not of records found, so an unplayed task pulls
    // the average down. The empty list must give 0 without a division.
    const std::vector<Case> cases = {
        {{{"5tt1", "14"}, {"5tt2", "14"}, {"5tt3", "14"}}, {1, 2, 3}, 3},
        {{{"5tt1", "12"}, {"5tt2", "13"}, {"5tt3", "14"}}, {1, 2, 3}, 2},   // (1 + 2 + 3) / 3
        {{{"5tt1", "14"}}, {1, 2}, 1},                                      // 3 / 2 truncated
        {{}, {}, 0},                                                         // a topic without tasks
    };
    for (const Case& c : cases) {
        results.clear();
        for (const auto& [key, value] : c.entries) results.insert(key, value);
        EXPECT_EQ(rozrahuvaty_serednya_i_dom(5, c.tasks).zirky, c.stars) << c.entries.size();
    }
}

TEST_F(TemyTest, HomeworkHouseOfATopic) {
    EXPECT_EQ(rozrahuvaty_serednya_i_dom(5, {1, 2}).domik, Domik::Pusto);
    results.insert("5home2", "1");
    EXPECT_EQ(rozrahuvaty_serednya_i_dom(5, {1, 2}).domik, Domik::Nezroblene);
    results.insert("5tt2", "12");
    EXPECT_EQ(rozrahuvaty_serednya_i_dom(5, {1, 2}).domik, Domik::Zroblene);
    // The homework record of task 2 is still in the map, but it counts only for a topic whose list
    // holds task 2.
    EXPECT_EQ(rozrahuvaty_serednya_i_dom(5, {1}).domik, Domik::Pusto);  // homework of another topic
}

TEST(Temy, SlotsSpreadOverTheStage) {
    const QList<double> two = koordynaty(2);
    ASSERT_EQ(two.size(), 2);
    // The step is 1206 / 3 = 402, so the first slot is at 402 and the second at 804 + 80 = 884.
    EXPECT_DOUBLE_EQ(two[0], (1366.0 - 160) / 3);
    EXPECT_DOUBLE_EQ(two[1], (1366.0 - 160) / 3 * 2 + 80);
    EXPECT_TRUE(koordynaty(0).isEmpty());
}

TEST(Temy, TaskCardsGrowToFillTheirBox) {
    struct Case { int cards; double width, height, scale; };
    // The scale depends on both sides of the box: a narrow one limits even a single card to 1.35.
    // It does not fall below 1 for 40 cards, though they do not fit.
    for (const Case& c : {Case{3, 797, 400, 2},       // two rows of two at the largest size
                          Case{8, 797, 400, 1.45},    // three rows of three
                          Case{1, 200, 500, 1.35},    // as wide as the box allows
                          Case{40, 797, 400, 1}}) {   // too many for any size: the smallest
        EXPECT_NEAR(masshtabKartok(c.cards, c.width, c.height), c.scale, 1e-9) << c.cards << " in " << c.width << "x" << c.height;
    }
}

TEST(Temy, SearchJump) {
    struct Case { const char* text; bool jumps; int tema; std::optional<int> task; };
    // The typed numbers count from 1 and the results from 0, so topic 3, task 2 becomes 2 and 1.
    // An unreadable topic cancels the jump, while an unreadable task still opens the topic with no
    // task chosen.
    for (const Case& c : {Case{"Math,1,1,3,2", true, 2, 1}, Case{"Math,1,1,3", true, 2, std::nullopt},
                          Case{"Math 3 2", false, 0, std::nullopt}, Case{"Math,1,1", false, 0, std::nullopt},
                          Case{"Math,1,1,x,2", false, 0, std::nullopt}, Case{"Math,1,1,3,y", true, 2, std::nullopt}}) {
        const auto perehid = poshukovyiPerehid(c.text);
        ASSERT_EQ(perehid.has_value(), c.jumps) << c.text;
        if (!perehid) continue;
        EXPECT_EQ(perehid->tema, c.tema) << c.text;
        EXPECT_EQ(perehid->zavdannya, c.task) << c.text;
    }
}

TEST(Temy, IconForAMark) {
    EXPECT_EQ(indeksIkonky(0, 5), 0);
    EXPECT_EQ(indeksIkonky(4, 5), 4);
    // With five icons the valid indexes are 0 to 4, so mark 7 gets index 2 instead of running past
    // the list.
    EXPECT_EQ(indeksIkonky(7, 5), 2);  // no icon of its own
}

TEST(Temy, IconListsSplitIntoPictures) {
    const QStringList icons = rozibratyIkony(
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><circle r=\"1\"/></svg>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"1\" height=\"1\"/></svg>");
    ASSERT_EQ(icons.size(), 2);
    EXPECT_TRUE(icons[0].startsWith("<svg") && icons[0].contains("circle"));
    EXPECT_TRUE(icons[1].contains("rect"));
    // Markup that is not well formed gives an empty list, not a partial picture.
    EXPECT_TRUE(rozibratyIkony("<svg><unclosed").isEmpty());
}
