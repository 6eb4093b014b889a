#pragma once
// The service's plain web pages, in Ukrainian with English below. Every outside text is escaped.
#include <optional>
#include <string>
#include <string_view>

namespace brinzola::service {

// What a page may say about the visitor when the link's "login" and "pass_hash" check out.
struct Visitor {
  std::string login;
  std::string passHash;  // as the link gave it, for the links onwards
  long long collections = 0;
  long long marks = 0;
};

// Text for HTML content or a quoted attribute; what is not UTF-8 text becomes U+FFFD.
std::string htmlEscape(std::string_view text);

std::string homePage(const std::optional<Visitor>& visitor);
std::string contactPage(const std::optional<Visitor>& visitor);
std::string privacyPage(const std::optional<Visitor>& visitor);
std::string termsPage(const std::optional<Visitor>& visitor);
// The registration form; a problem from the last attempt is shown above it.
std::string registrationPage(std::string_view problem, std::string_view login);
std::string registeredPage(std::string_view login);
std::string forgotPage();
std::string notFoundPage();

}  // namespace brinzola::service
