#pragma once
// SvgParser / StringSvgParser: read the text of one SVG image into an SvgDOM (the supported
// subset of SVG 1.1), reporting everything else through the warning callback.
#include "svg/generic_parser.h"
#include "svg/parse_error.h"
#include "svg/svg_attributes.h"
#include "svg/svg_dom.h"
#include "svg/svg_gradient_node.h"
#include "svg/svg_text.h"

#include <QHash>
#include <QRegularExpression>

#include <memory>
#include <vector>

// Receives the finished document when parsing ends (the render-graph builder).
class SvgDocumentBuilder {
public:
    virtual ~SvgDocumentBuilder() = default;
    virtual void build(SvgDOM& dom) = 0;
};

class SvgParser : public GenericParser {
public:
    // An exported id matches when a pattern matches the whole id (for a plain text, pass
// QRegularExpression(QRegularExpression::escape(text))).
    SvgParser(SvgWarn warn, QList<QRegularExpression> exportedIDs = {}, SvgDocumentBuilder* builder = nullptr);
    ~SvgParser() override;

    // Value readers that need the parser's state.
    SvgColorPtr getSvgColor(const std::optional<QString>& text);
    std::optional<MutableAffine> getTransform(std::optional<MutableAffine> initial,
                                              const std::optional<QString>& text);
    std::optional<SIGradientSpreadMethod> getSpreadMethod(const std::optional<QString>& text);

    // Element events, in document order.
    void startTag(const QString& name, const QList<std::pair<QString, QString>>& attributes, bool selfClosing);
    void endTag(const QString& name);
    void textEvent(const QString& text);
    // True while character data matters (inside text or style), so readers may skip the rest.
    bool wantsText() const;

    // Finishes the document: throws ParseError "No <svg> tag" when there was none; runs the
    // builder when one is attached.
    void buildResult();
    // The document (null before the svg element). The caller owns it after parsing.
    std::unique_ptr<SvgDOM> takeDocument() { return std::move(svg_); }

    // Open containers nest no deeper than this; deeper elements are dropped with a warning.
    static constexpr int maxNesting = 100;

private:
    struct TagEntry {
        std::size_t parentStackLength;
        QString name;
        bool openedSpan = false;  // a tspan that was opened (and must be closed) by this element
        // The percentage bases outside a nested svg element, restored when it ends.
        std::optional<QSizeF> percentBase;
    };
    class TextBuilder;

    SvgAttributes toMap(const QList<std::pair<QString, QString>>& attributes);
    void parseStyle(const QString& style, SvgAttributes& map);
    void processStyle(QString text);
    void processInheritable(SvgInheritableAttributes& node, SvgAttributes& attrs);
    void processInheritableText(SvgInheritableTextAttributes& node, SvgAttributes& attrs);
    void processId(SvgNode& node, SvgAttributes& attrs);
    void registerId(const SvgNodePtr& node);
    void warnUnusedAttributes(const SvgAttributes& attrs);
    std::optional<QString> getHref(SvgAttributes& attrs);
    std::optional<SvgCoordinate> getCoordinate(const std::optional<QString>& text);
    // A dash array: "none" is empty; none when a length is unreadable or negative.
    std::optional<QList<double>> getDashArray(const QString& text);
    void warnOnce(QSet<QString>& seen, const QString& key, const QString& message);

    void processElement(TagEntry& entry, SvgAttributes& attrs, bool selfClosing);
    void processSvg(SvgAttributes& attrs);
    void processGroup(const std::shared_ptr<SvgGroup>& group, SvgAttributes& attrs);
    void processNestedSvg(TagEntry& entry, SvgAttributes& attrs);
    void processSymbol(SvgAttributes& attrs);
    void processMask(SvgAttributes& attrs, bool clipPath);
    void processShape(const std::shared_ptr<SvgInheritableAttributesNode>& node, SvgAttributes& attrs);
    void processPoly(const QString& name, SvgAttributes& attrs);
    void processImage(SvgAttributes& attrs);
    void processText(SvgAttributes& attrs);
    bool processTspan(SvgAttributes& attrs);
    void processGradient(bool linear, SvgAttributes& attrs);
    void processStop(SvgAttributes& attrs);
    void processUse(SvgAttributes& attrs);
    void addChild(const SvgNodePtr& node, bool container);
    void closeElementState(const TagEntry& entry);

    PercentRule widthPercent() const;
    PercentRule heightPercent() const;
    PercentRule minPercent() const;

    QList<QRegularExpression> exportedIDs_;  // anchored to the whole id
    SvgDocumentBuilder* builder_;
    std::optional<QString> currTag_;
    QSet<QString> warnedTags_;
    QSet<QString> warnedAttributes_;
    QSet<QString> warnedOnce_;
    std::vector<std::shared_ptr<SvgGroup>> parentStack_;
    std::vector<TagEntry> tagStack_;
    double svgWidth_ = 100, svgHeight_ = 100;
    std::unique_ptr<TextBuilder> currentText_;
    std::optional<QString> styleText_;
    std::shared_ptr<SvgGradientNode> currentGradient_;
    std::unique_ptr<SvgDOM> svg_;
    IdLookup idLookup_;
    bool svgTagSeen_ = false;
    int elementCount_ = 0;  // elements inside the svg element so far
    Stylesheet stylesheet_;
};

class StringSvgParser : public SvgParser {
public:
    StringSvgParser(QString source, QList<QRegularExpression> exportedIDs = {},
                    SvgDocumentBuilder* builder = nullptr, SvgWarn warn = defaultSvgWarn);
    // The same from the document's bytes (UTF-8 unless its XML declaration says otherwise).
    StringSvgParser(QByteArray utf8Source, QList<QRegularExpression> exportedIDs = {},
                    SvgDocumentBuilder* builder = nullptr, SvgWarn warn = defaultSvgWarn);

    // Parses the whole source and returns the document. Throws ParseError for malformed XML,
    // a missing svg element, or an error of the stylesheet or the builder.
    std::unique_ptr<SvgDOM> parse();

private:
    QString source_;
    QByteArray utf8Source_;
};
