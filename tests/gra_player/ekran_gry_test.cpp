// The task screen over a small package: marks from mistakes, grouped steps, narration, the
// record file, the menu and the helper's frames, with players on a fake audio backend.
#include "gra/ekran_gry.h"

#include "dani/rezultaty.h"
#include "fake_audio_backend.h"
#include "kontrol_chekannya.h"
#include "natysk_sceny.h"
#include "platform/opcii.h"
#include "test_dirs.h"
#include "zvuk/progravachi.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives one EkranGry with taps on the drawn scene and checks what a run leaves behind: the menu
// mark, the stored results, the history records, the record file and the commands given to two
// fake players. SetUp installs the map, the options and the players as globals, so it must come
// before vidkryty opens a topic, and TearDown takes them out again. Taps look elements up by id in
// the current shablon, so a test that crosses from one step to the next has to wait for the new
// scene before it taps again.
class EkranGryTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir::setCurrent(folder.path()));  // record files land here
        setStore(&map);
        setOpcii(&nastroyky);
        setProgravachi(&ozvuchen, &zvuky);
    }
    // The globals point at members of this fixture, so they are cleared before those members are
    // destroyed. The working directory goes back first too, because some platforms cannot remove a
    // folder that is still current.
    void TearDown() override {
        setProgravachi(nullptr, nullptr);
        setOpcii(nullptr);
        setStore(nullptr);
        QDir::setCurrent(previous);
    }

    // Both indexes count from 0 while the stored keys count from 1: vidkryty(1) works on 5tt12 and
    // vidkryty(0, 1) on 5tt21. A failed ASSERT returns only from this helper, and the test body
    // goes on.
    void vidkryty(int startTask, int topic = 0) {
        ASSERT_TRUE(gra.vidkrytyTemu({{"kod_zbirnyka", "5"}}, testdirs::fixture("gra_player/materials"), topic, startTask));
    }
    // Taps the centre of scene element `id` as it is drawn now.
    void tap(const QString& id) { natysnutyElement(gra.shablon(), id); }
    // Drags from the centre of scene element `id` to the centre of element `to`.
    void drag(const QString& id, const QString& to) {
        // Both centres are taken before the press, since the scene may redraw once the drag
        // begins. A single move covers the whole way, so its first argument is the full distance.
        const QPointF from = centre(id), there = centre(to);
        QObject* s = gra.shablon();
        QMetaObject::invokeMethod(s, "pointerDown", Q_ARG(QPointF, from));
        QMetaObject::invokeMethod(s, "pointerMove", Q_ARG(QPointF, there - from), Q_ARG(QPointF, there));
        QMetaObject::invokeMethod(s, "pointerUp", Q_ARG(QPointF, there));
    }
    // Only drawn elements are found, so a hidden one fails the test here. The failure is not
    // fatal: the caller goes on with the point (0, 0).
    QPointF centre(const QString& id) {
        for (const ExportedID& e : gra.shablon()->obraz()->exportedIDs())
            if (e.id == id) return e.bounds.center();
        ADD_FAILURE() << "not drawn: " << id.toStdString();
        return {};
    }
    // filter() matches substrings, so a bare file name finds a command that holds a longer path.
    static bool played(const FakeAudioPlayer* player, const QString& what) {
        return player->commands.filter(what).size() > 0;
    }

    // Read while the fixture is constructed, before SetUp changes the directory.
    QString previous = QDir::currentPath();
    QTemporaryDir folder;
    ResultsMap map;
    Opcii nastroyky;
    // The Progravach objects below own these players through unique_ptr; the raw pointers stay
    // only to read the commands. They must be declared before their owners, which are initialised
    // from them.
    FakeAudioPlayer* oz = new FakeAudioPlayer;
    FakeAudioPlayer* zv = new FakeAudioPlayer;
    Progravach ozvuchen{std::unique_ptr<AudioPlayerBackend>(oz)};
    Progravach zvuky{std::unique_ptr<AudioPlayerBackend>(zv)};
    int reviews = 0;
    QList<ZapysIstorii> records;
    QList<int> sentMarks;
    // Declared last, so it is destroyed first, while the counters and lists its callbacks write to
    // still exist.
    EkranGry gra{EkranGry::Zovnishnye{[](int) { return 0; }, [] { return true; }, [this] { ++reviews; }, {},
                                      [this](const ZapysIstorii& z) { records << z; },
                                      [this](int, int, int ocinka) { sentMarks << ocinka; }}};
};

}  // namespace

