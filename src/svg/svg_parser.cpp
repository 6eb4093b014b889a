/*
 * Builds the node tree of an SVG picture from a stream of XML events. StringSvgParser::parse runs
 * the tokenizer, whose events reach startTag, textEvent and endTag; startTag turns the attributes
 * into a map and processElement picks the reader for the tag. A reader takes the attributes it
 * knows out of the map, reports what is left, and hangs its node on the top of parentStack_.
 * svgWidth_ and svgHeight_ hold the viewport that percentages refer to, while currentText_,
 * styleText_ and currentGradient_ mark an element still open. The outermost svg must come first,
 * since it makes the root, and buildResult must come last, since it adds ids and style rules to
 * the document.
 */
#include "svg/svg_parser.h"

#include "svg/bnf_lexer.h"
#include "svg/svg_limits.h"
#include "svg/svg_shapes.h"
#include "svg/svg_use.h"
#include "svg/svg_viewport.h"
#include "svg/view_box.h"
#include "svg/xml_encoding.h"
#include "svg/xml_tokenizer.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {
// Taking removes the attribute from the map, which is how warnUnusedAttributes can later tell the
// read ones from the unread.
std::optional<QString> take(SvgAttributes& attrs, QStringView name) { return attrs.take(name); }

// Lets toMap skip the lower-casing, and the new string it makes, for names that need none.
bool hasUpper(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isUpper(); });
}

// Keys are looked up with the value exactly as written. "inherit" maps to normal here and does not
// consult the parent.
const QHash<QString, SIBlendMode>& blendModes()
{
    static const QHash<QString, SIBlendMode> table = {
        {QStringLiteral("inherit"), SIBlendMode::normal},      {QStringLiteral("normal"), SIBlendMode::normal},
        {QStringLiteral("multiply"), SIBlendMode::multiply},   {QStringLiteral("screen"), SIBlendMode::screen},
        {QStringLiteral("overlay"), SIBlendMode::overlay},     {QStringLiteral("darken"), SIBlendMode::darken},
        {QStringLiteral("lighten"), SIBlendMode::lighten},     {QStringLiteral("color-dodge"), SIBlendMode::colorDodge},
        {QStringLiteral("color-burn"), SIBlendMode::colorBurn}, {QStringLiteral("hard-light"), SIBlendMode::hardLight},
        {QStringLiteral("soft-light"), SIBlendMode::softLight}, {QStringLiteral("difference"), SIBlendMode::difference},
        {QStringLiteral("exclusion"), SIBlendMode::exclusion}, {QStringLiteral("hue"), SIBlendMode::hue},
        {QStringLiteral("saturation"), SIBlendMode::saturation}, {QStringLiteral("color"), SIBlendMode::color},
        {QStringLiteral("luminosity"), SIBlendMode::luminosity},
    };
    return table;
}

// Steps of a factor 1.2 around medium = 12: small is 12 / 1.2 = 10, large is 12 * 1.2 = 14.4,
// x-large 14.4 * 1.2 = 17.28. "larger" and "smaller" in processInheritableText use the same
// factor, so keep them in step.
const QHash<QString, double>& fontSizeKeywords()
{
    static const QHash<QString, double> table = {
        {QStringLiteral("xx-small"), 6.944444444444445}, {QStringLiteral("x-small"), 8.333333333333334},
        {QStringLiteral("small"), 10},                   {QStringLiteral("medium"), 12},
        {QStringLiteral("large"), 14.399999999999999},   {QStringLiteral("x-large"), 17.279999999999998},
        {QStringLiteral("xx-large"), 20.735999999999997},
    };
    return table;
}

