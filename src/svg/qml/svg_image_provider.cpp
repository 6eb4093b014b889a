#include "svg/qml/svg_image_provider.h"

#include "svg/adresa_zobrazhennya.h"
#include "svg/render/scalable_image.h"
#include "svg/svg_limits.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QQmlEngine>
#include <QQmlFile>
#include <QThreadPool>
#include <QUrl>

#include <cmath>
#include <stdexcept>

namespace {
// The bytes of "data:[<type>][;base64],<payload>".
QByteArray daniAdresy(const QString& address) {
    const qsizetype comma = address.indexOf(',');
    if (comma < 0) throw std::runtime_error("a data address without ','");
    const QString header = address.mid(5, comma - 5);
    const QByteArray payload = address.mid(comma + 1).toUtf8();
    return header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive) ? QByteArray::fromBase64(payload)
                                                                           : QByteArray::fromPercentEncoding(payload);
}

// An asset name, or a "qrc:", "file:" or "data:" URL.
QByteArray z4ytaty(const QString& address) {
    if (jeAdresaDanykh(address)) return daniAdresy(address);
    const QUrl url(address);
    const QString path = url.scheme().isEmpty() ? QStringLiteral(":/") + address : QQmlFile::urlToLocalFileOrQrc(url);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + address.left(200).toStdString());
    return file.readAll();
}

// Parses and paints on a worker of the global pool, away from the application's thread, where the
// first screen is being built. A picture that embeds others is painted on the application's
// thread, where those are decoded. The answer is always given on the response's own thread: the
// worker's last touch of the response is posting it, and the engine deletes the response only once
// it has its answer.
class SvgImageResponse : public QQuickImageResponse {
public:
    SvgImageResponse(QString address, QSize requestedSize)
        : address(std::move(address)), requestedSize(requestedSize) {
        QThreadPool::globalInstance()->start([this] { draw(); });
    }

    QQuickTextureFactory* textureFactory() const override {
        return QQuickTextureFactory::textureFactoryForImage(picture);
    }
    QString errorString() const override { return error; }

private:
    void draw() {
        try {
            image = ScalableImage::fromSvgString(QString::fromUtf8(z4ytaty(address)));
        } catch (const std::exception& e) {
            error = QStringLiteral("SVG picture %1: %2").arg(address.left(200), QString::fromUtf8(e.what()));
            answer();
            return;
        }
        if (image->images.isEmpty()) {
            paint();
            return;
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this] {
            image->prepareImages().then(QCoreApplication::instance(), [this] { paint(); });
        });
    }

    void paint() {
        bool fitted = false;
        const QSize size = rozmirZobrazhennya(image->viewport().size(), requestedSize, &fitted);
        if (fitted)
            qWarning().noquote() << QStringLiteral("SVG picture %1: drawn at %2 x %3, within the pictures' budget")
                                        .arg(address.left(200)).arg(size.width()).arg(size.height());
        picture = image->toImage(size);
        if (!image->images.isEmpty()) image->unprepareImages();
        answer();
    }

    void answer() { QMetaObject::invokeMethod(this, &QQuickImageResponse::finished, Qt::QueuedConnection); }

    const QString address;
    const QSize requestedSize;
    ScalableImagePtr image;
    QImage picture;
    QString error;
};
}  // namespace

QQuickImageResponse* SvgImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize) {
    return new SvgImageResponse(id, requestedSize);
}

void addSvgImageProvider(QQmlEngine& engine) { engine.addImageProvider(kSvgProvider, new SvgImageProvider); }

QSize rozmirZobrazhennya(QSizeF natural, QSize requested, bool* fitted) {
    if (fitted) *fitted = false;
    if (natural.isEmpty()) return {1, 1};
    const bool width = requested.width() > 0, height = requested.height() > 0;
    double scale = 1;
    if (width && height) scale = std::min(requested.width() / natural.width(), requested.height() / natural.height());
    else if (width) scale = requested.width() / natural.width();
    else if (height) scale = requested.height() / natural.height();
    return rozmirUMezhakh(natural * scale, mezhiZobrazhenUI, fitted);
}
