// Hostile and broken archives through the real install and update: whatever an archive holds,
// nothing is written outside the package folder, the disk use stays within the package's bounds,
// a refused archive leaves its reason for the card, and an installed older version stays as it was.
#include "dani/pakety.h"
#include "qt_printers.h"
#include "test_files.h"
#include "zip_maker.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Names the package folder igry/77 and the log igry/77.log that the checks below look for.
const QString kod = "77";
const QByteArray description = R"({"topics": []})";

// A package that is fine apart from `extra`.
std::vector<ZipEntry> packageWith(std::vector<ZipEntry> extra) {
    // These two entries come first in every archive and count towards its limits, so three extra
    // entries make five.
    std::vector<ZipEntry> entries = {{"materials/", ""}, {"materials/tutorialu.json", description}};
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

QByteArray truncated() {
    const QByteArray whole = zipBytes(packageWith({{"materials/a.txt", QByteArray(4000, 'a')}}));
    // A zip ends with the record that leads to its list of entries, so cutting off the last third
    // leaves local entries without that record.
    return whole.left(whole.size() * 2 / 3);
}

// One archive with its expected outcome. FreshInstall and UpdateOverAnOlderVersion both run every
// case, so a reason has to hold for a first install as well as for an update.
struct HostileArchive {
    const char* what;
    QByteArray archive;
    MezhiRozpakovky mezhi = mezhiPaketa;
    const char* reason = nullptr;              // the refusal's reason holds this; none: installs
    std::vector<std::pair<QString, QByteArray>> written = {};  // below the package folder
};

// Each path below the cache folder, relative to it.
QStringList everything(const QString& folder) {
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) paths << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order, so sorting keeps the result the same from run to run.
    paths.sort();
    return paths;
}

