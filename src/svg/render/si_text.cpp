/*
 * Lays out, measures and draws text spans, alone or in runs. Each span builds its QTextLayout and
 * glyph outlines once, on first need, and its bounds, fill and stroke are all read from that one
 * result. Runs add up their spans' widths to place them and to shift for the anchor. SIText unites
 * the chunk boxes once and lends the result to the spans as their gradient box. Painting holds one
 * process-wide lock; layout and bounds rely on their own once flags instead.
 */
#include "svg/render/si_text.h"

#include "svg/render/canvas.h"
#include "svg/render/hash_combine.h"
#include "svg/render/si_path.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QMutex>
#include <QPen>
#include <QRawFont>
#include <QTextLayout>

namespace {
// Text is measured at 96 dots per inch, so one font pixel is one unit of the image.
const QPaintDevice* layoutDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 3780 dots per metre * 0.0254 metres per inch is about 96 dots per inch.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return &device;
}

// Text layouts and the font engines and glyph caches they draw with are not made for painting
// on several threads at once (band painting); text is painted one thread at a time.
QMutex& textPaintMutex() {
    static QMutex mutex;
    return mutex;
}

// The shift from the anchor point to the left edge: width 40 gives -20 for middle, -40 for end and
// 0 for start.
double anchorShift(SITextAnchor anchor, double width) {
    switch (anchor) {
    case SITextAnchor::middle: return -width / 2;
    case SITextAnchor::end: return -width;
    case SITextAnchor::start: break;
    }
    return 0;
}

QFont fontFor(const SITextAttributes& a) {
    QFont font;
    if (a.fontFamily && !a.fontFamily->isEmpty()) {
        font.setFamilies(*a.fontFamily);
    }
    // At 96 dots per inch a pixel is 0.75 points, so size 16 becomes 12 points. The floor is there
    // because Qt rejects point sizes of 0 or less, and a span of such a size can still be
    // measured.
    font.setPointSizeF(std::max(a.fontSize, 0.01) * 0.75);
    // Steps of 100 from the enum's value: 0 gives 100 and 3 gives 400.
    font.setWeight(QFont::Weight(100 * (int(a.fontWeight) + 1)));
    font.setItalic(a.fontStyle == SIFontStyle::italic);
    font.setUnderline(a.textDecoration == SITextDecoration::underline);
    font.setOverline(a.textDecoration == SITextDecoration::overline);
    font.setStrikeOut(a.textDecoration == SITextDecoration::lineThrough);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Paints the text in white into a layer over `box`, then lays the brush over it source-in.
template <class PaintWhite>
void paintThroughText(Canvas& canvas, const QRectF& box, const QBrush& brush, PaintWhite paintWhite) {
    // Two layers are opened above this count, and one restore closes both. The brush layer closes
    // first and keeps the brush only where the white text has coverage; the result then goes onto
    // the canvas. Without the outer layer, source-in would work against the backdrop instead of
    // the text.
    const int start = canvas.saveCount();
    canvas.saveLayer(box, LayerPaint());
    paintWhite();
    LayerPaint sourceIn;
    sourceIn.mode = QPainter::CompositionMode_SourceIn;
    canvas.saveLayer(box, sourceIn);
    canvas.painter().fillRect(box, brush);
    canvas.restoreToCount(start);
}
}  // namespace

std::size_t SITextAttributes::hash() const {
    std::size_t seed = 0;
    if (fontFamily) {
        for (const QString& f : *fontFamily) {
            hashCombine(seed, qHash(f));
        }
    }
    hashValue(seed, int(textAnchor) * 1000 + int(fontStyle) * 100 + int(fontWeight) * 10 + int(textDecoration));
    hashValue(seed, fontSize);
    return seed;
}

struct SITextSpan::Layout {
    QFont font;
    QTextLayout layout;
    double width = 0, height = 0, ascent = 0;
    // The outlines of the glyphs, at the layout's origin. Taken once: the outlines the font
    // engine gives later may differ slightly with what it has drawn since, and on which thread.
    QPainterPath glyphs;
};

