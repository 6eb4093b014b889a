#pragma once
// Loading a scene file for the task screen: invisible shapes made hittable, elements of other
// languages removed, and the scene elements (the root's children with an id) mapped by id.
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <pugixml.hpp>

struct Scena {
    QString tekst;                                  // the text handed on to the SVG engine
    std::shared_ptr<pugi::xml_document> document;   // none for animation scenes
    QHash<QString, pugi::xml_node> xmlMapId;        // scene elements by id
    QStringList ids;                                // their ids in document order
};

struct ScenaAboPomylka {
    std::optional<Scena> scena;
    QString pomylka;  // why the scene could not be loaded
};

// fill-opacity="0" becomes fill-opacity="0.01", exactly that text and nothing else.
QString zrobytyVlu4nymy(QString text);

// Removes every element whose "data-scene-lang" is not "ukr", with its content.
void vidfiltruvatyMovu(pugi::xml_document& document);

// The scene text after loading; animation scenes only get the fill-opacity rewrite.
ScenaAboPomylka zavantazhytyScenuZTekstu(const QString& text, bool animation);
// The same for the bytes of a scene file, which must be UTF-8 text.
ScenaAboPomylka zavantazhytyScenuZBaitiv(const QByteArray& bytes, bool animation);
// The scene file M + `path` (through failPaketu: a path leading outside M is not read).
ScenaAboPomylka zavantazhytyScenu(const QString& materials, const QString& path, bool animation);

// The XML parse options scenes are read with (whitespace and comments kept, so the text written
// back is the text read, less what was removed).
inline constexpr unsigned scenaParseOptions = pugi::parse_default | pugi::parse_declaration
                                              | pugi::parse_doctype | pugi::parse_comments
                                              | pugi::parse_pi | pugi::parse_ws_pcdata;
