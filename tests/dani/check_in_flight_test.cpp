// A task finished while the account check is in flight: the check's answer is the service's copy
// of what was sent before, so a mark earned meanwhile must survive it, and travel with the next
// check even when its own upload failed. Tasks not played meanwhile take the service's copy.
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

struct InFlight {
    const char* what;
    int before;         // mistakes of a run finished before the check (-1: none)
    int meanwhile;      // mistakes of a run finished while the check is in flight (-1: none)
    const char* answer; // the service's mark for the task in the check's answer ("": none)
    int kept;           // the mark the device shows afterwards
    int runs;           // the runs it counts afterwards
};
void PrintTo(const InFlight& c, std::ostream* out) { *out << c.what; }

class CheckInFlight : public testing::TestWithParam<InFlight> {
protected:
    QTemporaryDir folder;
    ZbiinyiServer server;
    Device device{folder.path(), server.url()};
};

TEST_P(CheckInFlight, AMarkEarnedMeanwhileOutlivesTheAnswer) {
    const InFlight& c = GetParam();
    server.setAnswer(katalogPath, {200, katalogVidpovid({601})});
    server.setAnswer(checkPath, {200, R"({"books": []})"});
    // Offline for uploads: a mark reaches the service only with a check.
    server.setAnswer(uploadPath, {500, "down"});
    ASSERT_EQ(device.signIn(), std::nullopt);
    if (c.before >= 0) zavershyZavdannyaDo(device.repository, 601, 7, c.before, opcii_daiSprob(601, 7));

    const QByteArray task = *c.answer ? R"({"task_ID": "7", "mark": )" + QByteArray(c.answer) + "}" : QByteArray();
    server.setAnswer(checkPath, {200, R"({"books": [{"book_ID": "601", "task": [)" + task + "]}]}"});
    const QFuture<void> check = device.repository.check();
    // The answer is read on the event loop, which turns only in `wait` below.
    if (c.meanwhile >= 0) zavershyZavdannyaDo(device.repository, 601, 7, c.meanwhile, opcii_daiSprob(601, 7));
    wait(check);

    EXPECT_EQ(opcii_daiOcinka(601, 7), c.kept);
    EXPECT_EQ(opcii_daiSprob(601, 7), c.runs);
    // Saved as shown: the next start reads the same.
    EXPECT_EQ(device.repository.daiRezultaty().value(klyu4(601, 7)), store().value(klyu4(601, 7)));

    // The next check carries what the device shows.
    server.setAnswer(checkPath, {200, R"({"books": []})"});
    wait(device.repository.check());
    EXPECT_EQ(checkedMarks(server.bodies(checkPath).constLast()),
              c.kept > 1 ? QStringList{"7=" + QString::number(c.kept)} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckInFlight,
    testing::Values(InFlight{"new_task_the_answer_lacks", -1, 0, "", 4, 1},
                    InFlight{"improved_over_the_answer", 2, 0, "2", 4, 2},
                    InFlight{"answer_already_better", -1, 1, "4", 4, 0},
                    InFlight{"same_mark_again", 0, 0, "4", 4, 0},
                    InFlight{"not_played_takes_the_service_copy", 1, -1, "2", 2, 0}),
    [](const testing::TestParamInfo<InFlight>& info) { return std::string(info.param.what); });
}  // namespace

namespace {
// The preview's repository has no service: a finished task's mark stays on the device and no
// request is even tried (one to an address without a host only logs its failure).
QStringList logged;
void keep(QtMsgType, const QMessageLogContext&, const QString& message) { logged << message; }

TEST(NoService, AMarkIsKeptAndNothingIsSent) {
    QTemporaryDir folder;
    Device device{folder.path(), QString()};
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keep);
    EXPECT_EQ(zavershyZavdannyaDo(device.repository, 601, 7, 0, 0), 4);
    wait(device.repository.vidpravResultat(601, 7, 4));
    qInstallMessageHandler(previous);
    EXPECT_EQ(logged, QStringList());
    EXPECT_EQ(opcii_daiOcinka(601, 7), 4);
}
}  // namespace