SITextSpan::SITextSpan(QString text, SITextAttributes attributes, SIPaintPtr siPaint, double x, double y)
    : SITextChunk(x, y), text(std::move(text)), attributes(std::move(attributes)), siPaint(std::move(siPaint)) {}

SITextSpan::~SITextSpan() = default;

const SITextSpan::Layout& SITextSpan::layout() const {
    // Bounds may be asked for without the text paint lock, so the once flag lets a single thread
    // build the layout while others wait. The members read here are const, so the result stays
    // valid for the span's life.
    std::call_once(layoutOnce, [this] {
        layout_ = std::make_unique<Layout>();
        layout_->font = fontFor(attributes);
        QTextLayout& l = layout_->layout;
        l.setText(text);
        // Binding the font to the fixed layout device keeps the measures independent of the device
        // painted on later.
        l.setFont(QFont(layout_->font, layoutDevice()));
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        l.setTextOption(option);
        l.setCacheEnabled(true);
        l.beginLayout();
        QTextLine line = l.createLine();
        if (line.isValid()) {
            line.setPosition(QPointF(0, 0));
        }
        l.endLayout();
        // Without a valid line, width, height and ascent stay 0 and the span's box is empty.
        if (line.isValid()) {
            layout_->width = line.naturalTextWidth();
            layout_->height = line.height();
            layout_->ascent = line.ascent();
        }
        for (const QGlyphRun& run : l.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const auto indexes = run.glyphIndexes();
            const auto positions = run.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i) {
                // Each outline is relative to its own glyph's origin, so it is moved to the
                // glyph's place in the layout.
                layout_->glyphs.addPath(font.pathForGlyph(indexes[i]).translated(positions[i]));
            }
        }
    });
    return *layout_;
}

QPointF SITextSpan::topLeft() const {
    const Layout& l = layout();
    // The layout is placed by its top while y is the baseline, so the ascent is taken off. With x
    // 100, y 50, width 40, ascent 12 and anchor end, the corner is (60, 38).
    return QPointF(x + anchorShift(attributes.textAnchor, l.width), y - l.ascent);
}

QRectF SITextSpan::bounds() const {
    const Layout& l = layout();
    return QRectF(topLeft(), QSizeF(l.width, l.height));
}

void SITextSpan::paint(const SIText& whole, Canvas& canvas, QRgb currentColor) const {
    // Sizes of 0 or less draw nothing here, although fontFor lays them out at its small minimum.
    if (text.isEmpty() || attributes.fontSize <= 0) {
        return;
    }
    const Layout& l = layout();
    const SITextDecoration decoration = attributes.textDecoration;
    const QRectF box = bounds();
    const QPointF origin = topLeft();

    auto fillText = [&](QPainter& painter, const QBrush& brush) {
        painter.save();
        // QTextLayout draws glyphs with the painter's pen, so the fill brush travels in a pen.
        // Save and restore keep that pen from leaking into later drawing.
        painter.setPen(QPen(brush, 0));
        l.layout.draw(&painter, origin);
        painter.restore();
    };
    // Glyph outlines (with the decoration line when asked) for stroking.
    auto outline = [&](bool withDecoration) {
        QPainterPath path = l.glyphs.translated(origin);
        if (withDecoration && decoration != SITextDecoration::none) {
            const QFontMetricsF metrics(l.layout.font(), layoutDevice());
            const double baseline = origin.y() + l.ascent;
            // Qt gives all three positions as distances from the baseline: the underline's points
            // down and is added, the other two point up and are subtracted.
            double lineY = baseline + metrics.underlinePos();
            if (decoration == SITextDecoration::overline) {
                lineY = baseline - metrics.overlinePos();
            } else if (decoration == SITextDecoration::lineThrough) {
                lineY = baseline - metrics.strikeOutPos();
            }
            // The line is a rectangle centred on lineY, so stroking goes round its edge as it does
            // for the glyphs.
            path.addRect(QRectF(origin.x(), lineY - metrics.lineWidth() / 2, l.width, metrics.lineWidth()));
        }
        return path;
    };

    const QRectF gradientBox = whole.textBounds();
    const auto fill = brushFor(siPaint->fillColor, currentColor, gradientBox);
    if (fill) {
        // Undecorated text and plain colours take the brush directly. For a gradient or the
        // current colour with a decoration, glyphs and line are first painted white, and the brush
        // then shows through both alike.
        if (decoration == SITextDecoration::none || siPaint->fillColor.kind == SIColor::Kind::value) {
            fillText(canvas.painter(), *fill);
        } else {
            paintThroughText(canvas, box, *fill, [&] { fillText(canvas.painter(), QBrush(Qt::white)); });
        }
    }
    const auto stroke = brushFor(siPaint->strokeColor, currentColor, gradientBox);
    if (!stroke) {
        return;
    }
    auto strokeText = [&](QPainter& painter, const QBrush& brush, bool withDecoration) {
        painter.strokePath(outline(withDecoration), QPen(brush, siPaint->strokeWidth));
    };
    // The decoration line is outlined only when there is no fill; with a fill, only the glyphs are
    // stroked. The detour through white is therefore needed just for a decorated, unfilled span
    // whose stroke is not a plain colour.
    if (decoration == SITextDecoration::none || fill || siPaint->strokeColor.kind == SIColor::Kind::value) {
        strokeText(canvas.painter(), *stroke, !fill);
    } else {
        paintThroughText(canvas, box, *stroke,
                         [&] { strokeText(canvas.painter(), QBrush(Qt::white), true); });
    }
}

