#pragma once
// GenericParser: readers of SVG attribute values (numbers with units and percentages, number
// lists, opacities, fill rules, stroke caps and joins, string lists, view boxes, colours). It
// remembers which units were warned about so each is reported once per document.
#include "svg/si_types.h"

#include <QList>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <optional>

// Turns a percentage (the number before "%") into a value.
using PercentRule = std::function<double(double)>;

class GenericParser {
public:
    explicit GenericParser(SvgWarn warn) : warn(std::move(warn)) {}
    virtual ~GenericParser() = default;

    SvgWarn warn;
    QSet<QString> knownUnits{QStringLiteral("px"), QString()};
    // What vw, vh, vmin and vmax are hundredths of: the picture's own size.
    QSizeF viewport{100, 100};

    // A number with its unit (px, pt, pc, cm, mm, q, in, em, rem, ex, ch, vw, vh, vmin, vmax) in
    // pixels; a length with an unknown unit is invalid (none, warned once per unit).
    std::optional<double> getFloat(const std::optional<QString>& text, const PercentRule& percent = {});
    // `rest`, when given, receives the text after the last number read.
    std::optional<QList<double>> getFloatList(const std::optional<QString>& text,
                                             const PercentRule& percent = {}, QString* rest = nullptr);
    std::optional<int> getAlpha(const std::optional<QString>& text);
    std::optional<quint32> getColor(const QString& text);  // ARGB
    std::optional<SIFillType> getFillType(const std::optional<QString>& text);
    std::optional<SIStrokeCap> getStrokeCap(const std::optional<QString>& text);    // throws ParseError
    std::optional<SIStrokeJoin> getStrokeJoin(const std::optional<QString>& text);  // throws ParseError
    std::optional<QStringList> getStringList(const std::optional<QString>& text);
    std::optional<QRectF> getViewbox(const std::optional<QString>& text);

private:
    // Pixels per unit of the units the lexer leaves (case-insensitive), or none when unknown.
    std::optional<double> unitFactor(const QString& unit) const;
};

// The SVG 1.1 colour keywords (and "currentcolor" as opaque black), lower case, as ARGB.
std::optional<quint32> svgColorKeyword(const QString& name);
