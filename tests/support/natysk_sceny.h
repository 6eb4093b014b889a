#pragma once
// Taps a scene element the way a child does: at the centre of element `id` as it is drawn now.
// Header only: the test programs of the task player include it with their own link to it.
#include "gra/shablon.h"
#include "svg/render/scalable_image.h"

#include <QMetaObject>
#include <gtest/gtest.h>

inline void natysnutyElement(Shablon* shablon, const QString& id) {
    ASSERT_TRUE(shablon);
    for (const ExportedID& e : shablon->obraz()->exportedIDs())
        if (e.id == id) {
            QMetaObject::invokeMethod(shablon, "natysk", Q_ARG(double, e.bounds.center().x()),
                                      Q_ARG(double, e.bounds.center().y()));
            return;
        }
    FAIL() << "not drawn: " << id.toStdString();
}