TEST_F(EkranGryTest, TheMarkComesFromTheMistakesAndTheBestIsKept) {
    vidkryty(0);
    // The sign tells whether the menu is open and the size is the kept mark, or 1 when there is
    // none: -1 is a closed menu with no mark yet, 4 an open one with a mark of 4.
    EXPECT_EQ(gra.menuMark(), -1);
    EXPECT_TRUE(played(oz, "scena11_ukr.mp3"));
    tap("a1");
    tap("a2");
    EXPECT_EQ(gra.menuMark(), 4);
    // The last digit is the mark and the digits before it count the finished runs: 14 is one run
    // with a 4.
    EXPECT_EQ(map.value("5tt11"), "14");
    EXPECT_EQ(gra.trials(), 1);
    EXPECT_TRUE(played(zv, "happy.mp3"));

    gra.povtory();
    EXPECT_EQ(gra.menuMark(), -4);
    EXPECT_EQ(gra.mistakes(), 0);
    tap("w");
    tap("w");
    tap("a1");
    tap("a2");
    EXPECT_EQ(gra.mistakes(), 2);
    EXPECT_EQ(gra.menuMark(), 4);
    // Two mistakes would earn a 2, but the earlier 4 is kept; only the run count goes from 1 to 2.
    EXPECT_EQ(map.value("5tt11"), "24");
    EXPECT_EQ(sentMarks, QList<int>{4}) << "only the first run improved the mark";
}

TEST_F(EkranGryTest, AHintCountsAsAMistakeWithoutTheBadSound) {
    vidkryty(0);
    gra.shablon()->clickOsnovHelper();
    EXPECT_FALSE(played(zv, "bad.mp3"));
    tap("a1");
    tap("a2");
    // One hint is one mistake, which lowers the mark from 4 to 3.
    EXPECT_EQ(map.value("5tt11"), "13");
}

TEST_F(EkranGryTest, GroupedStepsAddUpTheirMistakesAndAreMarkedOnce) {
    vidkryty(1);
    EXPECT_EQ(gra.shablonName(), "Shablon_3_multitach");
    EXPECT_TRUE(gra.sceneData()->pershaScena);
    EXPECT_TRUE(played(oz, "zadacha12_ukr.mp3"));  // the task's narration on its first scene
    tap("w");
    for (const char* id : {"o1a", "o1b", "o2a", "o2b"}) tap(id);

    // The second step's own template, once the first step's report has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gra.shablonName() == "Shablon_1_vubor_pravilnogo"; }, 3000));
    EXPECT_FALSE(gra.sceneData()->pershaScena);
    EXPECT_FALSE(gra.narrationPath());
    EXPECT_TRUE(played(zv, "good.mp3"));
    EXPECT_LT(gra.menuMark(), 0);
    // Nothing is stored between steps; the mark waits for the last one.
    EXPECT_FALSE(map.value("5tt12"));

    tap("a2");  // the steps want group 1 first
    tap("a1");
    tap("a2");
    // One wrong tap in each step adds up to two mistakes, so the first run is stored with a 2.
    EXPECT_EQ(map.value("5tt12"), "12");
    EXPECT_EQ(gra.menuMark(), 2);
}

// Every task that ends leaves one record for the history: a finished run with its mark, mistakes
// and hints; a run left by the strip or by the back button without a mark.
TEST_F(EkranGryTest, EveryTaskThatEndsLeavesOneRecord) {
    vidkryty(0);
    gra.shablon()->clickOsnovHelper();
    tap("w");
    tap("a1");
    tap("a2");
    ASSERT_EQ(records.size(), 1);
    gra.povtory();
    // Starting again and leaving at once ends a run without an answer, which gives the second
    // record; nazad below gives the third.
    gra.vybratyZadachu(2);
    const int left = gra.idx();
    gra.nazad();
    ASSERT_EQ(records.size(), 3);
    for (const ZapysIstorii& z : records) {
        EXPECT_EQ(z.kod, 5);
        EXPECT_EQ(z.tema, 0);
        EXPECT_TRUE(z.chas.isValid());
    }
    EXPECT_EQ(records[0].zavdannya, 11);
    EXPECT_EQ(records[0].ocinka, 2);
    // The hint and the tap on w make two mistakes, so a hint is counted here as well as in
    // pidkazky.
    EXPECT_EQ(records[0].pomylky, 2);
    EXPECT_EQ(records[0].pidkazky, 1);
    EXPECT_EQ(records[1].zavdannya, 11);
    EXPECT_EQ(records[1].ocinka, std::nullopt);
    EXPECT_EQ(records[1].pomylky, 0);
    EXPECT_NE(records[2].zavdannya, 11) << "the task at " << left;
    EXPECT_EQ(records[2].ocinka, std::nullopt);
}

