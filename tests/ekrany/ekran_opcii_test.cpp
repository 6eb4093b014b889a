/*
 * Checks how the settings screen's state reads and stores choices through the Opcii object that
 * the fixture installs before each test. The expected values show that a removed key, not a stored
 * default, stands for the system language and for subtitles off.
 */
#include "platform/opcii.h"
#include "ui/ekrany/opcii/ekran_opcii_stan.h"
#include "ui/mova_tema.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include "qt_printers.h"

class EkranOpciiTest : public ::testing::Test {
protected:
    void SetUp() override { setOpcii(&settings); }
    // The shared pointer is cleared while `settings` still exists, so it never dangles between
    // tests.
    void TearDown() override { setOpcii(nullptr); }
    Opcii settings;
};

TEST_F(EkranOpciiTest, OpensOnTheStoredChoices) {
    // No stored language shows as "system", but a stored one the screen does not offer, "de",
    // shows as empty.
    struct Case { const char* mova; bool subtitles; const char* shownMova; bool shownSubtitles; };
    for (const Case& c : {Case{nullptr, true, "system", true}, Case{"en", false, "en", false},
                          Case{"uk", true, "uk", true}, Case{"de", true, "", false}}) {
        settings.clear();
        if (c.mova) settings.setString(opcii_keys::uiMova, c.mova);
        if (c.subtitles) settings.setBool(opcii_keys::uiSuprovid, true);
        const EkranOpciiStan ekran;
        EXPECT_EQ(ekran.mova(), c.shownMova) << (c.mova ? c.mova : "-");
        EXPECT_EQ(ekran.subtitry(), c.shownSubtitles) << (c.mova ? c.mova : "-");
        EXPECT_EQ(ekran.tema(), MovaTema::Light);
    }
}

TEST_F(EkranOpciiTest, StoresEveryChoiceAndTellsTheRoot) {
    EkranOpciiStan ekran;
    QSignalSpy root(&movaTema(), &MovaTema::changed);

    ekran.zberegtyTemu(MovaTema::System);
    EXPECT_EQ(settings.getInt(opcii_keys::uiTema), 0);
    ekran.zberegty_movu("en");
    EXPECT_EQ(settings.getString(opcii_keys::uiMova), "en");
    ekran.zberegty_movu("system");
    EXPECT_FALSE(settings.contains(opcii_keys::uiMova));
    // One signal each for the theme, "en" and "system"; the count is taken before the subtitle
    // changes.
    EXPECT_EQ(root.count(), 3);

    ekran.zberegty_subtitle(true);
    EXPECT_EQ(settings.getBool(opcii_keys::uiSuprovid), true);
    ekran.zberegty_subtitle(false);
    EXPECT_FALSE(settings.contains(opcii_keys::uiSuprovid));  // off removes rather than storing false
}

TEST(EkranOpciiStan, FullNames) {
    EXPECT_EQ(EkranOpciiStan::fullName("en"), "English");
    EXPECT_EQ(EkranOpciiStan::fullName("uk"), QString::fromUtf8("Українська"));
    // "system" has a placeholder of its own, while an unknown code gives empty text.
    EXPECT_EQ(EkranOpciiStan::fullName("system"), "?");
    EXPECT_EQ(EkranOpciiStan::fullName("de"), "");
}
