/*
 * Reads an animation page as plain text and gives its objects, each with a name, duration, key
 * frames and an SVG sprite. `rozibratyAnimaciyu` collects the sprite blocks and the object names
 * in two separate passes and joins them by position, then looks up each object's timing by its
 * name. The helpers cut out fragments by fixed markers, so they depend on the exact spelling and
 * spacing of the page. Missing matrices and view boxes are replaced by defaults, but an unreadable
 * origin, duration or key frame fails the whole page with a reason.
 */
#include "animacii_rozbir.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <pugixml.hpp>
#include <sstream>

namespace {

// Spaces around the number are allowed, and an empty text is no number. "nan" is accepted, which
// is why `origin` checks for it.
std::optional<double> chyslo(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// A number written the way the authoring tool's reader writes reals: 12 as "12.0".
QString realTekstom(double value) {
    // The shortest text that reads back as the same double; one with an exponent, or an infinity,
    // is left without ".0".
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e') && std::isfinite(value))
        text += QStringLiteral(".0");
    return text;
}

// Takes the text between "in:", the end of "transform-origin:", and the next semicolon: "50% 25%"
// gives (50, 25), still as percentages. A single value serves for both coordinates. Each piece
// between spaces must be a number, so an empty piece clears `ok`.
QPointF origin(const QString& block, bool& ok) {
    const qsizetype start = block.indexOf(QStringLiteral("in:"));
    const qsizetype end = start < 0 ? -1 : block.indexOf(u';', start + 3);
    ok = start >= 0 && end >= 0;
    if (!ok)
        return {};
    QString text = block.mid(start + 3, end - start - 3);
    text.remove(u'%');
    const QStringList pieces = text.split(u' ');
    QList<double> values;
    for (const QString& piece : pieces) {
        const std::optional<double> value = chyslo(piece);
        if (!value) {
            ok = false;
            return {};
        }
        values.append(std::isnan(*value) ? 0.0 : *value);
    }
    return {values.first(), values.last()};
}

// "x(" is the end of "matrix(". Without it, or with contents that are not six numbers, the result
// is the identity, so a sprite with no matrix of its own is still accepted.
QMatrix4x4 bazovaMatrycya(const QString& block) {
    const qsizetype c = block.indexOf(QStringLiteral("x("));
    const qsizetype e = c < 0 ? -1 : block.indexOf(QStringLiteral(");"), c + 2);
    std::optional<QMatrix4x4> matrix;
    if (c >= 0 && c + 2 < e)
        matrix = daiMatrix4(block.mid(c + 2, e - c - 2));
    else
        matrix = daiMatrix4(QStringLiteral("1,0,0,1,0,0"));
    return matrix.value_or(QMatrix4x4());
}

// Nested SVG elements become groups inside one outer SVG element.
QString svgSpraitu(const QString& block) {
    const qsizetype start = block.indexOf(QStringLiteral("<svg"));
    if (start < 0)
        return {};
    QString text = block.endsWith(QStringLiteral("</g>")) ? block.mid(start, block.size() - 5 - start)
                                                          : block.mid(start);
    text.replace(QStringLiteral("<svg "), QStringLiteral("<g "));
    text.replace(QStringLiteral("</svg>"), QStringLiteral("</g>"));
    // The text begins at the outer SVG element, which the replacement above has also made a group,
    // so the first group is the one to turn back.
    const qsizetype firstGroup = text.indexOf(QStringLiteral("<g "));
    if (firstGroup >= 0)
        text.replace(firstGroup, 3, QStringLiteral("<svg "));
    // With the outer closing tag now a group's, its four characters are swapped for a closing svg
    // tag to match the opening one.
    text.chop(4);
    text += QStringLiteral("</svg>");

    // A group of text placed by x and y attributes gets a transform instead: x="3" y="4" becomes
    // translate(3,4).
    static const QRegularExpression textMatrix(QStringLiteral("data-dom=\"text-matrix\" x=\"(.*?)\" y=\"(.*?)\""));
    text.replace(textMatrix, QStringLiteral("transform=\"translate(\\1,\\2)\""));
    return text;
}

// The numbers must be separated by single spaces. One bad piece empties the whole list, so callers
// need only check its size to choose their default.
QList<double> chyslaViewBox(const char* viewBox) {
    QList<double> values;
    for (const QString& piece : QString::fromUtf8(viewBox).split(u' ')) {
        const std::optional<double> value = chyslo(piece);
        if (!value)
            return {};
        values.append(*value);
    }
    return values;
}

}  // namespace

// Takes six numbers in the order of a CSS matrix and fills the rows of a 4x4 one, with the second
// and third negated and swapped across the diagonal. "0,1,-1,0,10,20" gives the rows 0 -1 0 10 and
// 1 0 0 20.
std::optional<QMatrix4x4> daiMatrix4(const QString& text) {
    const QStringList pieces = text.split(u',');
    if (pieces.size() != 6)
        return std::nullopt;
    double v[6];
    for (int i = 0; i < 6; ++i) {
        const std::optional<double> value = chyslo(pieces[i]);
        if (!value)
            return std::nullopt;
        v[i] = *value;
    }
    return QMatrix4x4(float(v[0]), float(-v[1]), 0, float(v[4]),
                      float(-v[2]), float(v[3]), 0, float(v[5]),
                      0, 0, 1, 0,
                      0, 0, 0, 1);
}

std::optional<Sprait> spraitZBloku(const QString& block) {
    // The block pattern ends with two closing div tags of six characters each; they are no part of
    // the sprite. The minimum covers a shorter block.
    const QString text = block.chopped(std::min<qsizetype>(12, block.size()));
    Sprait sprait;
    bool ok = false;
    sprait.origin = origin(text, ok);
    if (!ok)
        return std::nullopt;
    sprait.baseMatrix = bazovaMatrycya(text);
    sprait.svg = svgSpraitu(text);

    pugi::xml_document document;
    const QByteArray utf8 = sprait.svg.toUtf8();
    if (!document.load_buffer(utf8.constData(), std::size_t(utf8.size()), pugi::parse_default, pugi::encoding_utf8)
        || !document.document_element()) {
        // An SVG that does not parse does not fail the object: the text is kept as it is, with
        // this small rectangle as its view.
        sprait.viewRect = QRectF(1, 1, 1, 1);
        return sprait;
    }
    pugi::xml_node root = document.document_element();
    QList<double> box = chyslaViewBox(root.attribute("viewBox").as_string("0 0 2000 2000"));
    if (box.size() != 4)
        box = {0, 0, 2000, 2000};
    // A negative width or height becomes 0.
    sprait.viewRect = QRectF(box[0], box[1], std::max(0.0, box[2]), std::max(0.0, box[3]));

    pugi::xml_node first = root.first_child();
    while (first && first.type() != pugi::node_element)
        first = first.next_sibling();
    // The children were SVG elements before they became groups, and a group ignores x, y and
    // viewBox. Their placement is therefore rewritten as a translation: x 30 with a view box
    // starting at 10 gives 20.0.
    if (first && std::string_view(first.attribute("data-dom").value()) == "sprite") {
        for (pugi::xml_node child : first.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const QList<double> own = chyslaViewBox(child.attribute("viewBox").value());
            const double p = own.size() >= 2 ? own[0] : 0;
            const double q = own.size() >= 2 ? own[1] : 0;
            const double x = child.attribute("x").as_double() - p;
            const double y = child.attribute("y").as_double() - q;
            const QString transform = QStringLiteral("translate(%1,%2)").arg(realTekstom(x), realTekstom(y));
            // The old transform goes first, because appending would otherwise leave two attributes
            // of the same name.
            child.remove_attribute("transform");
            child.append_attribute("transform") = transform.toUtf8().constData();
        }
        std::ostringstream written;
        // Printed from the root element, so no XML declaration is added, and raw, so no white
        // space is put between elements.
        root.print(written, "", pugi::format_raw, pugi::encoding_utf8);
        sprait.svg = QString::fromStdString(written.str());
    }
    return sprait;
}

// Reads the key frames in the first braces after `from`. No opening brace gives an empty list,
// while an unreadable percentage or matrix gives none, which the caller reports as an error.
std::optional<QList<KlyuchovyiKadr>> z4ytatyKadry(const QString& text, qsizetype from) {
    QList<KlyuchovyiKadr> kadry;
    const qsizetype brace = text.indexOf(u'{', from);
    if (brace < 0)
        return kadry;
    // One character is stepped over after the opening brace, and likewise after the closing brace
    // of each frame below.
    qsizetype position = brace + 2;
    for (int guard = 0; guard < 20000; ++guard) {
        const qsizetype close = text.indexOf(u'}', position);
        if (close < 0)
            break;
        const QString k = text.mid(position, close + 2 - position).trimmed();
        if (k == QStringLiteral("}"))
            break;
        position = close + 2;

        // A piece without "%", such as one headed "from", is taken whole here, is no number and so
        // fails the call.
        const std::optional<double> percent = chyslo(k.left(k.indexOf(u'%')));
        if (!percent)
            return std::nullopt;
        const qsizetype matrixAt = k.indexOf(QStringLiteral("matrix("));
        const qsizetype matrixEnd = matrixAt < 0 ? -1 : k.indexOf(u')', matrixAt);
        const QString matrixText = matrixAt < 0 ? k : k.mid(matrixAt + 7, matrixEnd - matrixAt - 7);
        // A frame that uses translate ends the reading without an error; the frames before it are
        // kept.
        if (matrixText.contains(QStringLiteral("translate")))
            break;
        const std::optional<QMatrix4x4> matrix = daiMatrix4(matrixText);
        if (!matrix)
            return std::nullopt;

        // A frame without a readable opacity repeats that of the frame before it; the first one
        // starts from 0.
        const double previousOpacity = kadry.isEmpty() ? 0.0 : kadry.last().opacity;
        double opacity = previousOpacity;
        static const QString label = QStringLiteral("opacity:");
        qsizetype o = k.indexOf(label);
        if (o >= 0) {
            const qsizetype later = k.indexOf(label, o + 1);
            // A second opacity replaces the first when it begins at least 13 characters later:
            // after "opacity:0.25;" it does, after "opacity:0.2;", 12 characters, it does not.
            if (later >= 0 && later - o >= 13)
                o = later;
            const qsizetype valueAt = o + label.size();
            const qsizetype end = k.indexOf(u';', valueAt);
            opacity = chyslo(k.mid(valueAt, end < 0 ? -1 : end - valueAt)).value_or(previousOpacity);
        }

        // Percent becomes a fraction of the duration, and time may not run backwards: 50% followed
        // by 40% gives 0.5 twice.
        double time = *percent / 100;
        if (!kadry.isEmpty() && time < kadry.last().time)
            time = kadry.last().time;
        kadry.append({*matrix, opacity, time});
    }
    return kadry;
}

RozbirAnimacii rozibratyAnimaciyu(const QString& text) {
    static const QRegularExpression blockPattern(QStringLiteral("transform-origin:.*?<svg.*?g></div></div>"),
                                                 QRegularExpression::DotMatchesEverythingOption);
    // Here the dot stops at a line end, unlike in the block pattern, so an object's class and name
    // must stand on one line.
    static const QRegularExpression namePattern(QStringLiteral("class=\"object\".*?\"ch[^\"\\s]*"));

    QStringList blocks;
    for (auto it = blockPattern.globalMatch(text); it.hasNext();)
        blocks.append(it.next().captured());
    QStringList names;
    for (auto it = namePattern.globalMatch(text); it.hasNext();) {
        const QString match = it.next().captured();
        // The match ends inside the quoted name, so what follows its last quote is the name alone.
        names.append(match.mid(match.lastIndexOf(u'"') + 1));
    }
    // Names and blocks are joined by position, so with unequal counts the pairing could not be
    // relied on.
    if (names.size() != blocks.size())
        return {{}, QStringLiteral("ids != objs")};

    RozbirAnimacii rozbir;
    for (qsizetype i = 0; i < names.size(); ++i) {
        OpysObjekta objekt;
        objekt.name = names[i];
        const qsizetype a = text.indexOf(QStringLiteral("el_id_label_all") + objekt.name);
        // The duration is the second word before the first "s": in "el_id_label_allch1 2.5s" the
        // text is cut after 2.5.
        const qsizetype s = a < 0 ? -1 : text.indexOf(u's', a);
        const QStringList pieces = s < 0 ? QStringList() : text.mid(a, s - a).split(u' ');
        const std::optional<double> duration = pieces.size() >= 2 ? chyslo(pieces[1]) : std::nullopt;
        // A missing label also ends here, so `a` is a valid position when the key frames are read
        // from it.
        if (!duration)
            return {{}, QStringLiteral("no duration for ") + objekt.name};
        objekt.duration = *duration;

        std::optional<QList<KlyuchovyiKadr>> kadry = z4ytatyKadry(text, a);
        if (!kadry)
            return {{}, QStringLiteral("unreadable key frame of ") + objekt.name};
        objekt.kadry = std::move(*kadry);

        std::optional<Sprait> sprait = spraitZBloku(blocks[i]);
        if (!sprait)
            return {{}, QStringLiteral("unreadable transform-origin of ") + objekt.name};
        objekt.sprait = std::move(*sprait);
        rozbir.objekty.append(std::move(objekt));
    }
    return rozbir;
}
