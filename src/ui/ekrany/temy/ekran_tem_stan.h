#pragma once
// The topics screen's state: the package description read from the installed collection, each
// topic's tasks, stars and homework house, the remembered page, the search jump, and the task
// screen's configuration map.
#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class EkranTemStan : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int kod READ kod WRITE setKod NOTIFY zminyvsya)
    Q_PROPERTY(bool gotovo READ gotovo NOTIFY zminyvsya)
    Q_PROPERTY(QVariantList temy READ temy NOTIFY zminyvsya)
    Q_PROPERTY(QVariantList koordynaty READ koordynaty NOTIFY zminyvsya)
    Q_PROPERTY(int storinka READ storinka NOTIFY storinkaZminylasya)
    Q_PROPERTY(QVariantMap ekranGryUI READ ekranGryUI NOTIFY zminyvsya)
    Q_PROPERTY(QString teka READ teka NOTIFY zminyvsya)
    // A materials folder to read instead of the installed collection's (the preview's).
    Q_PROPERTY(QString vlasnaTeka READ vlasnaTeka WRITE setVlasnaTeka NOTIFY zminyvsya)
public:
    explicit EkranTemStan(QObject* parent = nullptr);

    int kod() const { return kodZbirnyka; }
    void setKod(int kod);
    bool gotovo() const { return gotovo_; }
    QVariantList temy() const { return temy_; }
    QVariantList koordynaty() const;
    int storinka() const { return storinka_; }
    QVariantMap ekranGryUI() const { return ui; }
    QString teka() const { return materials; }
    QString vlasnaTeka() const { return vlasnaTeka_; }
    void setVlasnaTeka(const QString& teka);

    // Reads the description; false (after `pomylka`) when it cannot be read, keeping what was read before.
    Q_INVOKABLE bool z4ytatyGru();
    // The carousel's centre page changed; only a page shown for a full second is remembered.
    Q_INVOKABLE void setStorinka(int index);
    // {tema, zavdannya (or -1)} for the search text, or null.
    Q_INVOKABLE QVariant poshukovyiPerehid(const QString& poshuk) const;
    // The task screen's title for a topic: "3. Title".
    Q_INVOKABLE QString nazvaDlyaGry(int tema) const;
    // The topic's task list as the task screen takes it.
    Q_INVOKABLE QVariantList zavdannyaTemy(int tema) const;
    Q_INVOKABLE void ozvuchytyTemu(int tema) const;
    // The scale of a page's task cards that fits `kilkist` of them into `shyryna` x `vysota`.
    Q_INVOKABLE double masshtabKartok(int kilkist, double shyryna, double vysota) const;
    // Recomputes the cards' marks (not the topics' averages: those stay until the next opening).
    Q_INVOKABLE void onovytyKartky();
    Q_INVOKABLE void nazad() const;
    Q_INVOKABLE void zupynyty();

signals:
    void zminyvsya();
    void storinkaZminylasya();
    void pomylka(const QString& text);

private:
    QVariantList pobuduvatyTemy(bool zSerednimy) const;
    QString ikonka(int mark, bool teoria) const;

    int kodZbirnyka = 0;
    bool gotovo_ = false;
    QString materials = "/";
    QString vlasnaTeka_;
    QByteArray opys;
    QVariantList temy_;
    QVariantMap ui;
    int storinka_ = 0;
    QTimer storinkaTimer;
    int novaStorinka = 0;
};
