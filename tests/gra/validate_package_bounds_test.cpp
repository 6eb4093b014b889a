// validate-package on archives that would make it allocate without bound: an entry that truly
// unpacks to gigabytes, declared or not, and entries that declare 4 GB. The command runs as a
// process of its own, and the most memory it ever held is read from the kernel.
#include "test_dirs.h"
#include "zip_bomba.h"
#include "zip_maker.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

constexpr long memoryBoundKiB = 100 * 1000;  // 100 MB
constexpr int bombMiB = 2200;                // past the 2 GiB installation takes
constexpr quint32 fourGB = 4000000000u;

const QByteArray description = R"({"exit_button_coordinates": "0,0", "topics": [{"name": "tema_1", "title": "T",
 "topic_icon": "/icons/tema_1.svg", "topic_audiofile": "", "tasks": []}]})";

// A stored entry whose headers declare `declared` bytes, true or not.
RawZipEntry stored(const QString& name, const QByteArray& bytes, quint32 declared) {
    RawZipEntry entry = storedEntry({name, bytes});
    entry.size = declared;
    return entry;
}

struct ToolRun {
    int exitCode = -1;
    long maxRssKiB = 0;
    QString output;
};

// The environment the command runs in. In the sanitized build the address sanitizer keeps freed
// memory in quarantine, memory the command no longer holds; it keeps none here.
std::vector<QByteArray> environment() {
    std::vector<QByteArray> variables;
    for (char** variable = environ; *variable; ++variable)
        if (!QByteArray(*variable).startsWith("ASAN_OPTIONS=")) variables.emplace_back(*variable);
    QByteArray asan = qgetenv("ASAN_OPTIONS");
    variables.push_back("ASAN_OPTIONS=" + asan + (asan.isEmpty() ? "" : ":") + "quarantine_size_mb=0");
    return variables;
}

// Runs validate-package on `archive`; what it printed and the most memory it held.
ToolRun validatePackage(const QString& archive, const QString& outputFile) {
    const QByteArray tool = QFile::encodeName(testdirs::binaryDir() + "/tools/validate-package/validate-package");
    const QByteArray argument = QFile::encodeName(archive), output = QFile::encodeName(outputFile);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char* argv[] = {const_cast<char*>(tool.constData()), const_cast<char*>(argument.constData()), nullptr};
    std::vector<QByteArray> variables = environment();
    std::vector<char*> envp;
    for (QByteArray& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    ToolRun run;
    const int spawned = posix_spawn(&child, tool.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.maxRssKiB = usage.ru_maxrss;
    QFile printed(outputFile);
    if (printed.open(QIODevice::ReadOnly)) run.output = QString::fromUtf8(printed.readAll());
    return run;
}

struct BoundsCase {
    const char* what;
    std::function<std::vector<RawZipEntry>()> entries;
    QStringList reported;  // lines the report holds
};

class ValidatePackageBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(ValidatePackageBounds, StaysUnder100MBAndReportsTheArchive) {
    QTemporaryDir dir;
    const QString archive = dir.filePath("paket.zip");
    {
        QFile file(archive);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rawZipBytes(GetParam().entries()));
    }
    ASSERT_LT(QFileInfo(archive).size(), 4 << 20) << "the archive is small on disk";
    const ToolRun run = validatePackage(archive, dir.filePath("report.txt"));
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_GT(run.maxRssKiB, 0);
    EXPECT_LT(run.maxRssKiB, memoryBoundKiB) << "KiB at the most";
    for (const QString& line : GetParam().reported)
        EXPECT_TRUE(run.output.split('\n').contains(line)) << line.toStdString() << "\nin:\n" << run.output.toStdString();
}

const QString tooLargeForInstallation = "archive: installation fails: The package unpacks to more than 2 GiB; refused.";

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidatePackageBounds,
    testing::Values(
        // It declares 1 MiB, so only its bytes tell: installation stops at 2 GiB, and the check reads
        // no more of the icon than it checks.
        BoundsCase{"bomb_declaring_little",
                   [] {
                       return std::vector<RawZipEntry>{storedEntry({"materials/tutorialu.json", description}),
                                                       bombaZapys("materials/icons/tema_1.svg", bombMiB, 1 << 20)};
                   },
                   {tooLargeForInstallation, "archive: materials/icons/tema_1.svg: larger than 8 MiB, too large to check"}},
        BoundsCase{"bomb_declaring_its_size",
                   [] {
                       return std::vector<RawZipEntry>{storedEntry({"materials/tutorialu.json", description}),
                                                       bombaZapys("materials/icons/tema_1.svg", bombMiB, quint32(bombMiB) << 20)};
                   },
                   {tooLargeForInstallation}},
        BoundsCase{"entries_declaring_4_GB",
                   [] {
                       return std::vector<RawZipEntry>{stored("materials/tutorialu.json", description, fourGB),
                                                       stored("materials/icons/tema_1.svg", "<svg/>", fourGB)};
                   },
                   {tooLargeForInstallation}}),
    [](const testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.what); });

}  // namespace
