#pragma once
// SvgLimits: how much work one image may cause. Past each limit the engine gives one warning (per
// document, or per paint for the painting limits) and draws what it has, so hostile input costs
// bounded time and memory.
#include <QSize>
#include <QSizeF>
#include <QtGlobal>

struct SvgLimits {
    // Elements the parser keeps of one document; later ones are dropped.
    int maxElements = 100000;
    // Path segments (moves, lines, curves) one image draws, each drawn copy counted; the path
    // that crosses the limit is cut there and later ones are dropped.
    qint64 maxPathSegments = 1000000;
    // Dashes one paint draws. A path whose dashes do not fit in what is left is dashed only
    // where it is in view; when those do not fit either, it is stroked solid.
    qint64 maxDashes = 200000;
    // Bytes of the layers open at once while painting; a layer past it is not opened and what
    // is painted into it does not show.
    qint64 maxLayerBytes = qint64(256) << 20;

    // The limits in force.
    static const SvgLimits& current();
};

// How large a picture made whole at once may be, in pixels.
struct MezhiZobrazhennya {
    int maxSide;
    qint64 maxPixels;
};

// `wanted` (pixels, any finite or infinite numbers) as a picture size within `mezhi`: rounded,
// at least 1 x 1, and fitted into the bounds with its proportions kept when it is larger.
// `fitted`, when given, tells whether it had to be.
QSize rozmirUMezhakh(QSizeF wanted, const MezhiZobrazhennya& mezhi, bool* fitted = nullptr);

// Puts other limits in force while it lives (tests use small ones).
class ScopedSvgLimits {
public:
    explicit ScopedSvgLimits(const SvgLimits& limits);
    ~ScopedSvgLimits();
    ScopedSvgLimits(const ScopedSvgLimits&) = delete;
    ScopedSvgLimits& operator=(const ScopedSvgLimits&) = delete;

private:
    SvgLimits previous;
};