// Each test gets a cache folder of its own, removed with the fixture, so no case sees what another
// one installed.
class HostileArchives : public testing::TestWithParam<HostileArchive> {
protected:
    QString igry() const { return cache.path() + "/igry"; }
    ArgumentyUstanovky argumenty(const QByteArray& archive, double versia) const {
        ArgumentyUstanovky a;
        a.kod = kod;
        a.cacheDir = cache.path();
        a.arxiv = archive;
        a.versia = versia;
        // The limits come from the case being run; a test that installs something else first has
        // to set its own.
        a.mezhi = GetParam().mezhi;
        return a;
    }
    // Nothing but the package folder and the log, and nothing named for an escape anywhere.
    void expectNothingElse(bool installed) {
        // Hidden and System are needed to list dot files and broken links, which a plain listing
        // leaves out and which would be leftovers here.
        QStringList top = QDir(igry()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        // The log may or may not be there, so it is taken out before the comparison. After a
        // refused first install not even an empty package folder may remain.
        top.removeAll(kod + ".log");
        EXPECT_EQ(top, installed ? QStringList({kod}) : QStringList());
        EXPECT_EQ(QDir(cache.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList({"igry"}));
        for (const QString& path : everything(cache.path())) EXPECT_FALSE(path.contains("escaped")) << path.toStdString();
        // These paths lie outside the temporary folder and are not cleaned up by it, so a file
        // left there by an earlier run fails every case until it is removed.
        for (const char* outside : {"/tmp/brinzola-escaped.txt", "/brinzola-escaped.txt"})
            EXPECT_FALSE(QFileInfo::exists(outside)) << outside;
    }
    QTemporaryDir cache;
};

TEST_P(HostileArchives, FreshInstall) {
    const HostileArchive& c = GetParam();
    const bool installed = rozpakovkaIgor(argumenty(c.archive, 2));
    EXPECT_EQ(installed, c.reason == nullptr);
    // The return value and the state found on disk have to agree, so an install that reports
    // failure must not look installed afterwards.
    EXPECT_EQ(perevirUstanovku(cache.path(), kod), installed);
    if (c.reason) {
        EXPECT_TRUE(prychynaNevdachi(cache.path(), kod).contains(c.reason)) << prychynaNevdachi(cache.path(), kod).toStdString();
    } else {
        EXPECT_EQ(readAll(igry() + "/" + kod + "/materials/tutorialu.json"), description);
        for (const auto& [path, bytes] : c.written) EXPECT_EQ(readAll(igry() + "/" + kod + "/" + path), bytes) << path.toStdString();
    }
    expectNothingElse(installed);
}

TEST_P(HostileArchives, UpdateOverAnOlderVersion) {
    const HostileArchive& c = GetParam();
    // Version 1 holds old.txt, which the archives of the cases lack; its presence afterwards tells
    // which version is on disk.
    ArgumentyUstanovky older = argumenty(zipBytes(packageWith({{"materials/old.txt", "old"}})), 1);
    // argumenty() filled in the limits of the case, which are meant for the archive under test and
    // not for this preparation.
    older.mezhi = mezhiPaketa;
    ASSERT_TRUE(rozpakovkaIgor(older));
    const bool updated = zapustyOnovlennya(argumenty(c.archive, 2)).result();
    EXPECT_EQ(updated, c.reason == nullptr);
    // Holds either way: after a refusal the older version is still installed, after a success the
    // new one.
    EXPECT_TRUE(perevirUstanovku(cache.path(), kod));
    if (c.reason) {
        EXPECT_TRUE(prychynaNevdachi(cache.path(), kod).contains(c.reason)) << prychynaNevdachi(cache.path(), kod).toStdString();
        // A refused update must leave the version number, the extra file and the description as
        // they were, not just some of them.
        EXPECT_EQ(vstanovlenaVersia(cache.path(), kod), 1);
        EXPECT_EQ(readAll(igry() + "/" + kod + "/materials/old.txt"), "old");
        EXPECT_EQ(readAll(igry() + "/" + kod + "/materials/tutorialu.json"), description);
    } else {
        EXPECT_EQ(vstanovlenaVersia(cache.path(), kod), 2);
        // An update replaces the folder's content and does not merge into it, so a file that only
        // the older version had is gone.
        EXPECT_FALSE(QFileInfo::exists(igry() + "/" + kod + "/materials/old.txt"));
    }
    expectNothingElse(true);
}

// The limits in braces are total bytes and number of entries, so {1 << 20, 4} allows 1 MiB and 4
// entries. In the case of many small entries each file has 600 << 10 = 614400 bytes and fits
// alone, but both make 1228800, over 1048576, so the sum has to be checked. Entries that lead
// outside are left out without refusing the archive, while "materials/../kept.txt" stays inside
// the package and is written as kept.txt.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileArchives,
    testing::Values(
        HostileArchive{"dot_dot", storedZipBytes(packageWith({{"../escaped.txt", "x"}, {"materials/../../escaped.txt", "x"},
                                                              {"materials/../kept.txt", "kept"}})),
                       mezhiPaketa, nullptr, {{"kept.txt", "kept"}}},
        // A backslash is no separator in a zip name: such entries are not installed.
        HostileArchive{"backslashes", storedZipBytes(packageWith({{"..\\escaped.txt", "x"}, {"materials\\..\\..\\escaped.txt", "x"},
                                                                  {"materials\\inner.txt", "inner"}}))},
        HostileArchive{"absolute", storedZipBytes(packageWith({{"/tmp/brinzola-escaped.txt", "x"}, {"C:/escaped.txt", "x"},
                                                               {"C:\\escaped.txt", "x"}, {"\\\\host\\share\\escaped.txt", "x"}}))},
        // A link is never made, so the entry after it writes into a plain folder below the package.
        HostileArchive{"symlinks", storedZipBytes(packageWith({{"materials/link", "/tmp", true}, {"materials/link/inside.txt", "x"},
                                                               {"up", "..", true}, {"up/inside.txt", "y"}})),
                       mezhiPaketa, nullptr, {{"materials/link/inside.txt", "x"}, {"up/inside.txt", "y"}}},
        HostileArchive{"duplicate_names", storedZipBytes(packageWith({{"materials/a.txt", "first"}, {"materials/a.txt", "second"}})),
                       mezhiPaketa, nullptr, {{"materials/a.txt", "second"}}},
        HostileArchive{"file_then_folder_of_that_name", storedZipBytes(packageWith({{"materials/a", "file"}, {"materials/a/b.txt", "x"}})),
                       mezhiPaketa, "Cannot create file"},
        HostileArchive{"compression_bomb", zipBytes(packageWith({{"materials/zeros.bin", QByteArray(8 << 20, '\0')}})),
                       {1 << 20, 1000}, "unpacks to more than 1 MiB; refused."},
        HostileArchive{"bomb_in_many_small_entries", zipBytes(packageWith({{"materials/z1.bin", QByteArray(600 << 10, '\0')},
                                                                           {"materials/z2.bin", QByteArray(600 << 10, '\0')}})),
                       {1 << 20, 1000}, "unpacks to more than 1 MiB; refused."},
        HostileArchive{"too_many_entries", zipBytes(packageWith({{"a/", ""}, {"b/", ""}, {"c.txt", ""}})),
                       {1 << 20, 4}, "holds 5 files and folders, more than 4; refused."},
        HostileArchive{"truncated", truncated(), mezhiPaketa, "Cannot open archive: the archive is damaged or incomplete"},
        HostileArchive{"html_error_page", "<!DOCTYPE html>\n<html><body><h1>404 Not Found</h1></body></html>", mezhiPaketa,
                       "it is no zip archive, it begins with \"<!DOCTYPE html> <html><body><h1>404 Not"},
        HostileArchive{"scene_without_svg", zipBytes(packageWith({{"materials/1.html_file", "<p></p>"}})), mezhiPaketa,
                       "fewer than 6 bytes to drop"}),
    [](const testing::TestParamInfo<HostileArchive>& info) { return std::string(info.param.what); });

// An archive saved by the download (an error page instead of the package) fails the same way.
TEST(HostileDownload, AnErrorPageSavedAsTheArchiveIsRefusedWithWhatItIs) {
    QTemporaryDir cache;
    // The archive is put where the install looks for it, igry/5.zip, so the folder has to exist
    // before writeAll.
    QDir().mkpath(cache.path() + "/igry");
    writeAll(cache.path() + "/igry/5.zip", "<html><head><title>502 Bad Gateway</title></head></html>");
    EXPECT_FALSE(vstanovytyZFaylu(cache.path(), "5", 1));
    // The reason quotes the beginning of the file, which lets the reader of the card recognise an
    // error page.
    EXPECT_TRUE(prychynaNevdachi(cache.path(), "5").contains("it is no zip archive, it begins with \"<html><head><title>502"))
        << prychynaNevdachi(cache.path(), "5").toStdString();
    // Only the log may remain: the refused archive itself is removed too, and no package folder is
    // left behind.
    EXPECT_EQ(QDir(cache.path() + "/igry").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"5.log"}));
}
}  // namespace
