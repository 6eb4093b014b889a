/*
 * Drives the application's window from a test. A depth-first walk over the window's objects finds
 * what is showing by object name or text, waits poll that walk while Qt's event loop keeps
 * running, and input goes in at window coordinates through QTest. The taps, long press, drag and
 * two-finger touch first wait for the navigator to stop moving. On top of these sit the longer
 * routes through catalogue, topics and carousel to a task. `window` must be set before any search
 * or input.
 */
#include "zhurnal.h"

#include <QDir>

#include <QQuickItem>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace zhurnal {

namespace {

// `povnistyu`: a popup counts only once it has finished opening (taps during its entrance land
// elsewhere); otherwise also while it opens or closes.
bool vydymyi(QObject* object, bool povnistyu) {
    // isVisible() already counts hidden ancestors, but opacity is the item's own: a faded-out
    // parent hides its children only because the walk stops at the parent.
    if (auto* item = qobject_cast<QQuickItem*>(object)) return item->isVisible() && item->opacity() > 0;
    const QVariant opened = object->property("opened");
    if (povnistyu && opened.isValid() && !opened.toBool()) return false;
    const QVariant visible = object->property("visible");
    // An object with no `visible` property, such as a plain QtObject, counts as showing, so the
    // walk can pass through it and find it by name.
    return !visible.isValid() || visible.toBool();
}

// Depth first over both the visual and the object trees; invisible items hide their children.
QObject* shukaty(QObject* object, const std::function<bool(QObject*)>& pidkhodyt, QSet<QObject*>& bachyly,
                 bool povnistyu = true) {
    if (!object || bachyly.contains(object)) return nullptr;
    // The same object can be reached as a visual child, as a QObject child and through a popup's
    // item; marking it on entry keeps the walk from repeating or looping.
    bachyly.insert(object);
    if (!vydymyi(object, povnistyu)) return nullptr;
    if (pidkhodyt(object)) return object;
    QList<QObject*> next;
    if (auto* item = qobject_cast<QQuickItem*>(object))
        for (QQuickItem* child : item->childItems()) next << child;
    next << object->children();
    // Steps from a popup into the item it is drawn with, so its contents are found below the popup
    // itself.
    if (QQuickItem* own = Ruky::yakItem(object); own && own != object) next << own;
    for (QObject* child : next)
        if (QObject* found = shukaty(child, pidkhodyt, bachyly, povnistyu)) return found;
    return nullptr;
}

}  // namespace

QQuickItem* Ruky::yakItem(QObject* object) {
    if (auto* item = qobject_cast<QQuickItem*>(object)) return item;
    // A Popup shows itself through its own item.
    if (object && object->metaObject()->indexOfProperty("contentItem") >= 0) {
        const QVariant content = object->property("contentItem");
        // The content item sits inside the popup's own item, so its parent covers the whole popup,
        // padding included.
        if (auto* item = content.value<QQuickItem*>()) return item->parentItem();
    }
    return nullptr;
}

QObject* Ruky::znaity(const QString& name, QObject* root) const {
    QSet<QObject*> bachyly;
    return shukaty(root ? root : window->contentItem(), [&](QObject* o) { return o->objectName() == name; },
                   bachyly);
}

QQuickItem* Ruky::item(const QString& name, QObject* root) const { return yakItem(znaity(name, root)); }

bool Ruky::zniklo(const QString& name, int ms) const {
    return chekaty([&] {
        QSet<QObject*> bachyly;
        // Passing false keeps a closing popup in the count. A null from `item` is weaker: it may
        // only mean that the popup is still moving.
        return !shukaty(window->contentItem(), [&](QObject* o) { return o->objectName() == name; }, bachyly, false);
    }, ms);
}

QQuickItem* Ruky::zTekstom(const QString& text, QObject* root) const {
    QSet<QObject*> bachyly;
    return yakItem(shukaty(root ? root : window->contentItem(), [&](QObject* o) {
        return qobject_cast<QQuickItem*>(o) && o->property("text").toString() == text;
    }, bachyly));
}

bool Ruky::chekaty(const std::function<bool()>& umova, int ms) const { return QTest::qWaitFor(umova, ms); }

QQuickItem* Ruky::chekatyNa(const QString& name, int ms, QObject* root) const {
    QQuickItem* found = nullptr;
    chekaty([&] { return (found = item(name, root)) != nullptr; }, ms);
    // A non-fatal check: the test is marked failed but runs on with null, which `natysnuty`
    // ignores, so the two calls can be chained.
    EXPECT_NE(found, nullptr) << "never shown: " << name.toStdString();
    return found;
}

