#pragma once
// The settings screen's state: theme, interface language and subtitles, each stored at once.
#include <QObject>
#include <QtQml/qqmlregistration.h>

class EkranOpciiStan : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tema READ tema NOTIFY zminyvsya)
    Q_PROPERTY(QString mova READ mova NOTIFY zminyvsya)
    Q_PROPERTY(bool subtitry READ subtitry NOTIFY zminyvsya)
public:
    // Reads the stored choices; a stored language matching neither supported locale leaves no
    // language selected and the subtitles switch off.
    explicit EkranOpciiStan(QObject* parent = nullptr);

    int tema() const { return tema_; }
    QString mova() const { return mova_; }  // "system", "uk", "en", or "" (nothing selected)
    bool subtitry() const { return subtitry_; }

    Q_INVOKABLE void zberegtyTemu(int tema);
    Q_INVOKABLE void zberegty_movu(const QString& kod);
    Q_INVOKABLE void zberegty_subtitle(bool on);
    // "English", "Українська", "?" for "system", "" for anything else.
    Q_INVOKABLE static QString fullName(const QString& kod);

signals:
    void zminyvsya();

private:
    int tema_;
    QString mova_;
    bool subtitry_ = false;
};
