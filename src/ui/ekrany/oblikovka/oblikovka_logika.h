#pragma once
// What the sign-in and account screens decide, without a window: the service's web links, the
// error messages for the catalogue request's codes, the form's validation and the sign-out check.
#include <QString>

class L10n;

namespace oblikovka {

enum class Posylannya { Sait, Pidtrymka, Pryvatnist, Ugoda, Reiestraciya, ZabulyParol, PidtrymkaPomylky };

// The address of a link; login and pass hash (empty for a guest) are percent-encoded.
QString posylannya(Posylannya kind, const QString& host, const QString& login, const QString& passHash);

// Where "update the application" leads: the store's page on Windows; elsewhere the application's
// page in the software centre (AppStream's address) when the desktop has one (`yeCentr`), else
// the project's web page: the build's setting, or the service's home page when it sets none.
QString posylannyaOnovlennya(bool yeCentr, const QString& host);

struct PovidomlenyaPomylky {
    QString text;         // the whole message
    QString pered;        // the message split around its part in square brackets (shown highlighted)
    QString vydilene;
    QString pislya;
    bool zabulyParol;     // the dialog offers the forgotten-password link instead of support
};
PovidomlenyaPomylky pomylka(const QString& code, const L10n& l10n, bool isPhone = false);

bool loginDiisnyi(const QString& login);      // holds "@" and is at least 5 characters long
bool parolDiisnyi(const QString& password);   // at least 2 characters
// The sign-out dialog accepts the password whose salted MD5 is the sign-in's pass hash.
bool parolVyhoduVirnyi(const QString& salt, const QString& typed, const QString& passHash);

}  // namespace oblikovka
