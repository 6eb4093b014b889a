#pragma once
// Text in the document model: SvgText with its tree of spans (SvgTextSpan, string parts) and the
// flattened form (chunks of flat spans, each with its shift, cascaded style and paint, and text)
// that bounds and the render graph use.
#include "svg/svg_node.h"

class SvgTextSpanComponent {
public:
    virtual ~SvgTextSpanComponent() = default;
    virtual std::shared_ptr<SvgTextSpanComponent> clone() const = 0;
    // The same kind of part with equal content (see SvgNode::sameContent).
    virtual bool sameContent(const SvgTextSpanComponent& other) const = 0;
};

class SvgTextSpanStringComponent final : public SvgTextSpanComponent {
public:
    explicit SvgTextSpanStringComponent(QString text) : text(std::move(text)) {}
    std::shared_ptr<SvgTextSpanComponent> clone() const override;
    bool sameContent(const SvgTextSpanComponent& other) const override;
    QString text;
};

class SvgTextSpan final : public SvgInheritableTextAttributes, public SvgTextSpanComponent {
public:
    explicit SvgTextSpan(QString tagName) : tagName(std::move(tagName)) {}
    std::shared_ptr<SvgTextSpanComponent> clone() const override;
    bool sameContent(const SvgTextSpanComponent& other) const override;

    std::optional<QList<double>> x, y, dx, dy;
    std::vector<std::shared_ptr<SvgTextSpanComponent>> parts;
    QString tagName;  // "text" for the root span, else "tspan"

    // This span as tagName, then every nested span as "tspan", depth first.
    void applyStylesheetDeep(const std::optional<QString>& id, const Stylesheet& stylesheet);
};

struct SvgFlatSpan {
    double dx = 0, dy = 0;
    SvgTextStyle textStyle;  // cascaded from an all-inherit style
    SvgPaint paint;          // cascaded from an all-inherit paint
    QString text;
};

struct SvgTextChunk {
    double x = 0, y = 0;
    SITextAnchor anchor = SITextAnchor::start;
    std::vector<SvgFlatSpan> spans;
};

class SvgText final : public SvgInheritableAttributesNode {
public:
    SvgText();
    SvgNodeKind kind() const override { return SvgNodeKind::text; }
    QString tagName() const override { return QStringLiteral("text"); }
    SvgNodePtr clone() const override;
    bool sameContent(const SvgNode& other) const override;

    std::shared_ptr<SvgTextSpan> root;  // tag name "text", x = y = [0]
    SvgWarn warn;

    // The text's paint, style and class are its root span's.
    SvgPaint& paint() override { return root->paint(); }
    SvgTextStyle& textStyle() override { return root->textStyle(); }
    const SvgPaint* paintIfSet() const override { return root->paintIfSet(); }
    const SvgTextStyle* textStyleIfSet() const override { return root->textStyleIfSet(); }
    QString styleClass() const override { return root->styleClass(); }
    void setStyleClass(const QString& styleClass) override { root->setStyleClass(styleClass); }

    void applyStylesheet(const Stylesheet& stylesheet, const SvgWarn& warn) override;
    std::optional<QRectF> untransformedBounds(const SvgTextStyle& textStyle) const override;

    // Computed once, on first use (trailing white space is trimmed from the spans then).
    const std::vector<SvgTextChunk>& flattened() const;

protected:
    SvgNodePtr resolveNode(ResolveContext& ctx, const SvgPaint& inherited,
                           const SvgNodeReferrers& referrers) override;

private:
    mutable std::optional<std::vector<SvgTextChunk>> flattened_;
};
