/*
 * Plays drag-and-drop scenes in two modes. In the direct mode a right drop hides the object and
 * reveals an "end" element of its group; in the check mode objects sit in fields until the shown
 * "end" element is tapped. A press picks an object, moves shift it, and the release finds the
 * field and passes to the drop method of the mode. The state of play lives both in XML attributes
 * and in SVG nodes, which must be changed together, and SVG changes show only after
 * perebuduvaty().
 */
#include "tyagny_kydai.h"

#include "vymir_ruhu.h"

#include "svg/render/svg_dom_manager.h"
#include "svg/svg_parser.h"
#include "zvuk/progravach.h"

#include <QRandomGenerator>
#include <algorithm>

namespace {

QString atr(pugi::xml_node node, const char* name) {
    return QString::fromUtf8(node.attribute(name).value());
}

bool maye(pugi::xml_node node, const char* name) {
    return bool(node.attribute(name));
}

void vstanovyty(pugi::xml_node node, const char* name, const QString& value) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    attribute.set_value(value.toUtf8().constData());
}

pugi::xml_node pershyiElement(pugi::xml_node node) {
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element)
            return child;
    return {};
}

// Accepts null and returns null when the first child is not a group, so calls can be nested
// without checks in between.
std::shared_ptr<SvgGroup> pershaGrupa(const std::shared_ptr<SvgGroup>& group) {
    if (!group || group->children.empty())
        return nullptr;
    return std::dynamic_pointer_cast<SvgGroup>(group->children.front());
}

// The node that carries an object's drag offset.
std::shared_ptr<SvgInheritableAttributesNode> vuzolTyagnennya(const std::shared_ptr<SvgGroup>& object) {
    // The first nested group carries the placement (start or field transform), and the last child
    // of the group inside it carries the drag offset. Keeping them apart lets a release clear the
    // offset without losing the placement.
    const std::shared_ptr<SvgGroup> inner = pershaGrupa(pershaGrupa(object));
    if (!inner || inner->children.empty())
        return nullptr;
    return std::dynamic_pointer_cast<SvgInheritableAttributesNode>(inner->children.back());
}

std::optional<MutableAffine> peretvorennya(const QString& text) {
    SvgParser parser([](const QString&) {});
    return parser.getTransform(std::nullopt, text);
}

// Text that is not a number gives -1, which sorts before the keys from 0 up.
int klyuch(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : -1;
}

}  // namespace

EkranTyagnyKydai::EkranTyagnyKydai(Perevirky perevirky, const QString& shablon, Progravach* effects, QObject* parent)
    : Shablon(std::move(perevirky), parent), shablon(shablon), effects(effects) {}

void EkranTyagnyKydai::z4ytaty(DaniScenyPtr dani) {
    // Handing over the scene already being played changes nothing, so its progress is not reset.
    if (!dani || dani == this->dani() || !dani->svg || !dani->document)
        return;
    setDani(std::move(dani));
    dragged.reset();
    SvgDOM& dom = this->dani()->svg->dom();

    // Alpha 128 of 255 makes an object about half transparent. The style is tied to a class name,
    // so pointerMove() switches it on and vydalytyPidsvitku() off by editing the class alone.
    auto highlight = std::make_shared<Style>();
    highlight->setStyleClass(pidsvitka);
    highlight->groupAlpha = 128;
    dom.stylesheet[QString()].append(highlight);

    for (const SvgNodePtr& child : dom.root->children) {
        auto node = std::dynamic_pointer_cast<SvgInheritableAttributesNode>(child);
        if (!node)
            continue;
        // Splitting at spaces demands the whole word: "a under_obj" is hidden, "under_obj2" is
        // not.
        if (node->styleClass().split(u' ', Qt::SkipEmptyParts).contains(QStringLiteral("under_obj")))
            node->display = false;
        // Alpha 0 is also the mark for "not revealed yet" that the drop, check and hint code
        // tests, so these elements must start with it.
        if (child->id && atr(element(*child->id), "data-obj_type") == QStringLiteral("end"))
            node->groupAlpha = 0;
    }
    perebuduvaty();
    // The old entries hold groups and XML handles of the previous scene, and
    // create_if_no_all_fields() fills the list only when it is empty.
    fields.clear();
    create_if_no_all_fields();
    pyka()->doSpokoyu();
}

