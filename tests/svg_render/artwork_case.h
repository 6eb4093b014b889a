#pragma once
// Table cases of small pictures as editors export them: each is drawn by the engine and checked
// at a few pixels against the colour a browser shows there, and, where rsvg-convert is
// installed, against its rendering of the same file with the anti-aliasing-tolerant rule.
#include <QColor>
#include <QSize>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

struct ArtworkProbe {
    int x, y;
    QRgb expected;  // unpremultiplied ARGB; every channel within 3 of it
};

struct ArtworkCase {
    const char* name;
    std::string svg;  // the whole document
    QSize size;
    std::vector<ArtworkProbe> probes;
    // Why rsvg-convert draws this one otherwise than a browser does, or null when both agree.
    const char* peerDiffers = nullptr;
};

// Failures name the case rather than dumping its bytes.
inline void PrintTo(const ArtworkCase& c, std::ostream* os) { *os << c.name; }

class ArtworkMatches : public ::testing::TestWithParam<ArtworkCase> {};

// A document of the given size around `body`.
std::string artworkDoc(const std::string& body, int width = 20, int height = 20);
std::string artworkCaseName(const ::testing::TestParamInfo<ArtworkCase>& info);
