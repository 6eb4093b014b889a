// Path data: commands, implicit repetitions, relative forms, smooth curves, arcs and errors, and
// the two path builders.
#include "svg_test_support.h"

#include "svg/bounds_path_builder.h"
#include "svg/painter_path_builder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Writes every builder call as text, e.g. "M0,0 L10,10 E".
class RecordingBuilder final : public PathBuilder {
public:
    // One entry per call, in call order, so a test can compare the whole drive of the builder as
    // one line.
    QStringList calls;
    void moveTo(QPointF p) override { calls << QStringLiteral("M") + pt(p); }
    void lineTo(QPointF p) override { calls << QStringLiteral("L") + pt(p); }
    void cubicTo(QPointF a, QPointF b, QPointF e) override
    {
        calls << QStringLiteral("C") + pt(a) + QLatin1Char(' ') + pt(b) + QLatin1Char(' ') + pt(e);
    }
    // The control point comes before the end point, as in the path syntax.
    void quadraticBezierTo(QPointF c, QPointF e) override { calls << QStringLiteral("Q") + pt(c) + QLatin1Char(' ') + pt(e); }
    // The flags print as 0 or 1, and the rotation with four significant digits, which keeps an
    // angle such as 1.571 readable in the table.
    void arcToPoint(QPointF e, bool cw, bool large, QPointF r, double rot) override
    {
        calls << QStringLiteral("A") + pt(e) + QStringLiteral(" cw=%1 large=%2 r=").arg(cw).arg(large) + pt(r)
                + QStringLiteral(" rot=%1").arg(rot, 0, 'g', 4);
    }
    void close() override { calls << QStringLiteral("Z"); }
    void end() override { calls << QStringLiteral("E"); }

private:
    // Prints at most six significant digits, so differences smaller than that do not show in the
    // comparison.
    static QString pt(QPointF p) { return QString::number(p.x()) + QLatin1Char(',') + QString::number(p.y()); }
};

struct PathCase {
    const char* data;
    const char* calls;
    const char* warning;  // first line of the warning, "" for none
};

class PathData : public testing::TestWithParam<PathCase> {};

TEST_P(PathData, DrivesBuilder)
{
    const PathCase c = GetParam();
    RecordingBuilder builder;
    QStringList warnings;
    // Calls made before an error stay recorded, which lets the table state how far a broken path
    // gets.
    SIStringPathMaker::makePath(QString::fromUtf8(c.data), builder, [&](const QString& w) { warnings << w; });
    EXPECT_EQ(builder.calls.join(QLatin1Char(' ')), QString::fromUtf8(c.calls)) << c.data;
    // A lexer message has an excerpt and a caret line after the first line; only the first line of
    // the first warning is compared.
    EXPECT_EQ(warnings.isEmpty() ? QString() : warnings[0].split(QLatin1Char('\n'))[0], QString::fromUtf8(c.warning))
        << c.data;
}

// Numbers after M repeat as L. After z the point returns to the start of the subpath, so l1 1 from
// (1,1) ends at (2,2). S mirrors the last control point: (2,2) about (3,3) is (4,4); after M or L
// it uses the current point. Flags may touch ("11"), negative radii lose their sign, and 90
// degrees arrive as 1.571 radians. An error drops its command and all that follows, but E still
// comes.
INSTANTIATE_TEST_SUITE_P(
    Table, PathData,
    testing::Values(
        PathCase{"M0 0 10 10", "M0,0 L10,10 E", ""},
        PathCase{"m1 1 2 2", "M1,1 L3,3 E", ""},
        PathCase{"M1,1 h5 v5 H0 V0 z l1 1", "M1,1 L6,1 L6,6 L0,6 L0,0 Z L2,2 E", ""},
        PathCase{"M0 0 L10 0 X 5 5 L 1 1", "M0,0 L10,0 E", "Unrecognized command \"X\" at character position 11"},
        PathCase{"M0 0 L", "M0,0 E", "float expected at character position 6"},
        PathCase{"none", "E", ""},
        PathCase{"M0 0 C 1 1 2 2 3 3 S 5 5 6 6", "M0,0 C1,1 2,2 3,3 C4,4 5,5 6,6 E", ""},
        PathCase{"M0 0 S 5 5 6 6", "M0,0 C0,0 5,5 6,6 E", ""},
        PathCase{"M0 0 C 1 1 2 2 3 3 L 4 4 S 5 5 6 6", "M0,0 C1,1 2,2 3,3 L4,4 C4,4 5,5 6,6 E", ""},
        PathCase{"M0 0 Q 10 0 10 10 T 10 20 T 0 20", "M0,0 Q10,0 10,10 Q10,20 10,20 Q10,20 0,20 E", ""},
        PathCase{"M0 0 q 1 0 1 1 t 0 1", "M0,0 Q1,0 1,1 Q1,2 1,2 E", ""},
        PathCase{"M0 0 a5 5 0 11 10 10", "M0,0 A10,10 cw=1 large=1 r=5,5 rot=0 E", ""},
        PathCase{"M0 0 A-5 5 90 0 0 10 0", "M0,0 A10,0 cw=0 large=0 r=5,5 rot=1.571 E", ""},
        PathCase{"M0 0 A5 5 0 2 0 10 0", "M0,0 E", "flag expected at character position 12"},
        PathCase{"M1e1-2.5.5", "M10,-2.5 E", "float expected at character position 10"}));

