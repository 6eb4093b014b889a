/*
 * Reads values from a text by moving one shared position forward. The try methods answer none when
 * no number follows, while nextFloat, nextFlag and getNextFunctionArgs throw an error that shows
 * where reading stopped. tryNextFloat wraps the bare number reader with separators and units, and
 * nextFloat builds on it in turn. Callers mix these methods freely, since each goes on from where
 * the last one stopped.
 */
#include "svg/bnf_lexer.h"

#include <charconv>
#include <cmath>

namespace {
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The text is a well-formed number; short ones are converted without allocating.
double toNumber(QStringView text)
{
    char buffer[64];
    // std::from_chars does not accept a leading plus sign.
    if (text.startsWith(QLatin1Char('+')))
        text = text.mid(1);
    if (text.size() < qsizetype(sizeof buffer)) {
        // Narrowing to char loses nothing here, as tryNumber lets through just ASCII digits,
        // signs, a dot and an exponent letter.
        for (qsizetype i = 0; i < text.size(); ++i)
            buffer[i] = char(text[i].unicode());
        double value = 0;
        const auto [end, error] = std::from_chars(buffer, buffer + text.size(), value);
        if (error == std::errc() && end == buffer + text.size())
            return value;
    }
    return text.toDouble();  // out of range: infinity or zero, as the toolkit gives it
}
}  // namespace

QString lexerErrorMessage(const QString& message, const QString& text, int position)
{
    QString excerpt;
    int caret;
    // Past 30 characters the excerpt starts 30 before the position, behind three dots, so the
    // caret stands at 3 + 30 = 33. Position 40 shows the text from character 10 on.
    if (position > 30) {
        excerpt = QStringLiteral("...") + text.mid(position - 30);
        caret = 33;
    } else {
        excerpt = text;
        caret = position;
    }
    // 64 characters and three dots make at most 67, and the caret, at 33 or less, stays under the
    // excerpt.
    if (excerpt.size() > 67)
        excerpt = excerpt.left(64) + QStringLiteral("...");
    return message + QStringLiteral(" at character position ") + QString::number(position) + QLatin1Char('\n')
        + excerpt + QLatin1Char('\n') + QString(caret, QLatin1Char(' ')) + QLatin1Char('^');
}

ParseError BnfLexer::error(const QString& message) const
{
    return ParseError(lexerErrorMessage(message, text_, pos_));
}

void BnfLexer::skipWhitespace()
{
    while (pos_ < text_.size() && (text_[pos_].isSpace() || text_[pos_] == QLatin1Char(',')))
        ++pos_;
}

void BnfLexer::skipSpaces()
{
    while (pos_ < text_.size() && text_[pos_].isSpace())
        ++pos_;
}

std::optional<double> BnfLexer::tryNumber()
{
    // [-+]?[0-9]*\.?[0-9]+([eE][-+]?[0-9]+)?
    const int n = text_.size();
    // Scanning uses a local index; pos_ moves only on success, so a lone sign or dot is left
    // unread.
    int p = pos_;
    if (p < n && (text_[p] == QLatin1Char('-') || text_[p] == QLatin1Char('+')))
        ++p;
    const int intStart = p;
    while (p < n && isDigit(text_[p]))
        ++p;
    bool digits = p > intStart;
    // A dot is taken only with a digit after it. Thus "1.5.5" reads as 1.5 and then .5, and in
    // "5." the dot remains.
    if (p + 1 < n && text_[p] == QLatin1Char('.') && isDigit(text_[p + 1])) {
        p += 2;
        while (p < n && isDigit(text_[p]))
            ++p;
        digits = true;
    }
    if (!digits)
        return std::nullopt;
    if (p < n && (text_[p] == QLatin1Char('e') || text_[p] == QLatin1Char('E'))) {
        // The exponent is tried with a second index and kept only if it has a digit. In "2em" the
        // "e" is therefore left over for the unit.
        int q = p + 1;
        if (q < n && (text_[q] == QLatin1Char('-') || text_[q] == QLatin1Char('+')))
            ++q;
        if (q < n && isDigit(text_[q])) {
            while (q < n && isDigit(text_[q]))
                ++q;
            p = q;
        }
    }
    const double value = toNumber(QStringView(text_).mid(pos_, p - pos_));
    pos_ = p;
    return value;
}

std::optional<double> BnfLexer::tryNextFloat()
{
    skipWhitespace();
    const std::optional<double> number = tryNumber();
    if (!number)
        return std::nullopt;
    // White space and commas after the number are consumed even when no unit follows, and are not
    // given back.
    skipWhitespace();
    double factor = 1;
    if (pos_ + 1 < text_.size()) {
        const char16_t a = text_[pos_].toLower().unicode(), b = text_[pos_ + 1].toLower().unicode();
        // Lengths are turned into pixels at 96 to the inch, so a centimetre is 96 / 2.54, and an
        // em is 16.
        if (a == u'c' && b == u'm')
            factor = 37.79527559055118;
        else if (a == u'm' && b == u'm')
            factor = 3.7795275590551185;
        else if (a == u'i' && b == u'n')
            factor = 96;
        else if (a == u'e' && b == u'm')
            factor = 16;
        // None of the four units has a factor of 1, so 1 means that no unit was found and nothing
        // is skipped.
        if (factor != 1)
            pos_ += 2;
    }
    return *number * factor;
}

double BnfLexer::nextFloat()
{
    const std::optional<double> value = tryNextFloat();
    if (!value)
        throw error(QStringLiteral("float expected"));
    return *value;
}

bool BnfLexer::nextFlag()
{
    skipWhitespace();
    // Exactly one character is taken, so flags may be written together: "01" holds two of them,
    // and "015" leaves the 5 for the next number.
    if (pos_ < text_.size() && (text_[pos_] == QLatin1Char('0') || text_[pos_] == QLatin1Char('1')))
        return text_[pos_++] == QLatin1Char('1');
    throw error(QStringLiteral("flag expected"));
}

QString BnfLexer::getNextFunctionArgs()
{
    skipWhitespace();
    if (atEnd())
        throw error(QStringLiteral("Unexpected EOF"));
    if (text_[pos_] != QLatin1Char('('))
        throw error(QStringLiteral("Expected \"(\", got ") + text_[pos_]);
    const int start = ++pos_;
    int depth = 1;
    // Nested parentheses are counted, so "(a(b)c)" gives "a(b)c". The closing one is left out of
    // the result but stepped over.
    for (; pos_ < text_.size(); ++pos_) {
        if (text_[pos_] == QLatin1Char('('))
            ++depth;
        else if (text_[pos_] == QLatin1Char(')') && --depth == 0)
            return text_.mid(start, pos_++ - start);
    }
    // The scan has reached the end by now, so the error points there and not at the opening
    // parenthesis.
    throw error(QStringLiteral("Unexpected EOF"));
}

QString BnfLexer::nextName()
{
    const int start = pos_;
    while (pos_ < text_.size()
           && ((text_[pos_] >= QLatin1Char('a') && text_[pos_] <= QLatin1Char('z'))
               || (text_[pos_] >= QLatin1Char('A') && text_[pos_] <= QLatin1Char('Z'))))
        ++pos_;
    return text_.mid(start, pos_ - start);
}

bool BnfLexer::accept(QChar c)
{
    if (pos_ < text_.size() && text_[pos_] == c) {
        ++pos_;
        return true;
    }
    return false;
}

QChar BnfLexer::nextChar() { return pos_ < text_.size() ? text_[pos_++] : QChar(); }
