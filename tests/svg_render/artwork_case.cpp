/*
 * Draws each artwork case with the engine and checks it in two independent ways. The probes come
 * first: single pixels compared with the colours stored in the case. The same SVG is then written
 * to disk and rendered by rsvg-convert at the same size, and the two images are compared as a
 * whole. A null peer image ends the test after the probes, so a machine without the tool still
 * runs the first half.
 */
#include "artwork_case.h"

#include "pixel_compare.h"
#include "render_helpers.h"
#include "test_dirs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>

namespace {
// Alpha is held to the same tolerance of 3 as the colours, so 252 matches 255 but 251 does not.
bool near(QRgb a, QRgb b) {
    return std::abs(qAlpha(a) - qAlpha(b)) <= 3 && std::abs(qRed(a) - qRed(b)) <= 3
        && std::abs(qGreen(a) - qGreen(b)) <= 3 && std::abs(qBlue(a) - qBlue(b)) <= 3;
}

// Padding to eight digits keeps the alpha visible: opaque blue prints as #ff0000ff and transparent
// black as #00000000.
QString hex(QRgb c) { return QStringLiteral("#%1").arg(c, 8, 16, QLatin1Char('0')); }

// rsvg-convert's rendering of the case, or a null image when it is not installed.
QImage peerRendering(const ArtworkCase& c) {
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty()) {
        return {};
    }
    const QString dir = testdirs::binaryDir() + QStringLiteral("/svg_artwork_peer");
    QDir().mkpath(dir);
    const QString in = dir + QStringLiteral("/%1.svg").arg(QLatin1String(c.name));
    const QString out = dir + QStringLiteral("/%1_rsvg.png").arg(QLatin1String(c.name));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(c.svg.c_str()) < 0) {
        ADD_FAILURE() << "cannot write " << in.toStdString();
        return {};
    }
    // Closing flushes the buffered SVG to disk before the other process opens it.
    file.close();
    QProcess process;
    process.start(rsvg, {QStringLiteral("-w"), QString::number(c.size.width()), QStringLiteral("-h"),
                         QString::number(c.size.height()), in, QStringLiteral("-o"), out});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "rsvg-convert failed on " << c.name << ": " << process.readAllStandardError().toStdString();
        return {};
    }
    return QImage(out);
}
}  // namespace

std::string artworkDoc(const std::string& body, int width, int height) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
        + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">" + body + "</svg>";
}

std::string artworkCaseName(const ::testing::TestParamInfo<ArtworkCase>& info) { return info.param.name; }

TEST_P(ArtworkMatches, AsABrowserDrawsIt) {
    const ArtworkCase& c = GetParam();
    const QImage ours = renderSvgWithPictures(QString::fromStdString(c.svg), c.size);
    for (const ArtworkProbe& p : c.probes) {
        const QRgb got = pixelAt(ours, p.x, p.y).rgba();
        EXPECT_TRUE(near(got, p.expected)) << c.name << " at (" << p.x << ", " << p.y << "): "
                                           << hex(got).toStdString() << ", expected " << hex(p.expected).toStdString();
    }
    const QImage peer = peerRendering(c);
    if (peer.isNull()) {
        return;
    }
    const PixelComparison result = comparePixels(ours, peer);
    // A known difference is recorded with its reason in the test's properties and not judged, so
    // only the probes decide such a case.
    if (c.peerDiffers != nullptr) {
        RecordProperty("peer_differs", c.peerDiffers);
        return;
    }
    // The width is widened before the multiplication so that the pixel count is not computed in
    // int.
    EXPECT_TRUE(result.passes(qsizetype(ours.width()) * ours.height()))
        << c.name << " against rsvg-convert: " << result.describe().toStdString();
}
