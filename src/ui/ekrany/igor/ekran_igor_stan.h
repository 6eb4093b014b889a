#pragma once
// The catalogue screen's state: the catalogue request, the grade and subject filters, the search
// text with its suggestions, and installing, updating, deleting and opening collections.
#include "dani/zbirnyk.h"
#include "ui/ekrany/igor/karty_model.h"

#include <QFuture>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class EkranIgorStan : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(KartyModel* karty READ karty CONSTANT)
    Q_PROPERTY(QStringList klasy READ klasy NOTIFY katalogZminyvsya)
    Q_PROPERTY(QStringList predmety READ predmety NOTIFY katalogZminyvsya)
    Q_PROPERTY(int klas READ klas NOTIFY katalogZminyvsya)
    Q_PROPERTY(int predmet READ predmet NOTIFY katalogZminyvsya)
    Q_PROPERTY(QString poshuk READ poshuk WRITE setPoshuk NOTIFY poshukZminyvsya)
    Q_PROPERTY(QString login READ login NOTIFY katalogZminyvsya)
    Q_PROPERTY(bool chekaie READ chekaie NOTIFY chekaieZminyvsya)
public:
    explicit EkranIgorStan(QObject* parent = nullptr);

    KartyModel* karty() { return &model; }
    QStringList klasy() const;
    QStringList predmety() const;
    int klas() const { return klasIndex; }
    int predmet() const { return predmetIndex; }
    QString poshuk() const { return poshukText; }
    void setPoshuk(const QString& text);
    QString login() const;  // the signed-in login up to its first "@"
    bool chekaie() const { return zapytiv > 0; }  // a catalogue request is on its way

    // Asks for the catalogue with the stored credentials; `vidpovid` tells the outcome.
    Q_INVOKABLE void zapytaiZbirnyky();
    // After the sign-in form reported: the catalogue shows what it now has.
    Q_INVOKABLE void zapytZbirnykivVidpovid();
    Q_INVOKABLE void vybratyKlas(int index);
    Q_INVOKABLE void vybratyPredmet(int index);
    // The suggestions for the search field's text, each {tema: the topic's title, zbirnyk: its
    // collection's title, nomer: the topic's number}; `vybratyPidkazku` returns the code to open
    // (0 when no single grade names the collection).
    Q_INVOKABLE QVariantList pidkazky(const QString& text) const;
    Q_INVOKABLE int vybratyPidkazku(const QString& text, int index);

    Q_INVOKABLE void ska4atyVstanovyty(int kod);
    // Stops the download of an install or update under way; the card shows it not installed.
    Q_INVOKABLE void skasuvaty(int kod);
    Q_INVOKABLE void vydalyty(int kod);
    // The catalogue offers a newer version than the installed one: "3.0", else "".
    Q_INVOKABLE QString novaVersia(int kod) const;
    // Deletes the installed package at once and installs the catalogue's version.
    Q_INVOKABLE void onovyty(int kod);
    Q_INVOKABLE QString nazva(int kod) const;
    // The collection's cover once loaded, as an address an image shows; "" until then.
    Q_INVOKABLE QString obkladynka(int kod) const { return model.obkladynky.value(kod); }
    Q_INVOKABLE QString versiyaTekst(double versia) const;
    // The child came back from a collection: progress, stars and homework show anew at once, and
    // the catalogue is asked again without a word to the child, so that a collection granted or
    // homework set meanwhile shows. The cards change in place; a request that fails (offline,
    // refused) leaves them as they are.
    Q_INVOKABLE void zapytatyZanovo();

signals:
    void vidpovid(const QVariant& code, bool first);
    void katalogZminyvsya();
    void poshukZminyvsya();
    void chekaieZminyvsya();

private:
    ZbirnykPtr zbirnyk(int kod) const;
    void pobuduvatyKarty();
    void pryiniatyFiltry();
    void pereviryty(const QList<ZbirnykPtr>& zbirnyky);
    void zavantazhytyObkladynky(const QList<ZbirnykPtr>& zbirnyky);
    void zapustyty(int kod, StanUstanovky stan, QFuture<bool> robota);
    // Installs (or, with `onovlennya`, updates) with a download the card follows.
    void ustanovyty(int kod, bool onovlennya);
    QString movaInterfeisu() const;

    KartyModel model;
    int klasIndex = 0;
    int predmetIndex = 0;
    QString poshukText;
    int zapytiv = 0;  // catalogue requests on their way
    // A request of zapytatyZanovo is on its way; another return meanwhile asks once more after it.
    bool zanovoVDorozi = false;
    bool zanovoShcheRaz = false;
    Mova movaFiltr = Mova::vsi;
    QSet<int> obkladynkyZapytani;
    QTimer postupTaimer;  // shows the downloads' bytes while any runs
};
