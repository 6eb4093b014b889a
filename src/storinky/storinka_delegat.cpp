/*
 * Route changes, whether given as text or as a record, end in setUnknown, the one place here that
 * writes the flag and emits changed.
 */
#include "storinky/storinka_delegat.h"

#include "storinky/storinka_adres.h"

QStringList StorinkaDelegat::pageKeys() const {
    QStringList keys{listPageKey};
    if (unknown) keys << unknownPageKey;
    return keys;
}

void StorinkaDelegat::setNewRoutePath(const Adresa& adresa) {
    // The program has no numbered pages: a book id is as unknown as a foreign path.
    setUnknown(adresa.isUnknown || adresa.id != 0);
}

void StorinkaDelegat::openRoute(const QString& route) {
    setNewRoutePath(StorinkaAdres::parseRouteInformation(route));
}

// The id is not kept: after openRoute("/book/7") this answers "/404".
QString StorinkaDelegat::currentRoute() const {
    return StorinkaAdres::restoreRouteInformation(currentConfiguration());
}

void StorinkaDelegat::pageRemoved(const QString& key) {
    if (key == QLatin1String(unknownPageKey)) setUnknown(false);
}

void StorinkaDelegat::setUnknown(bool value) {
    // Setting an equal value stays silent, so bindings are not evaluated again for nothing.
    if (unknown == value) return;
    unknown = value;
    emit changed();
}