TEST(PainterPathBuilder, ArcReachesEndAndScalesTooSmallRadii)
{
    QPainterPath path;
    PainterPathBuilder builder(path);
    SIStringPathMaker::makePath(QStringLiteral("M0 0 A1 1 0 0 1 10 0"), builder, {});
    // The end point must be hit without a tolerance, since a following segment would start from
    // it.
    EXPECT_EQ(path.currentPosition(), QPointF(10, 0));
    // Radius 1 cannot span 10 units: it is scaled to 5, giving a half circle 5 units tall.
    const QRectF bounds = path.boundingRect();
    EXPECT_NEAR(bounds.width(), 10, 1e-6);
    EXPECT_NEAR(bounds.height(), 5, 0.05);
    EXPECT_NEAR(path.pointAtPercent(0.5).x(), 5, 0.05);
    // The sign is left open here; which side the arc takes is the subject of the next test.
    EXPECT_NEAR(std::abs(path.pointAtPercent(0.5).y()), 5, 0.05);
}

TEST(PainterPathBuilder, SweepFlagPicksSide)
{
    // Gives the height of the point halfway along the path, about 5 above or below the chord for
    // these half circles.
    const auto midY = [](const char* data) {
        QPainterPath path;
        PainterPathBuilder builder(path);
        SIStringPathMaker::makePath(QString::fromUtf8(data), builder, {});
        return path.pointAtPercent(0.5).y();
    };
    // In y-down coordinates a clockwise sweep from left to right bulges upwards.
    EXPECT_LT(midY("M0 0 A5 5 0 0 1 10 0"), -4.9);
    EXPECT_GT(midY("M0 0 A5 5 0 0 0 10 0"), 4.9);
    // The large arc of a circle of radius 10 through two points 10 apart goes the long way round.
    QPainterPath large;
    PainterPathBuilder builder(large);
    // The centre lies sqrt(100 - 25) = 8.66 from the chord, so the large arc is 10 + 8.66 = 18.66
    // tall, while the small one would be only 1.34.
    SIStringPathMaker::makePath(QStringLiteral("M0 0 A10 10 0 1 1 10 0"), builder, {});
    EXPECT_GT(large.boundingRect().height(), 18);
}

TEST(BoundsPathBuilder, CountsEndAndControlPoints)
{
    BoundsPathBuilder builder;
    SIStringPathMaker::makePath(QStringLiteral("M10 10 C 0 50 20 -5 30 10 A 50 50 0 0 0 40 20"), builder, {});
    // The control points (0, 50) and (20, -5) widen the box although the curve does not reach
    // them, while the arc adds its end point (40, 20) but not its bulge. That gives x from 0 to 40
    // and y from -5 to 50.
    EXPECT_EQ(builder.bounds(), QRectF(0, -5, 40, 55));
    BoundsPathBuilder empty;
    SIStringPathMaker::makePath(QStringLiteral(""), empty, {});
    // Without any point there is no rectangle, which is not the same as an empty one at the
    // origin.
    EXPECT_EQ(empty.bounds(), std::nullopt);
}

}  // namespace