void EkranTyagnyKydai::create_if_no_all_fields() {
    if (!fields.isEmpty() || !dani())
        return;
    for (pugi::xml_node e : elementyKorenya()) {
        if (atr(e, "data-obj_type") != QStringLiteral("field"))
            continue;
        // The default goes into the XML and not just into the Pole, because the hint methods read
        // the attribute itself and must see the same groups.
        if (!maye(e, "data-group_id"))
            vstanovyty(e, "data-group_id", QStringLiteral("99999"));
        fields.append(Pole{grupa(atr(e, "id")), atr(e, "data-group_id").split(u','), e});
    }
}

std::shared_ptr<SvgGroup> EkranTyagnyKydai::grupa(const QString& id) {
    if (!dani() || !dani()->svg)
        return nullptr;
    return std::dynamic_pointer_cast<SvgGroup>(dani()->svg->dom().idLookup().value(id));
}

pugi::xml_node EkranTyagnyKydai::element(const QString& id) const {
    return dani() ? dani()->xmlMapId.value(id) : pugi::xml_node();
}

// Returns a separate list of handles, children without an id included, so a caller may append or
// remove nodes without disturbing its own loop.
QList<pugi::xml_node> EkranTyagnyKydai::elementyKorenya() const {
    QList<pugi::xml_node> list;
    if (!dani() || !dani()->document)
        return list;
    for (pugi::xml_node child : dani()->document->document_element().children())
        if (child.type() == pugi::node_element)
            list.append(child);
    return list;
}

// The first match in document order, or a null handle. Reading an attribute of a null handle gives
// empty text, so callers can pass the result on to atr().
pugi::xml_node EkranTyagnyKydai::pershyiZ(const char* attribute, const QString& value) const {
    for (pugi::xml_node e : elementyKorenya())
        if (maye(e, attribute) && atr(e, attribute) == value)
            return e;
    return {};
}

// The bounds come from the image last built; changes to the SVG nodes count only after
// perebuduvaty().
std::optional<QRectF> EkranTyagnyKydai::mezhi(const QString& id) const {
    if (!obraz())
        return std::nullopt;
    for (const ExportedID& exported : obraz()->exportedIDs())
        if (exported.id == id)
            return exported.bounds;
    return std::nullopt;
}

// Later children are painted over earlier ones, so moving the group to the end puts it on top. The
// order of the XML elements stays as it was.
void EkranTyagnyKydai::naverh(const std::shared_ptr<SvgGroup>& group) {
    std::vector<SvgNodePtr>& children = dani()->svg->dom().root->children;
    const auto found = std::find(children.begin(), children.end(), group);
    if (found != children.end()) {
        children.erase(found);
        children.push_back(group);
    }
    perebuduvaty();
}

// Takes the element out of the SVG tree, the id lookup, the id map and the XML. The id is read
// first and the XML node goes last, because `e` is a dead handle afterwards and must not be used
// again.
void EkranTyagnyKydai::vydaly(pugi::xml_node e) {
    const QString id = atr(e, "id");
    SvgDOM& dom = dani()->svg->dom();
    const SvgNodePtr group = dom.idLookup().value(id);
    std::vector<SvgNodePtr>& children = dom.root->children;
    children.erase(std::remove(children.begin(), children.end(), group), children.end());
    IdLookup lookup = dom.idLookup();
    lookup.remove(id);
    dom.setIDLookup(lookup);
    dani()->xmlMapId.remove(id);
    e.parent().remove_child(e);
}

void EkranTyagnyKydai::vydalytyPidsvitku() {
    if (!dani())
        return;
    // The leading space matches the way pointerMove() appends the class. remove() deletes each
    // occurrence, so a class added twice over overlapping fields goes in one call.
    static const QString withSpace = QStringLiteral(" ") + pidsvitka;
    for (const SvgNodePtr& child : dani()->svg->dom().root->children) {
        auto node = std::dynamic_pointer_cast<SvgInheritableAttributesNode>(child);
        if (node && node->styleClass().contains(withSpace))
            node->setStyleClass(QString(node->styleClass()).remove(withSpace));
    }
}

