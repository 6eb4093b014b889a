#include "konfig_gry.h"

#include "gra/koordynaty.h"

#include <QPointF>

QVariantMap konfigGry(const QString& materials, int kod, const QString& exitButtonCoordinates) {
    const auto exit = z4ytatuKoordynaty(exitButtonCoordinates);
    // The menu lays its controls out itself, on one card in the middle of the stage.
    return {{"directory", materials},
            {"kod_zbirnyka", QString::number(kod)},
            {"exit_button_coordinates", exit ? QVariant(*exit) : QVariant()},
            {"button_repeat", "qrc:/assets/igry/res/knopkaPovtor.svg"},
            {"button_next", "qrc:/assets/igry/res/knopkaDali.svg"},
            {"prize_bg", "qrc:/assets/igry/res/fonPryzu.svg"}};
}