// The bytes of a "data:" URI, or none when it is not one or carries nothing.
std::optional<QByteArray> decodeDataUri(const QString& uri)
{
    if (!uri.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return std::nullopt;
    const qsizetype comma = uri.indexOf(QLatin1Char(','));
    // The second test rejects a URI that ends at its comma.
    if (comma < 0 || comma + 1 >= uri.size())
        return std::nullopt;
    // The prefix "data:" is 5 characters long and has no comma, so comma - 5 cannot be negative.
    // For "data:image/png;base64,AAAA" the comma is at 21 and the 16 characters from 5 on are
    // "image/png;base64".
    const QStringView meta = QStringView(uri).mid(5, comma - 5);
    const QByteArray payload = QStringView(uri).mid(comma + 1).toUtf8();
    QByteArray bytes;
    // Percent escapes are undone before base64 is read, because "+", "/" and "=" may arrive as
    // %2B, %2F and %3D. The media type itself is not looked at.
    if (meta.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
        bytes = QByteArray::fromBase64(QByteArray::fromPercentEncoding(payload));
    else
        bytes = QByteArray::fromPercentEncoding(payload);
    // A payload that decodes to nothing is treated like a missing one, so the caller has a single
    // failure case.
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

// Base64 in a document is often wrapped over several indented lines; processImage removes those
// breaks before it looks for the prefix and the comma.
QString withoutWhitespace(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (!c.isSpace())
            result += c;
    }
    return result;
}
}  // namespace

// Collects the character data of one text element into its spans.
class SvgParser::TextBuilder {
public:
    // The root span sits at the bottom of the stack for the whole life of the builder and is
    // shared with the SvgText node, so text added here appears in the tree at once.
    explicit TextBuilder(std::shared_ptr<SvgTextSpan> root) { spans_.push_back(std::move(root)); }

    // Runs of whitespace become one space, also across calls and span borders. "a " followed by "
    // b" is stored as "a " and "b", not with two spaces between.
    void appendText(const QString& text)
    {
        static const QRegularExpression whitespace(QStringLiteral("\\s+"));
        QString collapsed = text;
        collapsed.replace(whitespace, QStringLiteral(" "));
        if (trimLeading_) {
            qsizetype i = 0;
            while (i < collapsed.size() && collapsed[i].isSpace())
                ++i;
            collapsed.remove(0, i);
        }
        // Returning before trimLeading_ is written keeps it true when a piece held only whitespace
        // that was trimmed away, so the next piece is trimmed as well.
        if (collapsed.isEmpty())
            return;
        trimLeading_ = collapsed.endsWith(QLatin1Char(' '));
        // Text belongs to the innermost open span.
        spans_.back()->parts.push_back(std::make_shared<SvgTextSpanStringComponent>(collapsed));
    }

    // The span goes into its parent's parts first, which keeps strings and child spans in document
    // order, and then becomes the target for further text.
    void startSpan(const std::shared_ptr<SvgTextSpan>& span)
    {
        spans_.back()->parts.push_back(span);
        spans_.push_back(span);
    }

    void endSpan()
    {
        // The root span must stay, since appendText uses back() without a check.
        if (spans_.size() > 1)
            spans_.pop_back();
    }

    // Counts the root span too, so it is 1 when no tspan is open.
    std::size_t depth() const { return spans_.size(); }

private:
    std::vector<std::shared_ptr<SvgTextSpan>> spans_;
    // True at the start so that leading whitespace of the text element is dropped. It is one flag
    // for all spans on purpose: a space ending one span absorbs the space that begins the next.
    bool trimLeading_ = true;
};

// An empty callback is replaced by one that does nothing, so the readers can call warn without
// testing it.
SvgParser::SvgParser(SvgWarn warn, QList<QRegularExpression> exportedIDs, SvgDocumentBuilder* builder)
    : GenericParser(warn ? std::move(warn) : SvgWarn([](const QString&) {})), builder_(builder)
{
    // Anchoring makes a pattern match the whole id: "icon" exports the id "icon" but not "icon2".
    // The options of the given pattern, such as case insensitivity, are carried over.
    for (const QRegularExpression& pattern : exportedIDs)
        exportedIDs_ << QRegularExpression(QRegularExpression::anchoredPattern(pattern.pattern()),
                                           pattern.patternOptions());
}

// Defined here because destroying the unique_ptr in currentText_ needs the full definition of
// TextBuilder, which exists only in this source file.
SvgParser::~SvgParser() = default;

// The rule reads svgWidth_ when it is called, not when it is made, so it follows the viewport of
// the moment: 50 is 100 in a viewport 200 wide. It captures this and must not outlive the parser.
PercentRule SvgParser::widthPercent() const
{
    return [this](double v) { return v / 100 * svgWidth_; };
}

PercentRule SvgParser::heightPercent() const
{
    return [this](double v) { return v / 100 * svgHeight_; };
}

PercentRule SvgParser::minPercent() const
{
    return [this](double v) { return v / 100 * std::min(svgWidth_, svgHeight_); };
}

// ---- value readers that need the parser ----

SvgColorPtr SvgParser::getSvgColor(const std::optional<QString>& text)
{
    // A missing value and the word "inherit" end in the same shared object.
    if (!text)
        return SvgInheritColor::instance();
    // The lower-case copy is for keywords and colour names only. The url branch cuts the id out of
    // the original text, because ids are case-sensitive.
    const QString lower = text->toLower();
    if (lower == QLatin1String("inherit"))
        return SvgInheritColor::instance();
    if (lower == QLatin1String("none"))
        return SvgNoneColor::instance();
    if (lower == QLatin1String("currentcolor"))
        return SvgCurrentColor::instance();
    if (lower.startsWith(QLatin1String("url("))) {
        // url(#id), the id perhaps quoted, then perhaps a colour for when it names no gradient.
        const qsizetype close = text->indexOf(QLatin1Char(')'));
        if (close > 0) {
            // For url('#a') red the bracket closes at 8, so the 4 characters from 4 on are '#a'
            // with its quotes; without quotes and "#" the id is a, and the fallback text is red.
            QString id = text->mid(4, close - 4).trimmed();
            if (id.size() >= 2 && (id.front() == u'"' || id.front() == u'\'') && id.back() == id.front())
                id = id.mid(1, id.size() - 2).trimmed();
            if (id.startsWith(QLatin1Char('#')))
                id.remove(0, 1);
            const QString fallbackText = text->mid(close + 1).trimmed();
            SvgColorPtr fallback;
            // A second url() is refused as a fallback, which also keeps this recursion to one
            // level.
            if (!fallbackText.isEmpty() && !fallbackText.startsWith(QLatin1String("url("), Qt::CaseInsensitive))
                fallback = getSvgColor(fallbackText);
            return std::make_shared<SvgColorReference>(id.trimmed(), std::move(fallback));
        }
    }
    // Also reached by a "url(" without its closing bracket. Text that getColor finds no colour in
    // counts as none, not as inherited.
    const std::optional<quint32> value = getColor(lower);
    if (!value)
        return SvgNoneColor::instance();
    return std::make_shared<SvgValueColor>(*value);
}

std::optional<MutableAffine> SvgParser::getTransform(std::optional<MutableAffine> initial,
                                                     const std::optional<QString>& text)
{
    // Without the attribute the initial transform is passed through untouched, even if it is
    // empty.
    if (!text)
        return initial;
    MutableAffine result = initial ? *initial : MutableAffine();
    // Function names are lower-cased here, so the comparisons below use "skewx" and "skewy" for
    // skewX and skewY.
    BnfLexer lexer(text->toLower());
    for (;;) {
        lexer.skipWhitespace();
        const QString name = lexer.nextName();
        // No name at this point means the end of the list or stray characters; the check after the
        // loop tells the two apart.
        if (name.isEmpty())
            break;
        // Errors are caught for one function at a time, so a bad one is reported and left out
        // while those already multiplied in are kept.
        try {
            const QString args = lexer.getNextFunctionArgs();
            QString rest;
            // A missing list becomes an empty one, which fits no branch below. A wrong number of
            // arguments therefore ends in the "Unrecognized transform" warning, just like an
            // unknown name.
            const QList<double> a = getFloatList(args, {}, &rest).value_or(QList<double>());
            if (!rest.trimmed().isEmpty())
                warn(QStringLiteral("    Unrecognized text at end of transform args:  \"") + args + QStringLiteral("\""));
            const auto radians = [](double degrees) { return degrees * std::numbers::pi / 180; };
            std::optional<MutableAffine> f;
            if (name == QLatin1String("matrix") && a.size() == 6) {
                f = MutableAffine::cssTransform(a[0], a[1], a[2], a[3], a[4], a[5]);
            } else if (name == QLatin1String("translate") && (a.size() == 1 || a.size() == 2)) {
                // A single argument means no vertical shift, whereas a single argument to scale
                // below applies to both axes.
                f = MutableAffine::translation(a[0], a.size() == 2 ? a[1] : 0);
            } else if (name == QLatin1String("scale") && (a.size() == 1 || a.size() == 2)) {
                f = MutableAffine::scale(a[0], a.size() == 2 ? a[1] : a[0]);
            } else if (name == QLatin1String("rotate") && (a.size() == 1 || a.size() == 3)) {
                const MutableAffine rotation = MutableAffine::rotation(radians(a[0]));
                if (a.size() == 1) {
                    f = rotation;
                } else {
                    // Rotation about a point: move the point to the origin, rotate, move back.
                    // With rotate(90, 10, 0) the point (10, 0) goes to the origin, stays there,
                    // and returns to (10, 0).
                    f = MutableAffine::translation(a[1], a[2]);
                    f->multiplyBy(rotation).multiplyBy(MutableAffine::translation(-a[1], -a[2]));
                }
            } else if (name == QLatin1String("skewx") && a.size() == 1) {
                f = MutableAffine();
                // The tangent is the share of y added to x: skewX(45) has tan = 1, so a point at y
                // = 10 moves 10 to the right. skewY below is the mirror case.
                f->set(0, 1, std::tan(radians(a[0])));
            } else if (name == QLatin1String("skewy") && a.size() == 1) {
                f = MutableAffine();
                f->set(1, 0, std::tan(radians(a[0])));
            }
            // Multiplying in the order of the list means the last function acts on a point first:
            // "translate(10) scale(2)" takes x = 3 to 6 and then to 16.
            if (f)
                result.multiplyBy(*f);
            else
                warn(QStringLiteral("    Unrecognized transform ") + name);
        } catch (const ParseError& e) {
            warn(e.message());
        }
    }
    lexer.skipWhitespace();
    if (!lexer.atEnd())
        warn(QStringLiteral("    Unexpected characters at end of transform:  \"") + *text + QStringLiteral("\""));
    // An identity is returned as no transform at all, so callers have one form for "nothing to
    // apply".
    if (result.isIdentity())
        return std::nullopt;
    return result;
}

// An absent attribute stays unset, which differs from pad; any value other than the two named ones
// becomes pad.
std::optional<SIGradientSpreadMethod> SvgParser::getSpreadMethod(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    if (*text == QLatin1String("reflect"))
        return SIGradientSpreadMethod::reflect;
    if (*text == QLatin1String("repeat"))
        return SIGradientSpreadMethod::repeat;
    return SIGradientSpreadMethod::pad;
}

// An empty list and no list mean different things to the caller: the empty one is stored and so
// replaces inherited dashes with a solid line, while no list leaves the property unset. In a
// viewport of 300 by 400 the diagonal is 500, so 10% is 50 / 1.414, about 35.4.
std::optional<QList<double>> SvgParser::getDashArray(const QString& text)
{
    if (text.trimmed().compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return QList<double>();
    // Lengths with units; a percentage is of the diagonal of the viewport over the square root of 2.
    const PercentRule diagonal = [this](double v) { return v / 100 * std::hypot(svgWidth_, svgHeight_) / std::sqrt(2.0); };
    QList<double> lengths;
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts)) {
        const std::optional<double> length = getFloat(part, diagonal);
        if (!length || *length < 0)
            return std::nullopt;  // the whole list is invalid: the stroke stays as inherited
        lengths << *length;
    }
    return lengths;
}

// The percent rule returns the number unchanged and only records that it was called: "50%" becomes
// 50 with the flag set, "50" becomes 50 without it. Gradients need this because the box a
// percentage refers to is not known while parsing.
std::optional<SvgCoordinate> SvgParser::getCoordinate(const std::optional<QString>& text)
{
    bool percent = false;
    const std::optional<double> value = getFloat(text, [&percent](double v) {
        percent = true;
        return v;
    });
    if (!value)
        return std::nullopt;
    return SvgCoordinate{*value, percent};
}

