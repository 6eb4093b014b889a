#pragma once
// The preview of a collection folder (brinzola --package DIR) as its screen sees it: the materials
// folder, the problems the package check finds in it, and a report whenever its files change, so
// that the topics and the task played show the change without a restart.
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class SposterihachTeky;

class Pereglyad : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Empty when the application is no preview.
    Q_PROPERTY(QString materials READ materials CONSTANT)
    // Each {file, element, message, serious}, as validate-package reports them.
    Q_PROPERTY(QVariantList problemy READ problemy NOTIFY problemyZminylysya)
public:
    using Perevirka = std::function<QVariantList(const QString& materials)>;

    // Set by the start-up before the screens are made.
    static void nalashtuvaty(QString materials, Perevirka perevirka);

    explicit Pereglyad(QObject* parent = nullptr);
    ~Pereglyad() override;

    QString materials() const;
    QVariantList problemy() const { return problemy_; }

    // The task screen `ekranGry` (its item) shows the folder as it is now: the scene played again
    // at its step, or, after the description changed, the task opened again from it.
    Q_INVOKABLE void onovytyZadachu(QObject* ekranGry, bool opys) const;

signals:
    void problemyZminylysya();
    // The folder's files changed; `opys`: the description among them.
    void zminylosya(bool opys);

private:
    void pereviryty();

    QVariantList problemy_;
    QByteArray opys;
    SposterihachTeky* sposterihach = nullptr;
};
