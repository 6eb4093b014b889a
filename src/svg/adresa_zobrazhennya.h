#pragma once
// How Qt Quick's image elements are pointed at a picture: pictures in SVG go to the "svg" image
// provider (drawn by our engine), others as they are.
#include <QString>

// The image provider's name: "image://svg/" + an SVG's address shows it.
inline const QString kSvgProvider = QStringLiteral("svg");

// Whether `address` is a "data:" URL.
bool jeAdresaDanykh(const QString& address);

// The address an image element shows a picture by: SVG pictures (".svg" files and resources,
// "data:image/svg+xml" URLs) through the provider, other pictures as they are.
QString adresaZobrazhennya(const QString& url);
