#pragma once
// The task icons by mark (`ikonka`): element m of the icon list of the task's kind, element 2 for
// marks the list has no icon for. The lists "assets/igry/res/ikonTeoria.html" (explanations)
// and "assets/igry/res/ikonPraktika.html" (exercises) are read on first use and kept.
#include "svg/qml/scalable_image_widget.h"

#include <QtQml/qqmlregistration.h>

class IkonkyZavdan : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE ScalableImageRef ikonka(int mark, const QString& templateName);

    // The pictures of an icon list file: a sequence of SVG elements.
    static QList<ScalableImagePtr> rozibraty(const QByteArray& html);

private:
    QHash<QString, QList<ScalableImagePtr>> spysky;
};
