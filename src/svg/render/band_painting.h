#pragma once
// Painting a picture in horizontal bands at once, one band on each thread of the global thread
// pool. Besides using every core, this keeps Qt's raster engine from handing each long run of
// spans to that pool and waiting for it, which it does for every fill made on a thread outside
// the pool and which costs more than it gains for the shapes of an SVG image.
#include <QImage>
#include <QPainter>

#include <functional>

// Calls `paintBand` once per band with a painter on the pixels of `picture` (a picture QPainter
// paints on), clipped to that band; returns once every band is painted. Painting the bands
// gives the pixels painting the whole with one painter gives, when `paintBand` paints the same
// for every band and shares nothing that painting changes. An exception from a band is thrown
// again here once the others are done. A picture too low for two bands, or one painted from a
// thread of the global pool, is painted whole on the calling thread.
void paintInBands(QImage& picture, const std::function<void(QPainter&)>& paintBand);
