#pragma once
// The account screens' bridge to QML: the signed-in login, the web links, sign-in and sign-out
// through the service layer, the error messages and opening links in the browser.
#include <QObject>
#include <QJSValue>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class Oblikovka : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString login READ login NOTIFY zminyvsya)
    Q_PROPERTY(QString versiya READ versiya CONSTANT)
public:
    explicit Oblikovka(QObject* parent = nullptr);

    QString login() const;
    QString versiya() const;

    // "sait", "pidtrymka", "pryvatnist", "ugoda", "reiestraciya", "zabulyParol", "pidtrymkaPomylky".
    Q_INVOKABLE QString posylannya(const QString& kind) const;
    // Opens a link with the system's default handler; does not wait for it.
    Q_INVOKABLE void launchUrlIfParent(const QString& url) const;
    // Opens the update link (oblikovka::posylannyaOnovlennya) once the desktop has said whether it
    // has a software centre; does not wait for it.
    Q_INVOKABLE void vidkrytyOnovlennya();
    // {text, pered, vydilene, pislya, zabulyParol} for an error code of the catalogue request.
    Q_INVOKABLE QVariantMap pomylka(const QString& code, bool isPhone = false) const;
    Q_INVOKABLE bool loginDiisnyi(const QString& login) const;
    Q_INVOKABLE bool parolDiisnyi(const QString& password) const;

    // Asks for the catalogue with these credentials; `callback(code)` gets the error code or
    // null. Empty texts use the stored credentials.
    Q_INVOKABLE void zapytaiZbirnyky(const QString& login, const QString& password, const QJSValue& callback);
    // The sign-out dialog: true (after signing out) when the password matches the sign-in.
    Q_INVOKABLE void vyiti(const QString& typed, const QJSValue& callback);
    Q_INVOKABLE void zakrytyZastosunok() const;

signals:
    void zminyvsya();
};
