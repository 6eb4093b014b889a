#pragma once
// Parses SVG text for tests, collecting every warning.
#include "svg/svg_parser.h"

#include <QStringList>

#include <ostream>

// Lets test failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

struct ParsedSvg {
    QStringList warnings;
    std::unique_ptr<SvgDOM> dom;

    SvgWarn warn()
    {
        return [this](const QString& w) { warnings << w; };
    }

    explicit ParsedSvg(const QString& text, QList<QRegularExpression> exported = {})
    {
        dom = StringSvgParser(text, std::move(exported), nullptr, warn()).parse();
    }

    // Resolves the document, adding resolution warnings to the same list.
    SvgNodePtr resolve() { return dom->resolve(warn()); }

    SvgNodePtr byId(const QString& id) { return dom->idLookup().value(id); }
    template <class T>
    std::shared_ptr<T> node(const QString& id) { return std::dynamic_pointer_cast<T>(byId(id)); }
};

inline QString svgDoc(const QString& body, const QString& svgAttrs = QStringLiteral("width=\"100\" height=\"100\""))
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" ")
        + svgAttrs + QStringLiteral(">") + body + QStringLiteral("</svg>");
}
