#pragma once
// BnfLexer: the small lexer under every SVG value reader (numbers with units, flags, function
// arguments); its errors are ParseErrors that show the position with an excerpt and a caret.
#include "svg/parse_error.h"

#include <QString>

#include <optional>

class BnfLexer {
public:
    explicit BnfLexer(QString text) : text_(std::move(text)) {}

    const QString& text() const { return text_; }
    int position() const { return pos_; }
    void setPosition(int position) { pos_ = position; }
    bool atEnd() const { return pos_ >= text_.size(); }
    QString remaining() const { return text_.mid(pos_); }

    // Skips "[\s,]*".
    void skipWhitespace();
    // Skips "\s*" only (commas are kept).
    void skipSpaces();
    // A number with an optional cm / mm / in / em suffix, surrounded by white space.
    std::optional<double> tryNextFloat();
    // A bare number (no white space skipping, no unit).
    std::optional<double> tryNumber();
    double nextFloat();  // "float expected"
    bool nextFlag();     // "flag expected"
    // Skips white space, requires "(" and returns the text to the matching ")".
    QString getNextFunctionArgs();
    // Reads "[a-zA-Z]+"; empty when none.
    QString nextName();
    // Consumes `c` when it is next.
    bool accept(QChar c);
    // Reads one character (null at the end).
    QChar nextChar();

    ParseError error(const QString& message) const;

private:
    QString text_;
    int pos_ = 0;
};

// The message form of a lexer error: message, position, excerpt line and caret line.
QString lexerErrorMessage(const QString& message, const QString& text, int position);
