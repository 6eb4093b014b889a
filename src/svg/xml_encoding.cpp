/*
 * Settles which encoding a document's bytes are in and returns them as UTF-8. A UTF-16 byte order
 * mark decides first, then the name in the XML declaration, and without either the bytes must
 * already be valid UTF-8. Bytes that don't fit their encoding end in a ParseError instead of
 * replacement characters.
 */
#include "svg/xml_encoding.h"

#include "svg/parse_error.h"

#include <QStringDecoder>

namespace {
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// The encoding named by the XML declaration at the start of `text`, lower case; empty when none.
QByteArray declaredEncoding(QByteArrayView text)
{
    if (!text.startsWith("<?xml"))
        return {};
    // The search stops at the end of the declaration, so the word encoding further down in the
    // document is not taken for it.
    const qsizetype end = text.indexOf("?>");
    const QByteArrayView declaration = text.first(end < 0 ? text.size() : end);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    at += 8;
    while (at < declaration.size() && isSpace(declaration[at]))
        ++at;
    if (at >= declaration.size() || declaration[at] != '=')
        return {};
    ++at;
    while (at < declaration.size() && isSpace(declaration[at]))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const qsizetype close = declaration.indexOf(declaration[at], at + 1);
    return close < 0 ? QByteArray() : declaration.sliced(at + 1, close - at - 1).toByteArray().toLower();
}

QByteArray decoded(QStringDecoder decoder, QByteArrayView bytes)
{
    // hasError reports on the decoding just done, so it is asked afterwards.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw ParseError(QStringLiteral("Encountered incorrectly encoded content."));
    return text.toUtf8();
}
}  // namespace

QByteArray xmlDocumentUtf8(const QByteArray& document)
{
    if (document.startsWith("\xFE\xFF") || document.startsWith("\xFF\xFE")) {
        return decoded(QStringDecoder(document.startsWith("\xFE") ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE),
                       QByteArrayView(document).sliced(2));
    }
    const QByteArray encoding =
        declaredEncoding(document.startsWith("\xEF\xBB\xBF") ? QByteArrayView(document).sliced(3) : document);
    // The name was lowered, so UTF-8 in any case skips the decoder and gets the check below.
    if (!encoding.isEmpty() && encoding != "utf-8" && encoding != "utf8") {
        QStringDecoder decoder(encoding.constData());
        if (!decoder.isValid())
            throw ParseError(QStringLiteral("Encoding ") + QString::fromLatin1(encoding) + QStringLiteral(" is unsupported"));
        return decoded(std::move(decoder), document);
    }
    if (!QUtf8StringView(document).isValidUtf8())
        throw ParseError(QStringLiteral("Encountered incorrectly encoded content."));
    // A UTF-8 byte order mark is left in place here; the XmlTokenizer constructor drops it.
    return document;
}
