// One reading of packages: the application and validate-package give the same verdict on each
// case of a table. A folder the task screen plays from start to end of every task is one the
// check finds nothing serious in, and the other way round; an archive entry installation writes
// is one the check reads, and an entry it skips is one the check reports.
#include "dani/rezultaty.h"
#include "dani/rozpakuvannya.h"
#include "dzherelo_paketu.h"
#include "gra/ekran_gry.h"
#include "kopiya_pidruchnyka.h"
#include "perevirka_paketu.h"
#include "platform/opcii.h"
#include "svg_perevirka.h"
#include "zip_maker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Swaps every occurrence of the text. The contains check keeps a case from running on an untouched
// package when the tutorial's wording has changed.
void replace(const QString& path, const QByteArray& before, const QByteArray& after) {
    QByteArray bytes = prochytaty(path);
    ASSERT_TRUE(bytes.contains(before)) << before.toStdString();
    ASSERT_TRUE(zapysaty(path, bytes.replace(before, after)));
}

// One way to alter a fresh copy; the change is given the path of the copy's materials folder.
struct Sluchai {
    const char* name;
    std::function<void(const QString& materials)> change;
    bool plays;  // what both should say
};

// The store, the options and the current directory are shared by the whole process, so each test
// sets them and gives them back afterwards.
class OdynChytach : public ::testing::TestWithParam<Sluchai> {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir::setCurrent(dir.path()));  // the task screen's record files
        setStore(&map);
        setOpcii(&nastroyky);
    }
    void TearDown() override {
        // Members are destroyed after TearDown, so the pointers are cleared while map and
        // nastroyky still exist, and the process leaves the temporary directory before dir deletes
        // it.
        setOpcii(nullptr);
        setStore(nullptr);
        QDir::setCurrent(previous);
    }

    // The application's verdict: every task of every topic opens on the task screen and shows its
    // scene.
    bool applicationPlays(const QString& materials) {
        std::vector<Tema> topics;
        try {
            topics = OpysPaketu::fromMaterials(materials).topics();
            // Called only for what it may throw: an error in any task list means a refusal before
            // the first screen is made.
            for (const Tema& topic : topics) topic.tasks();
        } catch (const OpysError&) {
            return false;
        }
        for (size_t topic = 0; topic < topics.size(); ++topic)
            for (size_t task = 0; task < topics[topic].tasks().size(); ++task) {
                // A new screen for each task, so nothing carries over. A screen that opens but
                // reports an error text does not count as playing.
                EkranGry gra;
                if (!gra.vidkrytyTemu({{"kod_zbirnyka", "9"}}, materials, int(topic), int(task)) || !gra.pomylka().isEmpty())
                    return false;
            }
        return true;
    }

    // validate-package's verdict: nothing serious.
    static QStringList seriousProblems(const QString& materials) {
        QString error;
        const auto source = DzhereloPaketu::open(materials, &error);
        // A package that cannot be opened gives a list of one entry, so the caller sees a refusal
        // and not an absence of problems.
        if (!source) return {error};
        QStringList serious;
        for (const Vada& vada : pereviryPaket(*source, pereviryySvg))
            if (vada.serious) serious << vada.text();
        return serious;
    }

    QString previous = QDir::currentPath();
    QTemporaryDir dir;
    ResultsMap map;
    Opcii nastroyky;
};

const QString opys = QStringLiteral("/tutorialu.json");
const QString choose = QStringLiteral("/scenes/orchard_choose_html_file.svg");

// Each verdict is compared with the expected one, not with the other, so two readers wrong in the
// same way still fail and a failure shows which one strayed.
TEST_P(OdynChytach, TheApplicationAndTheCheckAgree) {
    const QString materials = kopiyaPidruchnyka(dir.path()) + QStringLiteral("/materials");
    GetParam().change(materials);
    const QStringList problems = seriousProblems(materials);
    EXPECT_EQ(applicationPlays(materials), GetParam().plays);
    EXPECT_EQ(problems.isEmpty(), GetParam().plays) << problems.join('\n').toStdString();
}