TEST_F(EkranGryTest, NextAfterTheLastTaskClosesWithTrueAndBackWithNothing) {
    QSignalSpy closed(&gra, &EkranGry::zakryty);
    vidkryty(0);
    gra.vybratyZadachu(2);
    EXPECT_TRUE(gra.pomi4nykNerukhomyi());
    EXPECT_EQ(gra.idx(), 2);
    gra.dali();
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed[0][0].value<QVariant>(), QVariant(true));
    // The screen still answers after closing. An invalid QVariant tells a listener that the player
    // went back, where true meant the end of the topic.
    gra.nazad();
    ASSERT_EQ(closed.size(), 2);
    EXPECT_FALSE(closed[1][0].value<QVariant>().isValid());
    EXPECT_TRUE(played(zv, "vyhod_ukr.mp3"));
}

TEST_F(EkranGryTest, LeavingTheForegroundOpensTheMenuAndPausesTheNarration) {
    vidkryty(0);
    // Drops the commands from opening, so the exact lists below hold only what the state changes
    // cause.
    oz->commands.clear();
    gra.zminaStanuProhramy(Qt::ApplicationInactive);
    EXPECT_EQ(gra.menuMark(), 1);
    EXPECT_EQ(oz->commands, QStringList({"pause"}));
    gra.zminaStanuProhramy(Qt::ApplicationActive);
    // Coming back neither closes the menu nor resumes the sound, and leaving again with the menu
    // open adds no second pause. Only closing the menu plays on.
    gra.zminaStanuProhramy(Qt::ApplicationSuspended);
    EXPECT_EQ(gra.menuMark(), 1);
    gra.peremknutyMenu();
    EXPECT_EQ(gra.menuMark(), -1);
    EXPECT_EQ(oz->commands, QStringList({"pause", "play"}));
}

TEST_F(EkranGryTest, TheThirtiethFinishedTaskAsksForAReview) {
    // The runs bring the counter to 29, 30 and 31, so the request comes once, at exactly 30, and
    // not again after it.
    nastroyky.setInt("opcii_z", 28);
    vidkryty(0);
    for (int expected : {0, 1, 1}) {
        tap("a1");
        tap("a2");
        EXPECT_EQ(reviews, expected) << nastroyky.getInt("opcii_z").value_or(-1);
        gra.povtory();
    }
    EXPECT_EQ(nastroyky.getInt("opcii_z"), 31);
}

TEST_F(EkranGryTest, ElementNarrationOnlyWhereTheSceneNamesOne) {
    vidkryty(0);
    oz->commands.clear();
    gra.ozvu4ka("a2");
    gra.ozvu4ka("nemaye");
    // An id without narration sends no command at all, so it does not interrupt what is playing.
    EXPECT_EQ(oz->commands, QStringList());
    tap("a1");
    EXPECT_TRUE(played(oz, "slovo_a1_ukr.mp3"));
}

