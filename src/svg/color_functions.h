#pragma once
// The functional colour forms rgb(), rgba(), hsl() and hsla() as editors and browsers write them:
// comma or space separated, an optional fourth alpha (also after "/"), numbers or percentages,
// values out of range clamped. rgb and rgba (hsl and hsla) are the same function.
#include "svg/si_types.h"

#include <QString>

#include <optional>

struct ColorFunction {
    QLatin1String name;      // "rgb", "rgba", "hsl" or "hsla"
    QStringView arguments;   // the text between the parentheses
};

// The function of a lower-case colour text, or none when it is not one.
std::optional<ColorFunction> colorFunction(const QString& text);
// Its ARGB value; warns and yields none when it holds neither 3 nor 4 numbers or an unreadable alpha.
std::optional<quint32> readColorFunction(const ColorFunction& function, const SvgWarn& warn, const QString& text);
