#pragma once
// XmlTokenizer: reads an XML document held as UTF-8 bytes and hands its elements and character
// data to an XmlEvents receiver, in document order. It checks well-formedness (matching tags,
// unique attributes, quoting, references) and throws ParseError "<what> at line L, column C" at
// the first fault. Names keep their namespace prefix; namespaces are not processed.
//
// References: the five predefined entities, character references, and general entities declared
// in the document type's internal subset, whose text may hold markup (expanded where it is used,
// within a limit). External entities expand to nothing in character data. Comments, processing
// instructions and the rest of the document type are skipped; attribute defaults are not applied.
// Attribute values have their tabs and line ends turned into spaces, character data its line ends
// into "\n".
#include "svg/parse_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <deque>
#include <utility>
#include <vector>

class XmlEvents {
public:
    using Attributes = QList<std::pair<QString, QString>>;

    virtual ~XmlEvents() = default;
    virtual void startElement(const QString& name, const Attributes& attributes, bool selfClosing) = 0;
    virtual void endElement(const QString& name) = 0;
    virtual void characters(const QString& text) = 0;
    // False while character data does not matter; the tokenizer then still checks it but
    // builds no text.
    virtual bool wantsCharacters() const = 0;
};

class XmlTokenizer {
public:
    // The document without a byte order mark; line ends may be CR LF or CR.
    explicit XmlTokenizer(QByteArrayView utf8);
    ~XmlTokenizer();

    // Reads the whole document.
    void read(XmlEvents& events);

    // At most this many bytes come from entity expansion in one document.
    static constexpr qsizetype maxExpansion = 1 << 20;

private:
    struct Entity;
    struct Input;
    class Error;

    void readProlog();
    void readContent(Input& in, std::size_t stackBase);
    void readStartTag(Input& in);
    void readEndTag(Input& in, std::size_t stackBase);
    QString readAttributeValue(Input& in);
    void appendAttributeText(Input& in, QByteArray& value, char quote, int depth);
    void readReference(Input& in, QByteArray* text, bool inAttribute, int depth);
    void readComment(Input& in);
    void readCData(Input& in);
    void readProcessingInstruction(Input& in, bool atStart);
    void readDoctype(Input& in);
    void readDeclaration(Input& in);
    bool readExternalId(Input& in);
    QByteArrayView readName(Input& in, bool qualified);
    QByteArray readQuoted(Input& in, bool entityValue);
    void flushText();
    const QString& interned(QByteArrayView name);
    const Entity* entity(QByteArrayView name) const;
    [[noreturn]] void fail(const QString& message) const;
    [[noreturn]] void expected(const char* what, const Input& in) const;
    [[noreturn]] void unexpected(const Input& in) const;
    [[noreturn]] void premature() const;
    // Consumes `c`, which must be next.
    void require(Input& in, char c) const;
    // Checks that a quote is next.
    void requireQuote(const Input& in) const;

    QByteArray normalized_;  // the document with its line ends made "\n", when it had CRs
    QByteArrayView document_;
    Input* main_ = nullptr;
    XmlEvents* events_ = nullptr;
    std::vector<QByteArrayView> open_;  // qualified names of the open elements
    std::deque<Entity> entities_;  // stays in place while an entity is expanded
    std::vector<std::pair<QByteArray, QString>> names_;
    XmlEvents::Attributes attributes_;
    std::vector<QByteArrayView> attributeNames_;
    QByteArray text_;
    bool collecting_ = false;
    qsizetype expanded_ = 0;
};
