/*
 * Turns a tree of text spans into a flat list of positioned chunks and estimates the bounds of the
 * text from that list. SvgText holds a root span whose parts are strings or further spans. On
 * first use flattened() trims trailing white space, then Flattener walks the tree, hands
 * coordinates to the characters and merges neighbours that look alike. The list is kept for later
 * calls, so stylesheet rules and edits to the spans have to come before the first call to
 * flattened() or untransformedBounds().
 */
#include "svg/svg_text.h"

#include <algorithm>

std::shared_ptr<SvgTextSpanComponent> SvgTextSpanStringComponent::clone() const
{
    return std::make_shared<SvgTextSpanStringComponent>(text);
}

std::shared_ptr<SvgTextSpanComponent> SvgTextSpan::clone() const
{
    // A deep copy: the parts are cloned, not shared, so editing the copy leaves this tree alone.
    auto copy = std::make_shared<SvgTextSpan>(tagName);
    copy->copyTextAttributesFrom(*this);
    copy->x = x;
    copy->y = y;
    copy->dx = dx;
    copy->dy = dy;
    copy->parts.reserve(parts.size());
    for (const auto& part : parts)
        copy->parts.push_back(part->clone());
    return copy;
}

bool SvgTextSpanStringComponent::sameContent(const SvgTextSpanComponent& other) const
{
    // The cast gives null for a nested span, so a string never equals a span.
    const auto* string = dynamic_cast<const SvgTextSpanStringComponent*>(&other);
    return string && text == string->text;
}

bool SvgTextSpan::sameContent(const SvgTextSpanComponent& other) const
{
    const auto* span = dynamic_cast<const SvgTextSpan*>(&other);
    // With both end iterators given, std::equal returns false when the part counts differ instead
    // of reading past the shorter list.
    return span && tagName == span->tagName && x == span->x && y == span->y && dx == span->dx && dy == span->dy
        && sameTextAttributes(*span)
        && std::equal(parts.cbegin(), parts.cend(), span->parts.cbegin(), span->parts.cend(),
                      [](const auto& a, const auto& b) { return a->sameContent(*b); });
}

void SvgTextSpan::applyStylesheetDeep(const std::optional<QString>& id, const Stylesheet& stylesheet)
{
    // The id counts for this span only; nested spans are visited without one, but still by their
    // own tag names.
    applyRules(tagName, id, stylesheet);
    for (const auto& part : parts) {
        if (auto* span = dynamic_cast<SvgTextSpan*>(part.get()))
            span->applyStylesheetDeep(std::nullopt, stylesheet);
    }
}

SvgText::SvgText() : root(std::make_shared<SvgTextSpan>(QStringLiteral("text")))
{
    // The one-element lists put the first character at (0, 0) unless they are replaced.
    root->x = QList<double>{0.0};
    root->y = QList<double>{0.0};
}

SvgNodePtr SvgText::clone() const
{
    auto copy = std::make_shared<SvgText>();
    // The cast relies on SvgTextSpan::clone() making an SvgTextSpan. The root made by the
    // constructor must be replaced before the attributes are copied, or they would go to the
    // discarded one.
    copy->root = std::static_pointer_cast<SvgTextSpan>(root->clone());
    copy->copyAttributesFrom(*this);  // through the copied root span for paint, style and class
    copy->id = id;
    copy->idIsExported = idIsExported;
    copy->warn = warn;
    return copy;
}

bool SvgText::sameContent(const SvgNode& other) const
{
    return sameNodeAttributes(other) && root->sameContent(*static_cast<const SvgText&>(other).root);
}

void SvgText::applyStylesheet(const Stylesheet& stylesheet, const SvgWarn&)
{
    root->applyStylesheetDeep(id, stylesheet);
}

SvgNodePtr SvgText::resolveNode(ResolveContext& ctx, const SvgPaint& inherited, const SvgNodeReferrers& referrers)
{
    return resolveMask(ctx, inherited, referrers);
}