void EkranTyagnyKydai::pointerDown(QPointF p) {
    if (!dani())
        return;
    // The last suitable hit wins. An element that only has a sound is also accepted: it is voiced,
    // but without "data-active" no drag begins.
    std::optional<QString> d;
    for (const QString& id : lookup().hits(p)) {
        const pugi::xml_node e = element(id);
        const bool draggable = atr(e, "data-obj_type") != QStringLiteral("field") && maye(e, "data-active");
        if (draggable || maye(e, "data-correctsound"))
            d = id;
    }
    if (!d)
        return;
    if (perevirky.ozvu4ka)
        perevirky.ozvu4ka(*d);
    if (maye(element(*d), "data-active")) {
        dragged = d;
        if (const std::shared_ptr<SvgGroup> group = grupa(*d))
            naverh(group);
    }
}

void EkranTyagnyKydai::pointerMove(QPointF delta, QPointF p) {
    if (!dragged)
        return;
    const RuhPidVymirom ruh;
    const std::shared_ptr<SvgGroup> group = grupa(*dragged);
    // An object without the nested groups does not follow the pointer.
    if (const std::shared_ptr<SvgInheritableAttributesNode> z = vuzolTyagnennya(group)) {
        // Deltas add up in the translation column: moves of 3 and then 4 to the right leave an
        // offset of 7. The placement transform of the outer group is not touched.
        MutableAffine& t = z->transform ? *z->transform : z->transform.emplace();
        t.set(0, 2, t.get(0, 2) + delta.x());
        t.set(1, 2, t.get(1, 2) + delta.y());
    }
    if (!fields.isEmpty() && group) {
        // Clearing first and adding again on each move leaves the highlight on only while the
        // pointer is over a field.
        vydalytyPidsvitku();
        // Read before the rebuild below gives the lookup a new image.
        const QStringList hits = lookup().hits(p);
        for (const Pole& field : fields)
            if (field.group && field.group->id && hits.contains(*field.group->id))
                group->setStyleClass(group->styleClass() + QStringLiteral(" ") + pidsvitka);
    }
    perebuduvaty();
}

// Ends the drag without judging a drop: no report is made and the object keeps the offset it has.
void EkranTyagnyKydai::pointerCancel() {
    dragged.reset();
}

void EkranTyagnyKydai::pointerUp(QPointF p) {
    if (!dani())
        return;
    vydalytyPidsvitku();
    // The drag is closed before anything is judged, so none of the returns below leaves an object
    // stuck to the pointer.
    const std::optional<QString> d = dragged;
    dragged.reset();
    pugi::xml_node e = d ? element(*d) : pugi::xml_node();
    const pugi::xml_node h = pershyiZ("data-obj_type", QStringLiteral("end"));
    // The hits belong to the picture the child released on, so they are taken before the rebuilds
    // below and reused for both the check and the field search.
    const QStringList hits = lookup().hits(p);

    QList<pugi::xml_node> src;
    // Runs for a plain tap too, since that is how the check element is used. False means the
    // release is fully dealt with; true lets the drop go on, with `src` holding the field the
    // object came from, if any.
    if (rezhymPereviryty() && h && !perevirka(hits, src))
        return;

    const std::shared_ptr<SvgGroup> g = d ? grupa(*d) : nullptr;
    if (!g || fields.isEmpty()) {
        perebuduvaty();
        return;
    }
    const QString gid = atr(e, "data-group_id");
    // The offset is cleared before the drop is judged, so a refused object is already back at its
    // placement and an accepted one can take the field's transform without a leftover shift.
    if (const std::shared_ptr<SvgInheritableAttributesNode> z = vuzolTyagnennya(g))
        z->transform = MutableAffine::identity();
    perebuduvaty();

    // Among overlapping fields one that accepts the group ends the search; otherwise the last one
    // hit stays. With A taking "1" and B taking "2" under the pointer, group 1 gets A, while group
    // 3 gets B and counts there as a mistake in the direct mode.
    const Pole* field = nullptr;
    for (const Pole& candidate : fields) {
        if (!candidate.group || !candidate.group->id || !hits.contains(*candidate.group->id))
            continue;
        field = &candidate;
        if (candidate.acceptedGroups.contains(gid))
            break;
    }
    if (rezhymPereviryty())
        kydaiPereviryty(e, g, field, src, h);
    else
        kydaiPryamo(*d, e, gid, field);
}

