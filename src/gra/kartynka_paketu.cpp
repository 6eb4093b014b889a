/*
 * Builds an image address from a checked package file, adding its modification time in
 * milliseconds as a query before the address is converted.
 */
#include "gra/kartynka_paketu.h"

#include "gra/faily_paketu.h"
#include "svg/adresa_zobrazhennya.h"

#include <QFileInfo>
#include <QUrl>

QString kartynkaPaketu(const QString& materials, const QString& path) {
    const auto file = failPaketu(materials, path);
    if (!file) return {};
    QUrl url = QUrl::fromLocalFile(*file);
    url.setQuery("m=" + QString::number(QFileInfo(*file).lastModified().toMSecsSinceEpoch()));
    return adresaZobrazhennya(url.toString());
}
