/*
 * Resolves the interface language and theme from the stored options. Nothing is cached: the
 * setters write an option and then emit changed(), and listeners read the new value back through
 * the getters.
 */
#include "ui/mova_tema.h"

#include "l10n/l10n.h"
#include "platform/opcii.h"

QList<QLocale> MovaTema::supportedLocales() {
    return {QLocale(QLocale::Ukrainian, QLocale::Ukraine), QLocale(QLocale::English, QLocale::UnitedKingdom)};
}

std::optional<QLocale> MovaTema::mova() const {
    if (!opciiOpen()) return std::nullopt;
    const std::optional<QString> stored = opcii().getString(opcii_keys::uiMova);
    if (!stored) return std::nullopt;
    // Comparing language codes lets a stored locale with another territory still match a supported
    // one.
    const QString code = L10n::currentLanguageCode(QLocale(*stored));
    for (const QLocale& locale : supportedLocales())
        if (L10n::currentLanguageCode(locale) == code) return locale;
    return std::nullopt;
}

MovaTema::Tema MovaTema::tema() const {
    const std::optional<int> stored = opcii().getInt(opcii_keys::uiTema);
    // A missing or out-of-range value gives Light, not System.
    if (!stored || *stored < 0 || *stored > 2) return Light;
    return Tema(*stored);
}

QLocale MovaTema::diiuchaMova(const QLocale& system) const {
    if (const std::optional<QLocale> chosen = mova()) return *chosen;
    const QString systemCode = L10n::currentLanguageCode(system);
    for (const QLocale& locale : supportedLocales())
        if (L10n::currentLanguageCode(locale) == systemCode) return locale;
    // A system language outside the list falls back to Ukrainian, the first entry.
    return supportedLocales().first();
}

QString MovaTema::movaKod() const { return L10n::currentLanguageCode(diiuchaMova()); }

void MovaTema::zberegtyMovu(const QString& kod) {
    // Removing the key makes mova() return none, which is what sends diiuchaMova() to the system
    // locale.
    if (kod == QLatin1String("system"))
        opcii().remove(opcii_keys::uiMova);
    else
        opcii().setString(opcii_keys::uiMova, kod);
    emit changed();
}

void MovaTema::zberegtyTemu(int tema) {
    opcii().setInt(opcii_keys::uiTema, tema);
    emit changed();
}

MovaTema& movaTema() {
    static MovaTema* instance = new MovaTema;  // lives for the whole run
    return *instance;
}