bool EkranTyagnyKydai::perevirka(const QStringList& hits, QList<pugi::xml_node>& src) {
    if (hits.isEmpty()) {
        // Nothing under the pointer: the object stays where it was dropped.
        perebuduvaty();
        return false;
    }
    // While an object is dragged it has been raised to the top, so the last hit is normally that
    // object, and its "data-tpl5fld" names the field it is leaving.
    const QString last = hits.last();
    const pugi::xml_node m = element(last);
    if (m && maye(m, "data-tpl5fld")) {
        const QString from = atr(m, "data-tpl5fld");
        for (pugi::xml_node e : elementyKorenya())
            if (atr(e, "id") == from)
                src.append(e);
    }
    const pugi::xml_node h = pershyiZ("data-obj_type", QStringLiteral("end"));
    const std::shared_ptr<SvgGroup> hGroup = grupa(atr(h, "id"));
    // A drop that is not on the visible check element is not judged here and goes on as an
    // ordinary one.
    if (m != h || !hGroup || hGroup->groupAlpha == 0)
        return true;

    // Position i in the groups of the fields forms one solution, and one solution must hold in all
    // fields. With fields "1,2" and "3,4", obj_1 with obj_3 and obj_2 with obj_4 are right, but
    // obj_1 with obj_4 fails at both positions. Without fields there is no solution, so the check
    // counts as a mistake.
    const qsizetype solutions = fields.isEmpty() ? 0 : fields.first().acceptedGroups.size();
    for (qsizetype i = 0; i < solutions; ++i) {
        bool all = true;
        for (const Pole& field : fields) {
            // Fields with different numbers of solutions are outside the contract.
            if (i >= field.acceptedGroups.size()) {
                perebuduvaty();
                return false;
            }
            // The held id is cut at "_" and its second part compared: "obj_5" counts as group "5".
            const QStringList held = atr(field.element, "data-tpl5cur").split(u'_');
            if (!maye(field.element, "data-tpl5cur") || held.size() < 2 || held[1] != field.acceptedGroups[i]) {
                all = false;
                break;
            }
        }
        if (all) {
            if (perevirky.perevirka_gotovo)
                perevirky.perevirka_gotovo(last, nullptr);
            // Once hidden, the check element is no longer offered as a hint, because the hint
            // methods test display.
            if (const std::shared_ptr<SvgGroup> checked = grupa(last))
                checked->display = false;
            perebuduvaty();
            return false;
        }
    }
    if (perevirky.perevirka_pomylka)
        perevirky.perevirka_pomylka(last, nullptr, false);
    return true;
}

// Judges a drop in the direct mode. A drop beside the fields is not a mistake: pointerUp() has
// already put the object back and nothing is reported.
void EkranTyagnyKydai::kydaiPryamo(const QString& d, pugi::xml_node e, const QString& gid, const Pole* field) {
    if (!field)
        return;
    std::optional<QStringList>& kroky = dani()->kroky;
    // Without a scenario any order is allowed. Otherwise the front step must be "g" and the group,
    // of which one character is compared: "g2" lets group "2" through. An empty step list lets
    // nothing through.
    const bool step = !kroky || (!kroky->isEmpty() && kroky->first().size() >= 2 && kroky->first()[0] == u'g'
                                 && QString(kroky->first()[1]) == gid);
    if (atr(e, "data-correct") == QStringLiteral("true") && field->acceptedGroups.contains(gid) && step) {
        if (kroky && !kroky->isEmpty())
            kroky->removeFirst();
        std::shared_ptr<SvgGroup> result;
        // Takes the first "end" element of the group that is still hidden, so several objects of
        // one group reveal their places one by one in document order.
        for (pugi::xml_node r : elementyKorenya()) {
            if (atr(r, "data-obj_type") != QStringLiteral("end") || atr(r, "data-group_id") != gid)
                continue;
            const std::shared_ptr<SvgGroup> group = grupa(atr(r, "id"));
            if (group && group->groupAlpha == 0) {
                result = group;
                break;
            }
        }
        if (!result)
            return;
        result->groupAlpha = 255;
        if (const std::shared_ptr<SvgGroup> g = grupa(d))
            g->display = false;
        perebuduvaty();

        // Looks at all groups, not just this one: the last reveal is reported as the finish
        // instead of as a correct action, never as both.
        bool hiddenLeft = false;
        for (pugi::xml_node r : elementyKorenya()) {
            const std::shared_ptr<SvgGroup> group = grupa(atr(r, "id"));
            if (atr(r, "data-obj_type") == QStringLiteral("end") && group && group->groupAlpha == 0)
                hiddenLeft = true;
        }
        if (!hiddenLeft) {
            if (perevirky.perevirka_gotovo)
                perevirky.perevirka_gotovo(d, field);
        } else if (perevirky.perevirka_pravylno) {
            perevirky.perevirka_pravylno(d, field);
        }
        return;
    }
    if (perevirky.perevirka_pomylka)
        perevirky.perevirka_pomylka(d, field, false);
}

