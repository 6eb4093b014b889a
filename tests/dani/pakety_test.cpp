// Unpacking archives and installing, checking and deleting packages below a cache folder.
#include "dani/pakety.h"
#include "dani/rozpakuvannya.h"
#include "qt_printers.h"
#include "test_files.h"
#include "zip_maker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Gives each test a target two folders below the temporary root. An entry that climbs one level
// out of it would land in out, still inside the temporary folder, so a test can find it by listing
// out.
class Unpacking : public testing::Test {
protected:
    QString target() const { return folder.path() + "/out/inner"; }
    // The target exists before unpacking starts. An ArchiveError passes straight through to the
    // caller, which the tests of failing entries rely on.
    void unpack(const std::vector<ZipEntry>& entries) {
        QDir().mkpath(target());
        rozpakyiArxiv(ZipArchive::fromBytes(zipBytes(entries)), target());
    }
    QTemporaryDir folder;
};

class Packages : public testing::Test {
protected:
    QString igry() const { return cache.path() + "/igry"; }
    // Empty arxiv bytes make the install fetch the package from the prefix instead. Here that is a
    // loopback address no test serves, so only tests that pass bytes can succeed.
    bool install(const QString& kod, const QByteArray& arxiv, double versia = 3) {
        return rozpakovkaIgor({kod, cache.path(), arxiv, "http://127.0.0.1:9/packages/", versia});
    }
    QTemporaryDir cache;
};

const QByteArray scene = "<svg viewBox=\"0 0 10 10\"><rect/></svg>";
}  // namespace

TEST_F(Unpacking, WritesFilesAndFoldersInPlace) {
    // No folder entries stand for a and a/b, so the parents of c.txt have to be created on the
    // way. An entry of no bytes must still leave a file.
    unpack({{"materials/", ""}, {"materials/tutorialu.json", "{}"}, {"a/b/c.txt", "deep"}, {"empty.txt", ""}});
    EXPECT_TRUE(QFileInfo(target() + "/materials").isDir());
    EXPECT_EQ(readAll(target() + "/materials/tutorialu.json"), "{}");
    EXPECT_EQ(readAll(target() + "/a/b/c.txt"), "deep");
    EXPECT_TRUE(QFileInfo::exists(target() + "/empty.txt"));
}

TEST_F(Unpacking, EntriesLeadingOutsideAbsoluteOrLinksAreSkipped) {
    // What counts is where the path ends up, not whether it holds "..": a/../../escaped2.txt goes
    // down one level and up two, so it is skipped, while a/../fine.txt resolves to fine.txt and is
    // kept. Skipped entries raise no error, so the rest is still unpacked.
    unpack({{"../escaped.txt", "x"},
            {"a/../../escaped2.txt", "x"},
            {"..\\escaped3.txt", "x"},
            {"/tmp/absolute.txt", "x"},
            {"C:/absolute.txt", "x"},
            {"link", "/etc/passwd", true},
            {"a/../fine.txt", "kept"}});
    EXPECT_EQ(QDir(folder.path() + "/out").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"inner"}));
    // The exact list also shows that resolving a/../fine.txt left no folder a behind.
    EXPECT_EQ(QDir(target()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"fine.txt"}));
    EXPECT_FALSE(QFileInfo::exists("/tmp/absolute.txt"));
    EXPECT_EQ(readAll(target() + "/fine.txt"), "kept");
}

TEST_F(Unpacking, SceneEntriesKeepTheirSvgMarkup) {
    // The text before the scene holds no 's', so the first one is in "<svg". The kept part starts
    // one character before it and ends before the closing </div>.
    const QByteArray wrapped = "<html><body><div>" + scene + "</div>";
    // 's' only after the first chunk, and a tail that spans chunks.
    const QByteArray large = QByteArray(300 * 1024, 'a') + scene + QByteArray(200 * 1024, 'b') + "</div>";
    // The third entry has the same bytes as the first but another ending, and comes out unchanged:
    // the trimming depends on .html_file.
    unpack({{"t/1.html_file", wrapped}, {"t/2.html_file", large}, {"t/plain.html", wrapped}});
    EXPECT_EQ(readAll(target() + "/t/1.html_file"), scene);
    EXPECT_EQ(readAll(target() + "/t/2.html_file"), scene + QByteArray(200 * 1024, 'b'));
    EXPECT_EQ(readAll(target() + "/t/plain.html"), wrapped);
}

TEST_F(Unpacking, SceneEntryWithoutAnSFails) {
    EXPECT_THROW(unpack({{"x.html_file", "<html><body></body></html>"}}), ArchiveError);
    // Having an 's' is not enough. Here it is the last byte, with no closing </div> behind it.
    EXPECT_THROW(unpack({{"y.html_file", "abcs"}}), ArchiveError);
}

