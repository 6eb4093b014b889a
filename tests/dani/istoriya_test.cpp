// The device's history of played tasks as the file system holds it: sealed, read back by the next
// start, a torn last record cut off, bounded, and left alone by a sign-out.
#include "dani/istoriya.h"
#include "platform/encrypted_store.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Record n: every fifth one left unfinished.
ZapysIstorii zapys(int n) {
    ZapysIstorii z;
    z.chas = QDateTime::fromSecsSinceEpoch(1765000000 + 60 * n, Qt::UTC);
    z.kod = 101;
    z.tema = n % 3;
    z.zavdannya = n;
    z.ocinka = n % 5 == 0 ? std::nullopt : std::optional<int>(2 + n % 3);
    z.pomylky = n % 4;
    z.pidkazky = n % 2;
    z.sekundy = 10 + n;
    return z;
}

QList<ZapysIstorii> zapysy(int from, int to) {
    QList<ZapysIstorii> list;
    for (int n = from; n <= to; ++n) list << zapys(n);
    return list;
}

class IstoriyaTest : public testing::Test {
protected:
    QTemporaryDir folder;
    QString sejfFolder() const { return folder.path() + "/sejf"; }
    QStringList aside() const { return QDir(sejfFolder()).entryList({"istoriya.bin.damaged-*"}, QDir::Files); }
};
}  // namespace

TEST_F(IstoriyaTest, RecordsComeBackInTheNextRunAndAreNotReadableOnDisk) {
    const QList<ZapysIstorii> written = zapysy(1, 12);
    QString path;
    {
        EncryptedStore sejf(sejfFolder());
        Istoriya history(sejf);
        for (const ZapysIstorii& z : written) ASSERT_TRUE(history.dodaty(z));
        path = history.shlyakh();
    }
    const QByteArray bytes = readAll(path);
    ASSERT_FALSE(bytes.isEmpty());
    for (const char* word : {"zavdannya", "pomylky", "sekundy", "101"}) EXPECT_FALSE(bytes.contains(word)) << word;
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    EncryptedStore sejf(sejfFolder());
    Istoriya history(sejf);
    EXPECT_EQ(history.zapysy(), written);
    // A sign-out wipes the store's values; the history stays the device's.
    sejf.deleteAll();
    EXPECT_EQ(Istoriya(sejf).zapysy(), written);
}

// A kill while a record was being written leaves part of it at the end: the next start cuts it
// off, keeps every whole record, and goes on appending after them.
TEST_F(IstoriyaTest, ATornLastRecordIsCutOffAndTheRestKept) {
    QString path;
    qint64 whole = 0;
    {
        EncryptedStore sejf(sejfFolder());
        Istoriya history(sejf);
        for (const ZapysIstorii& z : zapysy(1, 3)) history.dodaty(z);
        path = history.shlyakh();
        whole = QFileInfo(path).size();
        history.dodaty(zapys(4));
    }
    const qint64 withFourth = QFileInfo(path).size();
    for (const qint64 cut : {whole + 2, whole + 7, withFourth - 1}) {
        ASSERT_TRUE(QFile::resize(path, cut));
        EncryptedStore sejf(sejfFolder());
        Istoriya history(sejf);
        EXPECT_EQ(history.zapysy(), zapysy(1, 3)) << "cut at " << cut;
        EXPECT_EQ(QFileInfo(path).size(), whole) << "cut at " << cut;
        ASSERT_TRUE(history.dodaty(zapys(4)));
        EXPECT_EQ(Istoriya(sejf).zapysy(), zapysy(1, 4)) << "cut at " << cut;
        EXPECT_TRUE(aside().isEmpty());
    }
}

TEST_F(IstoriyaTest, PastItsBoundTheOldestRecordsGo) {
    EncryptedStore sejf(sejfFolder());
    {
        Istoriya history(sejf, 10);
        for (const ZapysIstorii& z : zapysy(1, 30)) history.dodaty(z);
        EXPECT_LE(history.zapysy().size(), 11);
        EXPECT_EQ(history.zapysy().last(), zapys(30));
    }
    const QList<ZapysIstorii> kept = Istoriya(sejf, 10).zapysy();
    ASSERT_GE(kept.size(), 10);
    EXPECT_EQ(kept, zapysy(31 - int(kept.size()), 30));
    // A smaller bound at the next start drops the surplus at once.
    EXPECT_EQ(Istoriya(sejf, 4).zapysy(), zapysy(27, 30));
    EXPECT_EQ(Istoriya(sejf, 100).zapysy(), zapysy(27, 30));
}

// A history that is no history file, or that the store's key cannot open, is kept aside and the
// device starts a new one.
TEST_F(IstoriyaTest, AnUnreadableHistoryIsKeptAsideAndANewOneStarts) {
    QString path;
    {
        EncryptedStore sejf(sejfFolder());
        Istoriya history(sejf);
        history.dodaty(zapys(1));
        path = history.shlyakh();
    }
    // A new key: the store's key file is gone.
    ASSERT_TRUE(QFile::remove(sejfFolder() + "/sejf.key"));
    {
        EncryptedStore sejf(sejfFolder());
        Istoriya history(sejf);
        EXPECT_TRUE(history.zapysy().isEmpty());
        EXPECT_EQ(aside().size(), 1);
        ASSERT_TRUE(history.dodaty(zapys(2)));
    }
    writeAll(path, "not a history");
    EncryptedStore sejf(sejfFolder());
    Istoriya history(sejf);
    EXPECT_TRUE(history.zapysy().isEmpty());
    EXPECT_EQ(aside().size(), 2);
    ASSERT_TRUE(history.dodaty(zapys(3)));
    EXPECT_EQ(Istoriya(sejf).zapysy(), zapysy(3, 3));
}
