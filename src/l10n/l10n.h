#pragma once
// Localized interface texts: one constant table keyed by language code, then by text key.
#include <QLocale>
#include <QString>
#include <QStringList>

class L10n {
public:
    explicit L10n(QLocale locale) : locale_(std::move(locale)) {}

    // The table's language codes, in table order: "en", "uk".
    static QStringList languages();
    // The language code of a locale after replacing deprecated codes (iw -> he and the like).
    static QString currentLanguageCode(const QLocale& locale);
    // Every key of the table, in table order.
    static QStringList keys();

    const QLocale& locale() const { return locale_; }
    // The text for this locale; the locale must be supported and the key must exist.
    QString text(const QString& key) const;

    QString title() const { return text("title"); }
    QString pleaseWait() const { return text("pleaseWait"); }
    QString language() const { return text("language"); }
    QString subject() const { return text("subject"); }
    QString clas() const { return text("class"); }
    QString updateApp() const { return text("updateApp"); }
    QString profile() const { return text("profile"); }
    QString signin() const { return text("signin"); }
    QString forgot() const { return text("forgot"); }
    QString cancel() const { return text("cancel"); }
    QString skip() const { return text("skip"); }
    QString back() const { return text("back"); }
    QString exit() const { return text("exit"); }
    QString register_() const { return text("register"); }
    QString close() const { return text("close"); }
    QString mainsite() const { return text("mainsite"); }
    QString support() const { return text("support"); }
    QString error() const { return text("error"); }
    QString invalid() const { return text("invalid"); }
    QString number() const { return text("number"); }
    QString login() const { return text("login"); }
    QString password() const { return text("password"); }
    QString passwordTooSmall() const { return text("password_too_small"); }
    QString privacyPolicy() const { return text("privacyPolicy"); }
    QString termsOfUse() const { return text("termsOfUse"); }
    QString settings() const { return text("settings"); }
    QString theme() const { return text("theme"); }
    QString subtitles() const { return text("subtitles"); }
    QString system() const { return text("system"); }
    QString enterTitle() const { return text("enterTitle"); }
    QString delete_() const { return text("delete"); }
    QString deleteQuestion() const { return text("deleteQuestion"); }
    QString explanation() const { return text("explanation"); }
    QString task() const { return text("task"); }

private:
    QLocale locale_;
};

// Tells the application which locales the table serves and makes the L10n for one.
class AppLocalizationDelegate {
public:
    bool isSupported(const QLocale& locale) const;
    L10n load(const QLocale& locale) const { return L10n(locale); }
    bool shouldReload(const AppLocalizationDelegate&) const { return false; }
};
