// The marking rule of a finished task: the best mark is kept, every run counted, and only an
// improvement is sent.
#include "gra/ocinka_zavdannya.h"

#include "dani/rezultaty.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {
class OcinkaZavdannya : public testing::Test {
protected:
    void SetUp() override { setStore(&map); }
    void TearDown() override { setStore(nullptr); }

    int finish(int kod, int zavdannya, int pomylky) {
        return zavershyZavdannya(kod, zavdannya, pomylky, opcii_daiSprob(kod, zavdannya),
                                 [this](int k, int z, int ocinka) { sent.emplace_back(k, z, ocinka); });
    }

    ResultsMap map;
    std::vector<std::tuple<int, int, int>> sent;
};
}  // namespace

TEST_F(OcinkaZavdannya, KeepsTheBestMarkCountsEveryRunAndSendsOnlyImprovements) {
    struct Run {
        int zavdannya, pomylky, kept;
        const char* stored;
    };
    const Run runs[] = {{8, 3, 2, "12"}, {8, 1, 3, "23"}, {8, 0, 4, "34"}, {8, 0, 4, "44"}, {8, 2, 4, "54"}};
    for (const Run& run : runs) EXPECT_EQ(finish(5, run.zavdannya, run.pomylky), run.kept) << run.stored;
    EXPECT_EQ(map.value("5tt8"), "54");
    const std::vector<std::tuple<int, int, int>> improvements{{5, 8, 2}, {5, 8, 3}, {5, 8, 4}};
    EXPECT_EQ(sent, improvements);

    // Without a sender the mark is kept all the same; the next account check carries it.
    EXPECT_EQ(zavershyZavdannya(5, 9, 0, 0, {}), 4);
    EXPECT_EQ(map.value("5tt9"), "14");
}

TEST_F(OcinkaZavdannya, AfterAnyStoredValueKeepsAnEarnedMarkWithinTheRange) {
    for (const char* stored : {"2147483647", "2147483644", "-2147483648", "9", "-13"}) {
        map.insert(klyu4(5, 9), stored);
        const int before = opcii_daiOcinka(5, 9);
        const int mark = finish(5, 9, 1);
        EXPECT_EQ(mark, std::max(3, before)) << stored;
        EXPECT_EQ(opcii_daiOcinka(5, 9), mark) << stored;
        EXPECT_GE(opcii_daiSprob(5, 9), 1) << stored;
    }
}
