#include "svg/render/band_painting.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <exception>
#include <vector>

namespace {
// Bands thinner than this cost more in work done twice along their edges than they save.
constexpr int kLeastBandHeight = 64;

void paintBand(uchar* pixels, const QImage& picture, const QRect& band,
               const std::function<void(QPainter&)>& paint) {
    // A picture of its own over the same pixels: one QImage takes one painter at a time.
    QImage view(pixels, picture.width(), picture.height(), picture.bytesPerLine(), picture.format());
    view.setDevicePixelRatio(picture.devicePixelRatio());
    view.setDotsPerMeterX(picture.dotsPerMeterX());
    view.setDotsPerMeterY(picture.dotsPerMeterY());
    QPainter painter(&view);
    painter.setClipRect(band);
    paint(painter);
}
}  // namespace

void paintInBands(QImage& picture, const std::function<void(QPainter&)>& paint) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int bands = std::clamp(picture.height() / kLeastBandHeight, 1, std::max(1, pool->maxThreadCount()));
    if (bands == 1 || pool->contains(QThread::currentThread())) {
        QPainter painter(&picture);
        paint(painter);
        return;
    }
    uchar* pixels = picture.bits();  // detaches here, once
    QSemaphore done;
    std::vector<std::exception_ptr> failures(std::size_t(bands), nullptr);
    for (int i = 0; i < bands; ++i) {
        const int top = picture.height() * i / bands;
        const int bottom = picture.height() * (i + 1) / bands;
        const QRect band(0, top, picture.width(), bottom - top);
        pool->start([&, band, i] {
            try {
                paintBand(pixels, picture, band, paint);
            } catch (...) {
                failures[std::size_t(i)] = std::current_exception();
            }
            done.release();
        });
    }
    done.acquire(bands);
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}
