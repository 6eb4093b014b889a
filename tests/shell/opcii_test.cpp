/*
 * Checks the settings store through its file: values are written by one Opcii and read by another
 * opened on the same path, so what is compared has been through the disk.
 */
#include "platform/opcii.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "qt_printers.h"

TEST(Opcii, KeepsTypedValuesAcrossARestart) {
    QTemporaryDir dir;
    // The new temporary directory has no "config" in it, so the store has to create the folder
    // itself.
    const QString path = dir.filePath("config/opcii.json");
    {
        Opcii settings(path);
        settings.setString("opcii_uiMova", "en");
        settings.setInt("opcii_uiTema", 2);
        settings.setBool("opcii_uiSuprovid", true);
        settings.setInt("klas", 3);
        settings.remove("klas");
    }
    Opcii reopened(path);
    EXPECT_EQ(reopened.getString("opcii_uiMova"), "en");
    EXPECT_EQ(reopened.getInt("opcii_uiTema"), 2);
    EXPECT_EQ(reopened.getBool("opcii_uiSuprovid"), true);
    EXPECT_FALSE(reopened.contains("klas"));
    // A value read as another type is absent rather than converted.
    EXPECT_FALSE(reopened.getInt("opcii_uiMova").has_value());
    EXPECT_FALSE(reopened.getString("opcii_uiTema").has_value());

    reopened.clear();
    // The second store is opened while the first still lives, so clear() must reach the file at
    // once.
    EXPECT_FALSE(Opcii(path).contains("opcii_uiMova"));
}

TEST(Opcii, UnreadableFileStartsEmptyAndIsReplacedOnWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("opcii.json");
    // An object cut short, valid JSON that is not an object, and bytes that are not UTF-8.
    for (const QByteArray& damaged : {QByteArray("{\"opcii_uiTema\": 2"), QByteArray("[1,2]"), QByteArray("\xff\xfe")}) {
        QFile file(path);
        // WriteOnly truncates, which wipes the good file left by the previous round.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();
        Opcii settings(path);
        EXPECT_FALSE(settings.contains("opcii_uiTema"));
        settings.setInt("opcii_uiTema", 0);
        EXPECT_EQ(Opcii(path).getInt("opcii_uiTema"), 0);
    }
}
