#pragma once
// Writes a picture as an 8-bit RGBA PNG made for speed: rows unfiltered, compressed at zlib's
// fastest level. The picture is written once and read by tools; the usual filter search and
// compression level take several times as long for a file a little smaller.
#include <QImage>
#include <QString>

bool writeFastPng(const QImage& image, const QString& path);