void Ruky::natysnuty(QQuickItem* item) const {
    if (!item) return;
    // Wait before working out the centre: on a sliding page the point would be out of date by the
    // time of the click.
    spokii();
    natysnuty(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
}

void Ruky::spokii() const {
    // The navigator takes no input while a page comes in or goes out.
    chekaty([&] {
        QObject* stack = znaity(QStringLiteral("navigator"));
        // With no navigator there is nothing to wait for.
        return !stack || !stack->property("busy").toBool();
    });
}

void Ruky::natysnuty(QPointF scene) const {
    spokii();
    QTest::mouseClick(window, Qt::LeftButton, {}, scene.toPoint());
}

void Ruky::dvomaPalcyamy(QPointF a, QPointF b) const {
    spokii();
    static QPointingDevice* const screen = QTest::createTouchDevice();
    // Each sequence is sent when its temporary dies at the end of the statement, so both presses
    // arrive in one touch event and both releases in the next.
    QTest::touchEvent(window, screen).press(0, a.toPoint()).press(1, b.toPoint());
    QTest::touchEvent(window, screen).release(0, a.toPoint()).release(1, b.toPoint());
}

void Ruky::dovgoNatysnuty(QQuickItem* item) const {
    spokii();
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    // qWait keeps handling events, so the application's hold timer can fire meanwhile.
    QTest::qWait(1200);  // a long press is a press held this long
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
}

void Ruky::tyagnuty(QPointF from, QPointF to) const {
    spokii();
    QTest::mousePress(window, Qt::LeftButton, {}, from.toPoint());
    constexpr int kroky = 12;
    for (int i = 1; i <= kroky; ++i) {
        // From (100, 100) to (220, 160) each step adds (10, 5): i = 1 gives (110, 105), i = 12 the
        // end point. The cast keeps i / kroky from being integer division, which would be 0 until
        // the last step.
        const QPointF at = from + (to - from) * (double(i) / kroky);
        QTest::mouseMove(window, at.toPoint(), 16);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, to.toPoint(), 16);
}

void Ruky::nabraty(const QString& text) const {
    for (const QChar ch : text) {
        // The character travels as the event's text, so letters without a Qt key code, Cyrillic
        // ones included, can be typed.
        QTest::sendKeyEvent(QTest::Press, window, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void Ruky::klavisha(Qt::Key key) const { QTest::keyClick(window, key); }

std::optional<QPointF> Scena::tsentr(const QString& id) const {
    if (!obraz || !shablon || !shablon->obraz() || !shablon->lookup().transform()) return std::nullopt;
    for (const ExportedID& exported : shablon->obraz()->exportedIDs())
        if (exported.id == id)
            return obraz->mapToScene(shablon->lookup().transform()->fromSICoordinate(exported.bounds.center()));
    return std::nullopt;
}

void znimokNevdachi(QQuickWindow* window, const char* who) {
    if (!window) return;
    // Needs a running test: current_test_info() is null outside one.
    const QString name = QDir::temp().filePath(QStringLiteral("brinzola-%1-%2.png").arg(QLatin1String(who),
        QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->name())));
    window->grabWindow().save(name);
    std::fprintf(stderr, "%s: the window at the failure: %s\n", who, qPrintable(name));
}

QQuickItem* ekranGry(const Ruky& ruky) {
    QObject* stack = ruky.znaity(QStringLiteral("navigator"));
    // Null during a transition too, so waiting for non-null also waits for the page to settle.
    if (!stack || stack->property("busy").toBool()) return nullptr;
    auto* top = stack->property("currentItem").value<QQuickItem*>();
    return top && top->objectName() == QLatin1String("EkranGry") ? top : nullptr;
}

bool katalog(const Ruky& ruky, int kod) {
    if (!ruky.chekatyNa("kartka" + QString::number(kod))) return false;
    if (QQuickItem* error = ruky.item(QStringLiteral("pomylka")))
        ruky.natysnuty(ruky.chekatyNa(QStringLiteral("zakryty"), kroku, error));
    return ruky.zniklo(QStringLiteral("pomylka"));
}

bool vidkrytyZadachu(const Ruky& ruky, int kod, int tema, int zadacha) {
    if (!katalog(ruky, kod)) return false;
    ruky.natysnuty(ruky.chekatyNa("kartka" + QString::number(kod)));
    // Loaded topics are not enough: the screen's parent must also have reached full opacity before
    // a card is tapped.
    if (!ruky.chekaty([&] {
            QObject* stan = ruky.znaity(QStringLiteral("temyStan"));
            QQuickItem* screen = ruky.item(QStringLiteral("EkranTem"));
            return stan && stan->property("gotovo").toBool() && screen && screen->parentItem() &&
                   screen->parentItem()->opacity() >= 1;
        }))
        return false;
    ruky.natysnuty(ruky.chekatyNa("tema" + QString::number(tema)));
    QQuickItem* carousel = ruky.chekatyNa(QStringLiteral("karusel"));
    QQuickItem* page = nullptr;
    if (!ruky.chekaty([&] {
            page = carousel->property("currentItem").value<QQuickItem*>();
            // The index may change before the scrolling ends. With pages 1366 wide, page 2 lies at
            // x = 2732: contentX 2400 is still moving, 2731.5 counts as settled.
            return carousel->property("currentIndex").toInt() == tema && page &&
                   std::abs(page->x() - carousel->property("contentX").toReal()) < 1;
        }))
        return false;
    // Card names hold only the task's number, so the search stays within this topic's page.
    ruky.natysnuty(ruky.chekatyNa("zavdannya" + QString::number(zadacha), kroku, page));
    return ruky.chekaty([&] { return ekranGry(ruky) != nullptr; });
}

}  // namespace zhurnal
