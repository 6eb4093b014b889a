#pragma once
// How the service's loosely typed JSON values are read: every value has a text form, and numbers
// are read back from that text.
#include <QString>
#include <optional>
#include <nlohmann/json.hpp>

// A text as itself, a number in decimal (a real always with a fraction: 3.0), true/false, "null".
QString textForm(const nlohmann::ordered_json& value);
// A decimal integer with an optional sign and surrounding blanks; none otherwise or on overflow.
std::optional<int> readInteger(const QString& text);
// A real number written in decimal (or with an exponent); none otherwise.
std::optional<double> readReal(const QString& text);
// A real number as decimal text; whole numbers keep one fractional digit (3.0, 3.5, 0.25).
QString realText(double value);
