/*
 * Free functions that read a scene through two parallel views: the render tree, where display and
 * style class live, and the XML document, where the data attributes live. An id links them,
 * through idLookup on one side and xmlMapId on the other. Nothing is remembered between calls, and
 * the only thing changed here is display, so a caller that hides reveals rebuilds the image
 * afterwards.
 */
#include "vuzly_sceny.h"

#include "svg/render/svg_dom_manager.h"

#include <cstring>

namespace vuzly_sceny {

std::shared_ptr<SvgInheritableAttributesNode> atrybuty(const SvgNodePtr& node) {
    return std::dynamic_pointer_cast<SvgInheritableAttributesNode>(node);
}

std::shared_ptr<SvgGroup> grupa(SvgDOM& dom, const QString& id) {
    return std::dynamic_pointer_cast<SvgGroup>(dom.idLookup().value(id));
}

std::optional<QString> klasPershoyi(const SvgNodePtr& node) {
    auto group = std::dynamic_pointer_cast<SvgGroup>(node);
    if (!group || group->children.empty()) return std::nullopt;
    auto first = atrybuty(group->children.front());
    if (!first) return std::nullopt;
    return first->styleClass();
}

std::shared_ptr<SvgInheritableAttributesNode> pershaDytynaKorenya(SvgDOM& dom, const QString& klas,
                                                                  const QString& pershyi) {
    for (const auto& child : dom.root->children) {
        auto node = atrybuty(child);
        // klasPershoyi gives an empty optional for a child it cannot read, and that equals no
        // string, so such a child is passed over even when `pershyi` is empty.
        if (node && node->styleClass() == klas && klasPershoyi(child) == pershyi) return node;
    }
    return nullptr;
}

void skhovatyVidkryttya(SvgDOM& dom) {
    for (const auto& child : dom.root->children) {
        auto node = atrybuty(child);
        if (node && node->styleClass() == QLatin1String(klasVidkryttya)) node->display = false;
    }
}

std::vector<pugi::xml_node> elementy(const DaniSceny& dani) {
    std::vector<pugi::xml_node> result;
    if (!dani.document) return result;
    for (pugi::xml_node child : dani.document->document_element().children())
        if (child.type() == pugi::node_element) result.push_back(child);
    return result;
}

bool maye(const pugi::xml_node& element, const char* attribute) {
    return bool(element.attribute(attribute));
}

bool ye(const pugi::xml_node& element, const char* attribute, const char* value) {
    const pugi::xml_attribute a = element.attribute(attribute);
    // Without the presence test a missing attribute would read as "" and match an empty `value`.
    return a && std::strcmp(a.value(), value) == 0;
}

QString atrybut(const pugi::xml_node& element, const char* attribute) {
    return QString::fromUtf8(element.attribute(attribute).value());
}

std::optional<QPointF> tsentr(const ScalableImagePtr& image, const QString& id) {
    if (!image) return std::nullopt;
    for (const ExportedID& exported : image->exportedIDs())
        if (exported.id == id) return exported.bounds.center();
    return std::nullopt;
}

Torkannya znaity(const DaniSceny& dani, const QStringList& hits,
                 const std::function<bool(const pugi::xml_node&)>& dosyt) {
    Torkannya result;
    for (const QString& id : hits) {
        const pugi::xml_node element = dani.xmlMapId.value(id);
        if (!element) continue;
        // Taken before the active test, so an inactive element can still be voiced.
        if (maye(element, "data-correctsound")) result.zvuk = id;
        if (!ye(element, "data-active", "true")) continue;
        // Each active hit overwrites the one before. With active hits A, B, C and only B accepted,
        // the result is B and C is not looked at, not even for its sound; with none accepted it is
        // C.
        result.klas = dani.svg ? klasPershoyi(dani.svg->dom().idLookup().value(id)) : std::nullopt;
        result.kandydat = id;
        if (dosyt(element)) break;
    }
    return result;
}

bool krokPidkhodyt(const DaniSceny& dani, const QString& groupId) {
    // Content gives one step per correct action; once they are used up nothing is demanded.
    if (!dani.kroky || dani.kroky->isEmpty()) return true;
    const QString& step = dani.kroky->front();
    // Step "g2" fits group "2"; an empty step fits no group.
    return step.size() >= 2 && step[0] == QLatin1Char('g') && QString(step[1]) == groupId;
}

}  // namespace vuzly_sceny
