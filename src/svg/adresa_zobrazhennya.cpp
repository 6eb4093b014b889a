/*
 * Sends SVG pictures to the image provider by prefixing their address; a result passed in again
 * could be prefixed twice.
 */
#include "svg/adresa_zobrazhennya.h"

#include <QUrl>

bool jeAdresaDanykh(const QString& address) { return address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive); }

QString adresaZobrazhennya(const QString& url) {
    // For a data URL just the part before the first comma counts; otherwise the query is ignored,
    // so "a.svg?v=2" is SVG.
    const bool svg = jeAdresaDanykh(url) ? url.section(',', 0, 0).contains(QLatin1String("image/svg+xml"), Qt::CaseInsensitive)
                                         : QUrl(url).path().endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    return svg ? QStringLiteral("image://") + kSvgProvider + QLatin1Char('/') + url : url;
}
