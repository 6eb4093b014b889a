#pragma once
// The preview's inspector of the scene being played: while Ctrl is held, what lies under the
// pointer (its id, class, data attributes and what the template makes of it, and for the drag
// templates the fields and the groups they accept); and the bounds of every object and field the
// template reacts to, in the scene item's coordinates, for the bounds view.
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

class InspektorStan : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The task screen on top (its page), or null.
    Q_PROPERTY(QQuickItem* ekran READ ekran WRITE setEkran NOTIFY zminyvsya)
    Q_PROPERTY(bool ctrl READ ctrl NOTIFY zminyvsya)
    Q_PROPERTY(QPointF pozytsiya READ pozytsiya NOTIFY zminyvsya)
    // {id, klas, dani, rol, grupa, polya} of the element under the pointer; empty when none.
    Q_PROPERTY(QVariantMap obyekt READ obyekt NOTIFY zminyvsya)
    // {x, y, width, height, rol} of every element the template reacts to, in the coordinates of
    // the scene's item (`scena`), so that drawn in that item they move with it.
    Q_PROPERTY(QVariantList mezhi READ mezhi NOTIFY zminyvsya)
    Q_PROPERTY(QQuickItem* scena READ scena NOTIFY zminyvsya)
public:
    explicit InspektorStan(QObject* parent = nullptr);

    QQuickItem* ekran() const;
    void setEkran(QQuickItem* ekran);
    bool ctrl() const { return ctrl_; }
    QPointF pozytsiya() const { return pozytsiya_; }
    QVariantMap obyekt() const { return obyekt_; }
    QVariantList mezhi() const { return mezhi_; }
    QQuickItem* scena() const;

    // Works the bounds out again (the scene moves as it is played).
    Q_INVOKABLE void onovyty();

signals:
    void zminyvsya();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Element;
    std::vector<Element> elementy() const;
    void vyznachyty();

    QPointer<QQuickItem> ekran_;
    bool ctrl_ = false;
    QPointF pozytsiya_;
    QVariantMap obyekt_;
    QVariantList mezhi_;
};
