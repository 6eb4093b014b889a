/*
 * Judges SVG text by parsing it, turning a thrown ParseError into the returned reason.
 */
#include "svg_perevirka.h"

#include "svg/parse_error.h"
#include "svg/svg_parser.h"

std::optional<QString> pereviryySvg(const QString& svgText) {
    try {
        // Any parse result is discarded; exceptions other than ParseError propagate to the caller.
        StringSvgParser(svgText, {}, nullptr, [](const QString&) {}).parse();
        return std::nullopt;
    } catch (const ParseError& error) {
        return error.message();
    }
}
