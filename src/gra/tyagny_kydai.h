#pragma once
// EkranTyagnyKydai: the drag-and-drop templates. In "Shablon_2_drag_and_drop" every drop is judged
// at once: a correct object dropped on a field that accepts its group (in the order of the steps)
// vanishes and its group's result picture appears. In "Shablon_5_drag_and_drop" the child fills
// every field, moving ("move") or copying ("copy") objects, and releases on the check element to
// compare the fields with the accepted solutions.
//
// Scene objects: the object group; its first child X carries the placement transform; the last
// child of X's first child carries the drag offset. A field's first child carries the transform
// that places an object on it. Progress lives in the scene: "data-tpl5cur" on fields,
// "data-tpl5fld" on placed objects, "data-tpl5cloned" on copies, and the document's display,
// group opacity, transforms, order and copies.
#include "gra/shablon.h"

#include <QList>
#include <QPointF>
#include <QString>

class Progravach;
class SvgGroup;

class EkranTyagnyKydai : public Shablon {
    Q_OBJECT
public:
    static inline const QString shablonPryamyi = QStringLiteral("Shablon_2_drag_and_drop");
    static inline const QString shablonPereviryty = QStringLiteral("Shablon_5_drag_and_drop");
    static inline const QString pidsvitka = QStringLiteral("підсвітка_поля");

    // `effects` plays the hint's meow; may be null.
    EkranTyagnyKydai(Perevirky perevirky, const QString& shablon, Progravach* effects, QObject* parent = nullptr);

    void z4ytaty(DaniScenyPtr dani) override;

    // Pointer events at `p`, in the coordinates of the component that shows the image (the
    // lookup maps them to the image). A move's delta is added to the drag offset unchanged.
    Q_INVOKABLE void pointerDown(QPointF p);
    Q_INVOKABLE void pointerMove(QPointF delta, QPointF p);
    Q_INVOKABLE void pointerUp(QPointF p);
    Q_INVOKABLE void pointerCancel();

    std::optional<Krok> nastupnyiKrok() override;
    Q_INVOKABLE void clickOsnovHelper() override;
    Q_INVOKABLE void pykaTransEnd() override;
    Q_INVOKABLE void pykaOpacityEnd() override;

    bool rezhymPereviryty() const { return shablon == shablonPereviryty; }
    const QList<Pole>& polya() const { return fields; }
    const std::optional<QString>& tyagnutyi() const { return dragged; }
    QPointF pryznachennya() const { return destination; }

    // Moves a group to the end of the root's children (drawn over everything) and rebuilds.
    void naverh(const std::shared_ptr<SvgGroup>& group);
    // Deletes an object: its XML element, its group among the root's children, its id.
    void vydaly(pugi::xml_node element);
    // Removes the highlight class from every child of the root.
    void vydalytyPidsvitku();
    void create_if_no_all_fields();

private:
    std::shared_ptr<SvgGroup> grupa(const QString& id);
    pugi::xml_node element(const QString& id) const;
    // The root's child elements, in document order.
    QList<pugi::xml_node> elementyKorenya() const;
    pugi::xml_node pershyiZ(const char* attribute, const QString& value) const;
    std::optional<QRectF> mezhi(const QString& id) const;

    // Returns the checked object to its start ("data-start_trans") in the scene and the document.
    void naStart(pugi::xml_node object);
    // Puts a copy of the palette object `e` (group `g`) on the scene; returns the copy.
    std::pair<pugi::xml_node, std::shared_ptr<SvgGroup>> skopiyuvaty(pugi::xml_node e, const std::shared_ptr<SvgGroup>& g);

    // The check step of the fill-and-check mode; false when it ends the handler.
    bool perevirka(const QStringList& hits, QList<pugi::xml_node>& src);
    void kydaiPryamo(const QString& d, pugi::xml_node e, const QString& gid, const Pole* field);
    void kydaiPereviryty(pugi::xml_node e, const std::shared_ptr<SvgGroup>& g, const Pole* field,
                         const QList<pugi::xml_node>& src, pugi::xml_node h);

    QList<pugi::xml_node> polyaDlyaPidkazky() const;
    bool pidkazkaPryamo(pugi::xml_node& target, pugi::xml_node& destinationField);
    bool pidkazkaPereviryty(pugi::xml_node& target, pugi::xml_node& destinationField);

    QString shablon;
    Progravach* effects;
    std::optional<QString> dragged;
    QList<Pole> fields;
    QPointF destination;
};