TEST_F(EkranGryTest, RecordLinesForAnswersAndHintsOnly) {
    vidkryty(0);
    tap("w");
    tap("a1");
    gra.shablon()->clickOsnovHelper();
    tap("a2");
    QFile file(folder.path() + "/ukr.11.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // Four actions leave two lines: the wrong tap and the tap that finishes the task write none.
    ASSERT_EQ(lines.size(), 2);
    const QString time = R"(\{"time":\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}, )";
    EXPECT_TRUE(QRegularExpression("^" + time + R"("hit":a1, "field":null, "scene":\[ukr,11,1\]\},$)").match(lines[0]).hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(R"("hit":'helper', "field":null)")) << lines[1].toStdString();
}

TEST_F(EkranGryTest, TheHelperRunsThroughFiveFramesAndStaysOnTheLast) {
    vidkryty(0);
    QStringList frames;
    // Collects every change, so a skipped, repeated or late frame would show in the list.
    QObject::connect(&gra, &EkranGry::helperFrameChanged, [&] { frames << gra.helperFrame(); });
    tap("a1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return gra.helperFrame() == "good,5"; }, 3000));
    kontrol::zhdatyTaimera(2 * EkranGry::krokKadruMs);  // a sixth frame would have come by then
    EXPECT_EQ(frames, QStringList({"good,1", "good,2", "good,3", "good,4", "good,5"}));
}

TEST_F(EkranGryTest, AMissingSceneFileShowsWhyAndReportsNothing) {
    QDir(folder.path()).mkpath("m");
    // Only the topic list is copied, so the topic opens but its scene file cannot be found.
    QFile::copy(testdirs::fixture("gra_player/materials/tutorialu.json"), folder.path() + "/m/tutorialu.json");
    // Opening still succeeds; a scene that fails to load is told through pomylka(), not through
    // the return value.
    ASSERT_TRUE(gra.vidkrytyTemu({{"kod_zbirnyka", "5"}}, folder.path() + "/m", 0, 0));
    EXPECT_EQ(gra.sceneData(), nullptr);
    EXPECT_EQ(gra.shablon(), nullptr);
    EXPECT_TRUE(gra.pomylka().contains("ukr_11_1_html.html")) << gra.pomylka().toStdString();
    EXPECT_FALSE(played(oz, "_ukr.mp3"));
}

TEST_F(EkranGryTest, TwoFillAndCheckStepsInARowEachPlayToTheirEnd) {
    vidkryty(0, 1);
    for (int step = 1; step <= 2; ++step) {
        ASSERT_EQ(gra.indeksVarianta(), step - 1);
        // Asking for the next step is not a mistake, unlike clickOsnovHelper: the task still ends
        // with a 4.
        ASSERT_TRUE(gra.shablon()->nastupnyiKrok()) << "step " << step << " has no hint";
        drag("obj_1", "pole_1");
        drag("obj_2", "pole_2");
        const auto check = gra.shablon()->nastupnyiKrok();
        ASSERT_TRUE(check);
        // With both objects in their fields, the only move left is the check itself.
        EXPECT_EQ(check->tsil, "perevir");
        drag("perevir", "perevir");  // a press and release on the check
        if (step == 1) {
            // The next step's scene (the same ids) comes whole: its check is not hidden by the
            // first step's last move.
            ASSERT_TRUE(QTest::qWaitFor([&] { return gra.indeksVarianta() == 1 && gra.shablon()->nastupnyiKrok(); }, 3000));
            EXPECT_LT(gra.menuMark(), 0);
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(gra.menuMark() > 0, 3000);
    EXPECT_EQ(map.value("5tt21"), "14");
}

TEST_F(EkranGryTest, ABrokenTaskKeepsItsPlaceAndSaysWhyWhileNextAndBackWork) {
    QSignalSpy closed(&gra, &EkranGry::zakryty);
    vidkryty(0, 1);
    const QVariantList strip = gra.zadachi();
    ASSERT_EQ(strip.size(), 3);
    EXPECT_EQ(strip[2].toMap().value("id"), "23");  // still under its own number
    EXPECT_TRUE(gra.pomylka().isEmpty());

    // A broken task can still be chosen and becomes the current one, with the reason in pomylka().
    gra.vybratyZadachu(1);
    EXPECT_EQ(gra.idx(), 1);
    EXPECT_FALSE(gra.pomylka().isEmpty());
    EXPECT_TRUE(gra.zadachi()[1].toMap().value("potochna").toBool());

    gra.dali();
    EXPECT_EQ(gra.idx(), 2);
    EXPECT_TRUE(gra.pomylka().isEmpty());
    tap("a1");
    tap("a2");
    EXPECT_EQ(map.value("5tt23"), "14");
    gra.vybratyZadachu(1);
    gra.nazad();
    EXPECT_EQ(closed.size(), 1);
}
