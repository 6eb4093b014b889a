/*
 * Copies each text of the chosen language into a QML property map, where inserting a changed value
 * updates the bindings that read it.
 */
#include "l10n/texty.h"

#include "l10n/l10n.h"

// Passing `this` to the base lets QML see this class's own property and signal too. The map is
// filled before the constructor ends.
Texty::Texty(QObject* parent) : QQmlPropertyMap(this, parent) { setLocale(QLocale("uk_UA")); }

void Texty::setLocale(const QLocale& locale) {
    const L10n l10n(locale);
    const QString newCode = L10n::currentLanguageCode(locale);
    for (const QString& key : L10n::keys()) insert(key, l10n.text(key));
    // Comes after the inserts, so a handler of movaChanged already reads the new texts. Another
    // territory of the same language emits nothing.
    if (newCode != code) {
        code = newCode;
        emit movaChanged();
    }
}
