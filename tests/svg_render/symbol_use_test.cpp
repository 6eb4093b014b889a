// Symbols drawn by use: the view box fitted into the use's size (else the symbol's own, else the
// whole viewport) as preserveAspectRatio says, clipped unless its overflow shows, with the use's
// position, transform and percentages; and a use of a nested svg.
#include "artwork_case.h"

namespace {
// Full alpha on the first and none on the second, so a probe tells painted places from untouched
// ones.
constexpr QRgb kGreen = 0xff008000, kNothing = 0x00000000;

// The rect fills the view box exactly, so the green area shows where the view box landed.
const std::string kSquare =
    R"~(<symbol id="s" viewBox="0 0 10 10"><rect width="10" height="10" fill="green"/></symbol>)~";

// Each body is drawn on a canvas of 40 by 40, to which percentages and missing sizes refer. A
// probe is x, y and the expected colour.
ArtworkCase drawn(const char* name, const std::string& body, std::vector<ArtworkProbe> probes,
                  const char* peerDiffers = nullptr) {
    return {name, artworkDoc(body, 40, 40), {40, 40}, std::move(probes), peerDiffers};
}

constexpr const char* kPeerOverflow = "rsvg-convert 2.54 clips a symbol only when its overflow is visible";

// Fitting 10 by 10 into 40 by 20 scales by 2 and centres, so green spans x 10..30, and the probes
// at 5 and 35 find nothing. With none as the aspect ratio it spans 0..40. In the overflow cases
// the rect would reach from -10 to 50, beyond the whole canvas, so only the clip to 10..30 can
// leave the corners empty. Half of 40 gives the percent case 20. A translation of 20 in x and a y
// of 20 put the square at 20..40 both ways.
const ArtworkCase kCases[] = {
    drawn("ViewBoxFittedIntoTheUseSize", kSquare + R"~(<use href="#s" y="10" width="40" height="20"/>)~",
          {{5, 20, kNothing}, {15, 20, kGreen}, {25, 28, kGreen}, {35, 20, kNothing}}),
    drawn("StretchedWhenAskedTo",
          R"~(<symbol id="s" viewBox="0 0 10 10" preserveAspectRatio="none"><rect width="10" height="10" fill="green"/>
              </symbol><use href="#s" y="10" width="40" height="20"/>)~",
          {{2, 12, kGreen}, {38, 28, kGreen}, {20, 35, kNothing}}),
    drawn("ClippedToTheUseSize",
          R"~(<symbol id="s" viewBox="0 0 10 10"><rect x="-10" y="-10" width="30" height="30" fill="green"/></symbol>
              <use href="#s" x="10" y="10" width="20" height="20"/>)~",
          {{15, 15, kGreen}, {5, 5, kNothing}, {35, 35, kNothing}}, kPeerOverflow),
    drawn("OverflowVisibleShowsAll",
          R"~(<symbol id="s" viewBox="0 0 10 10" overflow="visible">
                <rect x="-10" y="-10" width="30" height="30" fill="green"/></symbol>
              <use href="#s" x="10" y="10" width="20" height="20"/>)~",
          {{5, 5, kGreen}, {35, 35, kGreen}}, kPeerOverflow),
    drawn("WithoutSizesItFillsTheViewport", kSquare + R"~(<use href="#s"/>)~", {{2, 2, kGreen}, {38, 38, kGreen}}),
    drawn("TheSymbolsOwnSize",
          R"~(<symbol id="s" width="20" height="20" viewBox="0 0 10 10"><rect width="10" height="10" fill="green"/>
              </symbol><use href="#s"/>)~",
          {{15, 15, kGreen}, {25, 25, kNothing}}, "rsvg-convert 2.54 does not read a symbol's width and height"),
    drawn("UseSizeInPercent", kSquare + R"~(<use href="#s" width="50%" height="50%"/>)~",
          {{15, 15, kGreen}, {25, 25, kNothing}}),
    drawn("TransformAndPosition", kSquare + R"~(<use href="#s" transform="translate(20 0)" y="20" width="20" height="20"/>)~",
          {{30, 30, kGreen}, {10, 30, kNothing}, {30, 10, kNothing}}),
    drawn("UsedTwiceAtTwoSizes", kSquare + R"~(<use href="#s" width="10" height="10"/><use href="#s" x="20" y="20" width="20" height="20"/>)~",
          {{5, 5, kGreen}, {15, 15, kNothing}, {38, 38, kGreen}}),
    drawn("UseOfANestedSvg",
          R"~(<defs><svg id="v" width="10" height="10" viewBox="0 0 1 1"><rect width="1" height="1" fill="green"/></svg></defs>
              <use href="#v" x="20" y="20"/>)~",
          {{25, 25, kGreen}, {15, 15, kNothing}, {35, 35, kNothing}}),
};

INSTANTIATE_TEST_SUITE_P(SymbolUse, ArtworkMatches, ::testing::ValuesIn(kCases), artworkCaseName);
}  // namespace