// Writes the start transform to the XML and to the SVG group alike, since a later swap copies the
// placement from both.
void EkranTyagnyKydai::naStart(pugi::xml_node object) {
    const QString start = atr(object, "data-start_trans");
    vstanovyty(pershyiElement(object), "transform", start);
    if (const std::shared_ptr<SvgGroup> placed = pershaGrupa(grupa(atr(object, "id"))))
        placed->transform = peretvorennya(start);
}

// Leaves the original in place for further copies and registers the clone in the SVG tree, the id
// lookup, the XML and the id map, the same places vydaly() clears. The clone carries no drag
// offset, because pointerUp() resets it before the drop.
std::pair<pugi::xml_node, std::shared_ptr<SvgGroup>> EkranTyagnyKydai::skopiyuvaty(
    pugi::xml_node e, const std::shared_ptr<SvgGroup>& g) {
    SvgDOM& dom = dani()->svg->dom();
    pugi::xml_node copy = e.parent().append_copy(e);
    vstanovyty(copy, "data-tpl5cloned", QStringLiteral("1"));
    auto groupCopy = std::dynamic_pointer_cast<SvgGroup>(g->clone());
    // The child count goes in front: with 12 root children "obj_5" becomes "12obj_5". The part
    // after "_" stays "5", so the check and the hints still read its group.
    const QString id = QString::number(dom.root->children.size()) + g->id.value_or(QString());
    groupCopy->id = id;
    // Only exported ids appear in the image's id list, from which mezhi() takes its bounds.
    groupCopy->idIsExported = true;
    dom.root->children.push_back(groupCopy);
    IdLookup lookup = dom.idLookup();
    lookup.insert(id, groupCopy);
    dom.setIDLookup(lookup);
    vstanovyty(copy, "id", id);
    dani()->xmlMapId.insert(id, copy);
    return {copy, groupCopy};
}

