#pragma once
// Pictures in SVG for Qt Quick's image elements (Image, a button's icon), drawn by our SVG
// engine rather than Qt's SVG plugin, so a picture looks the same wherever it shows.
// "image://svg/" + an SVG's address gives that picture: an asset name ("assets/domik.svg", from
// the application's resources, as ScalableImageWidget names them) or a "qrc:", "file:" or "data:"
// URL. It is drawn fitted into the element's sourceSize with its proportions kept, or at its own
// size when the element asks for none.
#include "svg/adresa_zobrazhennya.h"
#include "svg/svg_limits.h"

#include <QQuickAsyncImageProvider>

class QQmlEngine;

class SvgImageProvider : public QQuickAsyncImageProvider {
public:
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;
};

// Makes "image://svg/" addresses work in the engine.
void addSvgImageProvider(QQmlEngine& engine);

// The largest picture the provider draws: an icon, cover or preview fills a screen at most, so a
// picture declaring (or asked at) more is drawn fitted into this, with a warning.
inline constexpr MezhiZobrazhennya mezhiZobrazhenUI{4096, qint64(4096) * 4096};

// The size a picture of `natural` size is drawn at for an element asking for `requested`
// (either side 0 or less: not asked; both asked: fitted inside, proportions kept), within
// mezhiZobrazhenUI; `fitted` tells whether the budget made it smaller.
QSize rozmirZobrazhennya(QSizeF natural, QSize requested, bool* fitted = nullptr);
