#pragma once
// Reads an application/x-www-form-urlencoded body in one pass: name=value pieces split at "&", the
// name ending at the first "=", "+" for a space and %XX for a byte. Empty pieces and pieces without
// a name are skipped; a "%" that starts no escape of two hex digits stays as it is.
#include <httplib.h>

#include <string>
#include <string_view>

namespace brinzola::service {

void parseUrlForm(std::string_view body, httplib::Params& params);

// A value for a query string: every byte but letters, digits and "-._~" as %XX.
std::string urlEncode(std::string_view value);

}  // namespace brinzola::service
