#pragma once
// SIText: text of the render graph as chunks. A chunk is either one positioned span or a
// multi-span chunk whose spans follow one another from the chunk's position. Spans are laid
// out with QTextLayout; the layout also gives the bounds used for hit testing and gradients.
#include "svg/render/si_renderable.h"
#include "svg/si_types.h"

#include <QString>
#include <QStringList>

class SIText;
class QTextLayout;

struct SITextAttributes {
    std::optional<QStringList> fontFamily;
    SITextAnchor textAnchor = SITextAnchor::start;
    SIFontStyle fontStyle = SIFontStyle::normal;
    SIFontWeight fontWeight = SIFontWeight::w400;
    double fontSize = 12;
    SITextDecoration textDecoration = SITextDecoration::none;
    std::size_t hash() const;
    friend bool operator==(const SITextAttributes&, const SITextAttributes&) = default;
};

class SITextChunk {
public:
    SITextChunk(double x, double y) : x(x), y(y) {}
    virtual ~SITextChunk() = default;
    const double x, y;
    virtual void paint(const SIText& text, Canvas& canvas, QRgb currentColor) const = 0;
    virtual QRectF bounds() const = 0;
    virtual std::size_t hash() const = 0;
    virtual bool equals(const SITextChunk& other) const = 0;
};
using SITextChunkPtr = std::shared_ptr<const SITextChunk>;

class SITextSpan final : public SITextChunk {
public:
    SITextSpan(QString text, SITextAttributes attributes, SIPaintPtr siPaint, double x, double y);
    ~SITextSpan() override;
    const QString text;
    const SITextAttributes attributes;
    const SIPaintPtr siPaint;

    void paint(const SIText& text, Canvas& canvas, QRgb currentColor) const override;
    // (left, top of the layout, content width, layout height); y is the baseline.
    QRectF bounds() const override;
    std::size_t hash() const override;
    bool equals(const SITextChunk& other) const override;

private:
    struct Layout;
    const Layout& layout() const;
    QPointF topLeft() const;
    mutable std::once_flag layoutOnce;
    mutable std::unique_ptr<Layout> layout_;
};
using SITextSpanPtr = std::shared_ptr<const SITextSpan>;

class SIMultiSpanChunk final : public SITextChunk {
public:
    SIMultiSpanChunk(SITextAnchor anchor, QList<SITextSpanPtr> spans, double x, double y);
    const SITextAnchor anchor;
    const QList<SITextSpanPtr> spans;  // their x and y are offsets from where each one starts

    void paint(const SIText& text, Canvas& canvas, QRgb currentColor) const override;
    QRectF bounds() const override;
    std::size_t hash() const override;
    bool equals(const SITextChunk& other) const override;

private:
    double totalWidth() const;
};

class SIText final : public SIRenderable {
public:
    explicit SIText(QList<SITextChunkPtr> chunks);
    const QList<SITextChunkPtr> chunks;
    // The union of the chunks' bounds (computed on first use).
    const QRectF& textBounds() const;

    void paint(Canvas& canvas, QRgb currentColor) const override;
    std::optional<PruningBoundary> getBoundary(QList<ExportedIDBoundary>* collect,
                                               const Affine& transform) const override;
    void addChildren(CanonicalSet& set) const override;

protected:
    std::size_t computeHash() const override;
    bool sameAs(const SIRenderable& other) const override;
    std::optional<QRectF> computePaintBounds() const override;

private:
    mutable std::once_flag boundsOnce;
    mutable QRectF bounds_;
};
