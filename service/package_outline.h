#pragma once
// The topics of a task package and the tasks of each, in the order the application shows them,
// read from the package's "materials/tutorialu.json".
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace brinzola::service {

struct PackageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct TopicOutline {
  std::optional<std::string> title;   // when the topic names one
  std::vector<std::int64_t> taskIds;  // of the tasks with an integer "id", in task order
  std::int64_t taskCount = 0;         // every task, with an id or not
};

// Topics are ordered by the number after the first "_" of their "name" (those without one last),
// tasks by their "number"; entries that are not objects are left out. Throws PackageError when
// the file is no zip holding a description with a "topics" list.
std::vector<TopicOutline> readPackageOutline(const std::filesystem::path& package);

}  // namespace brinzola::service
