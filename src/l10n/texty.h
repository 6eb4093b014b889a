#pragma once
// The texts of the current language for QML: a property map keyed by text key ("T.title",
// "T.pleaseWait", ...) that refreshes every binding when the language changes.
#include <QLocale>
#include <QQmlPropertyMap>

class Texty : public QQmlPropertyMap {
    Q_OBJECT
    Q_PROPERTY(QString movaKod READ movaKod NOTIFY movaChanged)
public:
    explicit Texty(QObject* parent = nullptr);

    void setLocale(const QLocale& locale);
    QString movaKod() const { return code; }

signals:
    void movaChanged();

private:
    QString code;
};
