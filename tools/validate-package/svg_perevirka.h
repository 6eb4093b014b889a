#pragma once
// The SVG engine's parser as the validator's judge of scenes and icons.
#include <QString>
#include <optional>

// None when the parser accepts the text, else its reason.
std::optional<QString> pereviryySvg(const QString& svgText);
