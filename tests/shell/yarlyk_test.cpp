/*
 * Makes the same shortcut twice under a temporary home folder, then checks that both calls give
 * one path, that a single file lies there, and what its entry holds.
 */
#include "platform/yarlyk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "qt_printers.h"

TEST(Yarlyk, SecondStartReplacesTheShortcut) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Both variables are changed before the first call, so the shortcut lands under `home`.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());

    const QString first = stvoryYarlyk("Brinzola");
    const QString second = stvoryYarlyk("Brinzola");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first.startsWith(home.path()));
    EXPECT_TRUE(first.endsWith("/Brinzola.desktop"));
    EXPECT_EQ(QDir(QFileInfo(first).absolutePath()).entryList(QDir::Files).size(), 1);

    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(entry.contains("\nName=Brinzola\n"));
    EXPECT_TRUE(entry.contains("\nComment=Educational games\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"" + QCoreApplication::applicationFilePath() + "\"\n"));

    qputenv("HOME", oldHome);
    // A null value means the variable was not set, which differs from set but empty, so it is
    // removed again.
    if (oldConfig.isNull()) qunsetenv("XDG_CONFIG_HOME"); else qputenv("XDG_CONFIG_HOME", oldConfig);
}