// Some rows turn on exact bytes. A lone \xE4 before "p" is not UTF-8, since that byte must be
// followed by continuation bytes. The four backslashes are two in the JSON file and one in the
// path it yields. "/icons/../scenes/./orchard_choose" comes back to "/scenes/orchard_choose" and
// must play, while "/../scenes" climbs above the package root and must not.
INSTANTIATE_TEST_SUITE_P(Folders, OdynChytach, ::testing::Values(
    Sluchai{"AsWritten", [](const QString&) {}, true},
    Sluchai{"DescriptionCut", [](const QString& m) { zapysaty(m + opys, prochytaty(m + opys).left(200)); }, false},
    Sluchai{"TaskIdAsWords", [](const QString& m) { replace(m + opys, "\"id\": 2,", "\"id\": \"two\","); }, false},
    Sluchai{"TopicWithoutTasks", [](const QString& m) { replace(m + opys, "\"tasks\"", "\"zadachi\""); }, false},
    Sluchai{"NoVariants", [](const QString& m) { replace(m + opys, "\"variants\": [\n            {\"variant_number\": \"1\", \"html\": \"/scenes/orchard_groups_html_file.svg\", \"variant_audiofile\": \"\"}\n          ]", "\"variants\": []"); }, false},
    Sluchai{"SceneMissing", [](const QString& m) { QFile::remove(m + choose); }, false},
    Sluchai{"SceneCut", [](const QString& m) { zapysaty(m + choose, prochytaty(m + choose).left(300)); }, false},
    Sluchai{"SceneNotUtf8", [](const QString& m) { replace(m + choose, "Tap the apple", "Tap the \xE4pple"); }, false},
    Sluchai{"ScenePathOutside", [](const QString& m) { replace(m + opys, "/scenes/orchard_choose", "/../scenes/orchard_choose"); }, false},
    Sluchai{"ScenePathWithBackslash", [](const QString& m) { replace(m + opys, "/scenes/orchard_choose", "/scenes\\\\orchard_choose"); }, false},
    Sluchai{"SceneLinkedFromOutside", [](const QString& m) {
        // One level above materials, so the scene still exists and can be read through the link,
        // but lies beyond the package root.
        const QString outside = m + QStringLiteral("/../outside.svg");
        QFile::rename(m + choose, outside);
        QFile::link(outside, m + choose);
    }, false},
    Sluchai{"SceneLinkedInside", [](const QString& m) {
        // The counterpart of the case above: where a link leads decides, not that it is a link.
        // Moving the file first frees its name for the link.
        QFile::rename(m + choose, m + QStringLiteral("/scenes/drawn.svg"));
        QFile::link(m + QStringLiteral("/scenes/drawn.svg"), m + choose);
    }, true},
    Sluchai{"AnimationMissing", [](const QString& m) { QFile::remove(m + QStringLiteral("/anim/orchard_story_anim.html")); }, false},
    Sluchai{"DotsWithinThePackage", [](const QString& m) { replace(m + opys, "/scenes/orchard_choose", "/icons/../scenes/./orchard_choose"); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Entries of an archive: installation writes exactly those the check reads, and the check reports
// each it skips.
TEST(OdynChytachArchivu, InstallationWritesWhatTheCheckReads) {
    const QStringList names = {QStringLiteral("materials/a.svg"), QStringLiteral("materials/./b.svg"),
                               QStringLiteral("materials/x/../c.svg"), QStringLiteral("materials/../../d.svg"),
                               QStringLiteral("materials\\e.svg"), QStringLiteral("/materials/f.svg"),
                               QStringLiteral("C:materials/g.svg"), QStringLiteral("materials/h.svg")};
    std::vector<ZipEntry> entries{{QStringLiteral("materials/tutorialu.json"), "{}"}};
    for (const QString& name : names) entries.push_back({name, "<svg/>", name.endsWith(QLatin1String("h.svg"))});
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("p.zip"));
    writeZip(archive, entries);
    const QString installed = dir.filePath(QStringLiteral("installed"));
    rozpakyiArxiv(ZipArchive::openFile(archive), installed);
    QString error;
    const auto source = DzhereloPaketu::open(archive, &error);
    ASSERT_TRUE(source) << error.toStdString();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Only forward slashes divide the name: "materials/x/../c.svg" gives "/c.svg", while the
        // entry with a backslash stays whole as "/materials\e.svg".
        const QString file = QStringLiteral("/") + name.section(u'/', -1);
        const bool written = QFileInfo(installed + QStringLiteral("/materials") + file).isFile();
        // What installation wrote is the reference: a written entry must be found by the check and
        // named in no problem, a skipped one must be absent and named in full.
        EXPECT_EQ(source->exists(file), written);
        EXPECT_EQ(source->containerProblems().filter(name).isEmpty(), written);
    }
    // "materials/../../d.svg" under the installed folder would resolve to dir itself, which is why
    // that is where the stray file is looked for.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("d.svg")}, QDir::Files).isEmpty()) << "nothing lands outside";
}

}  // namespace
