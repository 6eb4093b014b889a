#include "dostupnist.h"

#include <QAccessible>
#include <QSet>
#include <QTest>

QString opysElementa(QQuickItem* item) {
    QString text = QString::fromLatin1(item->metaObject()->className()).section("_QML", 0, 0);
    if (!item->objectName().isEmpty()) text += " \"" + item->objectName() + "\"";
    int named = 0;
    for (QQuickItem* up = item->parentItem(); up && named < 3; up = up->parentItem())
        if (!up->objectName().isEmpty()) {
            text += " in \"" + up->objectName() + "\"";
            ++named;
        }
    return text;
}

namespace {

// Accessible.* of an item, when it has set any: the attached object is the item's child.
QObject* dostupnist(QObject* item) {
    for (QObject* child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0) return child;
    return nullptr;
}

QString vlasneImya(QObject* item) {
    const QObject* attached = dostupnist(item);
    return attached ? attached->property("name").toString().trimmed() : QString();
}

bool ignorovanyi(QObject* item) {
    const QObject* attached = dostupnist(item);
    return attached && attached->property("ignored").toBool();
}

bool inherits(const QObject* object, std::initializer_list<const char*> types) {
    return std::any_of(types.begin(), types.end(), [&](const char* type) { return object->inherits(type); });
}

bool knopkaQt(const QObject* item) { return item->inherits("QQuickAbstractButton"); }

bool kontrolQt(const QObject* item) {
    return inherits(item, {"QQuickAbstractButton", "QQuickTextInput", "QQuickTextEdit", "QQuickComboBox",
                           "QQuickSlider", "QQuickRangeSlider", "QQuickSpinBox", "QQuickDial"});
}

QString imya(QQuickItem* item) {
    const QString own = vlasneImya(item);
    if (!own.isEmpty() || !knopkaQt(item)) return own;
    return item->property("text").toString().trimmed();
}

bool maRol(QQuickItem* item) {
    if (kontrolQt(item)) return true;
    const QObject* attached = dostupnist(item);
    const int role = attached ? attached->property("role").toInt() : QAccessible::NoRole;
    return role != QAccessible::NoRole && role != QAccessible::Client && role != QAccessible::Pane;
}


Kontrol kontrol(QQuickItem* item) { return {item, imya(item), maRol(item), opysElementa(item)}; }

// The item a tap area sits in: its parent, or the control whose content that parent is.
QQuickItem* vlasnyk(QQuickItem* area) {
    QQuickItem* parent = area->parentItem();
    QQuickItem* control = parent ? parent->parentItem() : nullptr;
    if (control && control->inherits("QQuickControl") && control->property("contentItem").value<QQuickItem*>() == parent)
        return control;
    return parent;
}

// A tap area's control: itself when it carries the name, else the item it sits in.
Kontrol kontrolOblasti(QQuickItem* area, bool areaIsItem) {
    if (areaIsItem && !vlasneImya(area).isEmpty()) return kontrol(area);
    Kontrol owner = kontrol(vlasnyk(area));
    if (owner.imya.isEmpty()) owner.opys = opysElementa(area) + " (" + owner.opys + ")";
    return owner;
}

// The parts a control of Qt Quick Controls is drawn with (a combo box shows its text in a text
// field of its own) are no controls; what else sits in it (a field's clear button) is.
bool chastynaKontrolu(const QQuickItem* item, const QQuickItem* child) {
    if (!kontrolQt(item)) return false;
    for (const char* part : {"contentItem", "background", "indicator"})
        if (item->property(part).value<QQuickItem*>() == child) return true;
    return false;
}

bool tapHandler(const QObject* object) {
    return object->inherits("QQuickTapHandler") && object->property("enabled").toBool();
}

void obiity(QQuickItem* item, QList<Kontrol>& found, QSet<QQuickItem*>& seen) {
    if (!item->isVisible() || item->opacity() <= 0) return;
    auto add = [&](const Kontrol& k) {
        if (k.item && !seen.contains(k.item)) {
            seen.insert(k.item);
            found << k;
        }
    };
    if (!ignorovanyi(item)) {
        if (inherits(item, {"QQuickMouseArea", "QQuickMultiPointTouchArea"})) {
            if (item->isEnabled()) add(kontrolOblasti(item, true));
        } else if (kontrolQt(item)) {
            add(kontrol(item));
        } else if (item->activeFocusOnTab()) {
            add(kontrol(item));
        }
    }
    for (QObject* child : item->children())
        if (tapHandler(child) && item->isEnabled()) add(kontrol(item));
    for (QQuickItem* child : item->childItems())
        if (!chastynaKontrolu(item, child)) obiity(child, found, seen);
}

}  // namespace

QList<Kontrol> kontroli(QQuickItem* root) {
    QList<Kontrol> found;
    QSet<QQuickItem*> seen;
    obiity(root, found, seen);
    return found;
}

QStringList bezImen(QQuickItem* root) {
    QStringList missing;
    for (const Kontrol& k : kontroli(root)) {
        if (k.imya.isEmpty()) missing << "no name: " + k.opys;
        else if (!k.maRol) missing << "no role: " + k.opys + " \"" + k.imya + "\"";
    }
    return missing;
}

QStringList neDosyazhni(QQuickWindow& window, const QList<Kontrol>& kontroli) {
    // Round the whole chain once: until the focus is back where the first Tab put it.
    QSet<QQuickItem*> reached;
    QTest::keyClick(&window, Qt::Key_Tab);
    QQuickItem* first = window.activeFocusItem();
    reached.insert(first);
    for (int i = 0; i < 4 * kontroli.size() + 20; ++i) {
        QTest::keyClick(&window, Qt::Key_Tab);
        if (window.activeFocusItem() == first) break;
        reached.insert(window.activeFocusItem());
    }
    QStringList missed;
    for (const Kontrol& k : kontroli)
        if (!reached.contains(k.item)) missed << k.opys + " \"" + k.imya + "\"";
    return missed;
}
