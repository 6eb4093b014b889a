/*
 * Picks a task's icon by its mark from one of two lists, each parsed from its resource file on
 * first use and then served from `spysky`.
 */
#include "ikonky_zavdan.h"

#include "svg/parse_error.h"
#include "ui/ekrany/ikony_spysku.h"

#include <QFile>

QList<ScalableImagePtr> IkonkyZavdan::rozibraty(const QByteArray& html) {
    QList<ScalableImagePtr> icons;
    for (const QString& svg : rozibratyIkony(html)) {
        try {
            icons.append(ScalableImage::fromSvgString(svg));
        } catch (const ParseError& e) {
            qWarning() << "IkonkyZavdan:" << e.message();
            // A blank holds the place of a picture that fails to parse, so the icons after it
            // still match their marks.
            icons.append(ScalableImage::blank());
        }
    }
    return icons;
}

ScalableImageRef IkonkyZavdan::ikonka(int mark, const QString& templateName) {
    const bool teoria = templateName.contains(QLatin1String("anim"));
    const QString kind = teoria ? QStringLiteral("ikonTeoria") : QStringLiteral("ikonPraktyka");
    auto found = spysky.find(kind);
    if (found == spysky.end()) {
        QFile file(teoria ? QStringLiteral(":/assets/igry/res/ikonTeoria.html")
                         : QStringLiteral(":/assets/igry/res/ikonPraktika.html"));
        // A failed open stores nothing, so the next call tries the file again.
        if (!file.open(QIODevice::ReadOnly)) return {};
        found = spysky.insert(kind, rozibraty(file.readAll()));
    }
    const QList<ScalableImagePtr>& icons = *found;
    // With five icons, marks -1 and 7 both give element 2.
    if (mark >= 0 && mark < icons.size()) return icons[mark];
    return icons.size() > 2 ? icons[2] : ScalableImageRef();
}
