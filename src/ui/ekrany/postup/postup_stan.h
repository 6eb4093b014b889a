#pragma once
// The progress page's state: the installed collections with their figures, the chosen one's
// tasks and where the child needs help, and the last 30 days as a chart (drawn by the SVG engine)
// and as rows for a table. Works from what the device holds, without the service.
#include "postup.h"
#include "svg/qml/scalable_image_widget.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class PostupStan : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // {kod, nazva, zrobleno, usogo, zirok, usogoZirok, domZrobleno, domZadano} per collection.
    Q_PROPERTY(QVariantList zbirnyky READ zbirnyky NOTIFY zminyvsya)
    // The collection whose tasks show (its code), 0 for none.
    Q_PROPERTY(int vybranyi READ vybranyi WRITE setVybranyi NOTIFY zminyvsya)
    // Topics of the chosen collection: {nomer, nazva, zavdannya: [{nomer, ocinka, pomylky, pidkazky}]},
    // pomylky and pidkazky -1 without a finished run.
    Q_PROPERTY(QVariantList temy READ temy NOTIFY zminyvsya)
    // {tema (its number), nomer, usogoPomylok}, the most mistakes first.
    Q_PROPERTY(QVariantList dePomogty READ dePomogty NOTIFY zminyvsya)
    // {data ("DD.MM"), zavdan, zirok, hvylyn} for every day of the 30, oldest first.
    Q_PROPERTY(QVariantList dni READ dni NOTIFY zminyvsya)
    Q_PROPERTY(ScalableImageRef grafik READ grafik NOTIFY zminyvsya)
    // The chart as SVG text, each day's bars with their figures ("data-value").
    Q_PROPERTY(QString grafikSvg READ grafikSvg NOTIFY zminyvsya)
    // The chart's colours: {tlo, tekst, sitka, zavdannya, zirky, hvylyny}, from the theme.
    Q_PROPERTY(QVariantMap kolory READ kolory WRITE setKolory NOTIFY zminyvsya)
public:
    explicit PostupStan(QObject* parent = nullptr);

    QVariantList zbirnyky() const { return zbirnyky_; }
    int vybranyi() const { return vybranyi_; }
    void setVybranyi(int kod);
    QVariantList temy() const { return temy_; }
    QVariantList dePomogty() const { return dePomogty_; }
    QVariantList dni() const { return dni_; }
    ScalableImageRef grafik() const { return grafik_; }
    QString grafikSvg() const { return grafikSvg_; }
    QVariantMap kolory() const { return kolory_; }
    void setKolory(const QVariantMap& kolory);

    // Reads everything anew: the installed collections, the results and the history.
    Q_INVOKABLE void z4ytaty();
    // Shows the figures of these collections from the results map and these records.
    void pokazaty(QList<ZbirnykPostupu> zbirnyky, QList<ZapysIstorii> istoriya);

signals:
    void zminyvsya();

private:
    void vybranyiZbirnyk();
    void namaluvaty();

    QList<ZbirnykPostupu> vstanovleni;
    QList<ZapysIstorii> zapysy;
    QVariantList zbirnyky_, temy_, dePomogty_, dni_;
    QList<DenPostupu> dniPostupu;
    int vybranyi_ = 0;
    ScalableImageRef grafik_;
    QString grafikSvg_;
    QVariantMap kolory_;
};
