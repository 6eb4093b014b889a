// The image provider through which Qt Quick's image elements show SVG pictures: it draws them by
// our engine, at the size the element asks for, from assets, files and data addresses.
#include "render_helpers.h"

#include "aktyvy.h"
#include "svg/qml/svg_image_provider.h"

#include <QFile>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {
// The picture is twice as wide as high and its halves differ in colour, so a wrong proportion or a
// mirrored result shows.
const QByteArray kTwoRects = R"~(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">
    <rect width="50" height="50" fill="red"/><rect x="50" width="50" height="50" fill="blue"/></svg>)~";

// When the error is not empty, the image stays null.
struct Drawn {
    QImage image;
    QString error;
};

// Asks the provider for a picture as Qt Quick does and waits up to ten seconds for the response to
// finish. The caller owns both the response and the texture factory, hence the unique pointers. A
// texture is asked for only when there is no error.
Drawn draw(const QString& id, QSize requested) {
    SvgImageProvider provider;
    std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, requested));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    EXPECT_TRUE(finished.wait(10000)) << id.toStdString();
    Drawn drawn{{}, response->errorString()};
    if (drawn.error.isEmpty()) {
        std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
        drawn.image = texture->image();
    }
    return drawn;
}

// Gives an empty array when the resource cannot be opened, so callers must check for that before
// they compare pictures.
QByteArray resource(const QString& name) {
    QFile file(":/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SvgImageProvider, DrawsByOurEngineAtTheAskedSize) {
    aktyvy::zareiestruvaty();
    QTemporaryDir dir;
    // The space in the name checks that a file address with one in it still leads to the file.
    QFile file(dir.filePath("two rects.svg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kTwoRects);
    file.close();
    const QString fileUrl = QUrl::fromLocalFile(file.fileName()).toString();
    const QString base64 = "data:image/svg+xml;base64," + QString::fromLatin1(kTwoRects.toBase64());
    const QString percent = "data:image/svg+xml," + QString::fromLatin1(kTwoRects.toPercentEncoding());
    const QByteArray house = resource("assets/domik.svg");
    ASSERT_FALSE(house.isEmpty());

    struct Case { QString id; QByteArray svg; QSize requested; QSize size; };
    // An invalid size means the picture's own 100 by 50. A side of zero follows from the other by
    // proportion: 40 by 0 gives 40 by 20, and 0 by 10 gives 20 by 10. With both sides given, the
    // picture is fitted inside them. The result must equal, pixel for pixel, what the engine
    // paints directly at that size.
    for (const Case& c : {Case{fileUrl, kTwoRects, QSize(), QSize(100, 50)},
                          Case{fileUrl, kTwoRects, QSize(40, 0), QSize(40, 20)},
                          Case{base64, kTwoRects, QSize(0, 10), QSize(20, 10)},
                          Case{percent, kTwoRects, QSize(30, 30), QSize(30, 15)},  // fitted, not stretched
                          Case{"assets/domik.svg", house, QSize(24, 24), QSize(24, 24)},
                          Case{"qrc:/assets/domik.svg", house, QSize(24, 24), QSize(24, 24)}}) {
        const Drawn drawn = draw(c.id, c.requested);
        ASSERT_TRUE(drawn.error.isEmpty()) << drawn.error.toStdString();
        EXPECT_EQ(drawn.image.size(), c.size) << c.id.left(60).toStdString();
        EXPECT_EQ(drawn.image, ScalableImage::fromSvgString(QString::fromUtf8(c.svg), quietWarnings)->toImage(c.size))
            << c.id.left(60).toStdString();
    }
    const QImage rects = draw(fileUrl, QSize()).image;
    // The loop compares the engine only with itself, so these fixed colours check that the right
    // picture was drawn at all.
    EXPECT_EQ(pixelAt(rects, 25, 25), QColor(Qt::red));
    EXPECT_EQ(pixelAt(rects, 75, 25), QColor(Qt::blue));
}

// The four ways to fail are a missing asset, a missing file, data that decodes to an unfinished
// tag, and a data address with no comma and so no data.
TEST(SvgImageProvider, UnreadablePicturesReportAnError) {
    for (const QString& id : {QStringLiteral("assets/no-such-picture.svg"), QStringLiteral("file:///no/such/picture.svg"),
                              QStringLiteral("data:image/svg+xml,%3Csvg"), QStringLiteral("data:image/svg+xml")})
        EXPECT_FALSE(draw(id, QSize()).error.isEmpty()) << id.toStdString();
}

// The warnings written while it lives.
class Warnings {
public:
    // The message handler belongs to the whole process. The one found here is put back by the
    // destructor, so objects of this class must end in the reverse order of their creation.
    Warnings() { previous = qInstallMessageHandler(&Warnings::collect); }
    ~Warnings() { qInstallMessageHandler(previous); }
    // Hands over the texts and empties the list under one lock, so that the next case starts from
    // nothing.
    QStringList take() {
        QMutexLocker lock(&mutex);
        return std::exchange(texts, {});
    }

private:
    // The handler is a plain function pointer, so it has to be static, and so do the mutex and the
    // list it uses. Messages can come from several threads at once, hence the lock. Messages of
    // other types are dropped, and nothing is passed on to the previous handler.
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
        QMutexLocker lock(&mutex);
        if (type == QtWarningMsg) texts << text;
    }
    static inline QMutex mutex;
    static inline QStringList texts;
    QtMessageHandler previous = nullptr;
};

// No side of an expected size is above 4096, whether the excess comes from the picture's own size
// or from the requested one. The proportion is kept: 100 by 50 asked for at a million gives 4096
// by 2048. A side that would shrink below one pixel stays at 1, as with 1e9 by 1. The last case,
// 3000 by 3000, fits as it is.
TEST(SvgImageProvider, PicturesOfAnySizeAreDrawnWithinTheBudgetWithOneWarning) {
    struct Case { const char* width; const char* height; QSize requested; QSize size; };
    const qint64 budget = mezhiZobrazhenUI.maxPixels;
    for (const Case& c : {Case{"30000", "30000", QSize(), QSize(4096, 4096)},
                          Case{"1e9", "1", QSize(), QSize(4096, 1)},
                          Case{"1", "1e9", QSize(), QSize(1, 4096)},
                          Case{"1e300", "1e300", QSize(), QSize(4096, 4096)},
                          Case{"100", "50", QSize(1000000, 1000000), QSize(4096, 2048)},
                          Case{"100", "50", QSize(2147483647, 0), QSize(4096, 2048)},
                          Case{"3000", "3000", QSize(), QSize(3000, 3000)}}) {
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + QByteArray(c.width) + "\" height=\""
                               + QByteArray(c.height) + "\"><rect width=\"100%\" height=\"100%\" fill=\"red\"/></svg>";
        const std::string label = std::string(c.width) + "x" + c.height;
        Warnings warnings;
        const Drawn drawn = draw("data:image/svg+xml;base64," + QString::fromLatin1(svg.toBase64()), c.requested);
        ASSERT_TRUE(drawn.error.isEmpty()) << label << ": " << drawn.error.toStdString();
        EXPECT_EQ(drawn.image.size(), c.size) << label;
        // The product is taken in 64 bits, so that an oversized result fails the check instead of
        // overflowing an int.
        EXPECT_LE(qint64(drawn.image.width()) * drawn.image.height(), budget) << label;
        const QStringList written = warnings.take();
        // Only the 3000 by 3000 case is drawn unreduced and must give no warning; the others must
        // give exactly one.
        const bool fitted = c.size != QSize(3000, 3000);
        EXPECT_EQ(written.filter("within the pictures' budget").size(), fitted ? 1 : 0)
            << label << ": " << written.join('\n').toStdString();
    }
}

// Only the width is asked for, so the height follows from 100 by 50: 60 gives 30. The provider has
// to be added to the engine before the element is created, as its source names it. Base64 has no
// quote characters, so the address can stand inside the quoted QML string.
TEST(SvgImageProvider, AnImageElementShowsThePicture) {
    QQmlEngine engine;
    addSvgImageProvider(engine);
    QQmlComponent component(&engine);
    const QString base64 = "data:image/svg+xml;base64," + QString::fromLatin1(kTwoRects.toBase64());
    component.setData("import QtQuick\nImage { sourceSize.width: 60; source: 'image://svg/" + base64.toUtf8() + "' }",
                      QUrl("qrc:/provider_test.qml"));
    std::unique_ptr<QObject> image(component.create());
    ASSERT_TRUE(image) << component.errorString().toStdString();
    // The wait ends on any status but Loading, a failed load included, so the next check must
    // still ask for Ready.
    ASSERT_TRUE(QTest::qWaitFor([&] { return image->property("status").toInt() != 2; }, 10000));  // 2: Loading
    EXPECT_EQ(image->property("status").toInt(), 1);  // Ready
    EXPECT_EQ(image->property("implicitWidth").toReal(), 60);
    EXPECT_EQ(image->property("implicitHeight").toReal(), 30);
}

// An SVG is known by its file ending in either case, or by the type in a data address. Its address
// is kept whole behind the provider's prefix, while other addresses and an empty one come back
// unchanged.
TEST(SvgImageProvider, SvgAddressesGoThroughIt) {
    struct Case { const char* url; const char* shown; };
    for (const Case& c : {Case{"file:///m/icons/tema_1.svg", "image://svg/file:///m/icons/tema_1.svg"},
                          Case{"file:///m/icons/TEMA.SVG", "image://svg/file:///m/icons/TEMA.SVG"},
                          Case{"qrc:/assets/domik.svg", "image://svg/qrc:/assets/domik.svg"},
                          Case{"data:image/svg+xml;base64,PHN2Zy8+", "image://svg/data:image/svg+xml;base64,PHN2Zy8+"},
                          Case{"file:///m/previews/1.png", "file:///m/previews/1.png"},
                          Case{"data:image/png;base64,iVBORw0K", "data:image/png;base64,iVBORw0K"},
                          Case{"", ""}})
        EXPECT_EQ(adresaZobrazhennya(c.url), c.shown) << c.url;
}
}  // namespace