// Accepts references within the document and returns the id without its "#". An xlink:href arrives
// here too, since toMap has removed the prefix.
std::optional<QString> SvgParser::getHref(SvgAttributes& attrs)
{
    const std::optional<QString> href = take(attrs, QStringLiteral("href"));
    if (!href)
        return std::nullopt;
    if (href->startsWith(QLatin1Char('#')))
        return href->mid(1);
    warn(QStringLiteral("href does not start with \"#\""));
    return std::nullopt;
}

// ---- attributes ----

SvgAttributes SvgParser::toMap(const QList<std::pair<QString, QString>>& attributes)
{
    SvgAttributes map;
    for (const auto& [qualified, value] : attributes) {
        // Namespace prefixes are dropped: "xlink:href" becomes "href" and "xmlns:xlink" becomes
        // "xlink", which is why the svg readers discard an attribute of that name.
        const qsizetype colon = qualified.indexOf(QLatin1Char(':'));
        QString name = colon > 0 ? qualified.mid(colon + 1) : qualified;
        // The readers ask for lower-case names, such as "viewbox" for viewBox; a new attribute
        // name must be written that way in them too.
        map.insert(hasUpper(name) ? name.toLower() : std::move(name), value);
    }
    // Taken out of the map so that it is not reported as unused, then expanded into single
    // properties. From here on the readers cannot tell a style property from an attribute.
    if (const std::optional<QString> style = take(map, QStringLiteral("style")))
        parseStyle(*style, map);
    return map;
}

// Serves both the style attribute and the rule bodies of a style element, which start with an
// empty map.
void SvgParser::parseStyle(const QString& style, SvgAttributes& map)
{
    for (const QStringView piece : QStringView(style).split(QLatin1Char(';'))) {
        const QStringView trimmed = piece.trimmed();
        // Empty pieces are normal: a trailing ";" makes one.
        if (trimmed.isEmpty())
            continue;
        // The first colon is the separator, so a value may contain colons itself.
        const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            warn(QStringLiteral("Syntax error in style attribute \"") + style + QStringLiteral("\""));
            // Only the faulty piece is skipped; the declarations around it still count.
            continue;
        }
        const QString name = trimmed.left(colon).trimmed().toString();
        if (map.contains(name)) {
            warn(QStringLiteral("    Ignoring duplicate style attribute ") + name);
            continue;
        }
        map.insert(name, trimmed.mid(colon + 1).trimmed().toString());
    }
}

// The key, not the message, decides what counts as a repeat, so one key can stand for many
// elements.
void SvgParser::warnOnce(QSet<QString>& seen, const QString& key, const QString& message)
{
    if (seen.contains(key))
        return;
    seen.insert(key);
    warn(message);
}

// Call it after the last take of an element, or attributes that are read later would be reported
// as ignored.
void SvgParser::warnUnusedAttributes(const SvgAttributes& attrs)
{
    QStringList names = attrs.names();
    // Sorting makes the order of the warnings independent of how the map stores its names.
    names.sort();
    const QString tag = currTag_.value_or(QString());
    for (const QString& name : names) {
        // Attributes starting with "data-" are meant for a document's own use, so ignoring them
        // needs no warning.
        if (name.startsWith(QLatin1String("data-")))
            continue;
        // The key joins tag and attribute, so an unknown attribute on a thousand rects is reported
        // once, yet again if a circle has it.
        warnOnce(warnedAttributes_, tag + QLatin1Char(':') + name,
                 QStringLiteral("    Ignoring ") + name + QStringLiteral(" attribute(s) in ") + tag);
    }
}

// Must run before addChild, which registers the node under the id set here.
void SvgParser::processId(SvgNode& node, SvgAttributes& attrs)
{
    node.id = take(attrs, QStringLiteral("id"));
    if (!node.id)
        return;
    node.idIsExported = std::any_of(exportedIDs_.cbegin(), exportedIDs_.cend(), [&](const QRegularExpression& p) {
        return p.match(*node.id).hasMatch();
    });
}

// addChild reaches this only after its nesting check, so a refused container cannot be found by
// id.
void SvgParser::registerId(const SvgNodePtr& node)
{
    if (node->id)
        idLookup_.insert(*node->id, node);
}

// Reads the properties shared with tspans first and then those of a whole node. It also fills the
// Style objects of the stylesheet.
void SvgParser::processInheritable(SvgInheritableAttributes& node, SvgAttributes& attrs)
{
    processInheritableText(node, attrs);
    if (const std::optional<QString> display = take(attrs, QStringLiteral("display")))
        node.display = *display != QLatin1String("none");
    // Full opacity is stored as unset, so that a node with opacity 1 looks the same as one without
    // the attribute.
    if (const std::optional<int> alpha = getAlpha(take(attrs, QStringLiteral("opacity"))))
        node.groupAlpha = *alpha == 255 ? std::nullopt : alpha;
    // The transform already on the node is the starting value. This matters for the root, where
    // processSvg has put the viewBox transform before calling this.
    node.transform = getTransform(node.transform, take(attrs, QStringLiteral("transform")));
    if (const std::optional<QString> blend = take(attrs, QStringLiteral("mix-blend-mode"))) {
        const auto it = blendModes().constFind(*blend);
        if (it != blendModes().constEnd())
            node.blendMode = *it;
        else
            warn(QStringLiteral("    Ignoring invalid mix-blend-mode \"") + *blend + QStringLiteral("\""));
    }
}

