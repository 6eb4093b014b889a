/*
 * Splits side-by-side elements into one markup text each, in their order, by parsing the list as
 * XML and printing each element on its own.
 */
#include "ui/ekrany/ikony_spysku.h"

#include <pugixml.hpp>
#include <sstream>

QStringList rozibratyIkony(const QByteArray& html) {
    pugi::xml_document doc;
    // The elements have no common parent, so one is put around them to make a single-rooted
    // document.
    const QByteArray wrapped = "<root>" + html + "</root>";
    if (!doc.load_buffer(wrapped.constData(), size_t(wrapped.size()))) return {};
    QStringList icons;
    for (pugi::xml_node child : doc.child("root").children()) {
        // Text and comments between the elements are not pictures and would shift the icons'
        // positions.
        if (child.type() != pugi::node_element) continue;
        std::ostringstream out;
        child.print(out, "", pugi::format_raw);
        icons << QString::fromStdString(out.str());
    }
    return icons;
}
