#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace brinzola::service {

// Whole-file read; throws std::runtime_error naming the file when it cannot be read.
std::string readFile(const std::filesystem::path& file);
// Writes beside the target under a temporary name and renames it over the target, so readers see
// the old file or the new one, never half of one.
void writeFileReplacing(const std::filesystem::path& file, std::string_view bytes);

}  // namespace brinzola::service
