// validate-package --pack on copies of the tutorial's collection: what it writes installs as the
// folder holds it, what would not is refused with no archive left behind, and subtitles are held
// to their narration's length. The command runs as authors run it; the archive is installed by
// the application's own unpacking.
#include "dani/rozpakuvannya.h"
#include "kopiya_pidruchnyka.h"
#include "test_dirs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Begins with a slash so that it can be appended to the folder as it is, and so that it equals the
// paths the test below cuts out of the directory listing.
const QString choose = QStringLiteral("/materials/scenes/orchard_choose_html_file.svg");

struct Vyhid {
    int code = -1;
    QString out;
};

// Standard error is merged into `out`, so a message is found whichever stream it went to. A crash
// becomes -1, which no test here expects, and so cannot pass for the 1 of a refusal.
Vyhid validatePackage(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(testdirs::binaryDir() + QStringLiteral("/tools/validate-package/validate-package"), arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAll())};
}

struct Prolog {
    const char* name;
    QByteArray before;  // what an editor may write before the drawing
};

class PackedScenes : public ::testing::TestWithParam<Prolog> {};

// Packs the copy, unpacks the archive with the application's code and compares file by file,
// walking the source folder so that a file lost in packing shows up as a difference.
TEST_P(PackedScenes, InstallAsTheFolderHoldsThemWithTheCatalogueEntryBeside) {
    QTemporaryDir dir;
    const QString folder = kopiyaPidruchnyka(dir.path());
    // Read before the prolog is written, because these bare bytes are what the installed scene
    // must equal.
    const QByteArray drawing = prochytaty(folder + choose);
    ASSERT_TRUE(zapysaty(folder + choose, GetParam().before + drawing));
    const QString archive = dir.filePath(QStringLiteral("out/orchard.zip"));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));

    const Vyhid packed = validatePackage({QStringLiteral("--pack"), folder, archive});
    ASSERT_EQ(packed.code, 0) << packed.out.toStdString();
    const QString installed = dir.filePath(QStringLiteral("installed"));
    rozpakyiArxiv(ZipArchive::openFile(archive), installed);
    int files = 0;
    QDirIterator all(folder + QStringLiteral("/materials"), QDir::Files, QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString file = all.next().mid(folder.size());
        // Only the changed scene may differ from the folder: its prolog must be gone after
        // installation. The other files must come back byte for byte.
        const QByteArray expected = file == choose ? drawing : prochytaty(folder + file);
        EXPECT_EQ(prochytaty(installed + file), expected) << file.toStdString();
        ++files;
    }
    // Proves that the loop compared something. The number must follow when a file is added to or
    // removed from the tutorial's materials.
    EXPECT_EQ(files, 15);
    EXPECT_EQ(validatePackage({archive}).code, 0);

    // The catalogue entry lies beside the archive and takes its base name: orchard.zip gives
    // orchard.json and orchard.svg, the latter a copy of the collection's cover.svg.
    const QJsonObject meta = QJsonDocument::fromJson(prochytaty(dir.filePath(QStringLiteral("out/orchard.json")))).object();
    EXPECT_EQ(meta["code"].toInt(), 901);
    EXPECT_EQ(meta["package"].toString(), QStringLiteral("orchard.zip"));
    EXPECT_EQ(meta["cover"].toString(), QStringLiteral("orchard.svg"));
    EXPECT_EQ(prochytaty(dir.filePath(QStringLiteral("out/orchard.svg"))), prochytaty(folder + QStringLiteral("/cover.svg")));
}

// The second prolog has "<svg>" inside a comment, so looking for the first such text would cut in
// the wrong place.
INSTANTIATE_TEST_SUITE_P(Prologs, PackedScenes, ::testing::Values(
    Prolog{"Bare", ""},
    Prolog{"DeclarationCommentAndDoctype",
           "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<!-- drawn in an editor: <svg> -->\n"
           "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    std::function<void(const QString& folder)> change;
    const char* message;
};

class PackRefuses : public ::testing::TestWithParam<Refusal> {};

// A refusal must leave neither the archive nor a file of that name with ".part" added.
TEST_P(PackRefuses, AndLeavesNoArchive) {
    QTemporaryDir dir;
    const QString folder = kopiyaPidruchnyka(dir.path());
    GetParam().change(folder);
    const QString archive = dir.filePath(QStringLiteral("orchard.zip"));
    const Vyhid packed = validatePackage({QStringLiteral("--pack"), folder, archive});
    EXPECT_EQ(packed.code, 1) << packed.out.toStdString();
    EXPECT_TRUE(packed.out.contains(QString::fromUtf8(GetParam().message))) << packed.out.toStdString();
    EXPECT_FALSE(QFile::exists(archive));
    EXPECT_FALSE(QFile::exists(archive + QStringLiteral(".part")));
}

// The changes do not check their own success. If one had no effect, the copy would still pack and
// the test would fail on the exit code.
INSTANTIATE_TEST_SUITE_P(Cases, PackRefuses, ::testing::Values(
    Refusal{"SceneThatIsNoDrawing",
            [](const QString& f) { zapysaty(f + QStringLiteral("/materials/anim/story_html_file.html"), "<html><body>hello</body></html>"); },
            "materials/anim/story_html_file.html: a name holding \"html_file\" marks a scene"},
    Refusal{"ProblemTheCheckFinds", [](const QString& f) { QFile::remove(f + choose); },
            "not packed"},
    Refusal{"Link", [](const QString& f) { QFile::link(f + QStringLiteral("/cover.svg"), f + QStringLiteral("/materials/icons/linked.svg")); },
            "materials/icons/linked.svg: a link, which installation skips"},
    Refusal{"CatalogueEntryWithoutCode", [](const QString& f) {
                // Takes the number out by its exact text, so the spelling in collection.json
                // matters here.
                const QString meta = f + QStringLiteral("/collection.json");
                zapysaty(meta, prochytaty(meta).replace("\"code\": 901,", ""));
            },
            "\"code\", the collection's number in the catalogue, is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

// The tutorial's narration lasts 1.36 s: cues that end within it pass, one that runs on is named.
TEST(ValidatePackageSubtitles, ACueMayNotRunPastItsNarration) {
    // The limit has some slack: 1.55 s is 0.19 s past the 1.36 s narration and passes, while 1.70
    // s is 0.34 s past it and is reported.
    const struct {
        const char* end;
        bool problem;
    } cases[] = {{"00:00:01,300", false}, {"00:00:01,550", false}, {"00:00:01,700", true}, {"00:00:05,000", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        QTemporaryDir dir;
        const QString folder = kopiyaPidruchnyka(dir.path());
        ASSERT_TRUE(zapysaty(folder + QStringLiteral("/materials/storage/audio/orchard_choose_ukr.srt"),
                             QByteArray("1\n00:00:00,000 --> ") + c.end + "\nTap the apple.\n\n"));
        // Without --pack the folder is only checked, and a cue that runs too long is serious
        // enough for exit code 1.
        const Vyhid checked = validatePackage({folder});
        EXPECT_EQ(checked.code, c.problem ? 1 : 0) << checked.out.toStdString();
        EXPECT_EQ(checked.out.contains(QStringLiteral("materials/storage/audio/orchard_choose_ukr.srt: \"Tap the apple.\": "
                                                      "the cue runs to")),
                  c.problem)
            << checked.out.toStdString();
    }
}

}  // namespace
