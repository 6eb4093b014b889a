// Lengths in every unit an editor writes (pt, pc, q, ex, ch, rem, vw, vh, vmin, vmax, upper case),
// percentages of the picture, and lengths that SVG 2 makes invalid (negative sizes and widths,
// unknown units) ignored as a browser ignores them.
#include "artwork_case.h"

namespace {
constexpr QRgb kGreen = 0xff008000, kNothing = 0x00000000;

// A 40 x 20 picture with a green bar from the left whose width is written in some unit; it must
// end between x = 14 and x = 18 (16 px).
ArtworkCase bar(const char* name, const char* width, const char* peerDiffers = nullptr,
                const std::string& svgAttributes = "") {
    const std::string rect = std::string("<rect width=\"") + width + "\" height=\"20\" fill=\"green\"/>";
    const std::string svg = svgAttributes.empty()
        ? artworkDoc(rect, 40, 20)
        : "<svg xmlns=\"http://www.w3.org/2000/svg\" " + svgAttributes + ">" + rect + "</svg>";
    return {name, svg, {40, 20}, {{14, 10, kGreen}, {18, 10, kNothing}}, peerDiffers};
}

constexpr const char* kUnknownToPeer = "rsvg-convert 2.54 does not know this unit and draws nothing";

const ArtworkCase kCases[] = {
    bar("Points", "12pt"),
    bar("Picas", "1pc"),
    bar("QuarterMillimetres", "16.933q", kUnknownToPeer),
    bar("Ex", "2ex", "rsvg-convert takes the x-height of a 12 px font"),
    bar("Ch", "2ch", kUnknownToPeer),
    bar("Rem", "1rem", kUnknownToPeer),
    bar("ViewportWidth", "40vw", kUnknownToPeer),
    bar("ViewportHeight", "80vh", kUnknownToPeer),
    bar("ViewportMin", "80vmin", kUnknownToPeer),
    bar("ViewportMax", "40vmax", kUnknownToPeer),
    bar("UpperCaseUnit", "16PX"),
    bar("PercentOfTheViewBox", "40%", nullptr, "width=\"80\" height=\"40\" viewBox=\"0 0 40 20\""),
    {"PictureSizedInPercentTakesItsViewBox",
     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" height=\"100%\" viewBox=\"0 0 40 20\">"
     "<rect width=\"40\" height=\"20\" fill=\"green\"/></svg>",
     {40, 20}, {{2, 2, kGreen}, {38, 18, kGreen}}},
    {"UnknownUnitMakesTheLengthInvalid", artworkDoc(R"~(<rect width="16zz" height="20" fill="green"/>)~", 40, 20),
     {40, 20}, {{2, 10, kNothing}}},
    {"NegativeWidthDrawsNothing", artworkDoc(R"~(<rect x="20" width="-10" height="20" fill="green"/>)~", 40, 20),
     {40, 20}, {{15, 10, kNothing}, {25, 10, kNothing}}},
    {"NegativeStrokeWidthIsInherited",
     artworkDoc(R"~(<g stroke-width="6"><line x1="0" y1="10" x2="40" y2="10" stroke="green" stroke-width="-2"/></g>)~",
                40, 20),
     {40, 20}, {{20, 8, kGreen}, {20, 12, kGreen}}, "rsvg-convert draws no stroke for an invalid width"},
    {"EllipseWithOneRadiusIsACircle", artworkDoc(R"~(<ellipse cx="20" cy="10" rx="8" fill="green"/>)~", 40, 20),
     {40, 20}, {{20, 4, kGreen}, {20, 16, kGreen}}},
};

INSTANTIATE_TEST_SUITE_P(LengthUnits, ArtworkMatches, ::testing::ValuesIn(kCases), artworkCaseName);
}  // namespace
