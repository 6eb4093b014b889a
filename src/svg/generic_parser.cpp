/*
 * Converts SVG attribute texts into numbers, lists, colours and enumeration values. An absent
 * value is answered with none and no message, so the caller decides what applies instead. Bad
 * input is handled in two ways: most readers warn or just answer none, while stroke caps and joins
 * throw a ParseError. Numbers are scanned by a BnfLexer made for each call; units it does not know
 * are resolved here against the viewport and a fixed font size. The record of units already warned
 * about outlives a single getFloat call.
 */
#include "svg/generic_parser.h"

#include "svg/bnf_lexer.h"
#include "svg/color_functions.h"
#include "svg/parse_error.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {
// Treated like a missing attribute by the readers that test for it; the comparison is exact.
const QString inheritText = QStringLiteral("inherit");

std::optional<int> hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    // Only ASCII digits are accepted; QChar::isDigit would let in those of other scripts.
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return std::nullopt;
}

}  // namespace

void defaultSvgWarn(const QString& message) { qWarning().noquote() << message; }

std::optional<double> GenericParser::getFloat(const std::optional<QString>& text, const PercentRule& percent)
{
    if (!text || *text == inheritText)
        return std::nullopt;
    BnfLexer lexer(*text);
    // The lexer has already applied cm, mm, in and em, so what is left over is "%", another unit
    // or nothing.
    const std::optional<double> value = lexer.tryNextFloat();
    if (!value) {
        warn(QStringLiteral("Expected float value, saw \"") + *text + QStringLiteral("\"."));
        return std::nullopt;
    }
    lexer.skipWhitespace();
    const QString rest = lexer.remaining();
    if (rest.isEmpty())
        return value;
    // The percent rule decides what a percentage refers to, and may itself answer none.
    if (rest == QLatin1String("%") && percent)
        return percent(*value);
    if (const std::optional<double> factor = unitFactor(rest))
        return *value * *factor;
    // The unit is recorded before warning, so later uses of it stay quiet. The result is the same
    // whether or not a warning was given.
    if (!knownUnits.contains(rest)) {
        knownUnits.insert(rest);
        warn(QStringLiteral("    (ignoring units \"") + rest + QStringLiteral("\")"));
    }
    // A "%" where none applies keeps its number; an unknown unit makes the length invalid.
    if (rest == QLatin1String("%"))
        return value;
    return std::nullopt;
}

// Gives the pixels in one unit, ignoring case, or none for a unit it does not know. "12pt" is 12 *
// 4 / 3 = 16 pixels; with a viewport of 800 by 600, "50vmin" is 50 * 6 = 300.
std::optional<double> GenericParser::unitFactor(const QString& unit) const
{
    // The font is 16 px; an x-height and a "0" are taken as half of it.
    const QString u = unit.toLower();
    if (u == QLatin1String("px"))
        return 1;
    if (u == QLatin1String("pt"))
        return 4.0 / 3;
    // "rem" has to agree with the 16 that the lexer uses for "em"; a pica is a sixth of 96 pixels.
    if (u == QLatin1String("pc") || u == QLatin1String("rem"))
        return 16;
    // A quarter of a millimetre.
    if (u == QLatin1String("q"))
        return 96 / 25.4 / 4;
    if (u == QLatin1String("ex") || u == QLatin1String("ch"))
        return 8;
    if (u == QLatin1String("vw"))
        return viewport.width() / 100;
    if (u == QLatin1String("vh"))
        return viewport.height() / 100;
    if (u == QLatin1String("vmin"))
        return std::min(viewport.width(), viewport.height()) / 100;
    if (u == QLatin1String("vmax"))
        return std::max(viewport.width(), viewport.height()) / 100;
    return std::nullopt;
}

// Reads numbers until something else appears, which is no error: the unread text goes to `rest`,
// if given, for the caller to judge. A missing text gives none, but "none" gives an empty list.
// Units are not understood, so "5 6px" yields 5 and 6 and leaves "px".
std::optional<QList<double>> GenericParser::getFloatList(const std::optional<QString>& text,
                                                        const PercentRule& percent, QString* rest)
{
    if (!text)
        return std::nullopt;
    if (text->compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        if (rest)
            rest->clear();
        return QList<double>();
    }
    BnfLexer lexer(*text);
    QList<double> values;
    for (;;) {
        lexer.skipWhitespace();
        std::optional<double> value = lexer.tryNumber();
        if (!value)
            break;
        // Without a percent rule a "%" is not consumed, so it ends the list and stays in the rest.
        if (percent) {
            const int before = lexer.position();
            // Commas are not skipped here, so a "%" belongs to the number only if at most white
            // space lies between them.
            lexer.skipSpaces();
            if (lexer.accept(QLatin1Char('%')))
                value = percent(*value);
            else
                lexer.setPosition(before);
        }
        values << *value;
    }
    if (rest)
        *rest = lexer.remaining();
    return values;
}