// Places, swaps or returns an object in the check mode. Two attributes link the pair and must
// agree: "data-tpl5cur" on the field holds the object's id, and "data-tpl5fld" on the object holds
// the field's id.
void EkranTyagnyKydai::kydaiPereviryty(pugi::xml_node e, const std::shared_ptr<SvgGroup>& g, const Pole* field,
                                       const QList<pugi::xml_node>& src, pugi::xml_node h) {
    const bool copyMode = dani()->scenario == QStringLiteral("copy");
    const std::shared_ptr<SvgGroup> hGroup = grupa(atr(h, "id"));
    if (!field) {
        if (hGroup)
            hGroup->groupAlpha = 0;
        if (!src.isEmpty()) {
            // The list is const, so a copy of the handle is used; it refers to the same node, and
            // the field really becomes free.
            pugi::xml_node(src.first()).remove_attribute("data-tpl5cur");
            // An object taken out of a field and dropped beside the fields is deleted if it is a
            // copy, since its original still stands; otherwise it returns to its start.
            if (copyMode) {
                vydaly(e);
            } else {
                naStart(e);
                // Back at its start the object no longer holds the field it left.
                e.remove_attribute("data-tpl5fld");
            }
        }
        perebuduvaty();
        return;
    }

    const QString fieldId = atr(field->element, "id");
    const bool occupied = maye(field->element, "data-tpl5cur");
    if (occupied) {
        const QString cur = atr(field->element, "data-tpl5cur");
        pugi::xml_node occupant;
        for (pugi::xml_node candidate : elementyKorenya()) {
            const bool holds = copyMode ? atr(candidate, "data-tpl5fld") == fieldId && maye(candidate, "data-tpl5fld")
                                        : atr(candidate, "id") == cur;
            if (holds) {
                occupant = candidate;
                break;
            }
        }
        if (occupant && !src.isEmpty()) {
            // Swap: the occupant moves to the field the dragged object came from.
            const pugi::xml_node from = src.first();
            vstanovyty(pershyiElement(occupant), "transform", atr(pershyiElement(from), "transform"));
            const std::shared_ptr<SvgGroup> occupantPlaced = pershaGrupa(grupa(atr(occupant, "id")));
            const std::shared_ptr<SvgGroup> fromPlaced = pershaGrupa(grupa(atr(from, "id")));
            if (occupantPlaced && fromPlaced)
                occupantPlaced->transform = fromPlaced->transform;
            perebuduvaty();
            vstanovyty(from, "data-tpl5cur", atr(occupant, "id"));
            vstanovyty(occupant, "data-tpl5fld", atr(from, "id"));
        } else if (occupant) {
            // The newcomer came from no field, so there is nowhere to swap to, and the occupant
            // has to leave.
            if (copyMode) {
                vydaly(occupant);
            } else {
                naStart(occupant);
                occupant.remove_attribute("data-tpl5fld");
            }
        }
    } else if (!src.isEmpty()) {
        // A move from one field to a free one: the field left behind must be marked empty, or it
        // would still count as filled.
        pugi::xml_node(src.first()).remove_attribute("data-tpl5cur");
    }

    // In the copy mode an object not coming from a field is a source: it stays, and its clone is
    // placed. In the other cases the object itself moves, so everything below works on `placed`,
    // not on `e`.
    std::shared_ptr<SvgGroup> placedGroup = g;
    pugi::xml_node placed = e;
    if (!copyMode || !src.isEmpty())
        naverh(g);
    else
        std::tie(placed, placedGroup) = skopiyuvaty(e, g);

    const pugi::xml_node fieldFirst = pershyiElement(field->element);
    pugi::xml_node placedFirst = pershyiElement(placed);
    // A field without a transform stands at the origin of its parent, so the object must lose its
    // own transform rather than keep the old one.
    if (maye(fieldFirst, "transform"))
        vstanovyty(placedFirst, "transform", atr(fieldFirst, "transform"));
    else
        placedFirst.remove_attribute("transform");
    vstanovyty(placed, "data-tpl5fld", fieldId);
    const std::shared_ptr<SvgGroup> fieldPlaced = pershaGrupa(field->group);
    if (const std::shared_ptr<SvgGroup> objectPlaced = pershaGrupa(placedGroup))
        objectPlaced->transform = fieldPlaced ? fieldPlaced->transform : std::nullopt;
    perebuduvaty();
    // Taken from `placed`, because a clone has a new id. This comes last so that it overrides the
    // former occupant's id.
    vstanovyty(field->element, "data-tpl5cur", atr(placed, "id"));

    // The check element appears once each field holds something, right or wrong; whether it is
    // right is decided by perevirka() when it is tapped.
    const bool allFilled = std::all_of(fields.begin(), fields.end(),
                                       [](const Pole& f) { return maye(f.element, "data-tpl5cur"); });
    if (allFilled && hGroup) {
        hGroup->groupAlpha = 255;
        perebuduvaty();
    }
}

