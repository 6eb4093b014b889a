/*
 * Runs each input through the SVG parser twice: once as a whole document, whose tree is then
 * cloned, measured and resolved, and once as bare attribute text given to the value readers. A
 * ParseError is an accepted outcome where it is caught. Other exceptions escape to the fuzzer,
 * save a logic_error from the last clone.
 */
#include "fuzz_entry.h"

#include "svg/bounds_path_builder.h"
#include "svg/painter_path_builder.h"
#include "svg/svg_parser.h"

#include <stdexcept>

namespace {
void ignore(const QString&) {}

void readDocument(const QString& text)
{
    std::unique_ptr<SvgDOM> dom;
    try {
        dom = StringSvgParser(text, {QRegularExpression(QStringLiteral("[a-z]+[0-9]*"))}, nullptr, ignore).parse();
    } catch (const ParseError&) {
        return;
    }
    // The clone is taken before resolve, so the copy is measured in its unresolved form.
    const std::unique_ptr<SvgDOM> copy = dom->clone();
    copy->userSpaceBounds();
    if (copy->root)
        copy->root->userSpaceBoundary(SvgDOM::rootTextStyle());
    const SvgNodePtr resolved = dom->resolve(ignore);
    if (resolved)
        resolved->userSpaceBoundary(SvgDOM::rootTextStyle());
    // Only this clone, made after resolve, may refuse with a logic_error; one from the earlier
    // clone would escape.
    try {
        dom->clone();
    } catch (const std::logic_error&) {
    }
}

void readValues(const QString& text)
{
    QPainterPath path;
    PainterPathBuilder painter(path);
    SIStringPathMaker::makePath(text, painter, ignore);
    BoundsPathBuilder bounds;
    SIStringPathMaker::makePath(text, bounds, ignore);

    SvgParser parser(ignore);
    parser.getFloat(text, [](double v) { return v / 100; });
    parser.getFloatList(text, [](double v) { return v * 2; });
    parser.getAlpha(text);
    parser.getSvgColor(text);
    parser.getColor(text.toLower());
    parser.getTransform(MutableAffine::scale(2, 3), text);
    parser.getViewbox(text);
    parser.getFillType(text);
    parser.getStringList(text);
    parser.getSpreadMethod(text);
    try {
        parser.getStrokeCap(text);
    } catch (const ParseError&) {
    }
    try {
        parser.getStrokeJoin(text);
    } catch (const ParseError&) {
    }
}
}  // namespace

int fuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    readDocument(text);
    // Inputs over 4096 bytes are read as documents only.
    if (size <= 4096)
        readValues(text);
    return 0;
}
