#include "movy.h"

#include <QQuickItem>
#include <QRegularExpression>
#include <algorithm>

namespace zhurnal {

namespace {

void zibraty(QQuickItem* item, QRectF vydymo, QStringList& teksty) {
    if (!item->isVisible() || item->opacity() <= 0) return;
    const QRectF mezhi = item->mapRectToScene(item->boundingRect());
    if (item->clip()) vydymo = vydymo.intersected(mezhi);
    if (vydymo.isEmpty()) return;
    // What a child types into a field is the child's own words; a field's hint is a text item.
    const bool poleVvodu = (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
                           && !item->property("readOnly").toBool();
    const bool tekstovyi = item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
    if (tekstovyi && !poleVvodu && mezhi.intersects(vydymo)) {
        const QString text = item->property("text").toString();
        if (!text.trimmed().isEmpty()) teksty << text;
    }
    for (QQuickItem* child : item->childItems()) zibraty(child, vydymo, teksty);
}

}  // namespace

QStringList vydymiTeksty(QQuickWindow* window) {
    QStringList teksty;
    // The overlay of popups is an item of the content item.
    zibraty(window->contentItem(), QRectF(QPointF(0, 0), window->size()), teksty);
    return teksty;
}

QStringList zKyrylyceyu(const QStringList& teksty, const QStringList& zmist) {
    static const QRegularExpression kyrylycya(QStringLiteral("\\p{Cyrillic}"));
    // The longest first, so a title is taken out whole before a shorter one inside it.
    QStringList shmatky = zmist;
    shmatky << QStringLiteral("Українська");
    std::sort(shmatky.begin(), shmatky.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QStringList found;
    for (const QString& text : teksty) {
        QString left = text;
        for (const QString& shmatok : shmatky)
            if (!shmatok.isEmpty()) left.remove(shmatok);
        if (left.contains(kyrylycya)) found << text;
    }
    return found;
}

}  // namespace zhurnal