std::optional<int> GenericParser::getAlpha(const std::optional<QString>& text)
{
    // "50%" is a half, as CSS reads opacities.
    const std::optional<double> value = getFloat(text, [](double v) { return v / 100; });
    if (!value)
        return std::nullopt;
    // NaN would pass through std::clamp, and std::lround has no defined result for it, so it is
    // taken as 0 first.
    const double clamped = std::isnan(*value) ? 0 : std::clamp(*value, 0.0, 1.0);
    // Rounded to the nearest, so 0.5 is 127.5 and becomes 128.
    return static_cast<int>(std::lround(clamped * 255));
}

// Malformed hex digits or function arguments give none, but an unrecognised name gives opaque
// black; both warn. Function names and "transparent" are matched in lower case only.
std::optional<quint32> GenericParser::getColor(const QString& text)
{
    if (text.startsWith(QLatin1Char('#'))) {
        // #rgb, #rgba, #rrggbb, and #aarrggbb (alpha first, as this engine's artwork has it).
        const int n = text.size();
        if (n != 4 && n != 5 && n != 7 && n != 9) {
            warn(QStringLiteral("Color is not #rgb #rrggbb or #aarrggbb:  ") + text);
            return std::nullopt;
        }
        quint32 value = 0;
        for (int i = 1; i < n; ++i) {
            const std::optional<int> d = hexDigit(text[i]);
            if (!d) {
                warn(QStringLiteral("Color is not #rgb #rrggbb or #aarrggbb:  ") + text);
                return std::nullopt;
            }
            // Short forms double each digit, since d * 17 repeats it: "8" becomes 0x88. Long forms
            // add four bits per digit.
            value = n <= 5 ? (value << 8) | quint32(*d * 17) : (value << 4) | quint32(*d);
        }
        if (n == 5)
            return (value >> 8) | (value << 24);
        // Eight digits already carry their alpha in front; forms without one are made opaque.
        return n == 9 ? value : 0xff000000u | value;
    }
    if (const std::optional<ColorFunction> function = colorFunction(text))
        return readColorFunction(*function, warn, text);
    if (text == QLatin1String("transparent"))
        return 0x00000000u;
    if (const std::optional<quint32> keyword = svgColorKeyword(text))
        return keyword;
    warn(QStringLiteral("Unrecognized color \"") + text + QStringLiteral("\""));
    return 0xff000000u;
}

// A bad value is only warned about and read as none, unlike the stroke keywords, which throw.
std::optional<SIFillType> GenericParser::getFillType(const std::optional<QString>& text)
{
    if (!text || *text == inheritText)
        return std::nullopt;
    const QString value = text->trimmed().toLower();
    if (value == QLatin1String("evenodd"))
        return SIFillType::evenOdd;
    if (value == QLatin1String("nonzero"))
        return SIFillType::nonZero;
    warn(QStringLiteral("Invalid fill type value:  ") + *text);
    return std::nullopt;
}

namespace {
// A keyword of a small table, trimmed and case-insensitive; another value raises "<what>  <text>".
template <class T>
std::optional<T> keyword(const std::optional<QString>& text, std::initializer_list<std::pair<const char*, T>> table,
                         const char* what)
{
    if (!text || *text == inheritText)
        return std::nullopt;
    const QString value = text->trimmed().toLower();
    for (const auto& [name, result] : table) {
        if (value == QLatin1String(name))
            return result;
    }
    // The message quotes the text as it was given, before trimming and lower-casing. Callers must
    // be ready for the exception.
    throw ParseError(QLatin1String(what) + QStringLiteral("  ") + *text);
}
}  // namespace

std::optional<SIStrokeCap> GenericParser::getStrokeCap(const std::optional<QString>& text)
{
    return keyword<SIStrokeCap>(text, {{"butt", SIStrokeCap::butt}, {"round", SIStrokeCap::round}, {"square", SIStrokeCap::square}},
                                "Invalid stroke cap value:");
}

std::optional<SIStrokeJoin> GenericParser::getStrokeJoin(const std::optional<QString>& text)
{
    return keyword<SIStrokeJoin>(text, {{"miter", SIStrokeJoin::miter}, {"round", SIStrokeJoin::round}, {"bevel", SIStrokeJoin::bevel}},
                                 "Invalid stroke join value:");
}

std::optional<QStringList> GenericParser::getStringList(const std::optional<QString>& text)
{
    if (!text || *text == inheritText)
        return std::nullopt;
    // Static, so the pattern is built once and reused by later calls.
    static const QRegularExpression separator(QStringLiteral("\\s*,\\s*"));
    // White space goes only around commas, so " a , b " gives " a" and "b ". An empty text gives a
    // list with one empty entry, not an empty list.
    return text->split(separator);
}

// Needs four numbers, which may carry the lexer's units; with fewer it answers none without a
// warning. Text after the fourth is not looked at.
std::optional<QRectF> GenericParser::getViewbox(const std::optional<QString>& text)
{
    if (!text || text->compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    BnfLexer lexer(*text);
    double v[4];
    for (double& x : v) {
        const std::optional<double> value = lexer.tryNextFloat();
        if (!value)
            return std::nullopt;
        x = *value;
    }
    // A negative width or height becomes 0, so "0 0 -5 10" gives an empty rectangle and not one
    // that extends to the left.
    return QRectF(v[0], v[1], std::max(0.0, v[2]), std::max(0.0, v[3]));
}
