#pragma once
// The subtitle overlay: the narration's current cue as black text with a thick white halo.
// While subtitles are switched on (`uvimkneno`, which the screen binds to the setting
// "opcii_uiSuprovid") a repeating clock polls the narration player on every frame; otherwise the
// overlay draws once and stays as it is.
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QVariantAnimation>

class Suprovid_tekstu : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool uvimkneno READ uvimkneno WRITE setUvimkneno NOTIFY uvimknenoZminylos)
public:
    explicit Suprovid_tekstu(QQuickItem* parent = nullptr);

    QString text() const { return shown; }
    bool refreshing() const { return suprovid.state() == QAbstractAnimation::Running; }
    bool uvimkneno() const { return refreshing(); }
    void setUvimkneno(bool on);
    void paint(QPainter* painter) override;

    // Reads the narration player's cue now (the clock does this every frame).
    void refresh();

signals:
    void textChanged();
    void uvimknenoZminylos();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void layOut();

    QVariantAnimation suprovid;
    QString shown;
    QPainterPath glyphs;
};
