#pragma once
// The bytes of an XML document as UTF-8, for the tokenizer: UTF-8 as it is (checked), UTF-16
// with a byte order mark and any encoding its XML declaration names decoded. Throws ParseError
// for bytes that are not in their encoding or an encoding that is not known.
#include <QByteArray>

QByteArray xmlDocumentUtf8(const QByteArray& document);
