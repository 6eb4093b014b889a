#pragma once
// Development route to a task: with BRINZOLA_ZADACHA set to an installed package's materials
// folder (…/igry/<code>/materials), the application opens the task screen at start on topic
// BRINZOLA_ZADACHA_TEMA (index in shown order, default 0) and task BRINZOLA_ZADACHA_NOMER
// (index, default 0).
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class RozrobkaGry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString materials READ materials CONSTANT)
public:
    using QObject::QObject;

    QString materials() const;
    // The properties to push EkranGry.qml with.
    Q_INVOKABLE QVariantMap vlastyvosti() const;
};
