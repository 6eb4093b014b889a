#pragma once
// The task screen's configuration map as the topics screen hands it over: the materials folder,
// the collection code, the package's exit button position and the menu's pictures.
#include <QString>
#include <QVariantMap>

QVariantMap konfigGry(const QString& materials, int kod, const QString& exitButtonCoordinates);
