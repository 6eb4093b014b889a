// Strokes at their edges: the miter limit (and an invalid one), caps of subpaths of no length,
// dash arrays that are invalid (a negative length) or written with units, dash offsets beyond
// the pattern either way, and a line join of SVG 2 this engine does not draw keeping the stroke.
#include "artwork_case.h"

namespace {
constexpr QRgb kGreen = 0xff008000, kNothing = 0x00000000;

// A V of width 10 whose apex at (20, 10) has a miter ratio of 1.94: its tip reaches y = 0.3,
// its bevel y = 7.4.
ArtworkCase vee(const char* name, const char* attributes, QRgb atTheTip, const char* peerDiffers = nullptr) {
    return {name,
            artworkDoc(std::string("<polyline points=\"5,35 20,10 35,35\" fill=\"none\" stroke=\"green\" "
                                   "stroke-width=\"10\" ") + attributes + "/>", 40, 40),
            {40, 40},
            {{20, 4, atTheTip}, {20, 12, kGreen}},
            peerDiffers};
}

// A horizontal line of width 4 along y = 10 from 0 to 40, with the given dashing.
ArtworkCase dashed(const char* name, const char* attributes, std::vector<ArtworkProbe> probes) {
    return {name,
            artworkDoc(std::string("<line x1=\"0\" y1=\"10\" x2=\"40\" y2=\"10\" stroke=\"green\" stroke-width=\"4\" ")
                           + attributes + "/>", 40, 20),
            {40, 20},
            std::move(probes)};
}

ArtworkCase dot(const char* name, const char* data, const char* cap, std::vector<ArtworkProbe> probes,
                const char* peerDiffers = nullptr) {
    return {name,
            artworkDoc(std::string("<path d=\"") + data + "\" stroke=\"green\" stroke-width=\"10\" stroke-linecap=\""
                           + cap + "\"/>", 40, 40),
            {40, 40},
            std::move(probes),
            peerDiffers};
}

const ArtworkCase kCases[] = {
    vee("MiterWithinTheLimit", "stroke-miterlimit=\"2\"", kGreen),
    vee("MiterBeyondTheLimitIsBevelled", "stroke-miterlimit=\"1.9\"", kNothing),
    vee("MiterLimitBelowOneIsInvalid", "stroke-miterlimit=\"0.5\"", kGreen,
        "rsvg-convert 2.54 bevels with a limit below 1 rather than ignoring it"),
    vee("AJoinThisEngineDoesNotDrawIsIgnored", "stroke-linejoin=\"miter-clip\"", kGreen),
    dot("RoundCapOfAPoint", "M20 20 L20 20", "round", {{20, 20, kGreen}, {20, 23, kGreen}, {20, 27, kNothing}}),
    dot("SquareCapOfAPoint", "M20 20 l0 0", "square", {{20, 20, kGreen}, {23, 23, kGreen}, {27, 27, kNothing}},
        "cairo draws no square cap on a point"),
    dot("ButtCapOfAPointDrawsNothing", "M20 20 L20 20", "butt", {{20, 20, kNothing}}),
    dashed("NegativeDashMakesTheStrokeSolid", "stroke-dasharray=\"5 -1\"", {{3, 10, kGreen}, {8, 10, kGreen}, {30, 10, kGreen}}),
    dashed("DashesWithUnits", "stroke-dasharray=\"10px, 11.25pt\"",
           {{5, 10, kGreen}, {15, 10, kNothing}, {20, 10, kNothing}, {30, 10, kGreen}}),
    dashed("OffsetBeyondThePattern", "stroke-dasharray=\"10 10\" stroke-dashoffset=\"25\"",
           {{2, 10, kGreen}, {10, 10, kNothing}, {20, 10, kGreen}, {30, 10, kNothing}}),
    dashed("NegativeOffset", "stroke-dasharray=\"10 10\" stroke-dashoffset=\"-5\"",
           {{2, 10, kNothing}, {10, 10, kGreen}, {20, 10, kNothing}, {30, 10, kGreen}}),
};

INSTANTIATE_TEST_SUITE_P(StrokeEdges, ArtworkMatches, ::testing::ValuesIn(kCases), artworkCaseName);
}  // namespace
