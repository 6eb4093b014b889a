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
// Makes `file` with `bytes`, readable and writable by its owner only (mode 600), unless a file of
// that name exists: false then, and that file stays as it is. The bytes are written and synced
// under a temporary name and linked to the name at the end, so a reader never sees half of them,
// and of two processes making the file at once the first one's stays.
bool createPrivateFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace brinzola::service