// A field is written only when its property is present and readable; a field left unset is what
// lets the value come from an ancestor. paint() and textStyle() are therefore called only once
// there is something to store.
void SvgParser::processInheritableText(SvgInheritableTextAttributes& node, SvgAttributes& attrs)
{
    if (attrs.isEmpty())
        return;
    if (const std::optional<QString> cls = take(attrs, QStringLiteral("class")))
        node.setStyleClass(*cls);

    // Colours do not go through the helper below because getSvgColor has a result for any text and
    // so nothing to reject.
    const auto color = [&](const QString& name, SvgColorPtr SvgPaint::*field) {
        if (const std::optional<QString> v = take(attrs, name))
            node.paint().*field = getSvgColor(v->trimmed());
    };
    color(QStringLiteral("color"), &SvgPaint::currentColor);
    color(QStringLiteral("fill"), &SvgPaint::fillColor);
    color(QStringLiteral("stroke"), &SvgPaint::strokeColor);

    // The reader returns an optional, and an empty one leaves the field unset, so an invalid value
    // behaves as if it had not been written.
    const auto set = [&](const QString& name, auto field, auto read) {
        if (const std::optional<QString> v = take(attrs, name)) {
            auto value = read(*v);
            if (value)
                node.paint().*field = value;
        }
    };
    set(QStringLiteral("fill-opacity"), &SvgPaint::fillAlpha, [&](const QString& v) { return getAlpha(v); });
    set(QStringLiteral("stroke-opacity"), &SvgPaint::strokeAlpha, [&](const QString& v) { return getAlpha(v); });
    set(QStringLiteral("fill-rule"), &SvgPaint::fillType, [&](const QString& v) { return getFillType(v); });
    set(QStringLiteral("clip-rule"), &SvgPaint::clipFillType, [&](const QString& v) { return getFillType(v); });
    set(QStringLiteral("stroke-width"), &SvgPaint::strokeWidth, [&](const QString& v) {
        const std::optional<double> width = getFloat(v, minPercent());
        return width && *width >= 0 ? width : std::nullopt;  // a negative width is invalid
    });
    // A cap or join this engine does not know (such as SVG 2's "arcs") leaves the property as
    // inherited, as in a browser, rather than dropping the element.
    const auto keywordOrInherited = [&](auto read) {
        // Wraps a member function that throws ParseError in one that returns an empty optional of
        // the same type, the form that set expects.
        return [this, read](const QString& v) {
            try {
                return (this->*read)(v);
            } catch (const ParseError& e) {
                warn(e.message());
                return decltype((this->*read)(v))();
            }
        };
    };
    set(QStringLiteral("stroke-linecap"), &SvgPaint::strokeCap, keywordOrInherited(&SvgParser::getStrokeCap));
    set(QStringLiteral("stroke-linejoin"), &SvgPaint::strokeJoin, keywordOrInherited(&SvgParser::getStrokeJoin));
    set(QStringLiteral("stroke-miterlimit"), &SvgPaint::strokeMiterLimit, [&](const QString& v) {
        const std::optional<double> limit = getFloat(v);
        return limit && *limit >= 1 ? limit : std::nullopt;  // below 1 is invalid
    });
    set(QStringLiteral("stroke-dasharray"), &SvgPaint::strokeDashArray, [&](const QString& v) { return getDashArray(v); });
    set(QStringLiteral("stroke-dashoffset"), &SvgPaint::strokeDashOffset, [&](const QString& v) { return getFloat(v); });

    std::optional<QString> mask = take(attrs, QStringLiteral("mask"));
    const std::optional<QString> clipPath = take(attrs, QStringLiteral("clip-path"));
    // Both attributes are taken before the choice, so neither is reported as unused. They share
    // one field, and mask comes first.
    if (!mask)
        mask = clipPath;
    if (mask) {
        QString id = *mask;
        // Removes "url(" and ")", 5 characters together: "url(#m)" has 7, so the 2 from position 4
        // on are "#m", and the id is m. Text in another form is kept as it is.
        if (id.startsWith(QLatin1String("url(")) && id.endsWith(QLatin1Char(')'))) {
            id = id.mid(4, id.size() - 5).trimmed();
            if (id.startsWith(QLatin1Char('#')))
                id = id.mid(1).trimmed();
        }
        node.paint().mask = id;
    }
    // Other values store false instead of leaving the field unset, so a visible child can show
    // inside a hidden parent.
    if (const std::optional<QString> v = take(attrs, QStringLiteral("visibility")))
        node.paint().hidden = *v == QLatin1String("hidden") || *v == QLatin1String("collapse");

    if (const std::optional<QString> family = take(attrs, QStringLiteral("font-family"))) {
        if (std::optional<QStringList> list = getStringList(family))
            node.textStyle().fontFamily = std::move(list);
    }
    const auto invalid = [&](const char* what, const QString& value) {
        warn(QStringLiteral("    Ignoring invalid ") + QLatin1String(what) + QStringLiteral(" \"") + value
             + QStringLiteral("\""));
    };
    // "inherit" needs no action, as the field is simply left unset; the same holds for the font
    // and text properties below. Oblique is drawn as italic.
    if (const std::optional<QString> v = take(attrs, QStringLiteral("font-style"))) {
        const QString s = v->toLower();
        if (s == QLatin1String("normal"))
            node.textStyle().fontStyle = SIFontStyle::normal;
        else if (s == QLatin1String("italic") || s == QLatin1String("oblique"))
            node.textStyle().fontStyle = SIFontStyle::italic;
        else if (s != QLatin1String("inherit"))
            invalid("font-style", *v);
    }
    if (const std::optional<QString> v = take(attrs, QStringLiteral("font-weight"))) {
        const QString s = v->toLower();
        bool numeric = false;
        const int n = s.toInt(&numeric);
        // Numeric weights must be whole hundreds from 100 to 900. The enumeration is indexed from
        // 0 at 100, so "700" becomes 700 / 100 - 1 = 6. Requiring 3 characters rejects forms toInt
        // would accept, such as "+400" or "0400".
        if (s == QLatin1String("normal"))
            node.textStyle().fontWeight = std::make_shared<SvgFontWeightAbsolute>(SIFontWeight::w400);
        else if (s == QLatin1String("bold"))
            node.textStyle().fontWeight = std::make_shared<SvgFontWeightAbsolute>(SIFontWeight::w700);
        else if (numeric && n >= 100 && n <= 900 && n % 100 == 0 && s.size() == 3)
            node.textStyle().fontWeight = std::make_shared<SvgFontWeightAbsolute>(static_cast<SIFontWeight>(n / 100 - 1));
        else if (s == QLatin1String("bolder"))
            node.textStyle().fontWeight = SvgFontWeightBolder::instance();
        else if (s == QLatin1String("lighter"))
            node.textStyle().fontWeight = SvgFontWeightLighter::instance();
        else if (s != QLatin1String("inherit"))
            invalid("font-weight", *v);
    }
    if (const std::optional<QString> v = take(attrs, QStringLiteral("font-size"))) {
        const QString s = v->toLower();
        const auto keyword = fontSizeKeywords().constFind(s);
        if (keyword != fontSizeKeywords().constEnd()) {
            node.textStyle().fontSize = std::make_shared<SvgFontSizeAbsolute>(*keyword);
        } else if (s == QLatin1String("larger")) {
            // Relative sizes stay factors, because the parent's size is not settled during
            // parsing. The other factor is 1 / 1.2, so larger and smaller cancel out.
            node.textStyle().fontSize = std::make_shared<SvgFontSizeRelative>(1.2);
        } else if (s == QLatin1String("smaller")) {
            node.textStyle().fontSize = std::make_shared<SvgFontSizeRelative>(0.8333333333333334);
        } else if (s != QLatin1String("inherit")) {
            // The probe makes sure a number can be read before getFloat is asked, so a word that
            // is no keyword ends in the warning.
            BnfLexer probe(s);
            const std::optional<double> size = probe.tryNextFloat() ? getFloat(s) : std::nullopt;
            if (size)
                node.textStyle().fontSize = std::make_shared<SvgFontSizeAbsolute>(*size);
            else
                invalid("font-size", *v);
        }
    }
    if (const std::optional<QString> v = take(attrs, QStringLiteral("text-anchor"))) {
        const QString s = v->toLower();
        if (s == QLatin1String("start"))
            node.textStyle().textAnchor = SITextAnchor::start;
        else if (s == QLatin1String("middle"))
            node.textStyle().textAnchor = SITextAnchor::middle;
        else if (s == QLatin1String("end"))
            node.textStyle().textAnchor = SITextAnchor::end;
        else if (s != QLatin1String("inherit"))
            invalid("text-anchor", *v);
    }
    if (const std::optional<QString> v = take(attrs, QStringLiteral("text-decoration"))) {
        if (*v == QLatin1String("none"))
            node.textStyle().textDecoration = SITextDecoration::none;
        else if (*v == QLatin1String("underline"))
            node.textStyle().textDecoration = SITextDecoration::underline;
        else if (*v == QLatin1String("overline"))
            node.textStyle().textDecoration = SITextDecoration::overline;
        else if (*v == QLatin1String("line-through"))
            node.textStyle().textDecoration = SITextDecoration::lineThrough;
        else if (*v != QLatin1String("inherit"))
            invalid("textDecoration", *v);
    }
}

// ---- stylesheet ----

void SvgParser::processStyle(QString text)
{
    // Comments first; an unterminated one ends the sheet.
    for (qsizetype start = text.indexOf(QLatin1String("/*")); start >= 0; start = text.indexOf(QLatin1String("/*"), start)) {
        const qsizetype end = text.indexOf(QLatin1String("*/"), start + 2);
        if (end < 0) {
            text.truncate(start);
            break;
        }
        // The text after the comment moves to start, so the loop searches again from the same
        // position.
        text.remove(start, end + 2 - start);
    }
    qsizetype pos = 0;
    const auto skipSpaces = [&] {
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
    };
    skipSpaces();
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), pos);
        if (open < 0)
            break;
        // Everything up to the brace is the selector list; the spaces before it have been skipped
        // already.
        const QString selectors = text.mid(pos, open - pos);
        pos = open + 1;
        skipSpaces();
        qsizetype close = text.indexOf(QLatin1Char('}'), pos);
        // A block without a closing brace runs to the end of the sheet. pos then ends one past the
        // size, which both loops accept because they test with "<".
        if (close < 0)
            close = text.size();
        const QString body = text.mid(pos, close - pos);
        pos = close + 1;
        skipSpaces();
        // The spaces after "{" were skipped, so a body of blanks is empty here and makes no rule.
        if (selectors.isEmpty() || body.isEmpty())
            continue;
        for (const QString& raw : selectors.split(QLatin1Char(','))) {
            const QString selector = raw.trimmed();
            if (selector.isEmpty())
                continue;
            // "rect.big" splits into element rect and class big, "rect" has no class, and ".big"
            // has an empty element name, which is the key such rules are stored under.
            const qsizetype dot = selector.indexOf(QLatin1Char('.'));
            const QString element = dot < 0 ? selector : selector.left(dot);
            const QString styleClass = dot < 0 ? QString() : selector.mid(dot + 1);
            auto rule = std::make_shared<Style>();
            SvgAttributes map;
            // The body is parsed anew for each selector in the list, since processInheritable
            // empties the map and each rule needs its own Style object for its own class.
            parseStyle(body, map);
            processInheritable(*rule, map);
            // Set after the properties, so the class of the selector wins over a "class" written
            // in the body.
            rule->setStyleClass(styleClass);
            // Rules for one element name stay in the order in which they were written.
            stylesheet_[element].append(std::move(rule));
        }
    }
}

