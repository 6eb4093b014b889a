/*
 * Holds the settings screen's own copy of the choices, read once at construction. Each setter
 * changes the copy, emits zminyvsya and then stores the choice: theme and language through
 * movaTema(), subtitles directly in opcii().
 */
#include "ui/ekrany/opcii/ekran_opcii_stan.h"

#include "platform/opcii.h"
#include "ui/mova_tema.h"

EkranOpciiStan::EkranOpciiStan(QObject* parent) : QObject(parent), tema_(movaTema().tema()) {
    const std::optional<QString> stored = opcii().getString(opcii_keys::uiMova);
    // No stored language means the system's is followed, which differs from a stored but
    // unsupported one.
    if (!stored) {
        mova_ = "system";
    } else if (*stored == "uk" || *stored == "en") {
        mova_ = *stored;
    } else {
        return;  // neither supported locale: nothing selected, subtitles shown off
    }
    subtitry_ = opcii().getBool(opcii_keys::uiSuprovid).value_or(false);
}

void EkranOpciiStan::zberegtyTemu(int tema) {
    tema_ = tema;
    emit zminyvsya();
    movaTema().zberegtyTemu(tema);
}

void EkranOpciiStan::zberegty_movu(const QString& kod) {
    mova_ = kod;
    emit zminyvsya();
    movaTema().zberegtyMovu(kod);
}

void EkranOpciiStan::zberegty_subtitle(bool on) {
    subtitry_ = on;
    emit zminyvsya();
    // Off is stored by removing the key, which the constructor reads back as false, so the setting
    // is either true or absent.
    if (on)
        opcii().setBool(opcii_keys::uiSuprovid, true);
    else
        opcii().remove(opcii_keys::uiSuprovid);
}

QString EkranOpciiStan::fullName(const QString& kod) {
    if (kod == "en") return "English";
    if (kod == "uk") return QString::fromUtf8("Українська");
    if (kod == "system") return "?";
    return {};
}
