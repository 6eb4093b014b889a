/*
 * Reads path data one command letter at a time and sends absolute coordinates to the builder.
 * parse() hands each letter to runCommand(), which reads the arguments through repeat() so that
 * one letter can serve several argument groups. The current point, the subpath start and the last
 * control points carry over between commands, for relative coordinates and smooth curves.
 * makePath() turns a ParseError into a warning.
 */
#include "svg/path_parser.h"

#include <cmath>
#include <numbers>

void AbstractPathParser::parse()
{
    // The destructor calls end() on a throw as well, so the builder can finish its last subpath.
    struct EndGuard {
        PathBuilder& builder;
        ~EndGuard() { builder.end(); }
    } guard{builder_};
    if (lexer_.text() == QLatin1String("none"))
        return;
    lexer_.skipWhitespace();
    while (!lexer_.atEnd() && !builder_.full()) {
        runCommand(lexer_.nextChar());
        lexer_.skipWhitespace();
    }
}

QPointF RealPathParser::point()
{
    // Two statements fix the reading order; as arguments of one call, x and y could be read in
    // either order.
    const double x = lexer_.nextFloat();
    const double y = lexer_.nextFloat();
    return relative_ ? QPointF(current_.x() + x, current_.y() + y) : QPointF(x, y);
}

void RealPathParser::repeat(const std::function<void()>& segment)
{
    do {
        // A segment that sets no control point leaves these empty, so a smooth curve after a line
        // has nothing to reflect.
        nextCubic_.reset();
        nextQuad_.reset();
        segment();
        lastCubic_ = nextCubic_;
        lastQuad_ = nextQuad_;
        const int before = lexer_.position();
        lexer_.skipWhitespace();
        const bool more = lexer_.tryNumber().has_value();
        // The look-ahead only tests for another number; the position goes back so that the next
        // segment reads it itself.
        lexer_.setPosition(before);
        if (!more || builder_.full())
            break;
    } while (true);
}

namespace {
QPointF reflect(const std::optional<QPointF>& control, QPointF about)
{
    // With control (5,5) about (10,0) the result is (15,-5); without a control point it is the
    // current point.
    return control ? 2 * about - *control : about;
}
}  // namespace

void RealPathParser::runCommand(QChar command)
{
    const char16_t c = command.unicode();
    relative_ = c >= u'a' && c <= u'z';
    switch (relative_ ? c - u'a' + u'A' : c) {
    case u'M': {
        bool first = true;
        repeat([&] {
            // Only the first pair moves: "M0 0 10 0 10 10" gives one move and two lines.
            const QPointF p = point();
            if (first) {
                builder_.moveTo(p);
                start_ = p;
                first = false;
            } else {
                builder_.lineTo(p);
            }
            current_ = p;
        });
        return;
    }
    case u'Z':
        builder_.close();
        current_ = start_;
        // This case does not go through repeat(), so it must clear the control points itself.
        lastCubic_.reset();
        lastQuad_.reset();
        return;
    case u'L':
        repeat([&] {
            current_ = point();
            builder_.lineTo(current_);
        });
        return;
    case u'H':
        repeat([&] {
            const double x = lexer_.nextFloat();
            current_ = QPointF(relative_ ? current_.x() + x : x, current_.y());
            builder_.lineTo(current_);
        });
        return;
    case u'V':
        repeat([&] {
            const double y = lexer_.nextFloat();
            current_ = QPointF(current_.x(), relative_ ? current_.y() + y : y);
            builder_.lineTo(current_);
        });
        return;
    case u'C':
        repeat([&] {
            const QPointF c1 = point(), c2 = point(), end = point();
            builder_.cubicTo(c1, c2, end);
            nextCubic_ = c2;
            current_ = end;
        });
        return;
    case u'S':
        repeat([&] {
            const QPointF c1 = reflect(lastCubic_, current_);
            const QPointF c2 = point(), end = point();
            builder_.cubicTo(c1, c2, end);
            nextCubic_ = c2;
            current_ = end;
        });
        return;
    case u'Q':
        repeat([&] {
            const QPointF control = point(), end = point();
            builder_.quadraticBezierTo(control, end);
            nextQuad_ = control;
            current_ = end;
        });
        return;
    case u'T':
        repeat([&] {
            const QPointF control = reflect(lastQuad_, current_);
            const QPointF end = point();
            builder_.quadraticBezierTo(control, end);
            // The reflected control is stored too, so a run of T commands keeps reflecting from
            // curve to curve.
            nextQuad_ = control;
            current_ = end;
        });
        return;
    case u'A':
        repeat([&] {
            const double rx = std::abs(lexer_.nextFloat());
            const double ry = std::abs(lexer_.nextFloat());
            const double rotation = lexer_.nextFloat() * std::numbers::pi / 180;
            const bool largeArc = lexer_.nextFlag();
            const bool sweep = lexer_.nextFlag();
            // Only the end point follows relative_; radii, rotation and flags read the same for
            // both letter cases.
            const QPointF end = point();
            builder_.arcToPoint(end, sweep, largeArc, QPointF(rx, ry), rotation);
            current_ = end;
        });
        return;
    default:
        // Steps back onto the bad character before the lexer builds the error.
        lexer_.setPosition(lexer_.position() - 1);
        throw lexer_.error(QStringLiteral("Unrecognized command \"") + command + QStringLiteral("\""));
    }
}

void SIStringPathMaker::makePath(const QString& pathData, PathBuilder& builder, const SvgWarn& warn)
{
    try {
        RealPathParser(pathData, builder).parse();
    } catch (const ParseError& e) {
        if (warn)
            warn(e.message());
    }
}