// ---- elements ----

void SvgParser::addChild(const SvgNodePtr& node, bool container)
{
    // Only containers deepen the tree, so only they are measured; a shape may still be added when
    // the stack is full. The limit bounds the depth of any later recursion over the tree.
    if (container && parentStack_.size() >= std::size_t(maxNesting)) {
        warnOnce(warnedOnce_, QStringLiteral("nesting"),
                 QStringLiteral("    Ignoring elements nested deeper than ") + QString::number(maxNesting)
                     + QStringLiteral(" levels"));
        return;
    }
    parentStack_.back()->children.push_back(node);
    registerId(node);
    // The cast is unchecked: pass container = true only for nodes derived from SvgGroup. The stack
    // must hold at least the root, which startTag checks before it calls a reader.
    if (container)
        parentStack_.push_back(std::static_pointer_cast<SvgGroup>(node));
}

// Sets up the state the rest of the document depends on: the percentage base, the root and the
// document size. The base has to be set before processInheritable, because a stroke-width in
// percent reads it.
void SvgParser::processSvg(SvgAttributes& attrs)
{
    // Namespace and version carry nothing to draw. The id is dropped as well, so the outermost svg
    // cannot be looked up by id.
    for (const char16_t* dropped : {u"xmlns", u"xlink", u"version", u"id"})
        attrs.take(QStringView(dropped));
    // A size in percent is of the window showing the picture: the picture then has no size of its own.
    const auto size = [&](const QString& name) {
        const std::optional<QString> text = take(attrs, name);
        return text && text->trimmed().endsWith(QLatin1Char('%')) ? std::nullopt : getFloat(text);
    };
    const std::optional<double> width = size(QStringLiteral("width"));
    const std::optional<double> height = size(QStringLiteral("height"));
    const std::optional<QRectF> viewBox = getViewbox(take(attrs, QStringLiteral("viewbox")));
    const AspectRatio aspectRatio = readAspectRatio(take(attrs, QStringLiteral("preserveaspectratio")));
    auto root = std::make_shared<SvgRoot>();
    std::optional<double> docWidth = width, docHeight = height;
    if (!viewBox) {
        svgWidth_ = width.value_or(100);
        svgHeight_ = height.value_or(100);
    } else {
        // With a viewBox, percentages are of its size, since the children are measured in its
        // units and not in those of width and height.
        svgWidth_ = viewBox->width();
        svgHeight_ = viewBox->height();
        // Scaling needs both sizes. Without them only the origin is moved: a viewBox of "10 20 200
        // 100" alone shifts by (-10, -20) and makes the document 200 by 100.
        const MutableAffine transform = width && height
            ? viewBoxTransform(*viewBox, QRectF(0, 0, *width, *height), aspectRatio)
            : MutableAffine::translation(-viewBox->left(), -viewBox->top());
        if (!transform.isIdentity())
            root->transform = transform;
        if (!docWidth)
            docWidth = viewBox->width();
        if (!docHeight)
            docHeight = viewBox->height();
    }
    // Absent sizes end as 100, the same fallback as the percentage base.
    viewport = QSizeF(docWidth.value_or(100), docHeight.value_or(100));
    processInheritable(*root, attrs);
    warnUnusedAttributes(attrs);
    // The stylesheet is empty for now; buildResult fills it in once the style elements have been
    // read.
    svg_ = std::make_unique<SvgDOM>(root, Stylesheet(), docWidth, docHeight);
    // Set after the document exists, so this flag implies that svg_ is not null, which buildResult
    // relies on.
    svgTagSeen_ = true;
    parentStack_.push_back(root);
}

// The order that the other readers follow too: id, properties, report of what is left, and only
// then the tree.
void SvgParser::processGroup(const std::shared_ptr<SvgGroup>& group, SvgAttributes& attrs)
{
    processId(*group, attrs);
    processInheritable(*group, attrs);
    warnUnusedAttributes(attrs);
    addChild(group, true);
}

void SvgParser::processNestedSvg(TagEntry& entry, SvgAttributes& attrs)
{
    for (const char16_t* dropped : {u"xmlns", u"xlink", u"version"})
        attrs.take(QStringView(dropped));
    // These percentages are of the enclosing viewport, so svgWidth_ and svgHeight_ must keep their
    // old values until the end of this method.
    const double x = getFloat(take(attrs, QStringLiteral("x")), widthPercent()).value_or(0);
    const double y = getFloat(take(attrs, QStringLiteral("y")), heightPercent()).value_or(0);
    // An absent or negative size is the whole of the enclosing viewport.
    const auto size = [&](const QString& name, const PercentRule& percent, double whole) {
        const std::optional<double> value = getFloat(take(attrs, name), percent);
        return value && *value >= 0 ? *value : whole;
    };
    const double width = size(QStringLiteral("width"), widthPercent(), svgWidth_);
    const double height = size(QStringLiteral("height"), heightPercent(), svgHeight_);
    const std::optional<QRectF> viewBox = getViewbox(take(attrs, QStringLiteral("viewbox")));
    const AspectRatio aspectRatio = readAspectRatio(take(attrs, QStringLiteral("preserveaspectratio")));
    const bool clips = !overflowShows(take(attrs, QStringLiteral("overflow")));

    // The element's own attributes go on a group around the viewport, so its transform, opacity
    // and mask apply to the clipped picture.
    auto outer = std::make_shared<SvgGroup>();
    processId(*outer, attrs);
    processInheritable(*outer, attrs);
    warnUnusedAttributes(attrs);
    // isEmpty() is true as soon as one side is zero or less, so a zero width alone hides the
    // element.
    const QRectF area(x, y, width, height);
    if (area.isEmpty() || (viewBox && viewBox->isEmpty()))
        outer->display = false;  // an empty viewport shows nothing
    // This local hides the member of the same name, which keeps the size of the document.
    auto viewport = std::make_shared<SvgViewport>();
    // An empty viewBox has no scale to the area, so the content is only moved to its corner; the
    // group is hidden in that case anyway.
    const MutableAffine transform = viewBox && !viewBox->isEmpty()
        ? viewBoxTransform(*viewBox, area, aspectRatio)
        : MutableAffine::translation(x, y);
    if (!transform.isIdentity())
        viewport->transform = transform;
    // The clip is in the coordinates around the viewport, not in those its transform leads to.
    if (clips)
        viewport->clip = area;
    // One tag pushes two containers. Closing still works because the tag entry remembers the stack
    // length from before both.
    addChild(outer, true);
    addChild(viewport, true);
    // The old base is kept in the tag entry and put back when the element closes; this must happen
    // before the next two lines overwrite it.
    entry.percentBase = QSizeF(svgWidth_, svgHeight_);
    svgWidth_ = viewBox ? viewBox->width() : width;
    svgHeight_ = viewBox ? viewBox->height() : height;
}

void SvgParser::processSymbol(SvgAttributes& attrs)
{
    auto symbol = std::make_shared<SvgSymbol>();
    // Absent sizes stay unset and are not replaced by a default, so it remains visible that none
    // was given.
    symbol->width = getFloat(take(attrs, QStringLiteral("width")), widthPercent());
    symbol->height = getFloat(take(attrs, QStringLiteral("height")), heightPercent());
    symbol->viewBox = getViewbox(take(attrs, QStringLiteral("viewbox")));
    symbol->aspectRatio = readAspectRatio(take(attrs, QStringLiteral("preserveaspectratio")));
    symbol->clips = !overflowShows(take(attrs, QStringLiteral("overflow")));
    processId(*symbol, attrs);
    processInheritable(*symbol, attrs);
    warnUnusedAttributes(attrs);
    // The surrounding defs keeps the symbol from being drawn where it is written. The symbol
    // itself is still registered by id, so a use can refer to it.
    addChild(std::make_shared<SvgDefs>(QStringLiteral("symbol")), true);
    addChild(symbol, true);
}