namespace {
// Trims trailing white space from the last parts; true once a part still holds text.
bool trimEnd(SvgTextSpan& span)
{
    // Works backwards until some text remains. For "Hi " followed by a span of blanks, the span's
    // string becomes empty and the loop moves on to cut "Hi " to "Hi".
    for (auto part = span.parts.rbegin(); part != span.parts.rend(); ++part) {
        // A part that isn't a string is taken to be a span without a check, so a new kind of part
        // needs its own branch here and in Flattener::walk().
        if (auto* text = dynamic_cast<SvgTextSpanStringComponent*>(part->get())) {
            while (!text->text.isEmpty() && text->text.back().isSpace())
                text->text.chop(1);
            if (!text->text.isEmpty())
                return true;
        } else if (trimEnd(static_cast<SvgTextSpan&>(**part))) {
            return true;
        }
    }
    return false;
}

// Yields a span's list values in turn, then those of the enclosing span's source.
struct NumberSource {
    const QList<double>* values = nullptr;
    qsizetype index = 0;
    NumberSource* outer = nullptr;

    std::optional<double> next()
    {
        // The index advances in the source that supplied the value, so text after a nested span
        // continues the outer list where it stopped.
        for (NumberSource* s = this; s; s = s->outer) {
            if (s->values && s->index < s->values->size())
                return (*s->values)[s->index++];
        }
        return std::nullopt;
    }
};

class Flattener {
public:
    std::vector<SvgTextChunk> chunks;

    void walk(const SvgTextSpan& span, NumberSource* xs, NumberSource* ys, NumberSource* dxs, NumberSource* dys,
              const SvgTextStyle& outerStyle, const SvgPaint& outerPaint)
    {
        NumberSource ownX, ownY, ownDx, ownDy;
        // A span without its own list passes the outer source straight on. The returned pointers
        // may refer to locals of this walk() call, which outlive the nested calls that use them.
        const auto enter = [](NumberSource& own, const std::optional<QList<double>>& list, NumberSource* outer) {
            if (!list || list->isEmpty())
                return outer;
            own.values = &*list;
            own.outer = outer;
            return &own;
        };
        xs = enter(ownX, span.x, xs);
        ys = enter(ownY, span.y, ys);
        dxs = enter(ownDx, span.dx, dxs);
        dys = enter(ownDy, span.dy, dys);
        const SvgTextStyle* ownStyle = span.textStyleIfSet();
        const SvgPaint* ownPaint = span.paintIfSet();
        const SvgTextStyle style = ownStyle ? ownStyle->cascade(outerStyle) : outerStyle;
        const SvgPaint paint = ownPaint ? ownPaint->cascade(outerPaint, nullptr, {}) : outerPaint;
        for (const auto& part : span.parts) {
            if (const auto* text = dynamic_cast<const SvgTextSpanStringComponent*>(part.get()))
                addText(text->text, xs, ys, dxs, dys, style, paint);
            else
                walk(static_cast<const SvgTextSpan&>(*part), xs, ys, dxs, dys, style, paint);
        }
    }

private:
    // These carry over from span to span during the walk, so each text needs a fresh Flattener.
    double lastY_ = 0, lastDx_ = 0, lastDy_ = 0;
    bool first_ = true;

    // When the sources run out the previous value stays in force: y="20" on the text also holds
    // for its later characters.
    static double nextOr(NumberSource* source, double& last)
    {
        if (source) {
            if (const std::optional<double> v = source->next())
                last = *v;
        }
        return last;
    }

