// Clip paths and masks as browsers apply them: what a clip path may hold (shapes, texts and uses
// of them; no groups, no uses of symbols), opacity and masks without effect inside it, its clip
// rule, regions and content on the bounding box, and masks made of pictures.
#include "artwork_case.h"

namespace {
// Builds a table of small SVG pictures, each with the colours expected at a few pixels, and hands
// it to the shared ArtworkMatches suite. `cut` puts the definitions of a case in front of one
// green rectangle that refers to them. Green at a probe therefore means that the clip or mask let
// the shape through, and a fully transparent pixel means that it was cut away or that the shape
// never reached there. Most cases pair a probe inside the cut with one outside it, so a cut that
// is ignored and one that hides everything both show up.
constexpr QRgb kGreen = 0xff008000, kNothing = 0x00000000;

// A picture of 2 x 2 pixels, white on the left and black on the right.
constexpr const char* kWhiteBlackPng =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGP4//8/AxBAKAAy2wX7iosRtAAAAABJRU5ErkJggg==";

// A green 40 x 40 square clipped or masked by what `definitions` define as "c" or "m".
ArtworkCase cut(const char* name, const std::string& definitions, const char* attribute,
                std::vector<ArtworkProbe> probes, const std::string& shape = "width=\"40\" height=\"40\"") {
    // `shape` replaces the default width and height as a whole, so a case that passes it has to
    // write both itself. `attribute` lands in the same tag and may add a stroke as well as the
    // reference.
    return {name,
            artworkDoc(definitions + "<rect " + shape + " fill=\"green\" " + attribute + "/>", 40, 40),
            {40, 40},
            std::move(probes)};
}

// Both squares of the evenodd path run the same way, so (20, 20) has winding number 2: a hole
// under evenodd, filled under nonzero. On the bounding box, 0.5 of the box from 10 to 30 ends at
// 20, so 15 is kept and 25 is cut, while (5, 5) lies outside the shape itself. The default mask
// region adds 10% of 20, or 2, on each side and spans 8 to 32; the stroke starts at 5, so 6 is cut
// and 9 stays. The picture mask is probed far from x = 20, where scaling could blend white and
// black.
const ArtworkCase kCases[] = {
    cut("AGroupInAClipPathIsLeftOut",
        R"~(<clipPath id="c"><g><rect width="20" height="40"/></g><rect x="20" width="20" height="20"/></clipPath>)~",
        R"~(clip-path="url(#c)")~", {{10, 20, kNothing}, {30, 10, kGreen}, {30, 30, kNothing}}),
    cut("AUseOfAShapeClips", R"~(<defs><rect id="r" width="20" height="20"/></defs><clipPath id="c"><use href="#r"/></clipPath>)~",
        R"~(clip-path="url(#c)")~", {{10, 10, kGreen}, {30, 30, kNothing}}),
    cut("AUseOfASymbolIsLeftOut",
        R"~(<symbol id="s"><rect width="20" height="20"/></symbol><clipPath id="c"><use href="#s"/>
            <rect x="30" y="30" width="10" height="10"/></clipPath>)~",
        R"~(clip-path="url(#c)")~", {{10, 10, kNothing}, {35, 35, kGreen}}),
    cut("OpacityInsideHasNoEffect", R"~(<clipPath id="c"><rect width="20" height="20" opacity="0.2"/></clipPath>)~",
        R"~(clip-path="url(#c)")~", {{10, 10, kGreen}, {30, 30, kNothing}}),
    cut("AMaskInsideHasNoEffect",
        R"~(<mask id="m"><rect width="5" height="5" fill="white"/></mask>
            <clipPath id="c"><rect width="20" height="20" mask="url(#m)"/></clipPath>)~",
        R"~(clip-path="url(#c)")~", {{10, 10, kGreen}, {30, 30, kNothing}}),
    cut("TheClipRuleOfTheClipPath",
        R"~(<clipPath id="c" clip-rule="evenodd"><path d="M0 0H40V40H0Z M10 10H30V30H10Z"/></clipPath>)~",
        R"~(clip-path="url(#c)")~", {{5, 5, kGreen}, {20, 20, kNothing}}),
    cut("TheClipRuleInheritedWhereTheClipPathStands",
        R"~(<g clip-rule="evenodd"><clipPath id="c"><path d="M0 0H40V40H0Z M10 10H30V30H10Z"/></clipPath></g>)~",
        R"~(clip-path="url(#c)")~", {{5, 5, kGreen}, {20, 20, kNothing}}),
    cut("TheClipRuleOfTheClippedNodeDoesNotApply",
        R"~(<clipPath id="c"><path d="M0 0H40V40H0Z M10 10H30V30H10Z"/></clipPath>)~",
        R"~(clip-path="url(#c)" clip-rule="evenodd")~", {{5, 5, kGreen}, {20, 20, kGreen}}),
    cut("ContentOnTheBoundingBox",
        R"~(<clipPath id="c" clipPathUnits="objectBoundingBox"><rect width="0.5" height="0.5"/></clipPath>)~",
        R"~(clip-path="url(#c)")~", {{15, 15, kGreen}, {25, 25, kNothing}, {5, 5, kNothing}},
        R"~(x="10" y="10" width="20" height="20")~"),
    cut("MaskRegionInPercent",
        R"~(<mask id="m" x="0" y="0" width="50%" height="100%"><rect width="40" height="40" fill="white"/></mask>)~",
        R"~(mask="url(#m)")~", {{10, 20, kGreen}, {30, 20, kNothing}}),
    cut("DefaultMaskRegionIsTenPercentAroundTheBox",
        R"~(<mask id="m"><rect x="-20" y="-20" width="80" height="80" fill="white"/></mask>)~",
        R"~(mask="url(#m)" stroke="green" stroke-width="10")~", {{6, 20, kNothing}, {9, 20, kGreen}, {20, 20, kGreen}},
        R"~(x="10" y="10" width="20" height="20")~"),
    cut("MaskContentOnTheBoundingBox",
        R"~(<mask id="m" maskContentUnits="objectBoundingBox"><rect width="0.5" height="1" fill="white"/></mask>)~",
        R"~(mask="url(#m)")~", {{15, 20, kGreen}, {25, 20, kNothing}}, R"~(x="10" y="10" width="20" height="20")~"),
    cut("AMaskOnABoxWithoutHeightHidesTheShape",
        R"~(<mask id="m"><rect x="-20" y="-20" width="80" height="80" fill="white"/></mask>)~",
        R"~(mask="url(#m)" stroke="green" stroke-width="10")~", {{20, 20, kNothing}}, R"~(x="10" y="20" width="20" height="0")~"),
    cut("AMaskOfAPictureMasksByItsLuminance",
        std::string(R"~(<mask id="m" maskUnits="userSpaceOnUse" x="0" y="0" width="40" height="40"><image width="40" height="40" href=")~")
            + kWhiteBlackPng + "\"/></mask>",
        R"~(mask="url(#m)")~", {{3, 20, kGreen}, {37, 20, kNothing}}),
};

// The test body belongs to ArtworkMatches, so a new row in kCases is all that a new case needs.
// GoogleTest requires the names made by artworkCaseName to be unique within this instantiation.
INSTANTIATE_TEST_SUITE_P(ClipsAndMasks, ArtworkMatches, ::testing::ValuesIn(kCases), artworkCaseName);
}  // namespace