// Handles clipPath as well, because both become an SvgMask; the flag chooses which units and
// bounds are read.
void SvgParser::processMask(SvgAttributes& attrs, bool clipPath)
{
    auto mask = std::make_shared<SvgMask>();
    processId(*mask, attrs);
    processInheritable(*mask, attrs);
    // An absent attribute compares unequal, so the default is user space. The value must match in
    // its exact case.
    const auto onBox = [&](const QString& units) { return take(attrs, units) == QStringLiteral("objectBoundingBox"); };
    if (clipPath) {
        mask->paint().inClipPath = true;
        mask->contentInBox = onBox(QStringLiteral("clippathunits"));
        // Looks for the nearest ancestor that sets clip-rule, from the innermost outwards, and
        // stops at the first. This is done now because parentStack_ changes as the parser moves
        // on.
        for (auto ancestor = parentStack_.rbegin(); ancestor != parentStack_.rend(); ++ancestor) {
            if (const SvgPaint* paint = (*ancestor)->paintIfSet(); paint && paint->clipFillType) {
                mask->ancestorsClipRule = *paint->clipFillType;
                break;
            }
        }
    } else if (take(attrs, QStringLiteral("maskunits")) == QStringLiteral("userSpaceOnUse")) {
        const std::optional<double> x = getFloat(take(attrs, QStringLiteral("x")), widthPercent());
        const std::optional<double> y = getFloat(take(attrs, QStringLiteral("y")), heightPercent());
        const std::optional<double> w = getFloat(take(attrs, QStringLiteral("width")), widthPercent());
        const std::optional<double> h = getFloat(take(attrs, QStringLiteral("height")), heightPercent());
        // The bounds are set only if all four values are present; negative sizes become an empty
        // rectangle.
        if (x && y && w && h)
            mask->bufferBounds = QRectF(*x, *y, std::max(0.0, *w), std::max(0.0, *h));
    } else {
        // Fractions of the masked node's bounding box ("50%" is a half), by default 10 % around it.
        const auto fraction = [&](const QString& name, double otherwise) {
            // Plain numbers are already fractions, and the rule brings percentages to the same
            // scale. The defaults turn a box from 0 to 100 into a region from -10 to 110.
            return getFloat(take(attrs, name), [](double v) { return v / 100; }).value_or(otherwise);
        };
        const double x = fraction(QStringLiteral("x"), -0.1), y = fraction(QStringLiteral("y"), -0.1);
        const double w = fraction(QStringLiteral("width"), 1.2), h = fraction(QStringLiteral("height"), 1.2);
        mask->boxRegion = QRectF(x, y, std::max(0.0, w), std::max(0.0, h));
    }
    if (!clipPath)
        mask->contentInBox = onBox(QStringLiteral("maskcontentunits"));
    warnUnusedAttributes(attrs);
    addChild(mask, true);
}

// The last step for drawable leaves; attributes special to a shape must be taken before this call,
// or they are reported as ignored.
void SvgParser::processShape(const std::shared_ptr<SvgInheritableAttributesNode>& node, SvgAttributes& attrs)
{
    processId(*node, attrs);
    processInheritable(*node, attrs);
    warnUnusedAttributes(attrs);
    addChild(node, false);
}

void SvgParser::processPoly(const QString& name, SvgAttributes& attrs)
{
    auto poly = std::make_shared<SvgPoly>(name);
    // A line is kept as an open poly of two points, and its coordinates may be percentages, unlike
    // those in a points list.
    if (name == QLatin1String("line")) {
        const auto number = [&](const char16_t* attr, const PercentRule& percent) {
            return getFloat(take(attrs, QStringView(attr)), percent).value_or(0);
        };
        const double x1 = number(u"x1", widthPercent()), x2 = number(u"x2", widthPercent());
        const double y1 = number(u"y1", heightPercent()), y2 = number(u"y2", heightPercent());
        poly->points = {QPointF(x1, y1), QPointF(x2, y2)};
    } else {
        poly->close = name == QLatin1String("polygon");
        QString rest;
        QList<double> numbers = getFloatList(take(attrs, QStringLiteral("points")).value_or(QString()), {}, &rest)
                                    .value_or(QList<double>());
        if (!rest.isEmpty())
            warn(QStringLiteral("Unexpected characters at end of points:  ") + rest);
        // "1,2 3" has three numbers: the 3 is dropped and the single point (1, 2) remains.
        if (numbers.size() % 2 != 0) {
            warn(QStringLiteral("Odd number of points to polyline or polygon"));
            numbers.removeLast();
        }
        poly->points.reserve(numbers.size() / 2);
        for (qsizetype i = 0; i + 1 < numbers.size(); i += 2)
            poly->points << QPointF(numbers[i], numbers[i + 1]);
    }
    processShape(poly, attrs);
}

void SvgParser::processImage(SvgAttributes& attrs)
{
    auto image = std::make_shared<SvgImage>();
    image->x = getFloat(take(attrs, QStringLiteral("x")), widthPercent()).value_or(0);
    image->y = getFloat(take(attrs, QStringLiteral("y")), heightPercent()).value_or(0);
    image->width = getFloat(take(attrs, QStringLiteral("width")), widthPercent()).value_or(0);
    image->height = getFloat(take(attrs, QStringLiteral("height")), heightPercent()).value_or(0);
    // Read directly and not through getHref, which accepts only references starting with "#".
    if (const std::optional<QString> href = take(attrs, QStringLiteral("href"))) {
        const std::optional<QByteArray> data = decodeDataUri(withoutWhitespace(*href));
        if (!data) {
            warn(QStringLiteral("Invalid data: URI in image:  ") + *href);
            // An image with unusable data is left out of the tree altogether, whereas one without
            // href is kept with no data.
            return;
        }
        image->imageData = *data;
    }
    processShape(image, attrs);
}

void SvgParser::processText(SvgAttributes& attrs)
{
    auto text = std::make_shared<SvgText>();
    // The root span is changed only when a list was read, so otherwise it keeps the positions it
    // was made with.
    if (std::optional<QList<double>> x = getFloatList(take(attrs, QStringLiteral("x")), widthPercent()))
        text->root->x = std::move(x);
    if (std::optional<QList<double>> y = getFloatList(take(attrs, QStringLiteral("y")), heightPercent()))
        text->root->y = std::move(y);
    text->warn = warn;
    processShape(text, attrs);
    // From here until the text element closes, wantsText() is true and characters go to this
    // builder.
    currentText_ = std::make_unique<TextBuilder>(text->root);
}

// The result is stored in the tag entry as openedSpan, so that closing a refused tspan does not
// end a span that belongs to another tag.
bool SvgParser::processTspan(SvgAttributes& attrs)
{
    if (!currentText_) {
        warn(QStringLiteral("Ignoring stray tspan tag"));
        return false;
    }
    auto span = std::make_shared<SvgTextSpan>(QStringLiteral("tspan"));
    span->dx = getFloatList(take(attrs, QStringLiteral("dx")), widthPercent());
    span->x = getFloatList(take(attrs, QStringLiteral("x")), widthPercent());
    span->dy = getFloatList(take(attrs, QStringLiteral("dy")), heightPercent());
    span->y = getFloatList(take(attrs, QStringLiteral("y")), heightPercent());
    // Only the text properties are read: transform, opacity and display on a tspan stay in the map
    // and are reported as ignored.
    processInheritableText(*span, attrs);
    warnUnusedAttributes(attrs);
    // The depth includes the root span, so maxNesting open tspans are allowed. The text of a
    // refused one goes to the span around it.
    if (currentText_->depth() > std::size_t(maxNesting)) {
        warnOnce(warnedOnce_, QStringLiteral("nesting"),
                 QStringLiteral("    Ignoring elements nested deeper than ") + QString::number(maxNesting)
                     + QStringLiteral(" levels"));
        return false;
    }
    currentText_->startSpan(span);
    return true;
}

