// Nested svg elements: each a new viewport at x, y with its own size (the whole enclosing one when
// not given), its view box fitted as preserveAspectRatio says, percentages of its own box, and what
// falls outside clipped unless its overflow shows.
#include "artwork_case.h"

namespace {
// Green here is the CSS keyword, 0, 128, 0, not full green; kNothing is fully transparent, the
// state of a pixel that no shape reached.
constexpr QRgb kGreen = 0xff008000, kBlue = 0xff0000ff, kNothing = 0x00000000;

// Document and picture are both 40 x 40, so one outer user unit is one pixel and a probe's x and y
// can be read straight off the markup. The probes come by value and are moved into the case.
ArtworkCase nested(const char* name, const std::string& body, std::vector<ArtworkProbe> probes) {
    return {name, artworkDoc(body, 40, 40), {40, 40}, std::move(probes)};
}

// MeetCentresTheBox scales by the smaller of 40/10 and 20/10, so the square is 20 wide and sits at
// x 10..30. MaxSliceShowsTheEndAndClips takes the larger, 4: the content is 40 tall, its lower 20
// stay in view, and blue fills y 0..20. In PercentagesAreOfItsViewBox 50% is 5 units of the inner
// box, 10 pixels at scale 2, but 20 pixels for the outer rect. ItsOpacityAppliesToTheWhole draws
// two equal rects because opacity applied to each alone would add up to 0.75 where they overlap,
// not 0.5.
const ArtworkCase kCases[] = {
    nested("ViewBoxScalesTheContent",
           R"~(<svg x="10" y="10" width="20" height="20" viewBox="0 0 2 2"><rect width="1" height="1" fill="green"/></svg>)~",
           {{12, 12, kGreen}, {18, 18, kGreen}, {25, 25, kNothing}}),
    nested("ClipsToItsViewport",
           R"~(<svg x="10" y="10" width="10" height="10"><rect x="-10" y="-10" width="40" height="40" fill="green"/></svg>)~",
           {{15, 15, kGreen}, {5, 5, kNothing}, {25, 25, kNothing}}),
    nested("OverflowVisibleClipsNothing",
           R"~(<svg x="10" y="10" width="10" height="10" overflow="visible">
                 <rect x="-10" y="-10" width="40" height="40" fill="green"/></svg>)~",
           {{5, 5, kGreen}, {25, 25, kGreen}}),
    nested("OverflowFromAStyle",
           R"~(<svg x="10" y="10" width="10" height="10" style="overflow: visible">
                 <rect x="-10" y="-10" width="40" height="40" fill="green"/></svg>)~",
           {{5, 5, kGreen}}),
    nested("MeetCentresTheBox",
           R"~(<svg width="40" height="20" viewBox="0 0 10 10"><rect width="10" height="10" fill="green"/></svg>)~",
           {{5, 10, kNothing}, {15, 10, kGreen}, {25, 10, kGreen}, {35, 10, kNothing}}),
    nested("NoneStretches",
           R"~(<svg width="40" height="20" viewBox="0 0 10 10" preserveAspectRatio="none">
                 <rect width="10" height="10" fill="green"/></svg>)~",
           {{2, 2, kGreen}, {38, 18, kGreen}, {38, 30, kNothing}}),
    nested("MaxSliceShowsTheEndAndClips",
           R"~(<svg width="40" height="20" viewBox="0 0 10 10" preserveAspectRatio="xMaxYMax slice">
                 <rect width="10" height="5" fill="green"/><rect y="5" width="10" height="5" fill="blue"/></svg>)~",
           {{20, 10, kBlue}, {20, 30, kNothing}}),
    nested("MinMeetStartsAtTheLeft",
           R"~(<svg width="40" height="20" viewBox="0 0 10 10" preserveAspectRatio="xMinYMin meet">
                 <rect width="10" height="10" fill="green"/></svg>)~",
           {{5, 10, kGreen}, {25, 10, kNothing}}),
    nested("PercentagesAreOfItsViewBox",
           R"~(<svg x="20" width="20" height="20" viewBox="0 0 10 10"><rect width="50%" height="50%" fill="green"/></svg>
               <rect y="30" width="50%" height="10" fill="blue"/>)~",
           {{25, 5, kGreen}, {35, 5, kNothing}, {15, 35, kBlue}, {25, 35, kNothing}}),
    nested("WithoutASizeItFillsTheEnclosingViewport",
           R"~(<svg viewBox="0 0 1 1"><rect width="1" height="1" fill="green"/></svg>)~", {{2, 2, kGreen}, {38, 38, kGreen}}),
    nested("AnEmptySizeShowsNothing",
           R"~(<svg width="0"><rect width="40" height="40" fill="green"/></svg>)~", {{20, 20, kNothing}}),
    nested("ItsOpacityAppliesToTheWhole",
           R"~(<svg opacity="0.5"><rect width="40" height="40" fill="green"/><rect width="40" height="40" fill="green"/></svg>)~",
           {{20, 20, 0x80008000}}),
    nested("ViewportsNest",
           R"~(<svg x="20" width="20" height="20" viewBox="0 0 10 10">
                 <svg x="5" width="5" height="5"><rect width="100" height="100" fill="green"/></svg></svg>)~",
           {{35, 5, kGreen}, {25, 5, kNothing}, {35, 15, kNothing}}),
};

// Runs the shared ArtworkMatches test once for each entry. googletest needs the resulting names to
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(NestedSvg, ArtworkMatches, ::testing::ValuesIn(kCases), artworkCaseName);
}  // namespace
