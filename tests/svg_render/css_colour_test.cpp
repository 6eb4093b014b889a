// Colours as CSS Color 4 writes them: short hex with alpha, rgb() and hsl() with commas or spaces
// and "/ alpha", percentages, "transparent", values out of range clamped, opacities in percent.
#include "artwork_case.h"

namespace {
// A 20 x 20 square painted with the given attributes over nothing.
ArtworkCase square(const char* name, const std::string& paint, QRgb expected) {
    // The single probe sits in the middle of the square, away from its edges. `artworkDoc` gets no
    // size here, so its default has to suit the 20 x 20 picture.
    return {name, artworkDoc("<rect width=\"20\" height=\"20\" " + paint + "/>"), {20, 20}, {{10, 10, expected}}};
}

// Expected colours are not premultiplied: half transparent green keeps its 0x80 in the green
// channel. Alpha is rounded to a byte, so 50% of 255 is 127.5 and gives 0x80, and 25% is 63.75 and
// gives 0x40. A short hex digit is doubled, so the 8 in #0f08 becomes 0x88 rather than 0x80. For
// hsl(120, 100%, 25%) the green channel is 2 x 0.25 = 0.5, again 0x80.
const ArtworkCase kCases[] = {
    square("ShortHexWithAlpha", R"~(fill="#0f08")~", 0x8800ff00),
    square("ShortHexUpperCase", R"~(fill="#F0F")~", 0xffff00ff),
    square("SpaceSyntaxSlashPercentAlpha", R"~(fill="rgb(0 128 0 / 50%)")~", 0x80008000),
    square("RgbaPercentAlpha", R"~(fill="rgba(0,128,0,50%)")~", 0x80008000),
    square("RgbWithFourthAlpha", R"~(fill="rgb(0, 128, 0, 0.5)")~", 0x80008000),
    square("RgbaWithThreeIsOpaque", R"~(fill="rgba(0 128 0)")~", 0xff008000),
    square("NumbersClamped", R"~(fill="rgb(-20, 300, 128)")~", 0xff00ff80),
    square("PercentagesClamped", R"~(fill="rgb(150%, -10%, 0%)")~", 0xffff0000),
    square("AlphaClamped", R"~(fill="rgba(0, 0, 255, 7)")~", 0xff0000ff),
    square("UpperCaseFunction", R"~(fill="RGB(0,0,255)")~", 0xff0000ff),
    square("Hsl", R"~(fill="hsl(120, 100%, 25%)")~", 0xff008000),
    square("HslaSpaceSyntax", R"~(fill="hsla(240 100% 50% / 0.5)")~", 0x800000ff),
    square("FillOpacityInPercent", R"~(fill="green" fill-opacity="50%")~", 0x80008000),
    {"TransparentShowsWhatIsBelow",
     artworkDoc("<rect width=\"20\" height=\"20\" fill=\"green\"/><rect width=\"20\" height=\"20\" fill=\"transparent\"/>"),
     {20, 20}, {{10, 10, 0xff008000}}},
    {"GroupOpacityInPercent", artworkDoc("<g opacity=\"25%\"><rect width=\"20\" height=\"20\" fill=\"blue\"/></g>"),
     {20, 20}, {{10, 10, 0x400000ff}}},
    {"StopColourShortHexWithAlpha",
     artworkDoc("<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#f008\"/><stop offset=\"1\" "
                "stop-color=\"rgb(255 0 0 / 0.5)\" stop-opacity=\"100%\"/></linearGradient>"
                "<rect width=\"20\" height=\"20\" fill=\"url(#g)\"/>"),
     {20, 20}, {{2, 10, 0x88ff0000}, {18, 10, 0x80ff0000}}},
};

// The prefix tells these cases from the other tables run through ArtworkMatches. The unnamed
// namespace lets each of those files call its table kCases without a clash at link time.
INSTANTIATE_TEST_SUITE_P(CssColours, ArtworkMatches, ::testing::ValuesIn(kCases), artworkCaseName);
}  // namespace
