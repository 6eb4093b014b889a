// Hostile archives through the application's unpacker and through validate-package: what the one
// writes at the file system is what the other reads, the entries the one leaves out the other
// reports as not installed, and where installation fails validate-package says why.
#include "dani/rozpakuvannya.h"
#include "dzherelo_paketu.h"
#include "perevirka_paketu.h"
#include "qt_printers.h"
#include "zip_maker.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray description = R"({"exit_button_coordinates": "0,0", "topics": []})";

struct HostileArchive {
    const char* what;
    std::vector<ZipEntry> entries;  // besides the description
    QStringList skipped;            // the entries installation leaves out
    const char* failure = nullptr;  // installation fails with this; none: it installs
};

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ArchiveAgreement : public testing::TestWithParam<HostileArchive> {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(unpacked()));
        QFile outside(secret());
        ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
        outside.write("secret");
        outside.close();
        std::vector<ZipEntry> entries = {{"materials/", ""}, {"materials/tutorialu.json", description}};
        entries.insert(entries.end(), GetParam().entries.begin(), GetParam().entries.end());
        for (const ZipEntry& entry : entries) names << entry.name;
        const QByteArray archive = storedZipBytes(entries);
        QFile zip(dir.filePath("paket.zip"));
        ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
        zip.write(archive);
        zip.close();
        try {
            rozpakyiArxiv(ZipArchive::fromBytes(archive), unpacked());
        } catch (const ArchiveError& error) {
            unpackFailure = error.message();
        }
        QString error;
        source = DzhereloPaketu::open(zip.fileName(), &error);
        ASSERT_TRUE(source) << error.toStdString();
    }

    QString unpacked() const { return dir.filePath("unpacked"); }
    QString secret() const { return dir.filePath("outside-secret.txt"); }

    // Every file the unpacker wrote below the materials folder, by the path the description uses.
    QMap<QString, QByteArray> written() const {
        QMap<QString, QByteArray> files;
        QDirIterator it(unpacked() + "/materials", QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(path.mid(unpacked().size() + QStringLiteral("/materials").size()), readFile(path));
        }
        return files;
    }

    QTemporaryDir dir;
    QStringList names;  // of the archive's entries, in order
    QString unpackFailure;
    std::unique_ptr<DzhereloPaketu> source;
};

