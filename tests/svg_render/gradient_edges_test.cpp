// Gradients at their edges: a focal point outside the circle, no stops or one, stops out of order
// or out of range, and a radius of zero or a line of no length, which paint the last stop.
#include "artwork_case.h"

namespace {
constexpr QRgb kRed = 0xffff0000, kGreen = 0xff008000, kBlue = 0xff0000ff;

// A 40 x 20 rectangle over a green one, filled with the gradient "g" defined by `gradient`.
ArtworkCase filled(const char* name, const std::string& gradient, std::vector<ArtworkProbe> probes,
                   const char* peerDiffers = nullptr) {
    return {name,
            artworkDoc("<rect width=\"40\" height=\"20\" fill=\"green\"/>" + gradient
                           + "<rect width=\"40\" height=\"20\" fill=\"url(#g)\"/>", 40, 20),
            {40, 20},
            std::move(probes),
            peerDiffers};
}

const std::string kRedToBlue = R"~(<stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/>)~";

const ArtworkCase kCases[] = {
    filled("NoStopsPaintNothing", R"~(<linearGradient id="g"/>)~", {{20, 10, kGreen}}),
    filled("OneStopIsItsColour", R"~(<linearGradient id="g"><stop offset="0.3" stop-color="blue"/></linearGradient>)~",
           {{1, 10, kBlue}, {39, 10, kBlue}}),
    filled("StopsOutOfOrderKeepTheOrder",
           R"~(<linearGradient id="g"><stop offset="0" stop-color="red"/><stop offset="0.8" stop-color="red"/>
               <stop offset="0.5" stop-color="blue"/></linearGradient>)~",
           {{20, 10, kRed}, {31, 10, kRed}, {34, 10, kBlue}}),
    filled("OffsetsOutOfRangeAreClamped",
           R"~(<linearGradient id="g"><stop offset="-1" stop-color="red"/><stop offset="200%" stop-color="blue"/></linearGradient>)~",
           {{0, 10, kRed}, {39, 10, kBlue}}),
    filled("ZeroRadiusPaintsTheLastStop", "<radialGradient id=\"g\" r=\"0\">" + kRedToBlue + "</radialGradient>",
           {{2, 10, kBlue}, {20, 10, kBlue}}, "cairo draws nothing for a radius of zero"),
    filled("LineOfNoLengthPaintsTheLastStop", "<linearGradient id=\"g\" x2=\"0\">" + kRedToBlue + "</linearGradient>",
           {{2, 10, kBlue}, {38, 10, kBlue}}, "cairo paints a line of no length in the mean of its stops"),
    filled("FocalPointOutsideTheCircleIsMovedOntoIt",
           "<radialGradient id=\"g\" cx=\"0.5\" cy=\"0.5\" r=\"0.25\" fx=\"-0.5\" fy=\"0.5\">" + kRedToBlue + "</radialGradient>",
           // Outside the circle (also beside the focal point) is padded with the last stop.
           {{5, 10, kBlue}, {20, 10, 0xff780087}, {36, 10, kBlue}},
           "cairo draws a cone from a focal point outside the circle"),
};

INSTANTIATE_TEST_SUITE_P(GradientEdges, ArtworkMatches, ::testing::ValuesIn(kCases), artworkCaseName);
}  // namespace