TEST_F(Unpacking, DamagedArchivesFailToOpen) {
    QByteArray archive = zipBytes({{"a.txt", QByteArray(1000, 'z')}});
    // A zip keeps its directory of entries at the end, so the first half alone has lost it and
    // opening fails before an entry is read.
    EXPECT_THROW(ZipArchive::fromBytes(archive.left(archive.size() / 2)), ArchiveError);
    EXPECT_THROW(ZipArchive::fromBytes("<html>404 Not Found</html>"), ArchiveError);
    EXPECT_THROW(ZipArchive::openFile(folder.path() + "/missing.zip"), ArchiveError);
}

TEST_F(Packages, InstallLeavesOnlyThePackageWithItsVersion) {
    ASSERT_TRUE(install("12", zipBytes({{"materials/tutorialu.json", "{}"}})));
    EXPECT_TRUE(perevirUstanovku(cache.path(), "12"));
    EXPECT_EQ(readAll(igry() + "/12/versia.txt"), "3.0");
    EXPECT_EQ(vstanovlenaVersia(cache.path(), "12"), 3.0);
    // The exact list shows that no download, log or working folder stays behind after a success.
    EXPECT_EQ(QDir(igry()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"12"}));
}

TEST_F(Packages, AnInstalledPackageIsLeftAsItIs) {
    ASSERT_TRUE(install("12", zipBytes({{"a.txt", "first"}})));
    // The bytes are no archive, yet the call reports success: an installed package is not unpacked
    // again. Replacing one takes the separate update call.
    EXPECT_TRUE(install("12", "not an archive at all"));
    EXPECT_EQ(readAll(igry() + "/12/a.txt"), "first");
}

TEST_F(Packages, AFailedInstallReportsFalseAndCleansUp) {
    // The first archive fails when it is opened. The second opens, but its scene has no 's', and a
    // good entry stands before the bad one, so files already written may need clearing too.
    const std::pair<const char*, QByteArray> table[] = {
        {"damaged", [] {
             const QByteArray whole = zipBytes({{"a.txt", QByteArray(5000, 'z')}});
             return whole.left(whole.size() / 2);
         }()},
        {"scene without svg", zipBytes({{"a.txt", "fine"}, {"b.html_file", "<p></p>"}})},
    };
    for (const auto& [what, archive] : table) {
        // Both cases use package 40, so the log of the first must not be there to satisfy the
        // checks of the second.
        QDir(igry()).removeRecursively();
        EXPECT_FALSE(install("40", archive)) << what;
        EXPECT_FALSE(perevirUstanovku(cache.path(), "40")) << what;
        // Only the log outlives a failure, and it has to hold some text.
        EXPECT_EQ(QDir(igry()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"40.log"})) << what;
        EXPECT_FALSE(readAll(igry() + "/40.log").isEmpty()) << what;
    }
}

TEST_F(Packages, AFailedDownloadReportsFalse) {
    EXPECT_FALSE(install("41", {}));
    EXPECT_FALSE(perevirUstanovku(cache.path(), "41"));
    EXPECT_FALSE(QFileInfo::exists(igry() + "/41.zip"));
}

TEST_F(Packages, DeleteRemovesThePackage) {
    ASSERT_TRUE(install("12", zipBytes({{"a/b.txt", "x"}})));
    // The result is false here and again below when nothing is left to delete, so false does not
    // mean that the deletion failed.
    EXPECT_FALSE(vydalytyGru(cache.path(), "12"));
    EXPECT_FALSE(perevirUstanovku(cache.path(), "12"));
    EXPECT_FALSE(vydalytyGru(cache.path(), "12"));
}

TEST_F(Packages, InstalledVersionIsZeroWithoutAReadableFile) {
    QDir().mkpath(igry() + "/5");
    // A missing file and text that is no number both read as 0, so any positive version on offer
    // compares as newer.
    EXPECT_EQ(vstanovlenaVersia(cache.path(), "5"), 0);
    QFile file(igry() + "/5/versia.txt");
    file.open(QIODevice::WriteOnly);
    file.write("next");
    file.close();
    EXPECT_EQ(vstanovlenaVersia(cache.path(), "5"), 0);
}

TEST_F(Packages, StartUpPutsBackAPackageMovedAsideAndDeletesWhatInterruptedWorkLeft) {
    // Package 5 exists only as the copy moved aside, so it must get its name back. Package 6 is in
    // place, so its old copy goes, as does the half-made tmp7. Folder 8 has no version file and is
    // still left alone.
    for (const char* folder : {"/stara5/materials", "/6/materials", "/stara6", "/tmp7/materials", "/8"}) QDir().mkpath(igry() + folder);
    writeAll(igry() + "/stara5/versia.txt", "1.0");
    writeAll(igry() + "/6/versia.txt", "2.0");
    writeAll(igry() + "/7.zip", "part of a download");
    writeAll(igry() + "/7.log", "why");
    prybratyPerervane(cache.path());
    // Of the two loose files, the partial download is deleted and the log stays.
    EXPECT_EQ(QDir(igry()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"5", "6", "7.log", "8"}));
    EXPECT_EQ(readAll(igry() + "/5/versia.txt"), "1.0");
    EXPECT_EQ(readAll(igry() + "/6/versia.txt"), "2.0");
}
