/*
 * Reads a route by its path alone and writes one back; an unknown record becomes "/404", which
 * parses as unknown again.
 */
#include "storinky/storinka_adres.h"

#include <QStringList>
#include <QUrl>

namespace StorinkaAdres {

Adresa parseRouteInformation(const QString& route) {
    const QString path = QUrl(route).path();
    // Empty parts are dropped, so "/book/7/" reads like "/book/7", and both "" and "/" leave no
    // segments.
    const QStringList segments = path.split('/', Qt::SkipEmptyParts);
    if (segments.isEmpty()) return {0, false};
    if (segments.size() == 2 && segments[0] == QLatin1String("book")) {
        bool ok = false;
        const int n = segments[1].toInt(&ok, 10);
        if (ok) return {n, false};
    }
    return {0, true};
}

QString restoreRouteInformation(const Adresa& adresa) {
    if (adresa.isUnknown) return "/404";
    if (adresa.id != 0) return "/book/" + QString::number(adresa.id);
    return "/";
}

}  // namespace StorinkaAdres
