#pragma once
// Anti-aliasing-tolerant comparison of two renderings (premultiplied RGBA). A pixel differs when
// a channel differs by more than the threshold; a differing pixel is excused when each image's
// pixel lies within the threshold of the channel range of the other image's 3x3 neighbourhood.
#include <QImage>
#include <QString>

struct PixelComparison {
    int unexcused8 = 0;        // unexcused pixels at threshold 8
    int unexcused16 = 0;       // unexcused pixels at threshold 16
    bool unexcusedBlock = false;  // some 3x3 block fully unexcused at threshold 8
    bool sameSize = true;
    // Passes unless a 3x3 block is fully unexcused or more than max(16, 0.25 %) pixels are
    // unexcused at threshold 16.
    bool passes(qsizetype pixelCount) const;
    QString describe() const;
};

PixelComparison comparePixels(const QImage& a, const QImage& b);
