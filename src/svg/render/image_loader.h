#pragma once
// ImageLoader: decodes an embedded picture while it is prepared. Preparations are counted; the
// decoded image is kept while the count is above 0. Decoding runs on a worker thread and
// completes on the thread of the application object, so a prepare quickly followed by an
// unprepare keeps nothing.
#include <QByteArray>
#include <QFuture>
#include <QImage>

#include <memory>

class ImageLoader {
public:
    explicit ImageLoader(QByteArray encoded);
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // Completes when the picture is decoded (or failed to decode).
    QFuture<void> prepare();
    // Throws std::logic_error "Attempt to unprepare() an image that was not prepare()d".
    void unprepare();
    // The decoded picture, or a null image while there is none.
    const QImage& image() const;
    int preparationCount() const;

private:
    struct State;
    std::shared_ptr<State> state;
};
