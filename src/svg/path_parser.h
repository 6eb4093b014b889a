#pragma once
// Path data: the PathBuilder interface that receives segments, RealPathParser that reads SVG path
// data into a builder, and SIStringPathMaker::makePath that runs it and reports errors as warnings.
#include "svg/bnf_lexer.h"
#include "svg/si_types.h"

#include <QPointF>

class PathBuilder {
public:
    virtual ~PathBuilder() = default;
    virtual void moveTo(QPointF p) = 0;
    virtual void lineTo(QPointF p) = 0;
    virtual void cubicTo(QPointF c1, QPointF c2, QPointF end) = 0;
    virtual void quadraticBezierTo(QPointF control, QPointF end) = 0;
    // rotation in radians
    virtual void arcToPoint(QPointF end, bool clockwise, bool largeArc, QPointF radius, double rotation) = 0;
    virtual void close() = 0;
    virtual void end() = 0;
    // True once the builder takes no more segments; reading then stops.
    virtual bool full() const { return false; }
};

class AbstractPathParser {
public:
    AbstractPathParser(QString pathData, PathBuilder& builder) : lexer_(std::move(pathData)), builder_(builder) {}
    virtual ~AbstractPathParser() = default;

    // Reads the whole path data; throws ParseError at the first bad command. end() is always
    // called on the builder.
    void parse();

protected:
    virtual void runCommand(QChar command) = 0;

    BnfLexer lexer_;
    PathBuilder& builder_;
};

class RealPathParser final : public AbstractPathParser {
public:
    using AbstractPathParser::AbstractPathParser;

protected:
    void runCommand(QChar command) override;

private:
    QPointF point();  // one coordinate pair, relative when the command is
    void repeat(const std::function<void()>& segment);

    QPointF start_, current_;
    std::optional<QPointF> lastCubic_, nextCubic_, lastQuad_, nextQuad_;
    bool relative_ = false;
};

class SIStringPathMaker {
public:
    // Whatever was built before an error stays; the error's text goes to `warn`.
    static void makePath(const QString& pathData, PathBuilder& builder, const SvgWarn& warn);
};