QList<pugi::xml_node> EkranTyagnyKydai::polyaDlyaPidkazky() const {
    QList<pugi::xml_node> order;
    for (pugi::xml_node e : elementyKorenya())
        if (atr(e, "data-obj_type") == QStringLiteral("field"))
            order.append(e);
    const bool byId = rezhymPereviryty();
    // In the check mode the number after the first "_" of the id counts, so "field_3" gives 3; in
    // the direct mode it is the first group, so "4,7" gives 4. A stable sort keeps equal keys in
    // document order.
    auto key = [byId](pugi::xml_node e) {
        if (byId) {
            const QString id = atr(e, "id");
            const qsizetype underscore = id.indexOf(u'_');
            return underscore < 0 ? -1 : klyuch(id.mid(underscore + 1));
        }
        return klyuch(atr(e, "data-group_id").section(u',', 0, 0));
    };
    std::stable_sort(order.begin(), order.end(), [&](pugi::xml_node a, pugi::xml_node b) { return key(a) < key(b); });
    return order;
}

bool EkranTyagnyKydai::pidkazkaPryamo(pugi::xml_node& target, pugi::xml_node& destinationField) {
    const std::optional<QStringList>& kroky = dani()->kroky;
    // A step that starts with "g" limits the hint to its group, read as one character just as
    // kydaiPryamo() does. With any other step the hint goes by the order of the fields.
    const bool bySteps = kroky && !kroky->isEmpty() && kroky->first().startsWith(u'g');
    const QString stepGroup = bySteps ? kroky->first().mid(1, 1) : QString();
    for (pugi::xml_node f : polyaDlyaPidkazky()) {
        const QStringList accepted = atr(f, "data-group_id").split(u',');
        for (const QString& a : accepted) {
            if (bySteps && !accepted.contains(stepGroup))
                continue;
            const QString wanted = bySteps ? stepGroup : a;
            for (pugi::xml_node e : elementyKorenya()) {
                if (atr(e, "data-obj_type") != QStringLiteral("start") || atr(e, "data-correct") != QStringLiteral("true")
                    || atr(e, "data-group_id") != wanted)
                    continue;
                const std::shared_ptr<SvgGroup> group = grupa(atr(e, "id"));
                // Objects already placed are hidden by kydaiPryamo(), so display tells which ones
                // are still to be moved.
                if (group && group->display) {
                    target = e;
                    destinationField = f;
                    return true;
                }
            }
        }
    }
    return false;
}

// Finds the first field that does not fit the solution the child seems to be building and names
// the object it needs. False means no such hint was found, which includes the case of all fields
// fitting together.
bool EkranTyagnyKydai::pidkazkaPereviryty(pugi::xml_node& target, pugi::xml_node& destinationField) {
    const QList<pugi::xml_node> order = polyaDlyaPidkazky();
    auto held = [](pugi::xml_node f) {
        return maye(f, "data-tpl5cur") ? atr(f, "data-tpl5cur").section(u'_', -1) : QStringLiteral("-100");
    };

    // The first pass guesses the solution from a field that is already right. With fields "1,2"
    // (empty) and "3,4" (holding 4), b becomes 1, so the hint for the first field is obj_2. Fields
    // whose groups are all equal are skipped, as they fit every solution.
    qsizetype b = 0;
    for (pugi::xml_node f : order) {
        const QStringList accepted = atr(f, "data-group_id").split(u',');
        const bool allEqual = accepted.size() > 1 && accepted.count(accepted.first()) == accepted.size();
        const qsizetype position = allEqual ? -1 : accepted.indexOf(held(f));
        if (position >= 0) {
            b = position;
            break;
        }
    }

    // The second pass narrows the solutions still possible to positions s up to, but not
    // including, t. Fields "1,1,2" holding 1 and "3,4,5" holding 5: the first leaves s = 0 and t =
    // 2, so 5 is not found in "3,4", and the hint is obj_3 for the second field.
    qsizetype s = 0;
    std::optional<qsizetype> t;
    for (pugi::xml_node f : order) {
        const QStringList accepted = atr(f, "data-group_id").split(u',');
        if (!t)
            t = accepted.size();
        const QString x = held(f);
        const QStringList range = accepted.mid(s, std::max<qsizetype>(0, *t - s));
        const qsizetype k = range.indexOf(x);
        const qsizetype l = range.lastIndexOf(x);
        if (!accepted.contains(x) || k < 0) {
            const qsizetype wanted = std::max<qsizetype>(b, 0);
            if (wanted >= accepted.size())
                return false;
            target = pershyiZ("id", QStringLiteral("obj_") + accepted[wanted]);
            destinationField = f;
            return bool(target);
        }
        // k and l count from the old s, so s must be changed last.
        b = s + k;
        t = s + l + 1;
        s = s + k;
    }
    return false;
}

