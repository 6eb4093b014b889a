#pragma once
// The router delegate: decides the declarative page stack (the home page, and the "404" page on
// top of it for an unknown route). Screens push and pop further pages imperatively through the
// navigator; those are not part of this stack description.
#include "storinky/adresa.h"

#include <QObject>
#include <QStringList>

class StorinkaDelegat : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isUnknown READ isUnknown NOTIFY changed)
    Q_PROPERTY(QStringList pageKeys READ pageKeys NOTIFY changed)
public:
    static constexpr const char* listPageKey = "ListPage";
    static constexpr const char* unknownPageKey = "UnknownPage";

    using QObject::QObject;

    bool isUnknown() const { return unknown; }
    QStringList pageKeys() const;
    Adresa currentConfiguration() const { return {0, unknown}; }
    void setNewRoutePath(const Adresa& adresa);

    // Applies a route given as text (the --route option, a deep link).
    Q_INVOKABLE void openRoute(const QString& route);
    Q_INVOKABLE QString currentRoute() const;
    // The navigator removed a page of the declarative stack (back from the unknown page).
    Q_INVOKABLE void pageRemoved(const QString& key);

signals:
    void changed();

private:
    void setUnknown(bool value);
    bool unknown = false;
};
