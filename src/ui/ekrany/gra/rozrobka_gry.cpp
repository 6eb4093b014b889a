/*
 * Turns environment variables into the property map that opens the task screen, or an empty map
 * when the topic index is out of range or an OpysError is thrown.
 */
#include "rozrobka_gry.h"

#include "gra/opys_paketu.h"
#include "konfig_gry.h"

#include <QDir>
#include <QFileInfo>

QString RozrobkaGry::materials() const {
    return qEnvironmentVariable("BRINZOLA_ZADACHA");
}

QVariantMap RozrobkaGry::vlastyvosti() const {
    // cleanPath drops a trailing slash, with which path() below would give the materials folder
    // itself and not its parent.
    const QString m = QDir::cleanPath(materials());
    // For …/igry/12/materials this is 12; a folder name that is no number gives 0.
    const int kod = QFileInfo(QFileInfo(m).path()).fileName().toInt();
    const int tema = qEnvironmentVariableIntValue("BRINZOLA_ZADACHA_TEMA");
    try {
        const OpysPaketu opys = OpysPaketu::fromMaterials(m);
        const auto topics = opys.topics();
        if (tema < 0 || size_t(tema) >= topics.size()) return {};
        QStringList zavdannya;
        for (const Zavdannya& z : topics[size_t(tema)].tasks())
            zavdannya << QString::fromStdString(z.json().json().dump());
        return {{"ekranGryUI", konfigGry(m, kod, opys.exitButtonCoordinates())},
                {"teka", m},
                {"nazva", topics[size_t(tema)].nomerText() + ". " + topics[size_t(tema)].title()},
                {"startovyi", qEnvironmentVariableIntValue("BRINZOLA_ZADACHA_NOMER")},
                {"zavdannya", zavdannya}};
    } catch (const OpysError& e) {
        qWarning() << "BRINZOLA_ZADACHA:" << e.message();
        return {};
    }
}
