/*
 * Turns a functional colour text into a packed ARGB number in two steps. colorFunction recognises
 * the name and cuts out the arguments; readColorFunction splits these into numbers and converts
 * them by the function's family. The number of parts, not the name, decides whether there is an
 * alpha. The first step hands on a view and no copy, so the text must outlive the second.
 */
#include "svg/color_functions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Clamps before converting, so NaN and infinities never reach an integer conversion.
int clampedInt(double v, int lo, int hi)
{
    // Written as a negation because a comparison with NaN is false: NaN ends up at `lo`.
    if (!(v >= lo))
        return lo;
    if (v >= hi)
        return hi;
    return static_cast<int>(v);
}

struct Component {
    QStringView text;  // without the "%"
    bool percent = false;
};

// The numbers of a colour function, "[-+]?[0-9.]+%?" each; commas, white space and the "/" of the
// space-separated form only separate them, as does any other character.
QList<Component> components(QStringView inner)
{
    QList<Component> parts;
    const auto numeric = [&](qsizetype i) { return i < inner.size() && (inner[i].isDigit() || inner[i] == u'.'); };
    qsizetype i = 0;
    while (i < inner.size()) {
        // A sign counts only directly before a digit or dot; elsewhere it is skipped like a
        // separator. "255 0 0 / 50%" gives four parts, the last one marked as a percentage.
        const bool signedNumber = (inner[i] == u'-' || inner[i] == u'+') && numeric(i + 1);
        if (!signedNumber && !numeric(i)) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        i += signedNumber ? 1 : 0;
        while (numeric(i))
            ++i;
        Component part{inner.mid(start, i - start)};
        if (i < inner.size() && inner[i] == u'%') {
            part.percent = true;
            ++i;
        }
        parts << part;
    }
    return parts;
}

int rgbComponent(const Component& c)
{
    const double v = c.text.toDouble();
    // A percentage is scaled by 256 and floored, so 50% is 128, and 100% gives 256, which is
    // clamped to 255. Plain numbers lose their fraction.
    return c.percent ? clampedInt(std::floor(v / 100 * 256), 0, 255) : clampedInt(v, 0, 255);
}

// A fraction 0..1 from a number or a percentage.
double unitFraction(const Component& c, bool* ok)
{
    const double v = c.text.toDouble(ok);
    return std::clamp(c.percent ? v / 100 : v, 0.0, 1.0);
}

quint32 argb(int a, int r, int g, int b)
{
    return (quint32(a) << 24) | (quint32(r) << 16) | (quint32(g) << 8) | quint32(b);
}

// Hue in degrees, saturation and lightness 0..1, to 0..255 channels.
std::array<int, 3> hslToRgb(double hue, double s, double l)
{
    // std::fmod keeps the sign, so a negative hue is moved up by a full turn: -120 becomes 240.
    // With s = 1 and l = 0.25 that gives c = 0.5, x = 0 and m = 0, and sector 4 yields (0, 0,
    // 128).
    hue = std::fmod(hue, 360);
    if (hue < 0)
        hue += 360;
    const double c = (1 - std::abs(2 * l - 1)) * s;
    const double x = c * (1 - std::abs(std::fmod(hue / 60, 2) - 1));
    const double m = l - c / 2;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue / 60)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    // Besides sector 5 this takes a tiny negative hue that rounds to exactly 360 above; x is then
    // 0, which gives the same colour as hue 0.
    default: r = c, b = x; break;
    }
    const auto channel = [m](double v) { return clampedInt(std::lround((v + m) * 255), 0, 255); };
    return {channel(r), channel(g), channel(b)};
}
}  // namespace

std::optional<ColorFunction> colorFunction(const QString& text)
{
    if (!text.endsWith(u')'))
        return std::nullopt;
    // The longer names come first: "rgb" would also match the start of "rgba(", then find "a"
    // instead of the parenthesis and give up.
    for (const char* name : {"rgba", "rgb", "hsla", "hsl"}) {
        const QLatin1String prefix(name);
        if (!text.startsWith(prefix))
            continue;
        // "(" may be preceded by nothing else; anything between the name and "(" is not this form.
        if (text.size() <= prefix.size() || text[prefix.size()] != u'(')
            return std::nullopt;
        // The length leaves out the name and both parentheses: "rgb(1,2,3)" has 10 characters, and
        // 10 - 3 - 2 = 5 remain.
        return ColorFunction{prefix, QStringView(text).mid(prefix.size() + 1, text.size() - prefix.size() - 2)};
    }
    return std::nullopt;
}

std::optional<quint32> readColorFunction(const ColorFunction& f, const SvgWarn& warn, const QString& text)
{
    const QList<Component> parts = components(f.arguments);
    if (parts.size() != 3 && parts.size() != 4) {
        warn(QStringLiteral("Invalid ") + f.name + QStringLiteral("() syntax: ") + text);
        return std::nullopt;
    }
    int alpha = 255;
    if (parts.size() == 4) {
        bool ok = false;
        const double a = unitFraction(parts[3], &ok);
        if (!ok) {
            warn(QStringLiteral("Bad float value in in color's alpha:  ") + text);
            return std::nullopt;
        }
        // The fraction is cut off here, so an alpha of 0.5 becomes 127.
        alpha = clampedInt(a * 255, 0, 255);
    }
    if (f.name.startsWith(u'h')) {
        bool ok = true;
        // Saturation and lightness are marked as percentages whether or not "%" was written, so 50
        // and 50% mean the same.
        const auto [r, g, b] = hslToRgb(parts[0].text.toDouble(), unitFraction({parts[1].text, true}, &ok),
                                        unitFraction({parts[2].text, true}, &ok));
        return argb(alpha, r, g, b);
    }
    return argb(alpha, rgbComponent(parts[0]), rgbComponent(parts[1]), rgbComponent(parts[2]));
}
