/*
 * Reads an XML document in one pass and reports its elements and text to an XmlEvents. read walks
 * the prolog, readContent then loops over tags, text and references until the root closes, and a
 * reference to an entity with markup calls readContent again on the entity's value. Text gathers
 * in text_ and goes out when a '<' follows; open_ holds the names of the open elements, which end
 * tags must match. Errors go through fail, which throws with the position main_ has reached, so
 * callers rely on it not returning.
 */
#include "svg/xml_tokenizer.h"

#include <algorithm>
#include <cstring>

namespace {
// Entities expand inside entities no deeper than this.
constexpr int maxEntityDepth = 32;
// Element and attribute names kept as ready strings.
constexpr std::size_t maxInternedNames = 96;

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up all count as name characters, so names in other scripts pass without being
// decoded. The colon is left out because readName allows it once, and only in qualified names.
bool isNameStart(char c) { return isLetter(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80; }
bool isNameChar(char c) { return isNameStart(c) || isDigit(c) || c == '-' || c == '.'; }

bool startsWith(const char* p, const char* end, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    return std::size_t(end - p) >= length && std::memcmp(p, prefix, length) == 0;
}

// How an error names the character it met: a class for letters and digits, else the character.
QString described(const char* p, const char* end)
{
    if (isLetter(*p))
        return QStringLiteral("[a-zA-Z]");
    if (isDigit(*p))
        return QStringLiteral("[0-9]");
    const char* next = p + 1;
    while (next < end && (static_cast<unsigned char>(*next) & 0xC0) == 0x80)
        ++next;
    return QString::fromUtf8(p, next - p);
}

bool isXmlChar(char32_t c)
{
    // Leaves out zero, the control characters below 0x20 other than tab and line ends, and the
    // surrogates, as well as 0x110000, the value at which readReference caps its number.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(QByteArray& out, char32_t c)
{
    // U+20AC takes the third branch and gives E2 82 AC. The caller has already turned down
    // surrogates and values over 0x10FFFF, which have no UTF-8 form.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

const char* predefinedEntity(QByteArrayView name)
{
    static const std::pair<QByteArrayView, const char*> table[] = {
        {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}};
    for (const auto& [entity, text] : table) {
        if (entity == name)
            return text;
    }
    return nullptr;
}
}  // namespace

struct XmlTokenizer::Entity {
    QByteArray name;
    QByteArray value;
    bool external = false;
    bool markup = false;  // the value holds "<" or "&"
    // Set while the value is being read, so a reference back to the entity is caught; mutable
    // because entity returns a const pointer.
    mutable bool active = false;
};

struct XmlTokenizer::Input {
    const char* p;
    const char* end;
    bool main;

    bool atEnd() const { return p >= end; }
    bool startsWith(const char* prefix) const { return ::startsWith(p, end, prefix); }
    void skipSpaces()
    {
        while (p < end && isSpace(*p))
            ++p;
    }
};

XmlTokenizer::XmlTokenizer(QByteArrayView utf8)
{
    if (utf8.startsWith("\xEF\xBB\xBF"))
        utf8 = utf8.sliced(3);
    // Without a carriage return document_ views the caller's bytes, which must then outlive the
    // tokenizer; otherwise it views normalized_, where CR LF and a lone CR both become one LF.
    // fail can thus count lines by LF alone.
    if (!utf8.contains('\r')) {
        document_ = utf8;
        return;
    }
    normalized_.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '\r') {
            normalized_ += utf8[i];
        } else {
            normalized_ += '\n';
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
        }
    }
    document_ = normalized_;
}

XmlTokenizer::~XmlTokenizer() = default;

void XmlTokenizer::fail(const QString& message) const
{
    const QByteArrayView before = document_.first(main_->p - document_.data());
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const qsizetype line = before.count('\n') + 1;
    const qsizetype column = QString::fromUtf8(before.sliced(lineStart)).size();
    throw ParseError(message + QStringLiteral(" at line ") + QString::number(line) + QStringLiteral(", column ")
                     + QString::number(column));
}

void XmlTokenizer::expected(const char* what, const Input& in) const
{
    if (in.atEnd())
        premature();
    const QString got = described(in.p, in.end);
    // Steps past the character so the column includes it. Inside an entity the position stays in
    // the main document, just after the reference.
    if (in.main)
        main_->p = in.p + 1;
    fail(QStringLiteral("Expected ") + QLatin1String(what) + QStringLiteral(", but got '") + got + QStringLiteral("'."));
}

void XmlTokenizer::premature() const { fail(QStringLiteral("Premature end of document.")); }

void XmlTokenizer::require(Input& in, char c) const
{
    if (in.atEnd() || *in.p != c) {
        const char what[] = {'\'', c, '\'', '\0'};
        expected(what, in);
    }
    ++in.p;
}

void XmlTokenizer::requireQuote(const Input& in) const
{
    if (in.atEnd() || (*in.p != '"' && *in.p != '\''))
        expected("''' or '\"'", in);
}

void XmlTokenizer::unexpected(const Input& in) const
{
    if (in.atEnd())
        premature();
    const QString got = described(in.p, in.end);
    if (in.main)
        main_->p = in.p + 1;
    fail(QStringLiteral("Unexpected '") + got + QStringLiteral("'."));
}

void XmlTokenizer::read(XmlEvents& events)
{
    Input in{document_.data(), document_.data() + document_.size(), true};
    // The input lives in this stack frame, so fail and the readers that use main_ work only while
    // read runs.
    main_ = &in;
    events_ = &events;
    // A target such as xml-stylesheet starts with the same letters but is an ordinary instruction,
    // so the character after them has to be checked; the length test keeps in.p[5] inside the
    // buffer.
    if (in.startsWith("<?xml") && in.end - in.p > 5 && (isSpace(in.p[5]) || in.p[5] == '?')) {
        ++in.p;
        readProcessingInstruction(in, true);
    }
    readProlog();
}

// Before the root element, and after it (when an element or text is extra content).
void XmlTokenizer::readProlog()
{
    Input& in = *main_;
    bool rootSeen = false;
    for (;;) {
        in.skipSpaces();
        if (in.atEnd()) {
            if (!rootSeen)
                premature();
            return;
        }
        if (*in.p != '<') {
            ++in.p;
            fail(rootSeen ? QStringLiteral("Extra content at end of document.") : QStringLiteral("Start tag expected."));
        }
        ++in.p;
        if (in.startsWith("!--")) {
            readComment(in);
        } else if (in.startsWith("!DOCTYPE")) {
            readDoctype(in);
        } else if (in.startsWith("?")) {
            readProcessingInstruction(in, false);
        } else if (in.startsWith("!")) {
            ++in.p;
            expected("'-' or 'DOCTYPE'", in);
        } else if (in.atEnd() || !isNameStart(*in.p)) {
            expected("'?', '!', or '[a-zA-Z]'", in);
        } else if (rootSeen) {
            in.p = std::find(in.p, in.end, '>');
            in.p += in.atEnd() ? 0 : 1;
            fail(QStringLiteral("Extra content at end of document."));
        } else {
            rootSeen = true;
            readStartTag(in);
            // A self-closing root was never pushed on open_ and has no content to read.
            if (!open_.empty())
                readContent(in, 0);
        }
    }
}

// Reads elements, text and references until the element open at `stackBase` closes (the main
// document) or the input ends (an entity's text, which must close what it opens).
void XmlTokenizer::readContent(Input& in, std::size_t stackBase)
{
    while (!in.atEnd()) {
        const char c = *in.p;
        if (c == '<') {
            // The text so far belongs to the element open now, so it goes out before a tag changes
            // that.
            flushText();
            ++in.p;
            if (in.atEnd())
                premature();
            if (*in.p == '/') {
                readEndTag(in, stackBase);
                // In an entity the loop goes on after its elements close, as more text or elements
                // may follow in the value.
                if (in.main && open_.size() == stackBase)
                    return;
            } else if (in.startsWith("!--")) {
                readComment(in);
            } else if (in.startsWith("![CDATA[")) {
                readCData(in);
            } else if (in.startsWith("!DOCTYPE")) {
                readDoctype(in);
            } else if (*in.p == '!') {
                ++in.p;
                expected("'-', '[CDATA[', or 'DOCTYPE'", in);
            } else if (*in.p == '?') {
                readProcessingInstruction(in, false);
            } else {
                readStartTag(in);
            }
        } else if (c == '&') {
            // When text isn't being collected the reference is still read in full, so a bad one
            // fails there too.
            readReference(in, collecting_ ? &text_ : nullptr, false, 0);
        } else {
            const char* start = in.p;
            while (in.p < in.end && *in.p != '<' && *in.p != '&') {
                if (*in.p == ']' && startsWith(in.p, in.end, "]]>")) {
                    in.p += in.main ? 3 : 0;
                    fail(QStringLiteral("Sequence ']]>' not allowed in content."));
                }
                ++in.p;
            }
            if (collecting_)
                text_.append(start, in.p - start);
        }
    }
    // Running out is an error in the main document, where the root is still open, but the normal
    // end of an entity's value, provided it left open_ as it found it.
    if (in.main)
        premature();
    if (open_.size() != stackBase)
        fail(QStringLiteral("Invalid entity value."));
}

void XmlTokenizer::flushText()
{
    if (text_.isEmpty())
        return;
    events_->characters(QString::fromUtf8(text_));
    text_.clear();
}

QByteArrayView XmlTokenizer::readName(Input& in, bool qualified)
{
    const char* start = in.p;
    if (in.atEnd())
        premature();
    if (!isNameStart(*in.p))
        unexpected(in);
    // One colon at most: in a:b:c the name stops before the second, and the caller then fails on
    // it.
    bool colon = false;
    while (in.p < in.end && (isNameChar(*in.p) || (qualified && *in.p == ':' && !colon))) {
        colon = colon || *in.p == ':';
        ++in.p;
    }
    return QByteArrayView(start, in.p - start);
}

const QString& XmlTokenizer::interned(QByteArrayView name)
{
    for (const auto& [bytes, text] : names_) {
        if (bytes == name)
            return text;
    }
    // A full table gives up only its last entry, so the first 95 names stay and further ones take
    // turns in the last slot. The returned reference holds only until the next call that adds a
    // name.
    if (names_.size() == maxInternedNames)
        names_.pop_back();
    names_.emplace_back(name.toByteArray(), QString::fromUtf8(name));
    return names_.back().second;
}

void XmlTokenizer::readStartTag(Input& in)
{
    const QByteArrayView name = readName(in, true);
    attributes_.clear();
    attributeNames_.clear();
    QByteArrayView duplicate;
    bool selfClosing = false;
    for (;;) {
        const char* beforeSpace = in.p;
        in.skipSpaces();
        if (in.atEnd())
            premature();
        if (*in.p == '>') {
            ++in.p;
            break;
        }
        if (*in.p == '/') {
            ++in.p;
            require(in, '>');
            selfClosing = true;
            break;
        }
        if (in.p == beforeSpace)
            expected("'>' or '/'", in);
        const QByteArrayView attribute = readName(in, true);
        in.skipSpaces();
        require(in, '=');
        in.skipSpaces();
        requireQuote(in);
        QString value = readAttributeValue(in);
        // Names are compared with their prefix. The error waits until the tag has been read, so a
        // syntax error further on is reported first.
        if (duplicate.isNull()
            && std::find(attributeNames_.cbegin(), attributeNames_.cend(), attribute) != attributeNames_.cend())
            duplicate = attribute;
        attributeNames_.push_back(attribute);
        attributes_.emplace_back(interned(attribute), std::move(value));
    }
    if (!duplicate.isNull())
        fail(QStringLiteral("Attribute '") + QString::fromUtf8(duplicate) + QStringLiteral("' redefined."));
    const qsizetype colon = name.indexOf(':');
    // Elements are reported without their prefix, so svg:rect becomes rect, while attributes keep
    // theirs. The element's name is interned after the attributes, so no later call can replace
    // the entry before startElement gets the reference.
    const QString& localName = interned(colon < 0 ? name : name.sliced(colon + 1));
    // Self-closing elements aren't pushed, as no end tag will pop them; the flag passed to
    // startElement is the only sign of their end.
    if (!selfClosing)
        open_.push_back(name);
    events_->startElement(localName, attributes_, selfClosing);
    collecting_ = events_->wantsCharacters();
}

void XmlTokenizer::readEndTag(Input& in, std::size_t stackBase)
{
    ++in.p;
    if (in.atEnd() || !isNameStart(*in.p))
        expected("'[a-zA-Z]'", in);
    const QByteArrayView name = readName(in, true);
    in.skipSpaces();
    require(in, '>');
    // Must come before the pop: in an entity's value the name on top would be an element opened
    // outside it.
    if (open_.size() == stackBase)
        fail(QStringLiteral("Invalid entity value."));
    if (open_.back() != name)
        fail(QStringLiteral("Opening and ending tag mismatch."));
    open_.pop_back();
    const qsizetype colon = name.indexOf(':');
    events_->endElement(interned(colon < 0 ? name : name.sliced(colon + 1)));
    collecting_ = events_->wantsCharacters();
}

// An attribute value from its opening quote.
QString XmlTokenizer::readAttributeValue(Input& in)
{
    const char quote = *in.p++;
    const char* start = in.p;
    // Values are mostly plain: find the quote, then look for what needs more than copying.
    const auto* close = static_cast<const char*>(std::memchr(start, quote, in.end - start));
    const QByteArrayView plain(start, (close ? close : in.end) - start);
    if (close && !plain.contains('&') && !plain.contains('<') && !plain.contains('\t') && !plain.contains('\n')) {
        in.p = close + 1;
        return QString::fromUtf8(plain);
    }
    QByteArray value;
    appendAttributeText(in, value, quote, 0);
    return QString::fromUtf8(value);
}

// The rest of an attribute value up to its closing `quote`, or an entity's text used in one (no
// quote, up to its end), with references replaced and tabs and line ends made spaces.
void XmlTokenizer::appendAttributeText(Input& in, QByteArray& value, char quote, int depth)
{
    // quote is zero for an entity's text, where quotation marks are ordinary characters and only
    // the end stops the loop.
    while (in.p < in.end && !(quote && *in.p == quote)) {
        const char c = *in.p;
        if (c == '&') {
            readReference(in, &value, true, depth);
        } else if (c == '<' && in.main) {
            ++in.p;
            fail(QStringLiteral("Unexpected '<'."));
        } else {
            // Only characters written as such become spaces. A tab given in the attribute as a
            // character reference stays a tab, because readReference appends it directly.
            value += c == '\t' || c == '\n' ? ' ' : c;
            ++in.p;
        }
    }
    if (quote) {
        if (in.atEnd())
            premature();
        ++in.p;
    }
}

const XmlTokenizer::Entity* XmlTokenizer::entity(QByteArrayView name) const
{
    const auto it = std::find_if(entities_.cbegin(), entities_.cend(), [name](const Entity& e) { return e.name == name; });
    return it == entities_.cend() ? nullptr : &*it;
}

// A reference from its "&": its text goes to `text` (when given); an entity with markup in
// character data is read as content.
void XmlTokenizer::readReference(Input& in, QByteArray* text, bool inAttribute, int depth)
{
    ++in.p;
    if (in.atEnd())
        premature();
    if (*in.p == '#') {
        ++in.p;
        const bool hex = in.p < in.end && *in.p == 'x';
        in.p += hex ? 1 : 0;
        char32_t code = 0;
        bool valid = in.p < in.end && *in.p != ';';
        while (in.p < in.end && *in.p != ';' && !isSpace(*in.p) && *in.p != '<') {
            const char c = *in.p++;
            const int digit = isDigit(c) ? c - '0'
                : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                : -1;
            valid = valid && digit >= 0;
            // Capped at 0x110000, which isXmlChar turns down, so a long run of digits can't wrap
            // round to a valid code. The hex digits 41 give 4 * 16 + 1 = 65, the letter A.
            code = valid ? std::min<char32_t>(code * (hex ? 16 : 10) + digit, 0x110000) : code;
        }
        require(in, ';');
        if (!valid || !isXmlChar(code))
            fail(QStringLiteral("Invalid character reference."));
        if (text)
            appendUtf8(*text, code);
        return;
    }
    if (!isNameStart(*in.p))
        expected("'#' or '[a-zA-Z]'", in);
    const QByteArrayView name = readName(in, false);
    require(in, ';');
    // Comes before the declared entities, so a document can't redefine these five. Their text is
    // appended and not read again, so an escaped '<' doesn't open a tag.
    if (const char* predefined = predefinedEntity(name)) {
        if (text)
            *text += predefined;
        return;
    }
    const Entity* declared = entity(name);
    if (!declared)
        fail(QStringLiteral("Entity '") + QString::fromUtf8(name) + QStringLiteral("' not declared."));
    // Nothing is loaded for an external entity: in content it adds no text, in an attribute it is
    // an error.
    if (declared->external) {
        if (inAttribute)
            fail(QStringLiteral("Reference to external entity '") + QString::fromUtf8(name)
                 + QStringLiteral("' in attribute value."));
        return;
    }
    if (declared->active)
        fail(QStringLiteral("Self-referencing entity detected."));
    // Counts the raw size at each use, before the value is read: a value of 100 bytes used ten
    // times adds 1000. Entities used inside the value add their own size when they are met.
    expanded_ += declared->value.size();
    if (expanded_ > maxExpansion || depth >= maxEntityDepth)
        fail(QStringLiteral("Entity expands to more characters than the entity expansion limit."));
    // A value without markup is only text and can be appended whole. In an attribute it still goes
    // through appendAttributeText, which turns its tabs and line ends into spaces.
    if (!declared->markup && !inAttribute) {
        if (text)
            *text += declared->value;
        return;
    }
    declared->active = true;
    Input inner{declared->value.constData(), declared->value.constData() + declared->value.size(), false};
    // Attribute callers always pass a text, so it can be dereferenced here. Content needs none:
    // readContent appends to text_ itself, and the present size of open_ is what the value must
    // return to.
    if (inAttribute)
        appendAttributeText(inner, *text, '\0', depth + 1);
    else
        readContent(inner, open_.size());
    declared->active = false;
}

void XmlTokenizer::readComment(Input& in)
{
    // Two hyphens may stand only at the end: after them the '>' is required, so both a double
    // hyphen in the middle and a third one before the '>' fail.
    in.p += 3;
    for (;;) {
        in.p = std::find(in.p, in.end, '-');
        if (in.end - in.p < 2)
            in.p = in.end;
        if (in.atEnd())
            premature();
        if (in.p[1] != '-') {
            ++in.p;
            continue;
        }
        in.p += 2;
        require(in, '>');
        return;
    }
}

void XmlTokenizer::readCData(Input& in)
{
    in.p += 8;
    const qsizetype end = QByteArrayView(in.p, in.end - in.p).indexOf("]]>");
    if (end < 0) {
        in.p = in.end;
        premature();
    }
    // The '<' already sent the text before it, so a section arrives as a call of its own; nothing
    // in it is read as tags or references.
    if (collecting_) {
        text_.append(in.p, end);
        flushText();
    }
    in.p += end + 3;
}

void XmlTokenizer::readProcessingInstruction(Input& in, bool atStart)
{
    ++in.p;
    const char* start = in.p;
    while (in.p < in.end && (isNameChar(*in.p) || *in.p == ':'))
        ++in.p;
    const QByteArrayView target(start, in.p - start);
    if (target.isEmpty() || (!in.atEnd() && !isSpace(*in.p) && *in.p != '?'))
        fail(QStringLiteral("Invalid processing instruction name."));
    if (target.compare("xml", Qt::CaseInsensitive) != 0) {
        const qsizetype end = QByteArrayView(in.p, in.end - in.p).indexOf("?>");
        in.p = end < 0 ? in.end : in.p + end + 2;
        if (end < 0)
            premature();
        return;
    }
    // The name xml is reserved in any mix of case: only read passes atStart, and only lower case
    // is let through, so XML or a declaration further down fails.
    if (!atStart || target != "xml") {
        in.p = std::min(in.end, in.p + std::max<qsizetype>(0, QByteArrayView(in.p, in.end - in.p).indexOf("?>") + 2));
        fail(QStringLiteral("XML declaration not at start of document."));
    }
    bool version = false;
    for (;;) {
        in.skipSpaces();
        if (in.startsWith("?>")) {
            in.p += 2;
            break;
        }
        const QByteArrayView name = readName(in, false);
        in.skipSpaces();
        require(in, '=');
        in.skipSpaces();
        requireQuote(in);
        const QByteArray value = readQuoted(in, false);
        // version has to come first and only once; the other two are known only after it. The
        // encoding named here isn't used, because the bytes already are UTF-8.
        const bool known = name == "version" ? !version : version && (name == "encoding" || name == "standalone");
        if (!known || (name == "version" && value != "1.0")) {
            const qsizetype end = QByteArrayView(in.p, in.end - in.p).indexOf("?>");
            in.p = end < 0 ? in.end : in.p + end + 2;
            fail(known ? QStringLiteral("Unsupported XML version.")
                       : QStringLiteral("Invalid attribute in XML declaration."));
        }
        version = true;
    }
    if (!version)
        fail(QStringLiteral("Invalid processing instruction name."));
}

// A quoted literal from its opening quote. In an entity's value, character references are
// replaced by their characters and the rest is kept for when the entity is used.
QByteArray XmlTokenizer::readQuoted(Input& in, bool entityValue)
{
    const char quote = *in.p++;
    QByteArray value;
    const char* start = in.p;
    while (in.p < in.end && *in.p != quote) {
        // A character reference that yields '&' is stored as that sign and can start a reference
        // when the entity is used. A quotation mark written as a character reference doesn't end
        // the literal, as the loop has moved past it.
        if (entityValue && in.startsWith("&#")) {
            value.append(start, in.p - start);
            readReference(in, &value, false, 0);
            start = in.p;
        } else {
            ++in.p;
        }
    }
    if (in.atEnd())
        premature();
    value.append(start, in.p - start);
    ++in.p;
    return value;
}

// "SYSTEM literal" or "PUBLIC literal literal" and the spaces after it, when next.
bool XmlTokenizer::readExternalId(Input& in)
{
    if (!in.startsWith("SYSTEM") && !in.startsWith("PUBLIC"))
        return false;
    const int literals = in.startsWith("PUBLIC") ? 2 : 1;
    in.p += 6;
    for (int i = 0; i < literals; ++i) {
        in.skipSpaces();
        requireQuote(in);
        readQuoted(in, false);
    }
    in.skipSpaces();
    return true;
}

void XmlTokenizer::readDoctype(Input& in)
{
    in.p += 8;
    if (in.atEnd() || !isSpace(*in.p))
        expected("whitespace", in);
    in.skipSpaces();
    readName(in, true);
    in.skipSpaces();
    readExternalId(in);
    if (!in.atEnd() && *in.p == '[') {
        ++in.p;
        for (;;) {
            in.skipSpaces();
            if (in.atEnd())
                premature();
            if (*in.p == ']') {
                ++in.p;
                break;
            }
            // A parameter entity reference is stepped over, in line with its declaration, which
            // readDeclaration doesn't keep.
            if (*in.p == '%') {
                ++in.p;
                readName(in, false);
                require(in, ';');
            } else if (in.startsWith("<!--")) {
                // readComment and readProcessingInstruction start after the '<', so it is skipped
                // first.
                ++in.p;
                readComment(in);
            } else if (in.startsWith("<?")) {
                ++in.p;
                readProcessingInstruction(in, false);
            } else if (in.startsWith("<!")) {
                readDeclaration(in);
            } else {
                unexpected(in);
            }
        }
        in.skipSpaces();
    }
    require(in, '>');
}

// One markup declaration of the internal subset from its "<!": general entities are kept, the
// rest (parameter entities, element, attribute list and notation declarations) is skipped.
void XmlTokenizer::readDeclaration(Input& in)
{
    in.p += 2;
    if (!in.startsWith("ENTITY")) {
        if (!in.startsWith("ELEMENT") && !in.startsWith("ATTLIST") && !in.startsWith("NOTATION"))
            unexpected(in);
        // Quoted literals are skipped whole, because a '>' inside one doesn't end the declaration.
        while (!in.atEnd() && *in.p != '>') {
            if (*in.p == '"' || *in.p == '\'')
                readQuoted(in, false);
            else
                ++in.p;
        }
        if (in.atEnd())
            premature();
        ++in.p;
        return;
    }
    in.p += 6;
    in.skipSpaces();
    const bool parameter = !in.atEnd() && *in.p == '%';
    if (parameter) {
        ++in.p;
        in.skipSpaces();
    }
    Entity declared;
    declared.name = readName(in, false).toByteArray();
    in.skipSpaces();
    if (!in.atEnd() && (*in.p == '"' || *in.p == '\'')) {
        declared.value = readQuoted(in, true);
        // Decided once here, after character references were replaced, so one that gave '<' or '&'
        // counts too.
        declared.markup = declared.value.contains('<') || declared.value.contains('&');
    } else if (readExternalId(in)) {
        if (in.startsWith("NDATA")) {
            in.p += 5;
            in.skipSpaces();
            readName(in, false);
        }
        declared.external = true;
    } else {
        unexpected(in);
    }
    in.skipSpaces();
    require(in, '>');
    // The first declaration of a name wins, and later ones are read and dropped. Parameter
    // entities are dropped too, so they can't be mistaken for general ones.
    if (!parameter && !entity(declared.name))
        entities_.push_back(std::move(declared));
}
