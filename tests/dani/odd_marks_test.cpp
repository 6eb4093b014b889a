// Marks of every odd kind in the service's account check answer: the device keeps only earned
// marks, a later run still improves on them, and nothing overflows on the way (the Debug build
// stops at undefined behaviour).
#include "katalog_vidpovid.h"
#include "qt_printers.h"
#include "test_device.h"
#include "zbiinyi_server.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString katalogPath = "/bookreader/get-books/";
const QString checkPath = "/bookreader/check-uncript";
const QString uploadPath = "/bookreader/update-uncript";

struct OddMark {
    const char* json;  // the "mark" value as the service writes it
    int kept;          // the mark the device shows after the check
};
void PrintTo(const OddMark& mark, std::ostream* out) { *out << mark.json; }

class OddMarks : public testing::TestWithParam<OddMark> {
protected:
    QTemporaryDir folder;
    ZbiinyiServer server;
    Device device{folder.path(), server.url()};
};

TEST_P(OddMarks, TheDeviceKeepsOnlyEarnedMarksAndStillImproves) {
    server.setAnswer(katalogPath, {200, katalogVidpovid({601})});
    server.setAnswer(uploadPath, {200, R"({"status": "ok"})"});
    server.setAnswer(checkPath, {200, R"({"books": [{"book_ID": "601", "task": [{"task_ID": "7", "mark": )"
                                          + QByteArray(GetParam().json) + "}]}]}"});
    ASSERT_EQ(device.signIn(), std::nullopt);
    wait(device.repository.check());
    ASSERT_GE(server.requests(checkPath), 1);
    EXPECT_EQ(opcii_daiOcinka(601, 7), GetParam().kept);
    EXPECT_EQ(opcii_daiSprob(601, 7), 0);

    // A run with one mistake earns 3: kept when the service's mark was lower, and sent.
    const int uploads = server.requests(uploadPath);
    EXPECT_EQ(zavershyZavdannyaDo(device.repository, 601, 7, 1, opcii_daiSprob(601, 7)), std::max(3, GetParam().kept));
    EXPECT_EQ(opcii_daiSprob(601, 7), 1);
    if (GetParam().kept < 3) {
        wait(device.repository.vidpravResultat(601, 7, 3));
        EXPECT_GT(server.requests(uploadPath), uploads);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OddMarks,
                         testing::Values(OddMark{"-3", 1}, OddMark{"0", 1}, OddMark{"1", 1}, OddMark{"2", 2},
                                         OddMark{"4", 4}, OddMark{"\"4\"", 4}, OddMark{"5", 1}, OddMark{"14", 1},
                                         OddMark{"2147483647", 1}, OddMark{"2147483648", 1},
                                         OddMark{"-2147483649", 1}, OddMark{"\"four\"", 1}, OddMark{"1e400", 1},
                                         OddMark{"3.0", 1}, OddMark{"null", 1}, OddMark{"[4]", 1}),
                         [](const testing::TestParamInfo<OddMark>& info) { return "case" + std::to_string(info.index); });
}  // namespace
