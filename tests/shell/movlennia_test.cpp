// Texts by language, and the language and theme read back from the settings store.
#include "l10n/l10n.h"
#include "platform/opcii.h"
#include "ui/mova_tema.h"

#include <QSet>
#include <gtest/gtest.h>
#include "qt_printers.h"

TEST(L10n, LooksUpTextsByLanguage) {
    struct Case { const char* locale; const char* signin; const char* clas; };
    // The region does not matter: "uk" and "uk_UA" give the same texts, as do "en_US" and "en_GB".
    for (const Case& c : {Case{"uk", "Увійти", "Клас"}, Case{"uk_UA", "Увійти", "Клас"},
                          Case{"en_US", "Sign in", "Grade"}, Case{"en_GB", "Sign in", "Grade"}}) {
        const L10n l10n{QLocale(c.locale)};
        EXPECT_EQ(l10n.signin(), QString::fromUtf8(c.signin)) << c.locale;
        EXPECT_EQ(l10n.clas(), QString::fromUtf8(c.clas)) << c.locale;
        EXPECT_EQ(l10n.title(), "Brinzola") << c.locale;
    }
    EXPECT_EQ(L10n(QLocale("uk")).passwordTooSmall(), QString::fromUtf8("пароль замалий"));
    // QStringList compares in order, so "en" has to come before "uk".
    EXPECT_EQ(L10n::languages(), (QStringList{"en", "uk"}));
}

TEST(L10n, DelegateServesOnlyTheTableLanguages) {
    const AppLocalizationDelegate delegate;
    EXPECT_TRUE(delegate.isSupported(QLocale("uk_UA")));
    EXPECT_TRUE(delegate.isSupported(QLocale("en_US")));
    EXPECT_FALSE(delegate.isSupported(QLocale("de_DE")));
    EXPECT_FALSE(delegate.shouldReload(AppLocalizationDelegate{}));
    EXPECT_EQ(delegate.load(QLocale("en")).back(), "Back");
}

// Each key once: a second row of a key is never read, and its texts would silently give way to the first's.
TEST(L10n, EveryKeyHasBothTextsOnce) {
    const QStringList keys = L10n::keys();
    // The set drops repeats, so the sizes agree only if no key occurs twice.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    for (const QString& key : keys) {
        EXPECT_FALSE(L10n(QLocale("en")).text(key).isEmpty()) << key.toStdString();
        EXPECT_FALSE(L10n(QLocale("uk")).text(key).isEmpty()) << key.toStdString();
    }
}

// MovaTema is given no store of its own: setOpcii installs this fixture's settings for the whole
// process, and what a test writes there shows in movaTema's answers. The pointer must be taken
// back in TearDown, because settings is destroyed with the fixture.
class MovaTemaTest : public ::testing::Test {
protected:
    void SetUp() override { setOpcii(&settings); }
    void TearDown() override { setOpcii(nullptr); }
    Opcii settings;
    MovaTema movaTema;
};

// A stored "en" or "uk" wins over the system language. With no code stored, or one outside the
// table, the system language is used if the table has it, and Ukrainian otherwise: a stored "de"
// gives "en" on en_US but "uk" on fr_FR.
TEST_F(MovaTemaTest, LanguageFromStoredCode) {
    struct Case { const char* stored; const char* system; const char* shown; bool chosen; };
    for (const Case& c : {Case{nullptr, "uk_UA", "uk", false}, Case{nullptr, "en_US", "en", false},
                          Case{nullptr, "de_DE", "uk", false}, Case{"en", "uk_UA", "en", true},
                          Case{"uk", "en_GB", "uk", true}, Case{"de", "en_US", "en", false},
                          Case{"de", "fr_FR", "uk", false}, Case{"nonsense", "en_US", "en", false}}) {
        // The rows share one store, so a row without a code has to remove the key rather than rely
        // on its absence.
        if (c.stored)
            settings.setString(opcii_keys::uiMova, c.stored);
        else
            settings.remove(opcii_keys::uiMova);
        // A stored code the table lacks, such as "de", counts as no choice at all, although the
        // key is present.
        EXPECT_EQ(movaTema.mova().has_value(), c.chosen) << c.stored;
        EXPECT_EQ(L10n::currentLanguageCode(movaTema.diiuchaMova(QLocale(c.system))), c.shown)
            << (c.stored ? c.stored : "-") << " on " << c.system;
    }
}

// With nothing stored the theme is Light, not System; following the system takes an explicit 0.
TEST_F(MovaTemaTest, ThemeFromStoredIndex) {
    EXPECT_EQ(movaTema.tema(), MovaTema::Light);
    settings.setInt(opcii_keys::uiTema, 0);
    EXPECT_EQ(movaTema.tema(), MovaTema::System);
    settings.setInt(opcii_keys::uiTema, 2);
    EXPECT_EQ(movaTema.tema(), MovaTema::Dark);
}

TEST_F(MovaTemaTest, ChoosingSystemRemovesTheKey) {
    movaTema.zberegtyMovu("en");
    EXPECT_EQ(settings.getString(opcii_keys::uiMova), "en");
    movaTema.zberegtyMovu("system");
    // "system" is not kept as a value: choosing it leaves the store as if no language had ever
    // been chosen.
    EXPECT_FALSE(settings.contains(opcii_keys::uiMova));
}
