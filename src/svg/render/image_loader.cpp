/*
 * Decodes the picture on a worker and publishes it on the application object's thread while at
 * least one preparation is outstanding. All work goes through a shared State that the decoding
 * continuation holds only weakly, so a result that arrives after the loader is destroyed is
 * dropped. The count and the image have no lock, so prepare() and unprepare() belong on the
 * application object's thread.
 */
#include "svg/render/image_loader.h"

#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>

struct ImageLoader::State {
    QByteArray encoded;
    int count = 0;
    QImage image;
    QFuture<void> pending;
    bool decoding = false;
};

ImageLoader::ImageLoader(QByteArray encoded) : state(std::make_shared<State>()) {
    state->encoded = std::move(encoded);
}

ImageLoader::~ImageLoader() = default;

QFuture<void> ImageLoader::prepare() {
    ++state->count;
    // A prepare during a decode, even after an unprepare has brought the count back to 0, joins
    // the running decode and starts no other. Once decoding is over, further ones get a finished
    // future.
    if (state->count > 1 || state->decoding) {
        return state->decoding ? state->pending : QtFuture::makeReadyFuture();
    }
    if (!QCoreApplication::instance()) {
        // No event loop to hand the decoded picture back to (the application is ending).
        state->image = QImage::fromData(state->encoded).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return QtFuture::makeReadyFuture();
    }
    state->decoding = true;
    const std::weak_ptr<State> weak = state;
    state->pending = QtConcurrent::run([bytes = state->encoded] { return QImage::fromData(bytes); })
                         .then(QCoreApplication::instance(), [weak](QImage decoded) {
                             if (auto s = weak.lock()) {
                                 s->decoding = false;
                                 // Unprepared meanwhile: the decoded picture is dropped at once.
                                 if (s->count > 0 && !decoded.isNull()) {
                                     s->image = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                                 }
                             }
                         });
    return state->pending;
}

void ImageLoader::unprepare() {
    if (state->count < 1) {
        throw std::logic_error("Attempt to unprepare() an image that was not prepare()d");
    }
    if (--state->count == 0) {
        state->image = QImage();
    }
}

const QImage& ImageLoader::image() const { return state->image; }

int ImageLoader::preparationCount() const { return state->count; }