void SvgParser::processGradient(bool linear, SvgAttributes& attrs)
{
    std::shared_ptr<SvgGradientColor> color;
    if (linear) {
        auto g = std::make_shared<SvgLinearGradientColor>();
        g->x1 = getCoordinate(take(attrs, QStringLiteral("x1")));
        g->x2 = getCoordinate(take(attrs, QStringLiteral("x2")));
        g->y1 = getCoordinate(take(attrs, QStringLiteral("y1")));
        g->y2 = getCoordinate(take(attrs, QStringLiteral("y2")));
        color = g;
    } else {
        auto g = std::make_shared<SvgRadialGradientColor>();
        g->cx = getCoordinate(take(attrs, QStringLiteral("cx")));
        g->cy = getCoordinate(take(attrs, QStringLiteral("cy")));
        g->fx = getCoordinate(take(attrs, QStringLiteral("fx")));
        g->fy = getCoordinate(take(attrs, QStringLiteral("fy")));
        g->r = getCoordinate(take(attrs, QStringLiteral("r")));
        color = g;
    }
    auto node = std::make_shared<SvgGradientNode>(color);
    node->parentID = getHref(attrs);
    // An absent attribute leaves the field as it was. If given, anything but the exact
    // userSpaceOnUse means the bounding box.
    if (const std::optional<QString> units = take(attrs, QStringLiteral("gradientunits")))
        color->objectBoundingBox = *units != QLatin1String("userSpaceOnUse");
    color->transform = getTransform(std::nullopt, take(attrs, QStringLiteral("gradienttransform")));
    color->spreadMethod = getSpreadMethod(take(attrs, QStringLiteral("spreadmethod")));
    processId(*node, attrs);
    warnUnusedAttributes(attrs);
    // Registers the id, by which fills, strokes and other gradients refer to this one. Fill and
    // similar properties were not read, since a gradient has no use for them.
    addChild(node, false);
    // Opens the gradient for the stops that follow; closeElementState clears it again.
    currentGradient_ = node;
}

void SvgParser::processStop(SvgAttributes& attrs)
{
    // The exception is caught in startTag, so a misplaced stop costs one warning and parsing goes
    // on.
    if (!currentGradient_)
        throw ParseError(QStringLiteral("<stop> outside of gradient"));
    const QString colorText = take(attrs, QStringLiteral("stop-color")).value_or(QStringLiteral("black")).trimmed();
    SvgColorPtr color = getSvgColor(colorText);
    const SvgColor::Kind kind = color->kind();
    // A stop needs a single colour, so "none" and references to gradients are refused and the stop
    // is skipped.
    if (kind != SvgColor::Kind::value && kind != SvgColor::Kind::current && kind != SvgColor::Kind::inherit) {
        warn(QStringLiteral("Illegal color value for gradient stop:  ") + colorText);
        return;
    }
    const int alpha = getAlpha(take(attrs, QStringLiteral("stop-opacity"))).value_or(255);
    double offset = getFloat(take(attrs, QStringLiteral("offset")), [](double v) { return v / 100; }).value_or(0);
    // NaN is handled apart because clamp would let it through.
    offset = std::isnan(offset) ? 0 : std::clamp(offset, 0.0, 1.0);
    SvgGradientColor& gradient = *currentGradient_->gradient;
    // The list is created by the first accepted stop, so a gradient without any keeps it unset
    // rather than empty.
    if (!gradient.stops)
        gradient.stops.emplace();
    // Offsets must not decrease: a stop at 0.3 after one at 0.5 is moved to 0.5.
    if (!gradient.stops->isEmpty())
        offset = std::max(offset, gradient.stops->back().offset);
    gradient.stops->append(SvgGradientStop{offset, std::move(color), alpha});
}

void SvgParser::processUse(SvgAttributes& attrs)
{
    auto use = std::make_shared<SvgUse>();
    use->childID = getHref(attrs);
    processId(*use, attrs);
    processInheritable(*use, attrs);
    const std::optional<double> x = getFloat(take(attrs, QStringLiteral("x")), widthPercent());
    const std::optional<double> y = getFloat(take(attrs, QStringLiteral("y")), heightPercent());
    // The shift goes to the right of the element's own transform and so acts first: with scale(2)
    // and x = 10 the content moves by 20 in the parent's units.
    if (x || y) {
        MutableAffine transform = use->transform.value_or(MutableAffine());
        use->transform = transform.multiplyBy(MutableAffine::translation(x.value_or(0), y.value_or(0)));
    }
    use->width = getFloat(take(attrs, QStringLiteral("width")), widthPercent());
    use->height = getFloat(take(attrs, QStringLiteral("height")), heightPercent());
    // Recorded now because the viewport size changes when a nested svg opens or closes, and the
    // referenced content is placed later.
    use->viewportSize = QSizeF(svgWidth_, svgHeight_);
    warnUnusedAttributes(attrs);
    addChild(use, false);
}

// Tag names are matched in their exact case, unlike attribute names. entry refers to the top of
// tagStack_, so nothing called from here may push to or pop from that stack.
void SvgParser::processElement(TagEntry& entry, SvgAttributes& attrs, bool selfClosing)
{
    const QString& name = entry.name;
    const auto number = [&](const char16_t* attr, const PercentRule& percent) {
        return getFloat(take(attrs, QStringView(attr)), percent);
    };
    if (name == QLatin1String("g")) {
        processGroup(std::make_shared<SvgGroup>(), attrs);
    } else if (name == QLatin1String("svg")) {
        processNestedSvg(entry, attrs);
    } else if (name == QLatin1String("defs")) {
        processGroup(std::make_shared<SvgDefs>(QStringLiteral("defs")), attrs);
    } else if (name == QLatin1String("symbol")) {
        processSymbol(attrs);
    } else if (name == QLatin1String("mask") || name == QLatin1String("clipPath")) {
        processMask(attrs, name == QLatin1String("clipPath"));
    } else if (name == QLatin1String("path")) {
        processShape(std::make_shared<SvgPath>(take(attrs, QStringLiteral("d")).value_or(QString())), attrs);
    } else if (name == QLatin1String("rect")) {
        auto rect = std::make_shared<SvgRect>();
        rect->x = number(u"x", widthPercent()).value_or(0);
        rect->width = std::max(0.0, number(u"width", widthPercent()).value_or(0));  // negative is invalid
        rect->y = number(u"y", heightPercent()).value_or(0);
        rect->height = std::max(0.0, number(u"height", heightPercent()).value_or(0));
        std::optional<double> rx = number(u"rx", widthPercent());
        std::optional<double> ry = number(u"ry", heightPercent());
        // A corner radius not given copies the other, and with neither the corners are square.
        if (!ry)
            ry = rx;
        if (!rx)
            rx = ry;
        rect->rx = rx.value_or(0);
        rect->ry = ry.value_or(0);
        if (rect->rx < 0)
            rect->rx = rect->ry;
        if (rect->ry < 0)
            rect->ry = rect->rx;
        // Each radius is held to half its side after the copying: a rect of 20 by 10 with rx = 8
        // gets ry = 8 first, and then 8 and 5.
        rect->rx = std::min(rect->rx, rect->width / 2);
        rect->ry = std::min(rect->ry, rect->height / 2);
        processShape(rect, attrs);
    } else if (name == QLatin1String("circle")) {
        auto circle = std::make_shared<SvgEllipse>(QStringLiteral("circle"));
        circle->cx = number(u"cx", widthPercent()).value_or(0);
        circle->cy = number(u"cy", heightPercent()).value_or(0);
        circle->rx = circle->ry = number(u"r", minPercent()).value_or(0);
        processShape(circle, attrs);
    } else if (name == QLatin1String("ellipse")) {
        auto ellipse = std::make_shared<SvgEllipse>(QStringLiteral("ellipse"));
        ellipse->cx = number(u"cx", widthPercent()).value_or(0);
        ellipse->cy = number(u"cy", heightPercent()).value_or(0);
        // A radius not given (or "auto") is the other one.
        const std::optional<double> rx = number(u"rx", widthPercent());
        const std::optional<double> ry = number(u"ry", heightPercent());
        ellipse->rx = rx.value_or(ry.value_or(0));
        ellipse->ry = ry.value_or(rx.value_or(0));
        processShape(ellipse, attrs);
    } else if (name == QLatin1String("line") || name == QLatin1String("polyline") || name == QLatin1String("polygon")) {
        processPoly(name, attrs);
    } else if (name == QLatin1String("image")) {
        processImage(attrs);
    } else if (name == QLatin1String("text")) {
        processText(attrs);
    } else if (name == QLatin1String("tspan")) {
        entry.openedSpan = processTspan(attrs);
    } else if (name == QLatin1String("style")) {
        // A self-closing style has no text, so collection is not started. An empty string, as
        // opposed to none, marks that collection is on.
        if (!selfClosing)
            styleText_ = QString();
    } else if (name == QLatin1String("linearGradient") || name == QLatin1String("radialGradient")) {
        processGradient(name == QLatin1String("linearGradient"), attrs);
    } else if (name == QLatin1String("stop")) {
        processStop(attrs);
    } else if (name == QLatin1String("use")) {
        processUse(attrs);
    } else {
        // An unknown tag adds no container, so the known elements inside it are attached to the
        // parent around it.
        warnOnce(warnedTags_, name, QStringLiteral("    Ignoring ") + name + QStringLiteral(" tag(s)"));
    }
}