std::size_t SITextSpan::hash() const {
    std::size_t seed = qHash(text);
    hashCombine(seed, attributes.hash());
    hashCombine(seed, siPaint->hash());
    hashValue(seed, x);
    hashValue(seed, y);
    return seed;
}

bool SITextSpan::equals(const SITextChunk& other) const {
    // Chunks carry no kind tag, so the cast tells a span from a run; a run yields null and
    // compares unequal.
    const auto* o = dynamic_cast<const SITextSpan*>(&other);
    return o != nullptr && x == o->x && y == o->y && text == o->text && attributes == o->attributes &&
           (siPaint == o->siPaint || *siPaint == *o->siPaint);
}

SIMultiSpanChunk::SIMultiSpanChunk(SITextAnchor anchor, QList<SITextSpanPtr> spans, double x, double y)
    : SITextChunk(x, y), anchor(anchor), spans(std::move(spans)) {}

// Adds layout widths only; the spans' own x and y offsets do not widen the run. The paint and
// bounds methods advance by the same widths and must stay in step.
double SIMultiSpanChunk::totalWidth() const {
    double width = 0;
    for (const SITextSpanPtr& span : spans) {
        width += span->bounds().width();
    }
    return width;
}

void SIMultiSpanChunk::paint(const SIText& text, Canvas& canvas, QRgb currentColor) const {
    canvas.save();
    // The whole run is shifted once for its anchor. Spans 30 and 20 wide, anchored middle at x
    // 100, start at 75 and 105.
    canvas.translate(x + anchorShift(anchor, totalWidth()), y);
    for (const SITextSpanPtr& span : spans) {
        span->paint(text, canvas, currentColor);
        canvas.translate(span->bounds().width(), 0);
    }
    canvas.restore();
}

QRectF SIMultiSpanChunk::bounds() const {
    std::optional<QRectF> box;
    double advance = 0;
    for (const SITextSpanPtr& span : spans) {
        const QRectF b = span->bounds();
        // Follows the same steps as paint, but the anchor shift waits until the end because the
        // full width is known only after the last span.
        box = uniteBounds(box, b.translated(x + advance, y));
        advance += b.width();
    }
    if (!box) {
        // A run without spans still yields a zero-sized box at its position, which uniteBounds
        // counts as a point.
        return QRectF(x, y, 0, 0);
    }
    return box->translated(anchorShift(anchor, advance), 0);
}

