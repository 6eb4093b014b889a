#pragma once
// Turns a route (a URI path) into an Adresa and back.
#include "storinky/adresa.h"

#include <QString>

namespace StorinkaAdres {
Adresa parseRouteInformation(const QString& route);
QString restoreRouteInformation(const Adresa& adresa);
}