void SvgParser::startTag(const QString& name, const QList<std::pair<QString, QString>>& attributes, bool selfClosing)
{
    // The entry is pushed before anything can fail, so an element that is refused or throws still
    // has a match for its end tag. It records the length of parentStack_ from before the element
    // added to it.
    tagStack_.push_back(TagEntry{parentStack_.size(), name, false, std::nullopt});
    currTag_ = name;
    try {
        SvgAttributes attrs = toMap(attributes);
        // The first svg makes the document. A later one is nested if a parent is open, and an
        // error if the first has already been closed.
        if (name == QLatin1String("svg") && !svgTagSeen_) {
            processSvg(attrs);
        } else if (name == QLatin1String("svg") && parentStack_.empty()) {
            throw ParseError(QStringLiteral("Second <svg> tag in file"));
        } else if (parentStack_.empty()) {
            // Counts elements inside the root, not the root itself. Those beyond the limit are not
            // processed but keep their tag entries, so end tags still pair up.
            warn(QStringLiteral("    Ignoring ") + name + QStringLiteral(" outside of <svg></svg>"));
        } else if (++elementCount_ > SvgLimits::current().maxElements) {
            warnOnce(warnedOnce_, QStringLiteral("elements"),
                     QStringLiteral("    Ignoring elements after the first ")
                         + QString::number(SvgLimits::current().maxElements));
        } else {
            processElement(tagStack_.back(), attrs, selfClosing);
        }
    } catch (const ParseError& e) {
        warn(e.message());
    }
    if (selfClosing) {
        // Copied, because popping destroys the entry while its saved length and percentage base
        // are still needed.
        const TagEntry entry = tagStack_.back();
        tagStack_.pop_back();
        parentStack_.resize(entry.parentStackLength);
        closeElementState(entry);
    }
    // The tag name is for warnings about attributes and is valid only while a start tag is
    // handled.
    currTag_.reset();
}

// Undoes the state an element opened, for both self-closing and separate end tags. A reader that
// adds such state needs its counterpart here.
void SvgParser::closeElementState(const TagEntry& entry)
{
    if (entry.percentBase) {
        svgWidth_ = entry.percentBase->width();
        svgHeight_ = entry.percentBase->height();
    }
    const QString& name = entry.name;
    if (name == QLatin1String("text")) {
        currentText_.reset();
    } else if (name == QLatin1String("style")) {
        if (styleText_) {
            // The text is moved out and collection ended before the sheet is read, so wantsText()
            // no longer asks for characters on its behalf.
            const QString text = std::move(*styleText_);
            styleText_.reset();
            processStyle(text);
        }
    } else if (name == QLatin1String("tspan")) {
        // currentText_ may be gone already if the surrounding text element was closed first.
        if (entry.openedSpan && currentText_)
            currentText_->endSpan();
    } else if (name == QLatin1String("linearGradient") || name == QLatin1String("radialGradient")) {
        currentGradient_.reset();
    }
}

void SvgParser::endTag(const QString& name)
{
    // Searches from the innermost open tag, so of nested elements with the same name the nearest
    // is closed.
    auto match = std::find_if(tagStack_.rbegin(), tagStack_.rend(), [&](const TagEntry& e) { return e.name == name; });
    if (match == tagStack_.rend()) {
        warn(QStringLiteral("</") + name + QStringLiteral("> with no corresponding start tag"));
        return;
    }
    // Elements left open inside the match are closed with it. Going from the inside out leaves the
    // percentage base of the outermost of them, before the match restores its own.
    for (auto it = tagStack_.rbegin(); it != match; ++it) {
        warn(QStringLiteral("Expected </") + it->name + QStringLiteral(">, saw </") + name + QStringLiteral(">"));
        if (it->percentBase)
            std::tie(svgWidth_, svgHeight_) = std::pair(it->percentBase->width(), it->percentBase->height());
    }
    const TagEntry entry = *match;
    // The base of a reverse iterator points one past its element, so std::prev is needed to erase
    // the match itself along with the tags above it. entry had to be copied before this.
    tagStack_.erase(std::prev(match.base()), tagStack_.end());
    // The minimum makes sure the stack can only shrink, since growing it would add null parents.
    parentStack_.resize(std::min(parentStack_.size(), entry.parentStackLength));
    closeElementState(entry);
}

// Lets the tokenizer know whether characters matter at this moment; outside text and style
// elements they do not.
bool SvgParser::wantsText() const { return currentText_ || styleText_; }

void SvgParser::textEvent(const QString& text)
{
    if (currentText_)
        currentText_->appendText(text);
    if (styleText_)
        *styleText_ += text;
}

// Runs after the last event, since a rule or an id at the end of the document may concern a node
// at its start.
void SvgParser::buildResult()
{
    if (svg_) {
        svg_->setIDLookup(idLookup_);
        svg_->stylesheet = stylesheet_;
    }
    // Past this check svg_ is set, so the builder can be given a reference to it. The builder is
    // optional.
    if (!svgTagSeen_)
        throw ParseError(QStringLiteral("No <svg> tag"));
    if (builder_)
        builder_->build(*svg_);
}

StringSvgParser::StringSvgParser(QString source, QList<QRegularExpression> exportedIDs, SvgDocumentBuilder* builder,
                                 SvgWarn warn)
    : SvgParser(std::move(warn), std::move(exportedIDs), builder), source_(std::move(source))
{
}

// Keeps the bytes undecoded, so that parse can leave the question of their encoding to
// xmlDocumentUtf8.
StringSvgParser::StringSvgParser(QByteArray utf8Source, QList<QRegularExpression> exportedIDs,
                                 SvgDocumentBuilder* builder, SvgWarn warn)
    : SvgParser(std::move(warn), std::move(exportedIDs), builder), utf8Source_(std::move(utf8Source))
{
}

namespace {
// Hands the tokenizer's events to the parser.
class ParserEvents : public XmlEvents {
public:
    explicit ParserEvents(SvgParser& parser) : parser_(parser) {}
    void startElement(const QString& name, const Attributes& attributes, bool selfClosing) override
    {
        parser_.startTag(name, attributes, selfClosing);
    }
    void endElement(const QString& name) override { parser_.endTag(name); }
    void characters(const QString& text) override { parser_.textEvent(text); }
    bool wantsCharacters() const override { return parser_.wantsText(); }

private:
    SvgParser& parser_;
};
}  // namespace

// Meant for one run per object: the stacks, the element count and svgTagSeen_ are not reset here,
// so a second document needs a new parser.
std::unique_ptr<SvgDOM> StringSvgParser::parse()
{
    // A null byte array means the QString constructor was used. An empty array that is not null
    // still counts as byte input.
    const QByteArray utf8 = utf8Source_.isNull() ? source_.toUtf8() : xmlDocumentUtf8(utf8Source_);
    ParserEvents events(*this);
    XmlTokenizer(utf8).read(events);
    buildResult();
    return takeDocument();
}
