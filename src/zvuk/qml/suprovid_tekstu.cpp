#include "suprovid_tekstu.h"

#include "zvuk/progravachi.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

namespace {
constexpr double fontSize = 50;
constexpr double haloWidth = 20;
constexpr double halo = haloWidth / 2;  // how far the outline reaches beyond the glyphs

}  // namespace

Suprovid_tekstu::Suprovid_tekstu(QQuickItem* parent) : QQuickPaintedItem(parent) {
    suprovid.setDuration(5000);
    suprovid.setStartValue(0.0);
    suprovid.setEndValue(1.0);
    suprovid.setLoopCount(-1);
    connect(&suprovid, &QVariantAnimation::valueChanged, this, &Suprovid_tekstu::refresh);
    refresh();
}

void Suprovid_tekstu::setUvimkneno(bool on) {
    if (on == uvimkneno())
        return;
    if (on)
        suprovid.start();
    else
        suprovid.stop();
    emit uvimknenoZminylos();
}

void Suprovid_tekstu::refresh() {
    Progravach* player = progravachOzvuchen();
    const QString cue = player ? player->getSubtitle() : QString();
    if (cue == shown)
        return;
    shown = cue;
    layOut();
    emit textChanged();
}

void Suprovid_tekstu::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        layOut();
}

// Justified lines of line height 1.0 across the item's width, kept as one outline path so the
// halo and the fill are the same shapes; the item grows to the text's height.
void Suprovid_tekstu::layOut() {
    glyphs = QPainterPath();
    if (!shown.isEmpty()) {
        QFont font;
        font.setPixelSize(int(fontSize));
        QTextOption option(Qt::AlignJustify);
        option.setWrapMode(QTextOption::WordWrap);
        QTextLayout layout(shown, font);
        layout.setTextOption(option);
        const double lineWidth = qMax(1.0, width() - haloWidth);
        double y = halo;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(halo, y));
            y += fontSize;
        }
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i)
                glyphs.addPath(raw.pathForGlyph(indexes[i]).translated(positions[i]));
        }
        setImplicitHeight(y + halo);
    } else {
        setImplicitHeight(0);
    }
    update();
}

void Suprovid_tekstu::paint(QPainter* painter) {
    if (glyphs.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // Text sits on the bottom edge when the item is given more height than the text needs.
    painter->translate(0, qMax(0.0, height() - implicitHeight()));
    painter->strokePath(glyphs, QPen(Qt::white, haloWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->fillPath(glyphs, Qt::black);
}