TEST_P(ArchiveAgreement, ValidatePackageJudgesWhatInstallationWrites) {
    const HostileArchive& c = GetParam();
    const QStringList failures = source->containerProblems().filter("installation fails");
    if (c.failure) {
        EXPECT_TRUE(unpackFailure.contains(c.failure)) << unpackFailure.toStdString();
        EXPECT_EQ(failures, QStringList("installation fails: " + unpackFailure));
    } else {
        EXPECT_EQ(unpackFailure, "");
        EXPECT_EQ(failures, QStringList());
    }
    // Nothing leaves the unpacking folder, nothing is a link, and the file outside is untouched.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList({"outside-secret.txt", "paket.zip", "unpacked"}));
    QDirIterator all(unpacked(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                     QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QFileInfo info(all.next());
        EXPECT_FALSE(info.isSymLink()) << info.filePath().toStdString();
        EXPECT_FALSE(info.fileName().contains("escaped")) << info.filePath().toStdString();
    }
    EXPECT_EQ(readFile(secret()), "secret");
    // The entries installation leaves out are the ones validate-package reports as not installed.
    QStringList reported;
    for (const QString& problem : source->containerProblems())
        if (problem.endsWith(" and is not installed"))
            reported << problem;
    ASSERT_EQ(reported.size(), c.skipped.size()) << reported.join('\n').toStdString();
    for (qsizetype i = 0; i < reported.size(); ++i) {
        EXPECT_TRUE(reported[i].startsWith(c.skipped[i] + ": ")) << reported[i].toStdString();
        // Inside the unpacking folder, at most a folder that later entries made stands where the
        // entry names (outside it, the listing and the secret's bytes above tell).
        const QFileInfo there(unpacked() + "/" + c.skipped[i]);
        if (QDir::cleanPath(there.absoluteFilePath()).startsWith(unpacked() + "/"))
            EXPECT_TRUE(!there.exists() || there.isDir()) << c.skipped[i].toStdString();
    }
    if (c.failure) return;  // nothing is installed: the unpacking folder is thrown away
    // validate-package reads every file installation wrote, as it was written...
    const QMap<QString, QByteArray> files = written();
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_EQ(source->read(it.key()), it.value()) << it.key().toStdString();
    // ... and nothing else that an entry could name.
    for (const QString& name : names) {
        const QString path = name.mid(QStringLiteral("materials").size());
        if (name.startsWith("materials") && !files.contains(QDir::cleanPath(path)))
            EXPECT_EQ(source->read(path), std::nullopt) << name.toStdString();
    }
}

// validate-package tells its reader what it found about the archive.
TEST_P(ArchiveAgreement, ValidatePackageReportsTheArchivesProblems) {
    QStringList archiveProblems;
    for (const Vada& vada : pereviryPaket(*source, {}))
        if (vada.file == "archive") archiveProblems << vada.message;
    EXPECT_EQ(archiveProblems, source->containerProblems());
    EXPECT_EQ(archiveProblems.isEmpty(), GetParam().skipped.isEmpty() && !GetParam().failure);
}

const QByteArray wrappedScene = "<html><body><div><svg viewBox=\"0 0 10 10\"><rect/></svg></div>";

INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveAgreement,
    testing::Values(
        HostileArchive{"parent_paths",
                       {{"../escaped.txt", "x"}, {"materials/../../escaped.txt", "x"},
                        {"materials/html/../../../escaped.txt", "x"}, {"materials/../kept.txt", "kept"},
                        {"materials/a/../b.txt", "b"}},
                       {"../escaped.txt", "materials/../../escaped.txt", "materials/html/../../../escaped.txt"}},
        HostileArchive{"absolute_names",
                       {{"/tmp/brinzola-escaped.txt", "x"}, {"C:/escaped.txt", "x"}, {"c:escaped.txt", "x"},
                        {"//host/share/escaped.txt", "x"}},
                       {"/tmp/brinzola-escaped.txt", "C:/escaped.txt", "c:escaped.txt", "//host/share/escaped.txt"}},
        HostileArchive{"backslashes",
                       {{"..\\escaped.txt", "x"}, {"materials\\..\\..\\escaped.txt", "x"},
                        {"materials\\inner.txt", "inner"}, {"materials/sub\\file.txt", "file"}},
                       {"..\\escaped.txt", "materials\\..\\..\\escaped.txt", "materials\\inner.txt", "materials/sub\\file.txt"}},
        // A link is never made, so the entry after it writes into a plain folder.
        HostileArchive{"links",
                       {{"materials/link", "/tmp", true}, {"materials/link/inside.txt", "inside"},
                        {"materials/icon.svg", "../../outside-secret.txt", true}, {"up", "..", true},
                        {"up/inside.txt", "y"}},
                       {"materials/link", "materials/icon.svg", "up"}},
        HostileArchive{"names_of_files_outside",
                       {{"../outside-secret.txt", "overwritten"}, {"materials/../../outside-secret.txt", "overwritten"}},
                       {"../outside-secret.txt", "materials/../../outside-secret.txt"}},
        HostileArchive{"no_name", {{"", "x"}}, {""}},
        HostileArchive{"duplicate_names", {{"materials/a.txt", "first"}, {"materials/a.txt", "second"}}, {}},
        HostileArchive{"scenes_trimmed",
                       {{"materials/html/1_1_html_file.html", wrappedScene},
                        {"materials/html_file_notes/note.txt", "<p>see 123456</p>"}},
                       {}},
        HostileArchive{"scene_too_short", {{"materials/html/1_1_html_file.html", "<html></html>"}}, {},
                       "fewer than 6 bytes to drop"},
        HostileArchive{"file_then_folder_of_that_name", {{"materials/a", "file"}, {"materials/a/b.txt", "x"}}, {},
                       "Cannot create file materials/a/b.txt: materials/a is a file"},
        HostileArchive{"folder_then_file_of_that_name", {{"materials/a/", ""}, {"materials/a", "file"}}, {},
                       "Cannot create file materials/a: materials/a is a folder"},
        HostileArchive{"name_too_long", {{"materials/" + QString(300, 'n') + ".txt", "x"}}, {},
                       "a name is longer than 255 bytes"}),
    [](const testing::TestParamInfo<HostileArchive>& info) { return std::string(info.param.what); });

}  // namespace