// Makes the same choice as clickOsnovHelper(), but without sound, report or movement of the hand.
std::optional<Shablon::Krok> EkranTyagnyKydai::nastupnyiKrok() {
    if (!dani()) return std::nullopt;
    pugi::xml_node target, destinationField;
    if (rezhymPereviryty() ? pidkazkaPereviryty(target, destinationField) : pidkazkaPryamo(target, destinationField))
        return Krok{atr(target, "id"), atr(destinationField, "id")};
    if (!rezhymPereviryty()) return std::nullopt;
    // Every field is filled: the check element is next.
    const pugi::xml_node h = pershyiZ("data-obj_type", QStringLiteral("end"));
    const std::shared_ptr<SvgGroup> hGroup = grupa(atr(h, "id"));
    if (!hGroup || !hGroup->display) return std::nullopt;
    return Krok{atr(h, "id"), atr(h, "id")};
}

void EkranTyagnyKydai::clickOsnovHelper() {
    if (!dani())
        return;
    if (effects)
        effects->playAsset(QStringLiteral("igry/nyav.mp3"));
    pyka()->zrushyty(QRandomGenerator::global()->generateDouble(), QRandomGenerator::global()->generateDouble());
    // Reported before a target is looked for, so asking for help counts even when there is nothing
    // to point at.
    if (perevirky.perevirka_pomylka)
        perevirky.perevirka_pomylka(std::nullopt, nullptr, true);

    pugi::xml_node target, destinationField;
    const bool found = rezhymPereviryty() ? pidkazkaPereviryty(target, destinationField)
                                          : pidkazkaPryamo(target, destinationField);
    if (!found) {
        if (!rezhymPereviryty())
            return;
        const pugi::xml_node h = pershyiZ("data-obj_type", QStringLiteral("end"));
        const std::shared_ptr<SvgGroup> hGroup = grupa(atr(h, "id"));
        if (!hGroup || !hGroup->display)
            return;
        target = destinationField = h;
    }
    const std::optional<QRectF> targetBounds = mezhi(atr(target, "id"));
    if (!targetBounds)
        return;

    std::optional<QRectF> destinationBounds = mezhi(atr(destinationField, "id"));
    if (!rezhymPereviryty()) {
        const QString gid = atr(target, "data-group_id");
        // In the direct mode the hand flies to the hidden "end" element that the drop would
        // reveal, chosen as in kydaiPryamo(); the centre of the field is used only if that element
        // has no bounds.
        for (pugi::xml_node r : elementyKorenya()) {
            const std::shared_ptr<SvgGroup> group = grupa(atr(r, "id"));
            if (atr(r, "data-obj_type") == QStringLiteral("end") && atr(r, "data-group_id") == gid && group
                && group->groupAlpha == 0) {
                if (const std::optional<QRectF> endBounds = mezhi(atr(r, "id")))
                    destinationBounds = endBounds;
                break;
            }
        }
    }
    // Stored for pykaTransEnd(), which needs it when the first flight is over, and so set before
    // vkazaty() starts that flight.
    destination = destinationBounds ? destinationBounds->center() : targetBounds->center();
    pyka()->vkazaty(targetBounds->center());
}

// The extra 1 in x keeps the second leg a real change of position when object and destination
// coincide, as with the check element: from x = 500 the hand goes on to 501.
void EkranTyagnyKydai::pykaTransEnd() {
    // At full size the hand has reached the object: it shrinks on its way on to where the object
    // belongs; back at the small size it has arrived there and fades.
    if (pyka()->scale() > Pyka::masshtabSpokii)
        pyka()->dolitaty(QPointF(destination.x() + 1, destination.y()));
    else
        pyka()->zgasnuty();
}

void EkranTyagnyKydai::pykaOpacityEnd() {
    // Needs no test here, since pislyaZgasannya() moves the hand only when its opacity is 0.
    pyka()->pislyaZgasannya();
}
