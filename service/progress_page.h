#pragma once
// The parent's page of a child's progress (/personal/progress.php), in Ukrainian or English: per
// collection the tasks, stars and homework done, per topic of one collection each task's mark, and
// the chart of the last 30 days. Plain HTML with the chart inline as SVG; no script.
#include "progress.h"

#include <optional>
#include <string>

namespace brinzola::service {

enum class PageLanguage { Ukrainian, English };

// The page's address for an account's link, optionally showing the topics of `collection`.
std::string progressHref(const std::string& login, const std::string& passHash, PageLanguage language,
                         std::optional<std::int64_t> collection = std::nullopt);

std::string progressPage(const Progress& progress, const std::string& login, const std::string& passHash,
                         PageLanguage language);
// What a link that does not check out gets: nothing personal.
std::string progressRefusedPage(PageLanguage language);

}  // namespace brinzola::service
