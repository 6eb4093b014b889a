#pragma once
// The language and theme notifier: reads the stored choices each time it is asked, and tells the
// application root when a screen has changed them.
#include <QLocale>
#include <QObject>
#include <optional>

class MovaTema : public QObject {
    Q_OBJECT
    Q_PROPERTY(int tema READ temaIndex NOTIFY changed)
    Q_PROPERTY(QString movaKod READ movaKod NOTIFY changed)
public:
    enum Tema { System = 0, Light = 1, Dark = 2 };
    Q_ENUM(Tema)

    using QObject::QObject;

    // The supported locales, in order.
    static QList<QLocale> supportedLocales();

    // The chosen interface locale, or none (follow the system).
    std::optional<QLocale> mova() const;
    Tema tema() const;
    int temaIndex() const { return tema(); }
    // The locale the interface shows: the chosen one, else the system's when supported, else the
    // first supported locale.
    QLocale diiuchaMova(const QLocale& system = QLocale::system()) const;
    QString movaKod() const;

    // Stores a language code ("uk", "en", or "system" to follow the system) and notifies.
    Q_INVOKABLE void zberegtyMovu(const QString& kod);
    // Stores a theme index and notifies.
    Q_INVOKABLE void zberegtyTemu(int tema);
    Q_INVOKABLE void notify() { emit changed(); }

signals:
    void changed();
};

MovaTema& movaTema();