std::size_t SIMultiSpanChunk::hash() const {
    std::size_t seed = std::size_t(anchor);
    for (const SITextSpanPtr& span : spans) {
        hashCombine(seed, span->hash());
    }
    hashValue(seed, x);
    hashValue(seed, y);
    return seed;
}

bool SIMultiSpanChunk::equals(const SITextChunk& other) const {
    const auto* o = dynamic_cast<const SIMultiSpanChunk*>(&other);
    if (o == nullptr || x != o->x || y != o->y || anchor != o->anchor || spans.size() != o->spans.size()) {
        return false;
    }
    for (qsizetype i = 0; i < spans.size(); ++i) {
        if (!spans[i]->equals(*o->spans[i])) {
            return false;
        }
    }
    return true;
}

namespace {
// Visits spans in painting order, including those nested in runs; a chunk of another type would be
// passed over.
template <class Visit>
void forEachSpan(const QList<SITextChunkPtr>& chunks, Visit visit) {
    for (const SITextChunkPtr& chunk : chunks) {
        if (const auto* span = dynamic_cast<const SITextSpan*>(chunk.get())) {
            visit(*span);
        } else if (const auto* multi = dynamic_cast<const SIMultiSpanChunk*>(chunk.get())) {
            for (const SITextSpanPtr& s : multi->spans) {
                visit(*s);
            }
        }
    }
}
}  // namespace

SIText::SIText(QList<SITextChunkPtr> chunks) : SIRenderable(Kind::text), chunks(std::move(chunks)) {}

const QRectF& SIText::textBounds() const {
    // Uniting the boxes lays out every span, so it is done once, even when several threads ask
    // together.
    std::call_once(boundsOnce, [this] {
        std::optional<QRectF> box;
        for (const SITextChunkPtr& chunk : chunks) {
            box = uniteBounds(box, chunk->bounds());
        }
        bounds_ = box.value_or(QRectF());
    });
    return bounds_;
}

void SIText::paint(Canvas& canvas, QRgb currentColor) const {
    // Held over all chunks. QMutex is not recursive by default, so nothing called from a chunk's
    // paint may paint another SIText on this thread.
    const QMutexLocker lock(&textPaintMutex());
    for (const SITextChunkPtr& chunk : chunks) {
        chunk->paint(*this, canvas, currentColor);
    }
}

std::optional<PruningBoundary> SIText::getBoundary(QList<ExportedIDBoundary>*, const Affine&) const {
    if (chunks.isEmpty()) {
        return std::nullopt;
    }
    return PruningBoundary(textBounds());
}

void SIText::addChildren(CanonicalSet& set) const {
    // Spans are not render nodes, so only their paints go into the set. Equal paints collapse into
    // one entry there.
    forEachSpan(chunks, [&](const SITextSpan& span) { set.paints.insert(span.siPaint); });
}

std::size_t SIText::computeHash() const {
    std::size_t seed = chunks.size();
    for (const SITextChunkPtr& chunk : chunks) {
        hashCombine(seed, chunk->hash());
    }
    return seed;
}

bool SIText::sameAs(const SIRenderable& other) const {
    const auto& o = static_cast<const SIText&>(other);
    if (chunks.size() != o.chunks.size()) {
        return false;
    }
    // Chunks are compared pairwise in order, so the same chunks in another order make a different
    // node.
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        if (!chunks[i]->equals(*o.chunks[i])) {
            return false;
        }
    }
    return true;
}

std::optional<QRectF> SIText::computePaintBounds() const {
    if (chunks.isEmpty()) {
        return std::nullopt;
    }
    // Glyphs may reach past the layout box (italic overhang, outlines).
    double reach = 0;
    forEachSpan(chunks, [&](const SITextSpan& span) {
        // Size 20 with stroke width 1 gives 20 * 0.5 + 1 = 11. The largest reach of any span
        // widens the whole box on every side, and the stroke width counts even when the span has
        // no stroke colour.
        reach = std::max(reach, span.attributes.fontSize * 0.5 + span.siPaint->strokeWidth);
    });
    return textBounds().adjusted(-reach, -reach, reach, reach);
}
