// Paint references with what paints when they name no gradient: "url(#missing) green",
// "url(#notAPaint) none", currentColor as the fallback, quoted ids, and fallbacks inherited from a
// group or given by a stylesheet.
#include "artwork_case.h"

namespace {
// Both stops are the same blue, so a probe gets one colour wherever along the gradient it falls.
const std::string kBlueGradient =
    "<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"blue\"/><stop offset=\"1\" stop-color=\"blue\"/>"
    "</linearGradient>";

// One probe in the middle of a 20 x 20 picture is enough where the whole picture is expected to
// have one colour.
ArtworkCase centre(const char* name, const std::string& body, QRgb expected) {
    return {name, artworkDoc(body), {20, 20}, {{10, 10, expected}}};
}

// MissingFallsBackToNone needs two probes, so it is written out in full. Its inner rect has edges
// at 2 and 18, and a stroke 4 wide covers 0..4, so (2, 10) lies mid-stroke and shows the blue
// fallback; the centre keeps the green of the rect beneath, as a fill of none adds nothing. In
// NotAPaintFallsBack the red rect is 1 x 1, out of the probe's way.
const ArtworkCase kCases[] = {
    centre("MissingFallsBackToAColour", R"~(<rect width="20" height="20" fill="url(#missing) green"/>)~", 0xff008000),
    {"MissingFallsBackToNone",
     artworkDoc(R"~(<rect width="20" height="20" fill="green"/>
                   <rect x="2" y="2" width="16" height="16" fill="url(#missing) none" stroke="url(#nope) blue"
                         stroke-width="4"/>)~"),
     {20, 20}, {{10, 10, 0xff008000}, {2, 10, 0xff0000ff}}},
    centre("NotAPaintFallsBack",
           R"~(<rect id="r" width="1" height="1" fill="red"/>
               <rect width="20" height="20" fill="url(#r) green"/>)~",
           0xff008000),
    centre("CurrentColorAsTheFallback",
           R"~(<rect width="20" height="20" color="purple" fill="url(#missing) currentColor"/>)~", 0xff800080),
    centre("AGradientWinsOverItsFallback", kBlueGradient + R"~(<rect width="20" height="20" fill="url(#g) red"/>)~",
           0xff0000ff),
    centre("QuotedId", kBlueGradient + R"~(<rect width="20" height="20" fill="url('#g')"/>)~", 0xff0000ff),
    centre("FallbackInheritedFromAGroup",
           R"~(<g fill="url(#missing) green"><rect width="20" height="20"/></g>)~", 0xff008000),
    centre("FallbackFromAStylesheet",
           R"~(<style>rect { fill: url(#missing) green }</style><rect width="20" height="20"/>)~", 0xff008000),
    centre("MissingWithoutFallbackPaintsNothing", R"~(<rect width="20" height="20" fill="url(#missing)"/>)~",
           0x00000000),
};

INSTANTIATE_TEST_SUITE_P(PaintFallbacks, ArtworkMatches, ::testing::ValuesIn(kCases), artworkCaseName);
}  // namespace
