// svgrender's PNG writer: what it writes reads back as the picture's pixels, for pictures whose
// height is no multiple of the rows it converts at once, with partly transparent pixels, and
// with a colour table.
#include "png_writer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Alpha runs from 40 to 230 across the diagonal, so the pixels are partly transparent and their
// premultiplied colours have to be converted on writing.
QImage gradientPicture(QSize size) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(255, 0, 0, 40));
    gradient.setColorAt(1, QColor(0, 90, 255, 230));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

// The pattern uses all three entries: transparent, opaque and half transparent. QImage pads its
// rows to 4 bytes, so 5 pixels take 8 bytes, and a writer that took the width for the row length
// would go wrong from the second row on.
QImage indexedPicture() {
    QImage picture(5, 3, QImage::Format_Indexed8);
    picture.setColorTable({qRgba(0, 0, 0, 0), qRgba(10, 200, 30, 255), qRgba(250, 120, 0, 128)});
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // For an indexed image the value set is a place in the colour table, not a colour.
            picture.setPixel(x, y, uint((x + y) % 3));
        }
    }
    return picture;
}

TEST(PngWriter, WhatItWritesReadsBackAsThePicture) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.png"));
    const std::pair<const char*, QImage> pictures[] = {{"one pixel", gradientPicture({1, 1})},
                                                       {"rows beyond whole batches", gradientPicture({37, 33})},
                                                       {"wide", gradientPicture({700, 40})},
                                                       {"colour table", indexedPicture()}};
    for (const auto& [name, picture] : pictures) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(writeFastPng(picture, path));
        const QImage read(path, "PNG");
        ASSERT_FALSE(read.isNull());
        // Both sides are converted to the same unpremultiplied format, since images of different
        // formats could not be compared pixel for pixel.
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGBA8888), picture.convertToFormat(QImage::Format_RGBA8888));
    }
}

// The folder does not exist, so the file cannot be created; the writer must say so by returning
// false.
TEST(PngWriter, FailsForAPathItCannotWrite) {
    EXPECT_FALSE(writeFastPng(gradientPicture({4, 4}), QStringLiteral("/nonexistent-folder/out.png")));
}
}  // namespace
