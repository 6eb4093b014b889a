#pragma once
// Scene conventions the tap templates share: the root's child groups, reveals ("under_obj")
// paired with their objects by the class of their first child group, and the element under a
// tap.
#include "shablon.h"

#include "svg/svg_dom.h"

#include <QRectF>
#include <functional>

namespace vuzly_sceny {

inline constexpr const char* klasVidkryttya = "under_obj";
inline constexpr const char* klasObyekta = "object";

// A root child as a node with attributes (display, class); null for other kinds.
std::shared_ptr<SvgInheritableAttributesNode> atrybuty(const SvgNodePtr& node);
// The group exported under `id`, or null.
std::shared_ptr<SvgGroup> grupa(SvgDOM& dom, const QString& id);
// The class of a group's first child; none when the group has no child with attributes.
std::optional<QString> klasPershoyi(const SvgNodePtr& node);
// The first root child of class `klas` whose first child has class `pershyi`, or null.
std::shared_ptr<SvgInheritableAttributesNode> pershaDytynaKorenya(SvgDOM& dom, const QString& klas,
                                                                  const QString& pershyi);
// Hides every root child of class "under_obj".
void skhovatyVidkryttya(SvgDOM& dom);

// The scene elements, in document order (the root's child elements).
std::vector<pugi::xml_node> elementy(const DaniSceny& dani);
bool maye(const pugi::xml_node& element, const char* attribute);
bool ye(const pugi::xml_node& element, const char* attribute, const char* value);
QString atrybut(const pugi::xml_node& element, const char* attribute);

// Centre of the exported bounds of `id` in the image; none when it is not drawn.
std::optional<QPointF> tsentr(const ScalableImagePtr& image, const QString& id);

// What lies under a tap: the element whose narration to play, and the active element the tap is
// about with the class of its group's first child.
struct Torkannya {
    std::optional<QString> zvuk;       // the last hit carrying "data-correctsound"
    std::optional<QString> kandydat;   // the chosen active element
    std::optional<QString> klas;       // class of its group's first child; none: cannot be judged
};
// Walks the hits in order: every active element becomes the candidate, and the walk stops at
// the first one `dosyt` accepts.
Torkannya znaity(const DaniSceny& dani, const QStringList& hits,
                 const std::function<bool(const pugi::xml_node&)>& dosyt);

// The step test: no steps (or none left), or the first step is "g" followed by `groupId`.
bool krokPidkhodyt(const DaniSceny& dani, const QString& groupId);

}  // namespace vuzly_sceny