    void addText(const QString& text, NumberSource* xs, NumberSource* ys, NumberSource* dxs, NumberSource* dys,
                 const SvgTextStyle& style, const SvgPaint& paint)
    {
        for (qsizetype i = 0; i < text.size();) {
            // A high surrogate is taken together with the next code unit, so a surrogate pair uses
            // up one coordinate, not two.
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString character = text.mid(i, length);
            i += length;

            // Unlike y, a missing x is not filled from the previous one: it means that the
            // character continues the current chunk.
            std::optional<double> x = xs ? xs->next() : std::nullopt;
            const double y = nextOr(ys, lastY_);
            const double dx = nextOr(dxs, lastDx_);
            const double dy = nextOr(dys, lastDy_);
            if (first_ && !x)
                x = 0.0;
            first_ = false;
            // An explicit x opens a chunk: x="0 10" on "abc" gives "a" at 0 and "bc" at 10. The
            // chunk gets its first span at once, so chunk.spans is never empty.
            if (x || chunks.empty()) {
                SvgTextChunk chunk;
                chunk.x = x.value_or(0);
                chunk.y = y;
                chunk.anchor = style.textAnchor.value_or(SITextAnchor::start);
                chunk.spans.push_back(SvgFlatSpan{dx, dy, style, paint, character});
                chunks.push_back(std::move(chunk));
                continue;
            }
            SvgTextChunk& chunk = chunks.back();
            SvgFlatSpan& last = chunk.spans.back();
            // chunk.y is fixed by the first character, so a later change of y is folded into dy:
            // chunk.y 10, y 25 and dy 0 give 15.
            const double d = dy + y - chunk.y;
            // A non-zero dx shifts its own character, so that character must start a new span.
            if (dx == 0 && d == last.dy && style == last.textStyle && paint == last.paint)
                last.text += character;
            else
                chunk.spans.push_back(SvgFlatSpan{dx, d, style, paint, character});
        }
    }
};

struct Box {
    double left, top, width, height;
};

Box spanBox(const SvgFlatSpan& span, const SvgTextStyle& given, double x, double y, bool applyAnchor)
{
    const SvgTextStyle style = span.textStyle.cascade(given);
    const double size = style.fontSizeValue();
    // No font is measured: each UTF-16 unit counts as 0.6 of the font size, so "abcd" at size 10
    // is 24 wide and 12 high.
    const double width = span.text.size() * size * 0.6;
    double left = x + span.dx;
    if (applyAnchor) {
        const SITextAnchor anchor = style.textAnchor.value_or(SITextAnchor::start);
        left -= anchor == SITextAnchor::end ? width : anchor == SITextAnchor::middle ? width / 2 : 0;
    }
    return {left, y + span.dy, width, 1.2 * size};
}
}  // namespace

const std::vector<SvgTextChunk>& SvgText::flattened() const
{
    if (!flattened_) {
        // Trimming must come first because the walk copies the text into the chunks. It changes
        // the strings of the tree itself, which a const method can do through the root pointer.
        trimEnd(*root);
        Flattener flattener;
        flattener.walk(*root, nullptr, nullptr, nullptr, nullptr, SvgTextStyle(), SvgPaint());
        flattened_ = std::move(flattener.chunks);
    }
    return *flattened_;
}

std::optional<QRectF> SvgText::untransformedBounds(const SvgTextStyle& textStyle) const
{
    std::optional<QRectF> result;
    for (const SvgTextChunk& chunk : flattened()) {
        std::optional<QRectF> box;
        if (chunk.spans.size() == 1) {
            const Box b = spanBox(chunk.spans.front(), textStyle, chunk.x, chunk.y, true);
            box = QRectF(b.left, b.top, b.width, b.height);
        } else {
            // Several spans are anchored as one: their boxes are united unshifted, then the result
            // moves by its own width (end) or half of it (middle), following the first span's
            // anchor.
            for (const SvgFlatSpan& span : chunk.spans) {
                const Box b = spanBox(span, textStyle, chunk.x, chunk.y, false);
                const QRectF r(b.left, b.top, b.width, b.height);
                box = box ? unitedBounds(*box, r) : r;
            }
            const SITextAnchor anchor =
                chunk.spans.front().textStyle.cascade(textStyle).textAnchor.value_or(SITextAnchor::start);
            box->translate(anchor == SITextAnchor::end ? -box->width()
                           : anchor == SITextAnchor::middle ? -box->width() / 2 : 0, 0);
        }
        result = result ? unitedBounds(*result, *box) : *box;
    }
    // Still empty when the text has no characters, since then there are no chunks.
    return result;
}
