// The painted image item: it fits its image into its size, feeds its lookup, and swaps the
// prepared pictures when its image is replaced.
#include "render_helpers.h"

#include "svg/qml/scalable_image_widget.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {
// Drives the widget without a window: it is given an image and a size, paints into a QImage, and
// the pixels are read back. The second test replaces one image by another and reads the
// preparation counts of their loaders, which the widget has to raise for the image it shows and
// lower for the one it lets go.
const QString kTwoRects = QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">
    <rect id="a" width="50" height="50" fill="red"/><rect id="b" x="50" width="50" height="50" fill="blue"/></svg>)~");

TEST(ScalableImageWidget, PaintsFittedAndFeedsItsLookup) {
    ScalableImageWidget widget;
    ExportedIDLookupHandle lookup;
    widget.setLookup(&lookup);
    const ScalableImagePtr image = ScalableImage::fromSvgString(kTwoRects, quietWarnings);
    widget.setImage(image);
    EXPECT_EQ(widget.implicitWidth(), 100);
    // Doubles the implicit size from 100 x 50 to 200 x 100; the size set next is what the painting
    // is fitted into.
    widget.setImageScale(2);
    EXPECT_EQ(widget.implicitHeight(), 100);
    widget.setSize(QSizeF(200, 200));
    QImage target(200, 200, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    widget.paint(&painter);
    // Painting has to be finished before the pixels are read. The image covers rows 50 to 149,
    // since (200 - 100) / 2 = 50, so row 20 stays empty.
    painter.end();
    // Contain fit: 200 x 100, centred vertically.
    EXPECT_EQ(pixelAt(target, 50, 100), QColor(Qt::red));
    EXPECT_EQ(pixelAt(target, 150, 100), QColor(Qt::blue));
    EXPECT_EQ(pixelAt(target, 50, 20).alpha(), 0);
    EXPECT_EQ(lookup.hits(QPointF(150, 100)), QStringList());  // ids were not exported
    EXPECT_EQ(lookup.lookup().image(), image);
}

TEST(ScalableImageWidget, ReplacingTheImageUnpreparesTheOldOne) {
    const QString withPicture = QStringLiteral(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
        <image width="10" height="10" href="data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg=="/></svg>)~");
    const ScalableImagePtr first = ScalableImage::fromSvgString(withPicture, quietWarnings);
    const ScalableImagePtr second = ScalableImage::fromSvgString(withPicture + QStringLiteral(" "), quietWarnings);
    ScalableImageWidget widget;
    widget.setImage(first);
    // The count rises within setImage() itself, so nothing has to be awaited here.
    EXPECT_EQ(first->images.front()->loader().preparationCount(), 1);
    widget.setImage(second);
    EXPECT_EQ(first->images.front()->loader().preparationCount(), 0);
    EXPECT_EQ(second->images.front()->loader().preparationCount(), 1);
}
}  // namespace
