/*
 * Turns the bytes or text of a scene into a Scena. The path runs from resolving the file through
 * UTF-8 decoding to the text stage, where animation scenes stop after the rewrite, while others
 * are parsed, stripped of other languages, written back to text and indexed by id. A stage that
 * fails returns no scene and a short reason.
 */
#include "scena.h"

#include "faily_paketu.h"

#include <QFile>
#include <QStringDecoder>
#include <sstream>

QString zrobytyVlu4nymy(QString text) {
    return text.replace(QStringLiteral("fill-opacity=\"0\""), QStringLiteral("fill-opacity=\"0.01\""));
}

void vidfiltruvatyMovu(pugi::xml_document& document) {
    const pugi::xpath_node_set marked = document.select_nodes("//*[@data-scene-lang]");
    // Last first: a nested element goes before its ancestor, so no handle outlives its node.
    for (std::size_t i = marked.size(); i-- > 0;) {
        pugi::xml_node element = marked[i].node();
        if (std::string_view(element.attribute("data-scene-lang").value()) != "ukr")
            element.parent().remove_child(element);
    }
}

ScenaAboPomylka zavantazhytyScenuZTekstu(const QString& text, bool animation) {
    Scena scena;
    scena.tekst = zrobytyVlu4nymy(text);
    if (animation)
        return {std::move(scena), {}};

    // The handles in xmlMapId point into this document. Holding it by shared_ptr keeps its address
    // when the Scena is moved, so they stay valid while the document is shared.
    scena.document = std::make_shared<pugi::xml_document>();
    const QByteArray utf8 = scena.tekst.toUtf8();
    const pugi::xml_parse_result parsed =
        scena.document->load_buffer(utf8.constData(), std::size_t(utf8.size()), scenaParseOptions, pugi::encoding_utf8);
    if (!parsed)
        return {std::nullopt, QStringLiteral("not well-formed XML at byte %1: %2")
                                  .arg(parsed.offset).arg(QString::fromUtf8(parsed.description()))};
    if (!scena.document->document_element())
        return {std::nullopt, QStringLiteral("no root element")};
    // Filtering comes before both the writing and the indexing, so the text and the id map
    // describe the same elements.
    vidfiltruvatyMovu(*scena.document);

    std::ostringstream written;
    scena.document->save(written, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    scena.tekst = QString::fromStdString(written.str());

    for (pugi::xml_node child : scena.document->document_element().children()) {
        const pugi::xml_attribute id = child.attribute("id");
        if (child.type() != pugi::node_element || !id)
            continue;
        const QString key = QString::fromUtf8(id.value());
        // With a repeated id the list keeps the first position but the map ends with the last
        // element: two children "a" give one "a" in ids and the second node in xmlMapId.
        if (!scena.xmlMapId.contains(key))
            scena.ids.append(key);
        scena.xmlMapId.insert(key, child);
    }
    return {std::move(scena), {}};
}

ScenaAboPomylka zavantazhytyScenu(const QString& materials, const QString& path, bool animation) {
    const auto filePath = failPaketu(materials, path);
    if (!filePath)
        return {std::nullopt, QStringLiteral("leads outside the package")};
    QFile file(*filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("cannot be read")};
    return zavantazhytyScenuZBaitiv(file.readAll(), animation);
}

ScenaAboPomylka zavantazhytyScenuZBaitiv(const QByteArray& bytes, bool animation) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion runs when the result becomes a QString, so hasError() can only be asked after
    // this line.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {std::nullopt, QStringLiteral("not UTF-8 text")};
    return zavantazhytyScenuZTekstu(text, animation);
}
