#include "rozrobka_gry.h"

#include "gra/koordynaty.h"
#include "gra/opys_paketu.h"

#include <QDir>
#include <QFileInfo>
#include <QPointF>

QString RozrobkaGry::materials() const {
    return qEnvironmentVariable("BRINZOLA_ZADACHA");
}

QVariantMap RozrobkaGry::vlastyvosti() const {
    const QString m = QDir::cleanPath(materials());
    const int kod = QFileInfo(QFileInfo(m).path()).fileName().toInt();
    const int tema = qEnvironmentVariableIntValue("BRINZOLA_ZADACHA_TEMA");
    try {
        const OpysPaketu opys = OpysPaketu::fromMaterials(m);
        const auto topics = opys.topics();
        if (tema < 0 || size_t(tema) >= topics.size()) return {};
        QStringList zavdannya;
        for (const Zavdannya& z : topics[size_t(tema)].tasks())
            zavdannya << QString::fromStdString(z.json().json().dump());
        const QVariantMap konfig{
            {"directory", m},
            {"kod_zbirnyka", QString::number(kod)},
            {"exit_button_coordinates", z4ytatuKoordynaty(opys.exitButtonCoordinates()).value_or(QPointF())},
            {"repeat_button_coordinates", QPointF(0, 216)},
            {"button_repeat", "qrc:/assets/igry/res/knopkaPovtor.svg"},
            {"next_button_coordinates", QPointF(1228, 216)},
            {"button_next", "qrc:/assets/igry/res/knopkaDali.svg"},
            {"prize_bg_coordinates", QPointF(114, 357)},
            {"prize_bg", "qrc:/assets/igry/res/fonPryzu.svg"},
            {"prize_coordinates", QPointF(247, 463)},
        };
        return {{"ekranGryUI", konfig},
                {"teka", m},
                {"nazva", topics[size_t(tema)].nomerText() + ". " + topics[size_t(tema)].title()},
                {"startovyi", qEnvironmentVariableIntValue("BRINZOLA_ZADACHA_NOMER")},
                {"zavdannya", zavdannya}};
    } catch (const OpysError& e) {
        qWarning() << "BRINZOLA_ZADACHA:" << e.message();
        return {};
    }
}
