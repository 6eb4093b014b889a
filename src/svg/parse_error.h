#pragma once
// ParseError: the SVG engine's error for malformed input; carries one message text.
#include <QByteArray>
#include <QString>

#include <exception>

class ParseError : public std::exception {
public:
    explicit ParseError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};
