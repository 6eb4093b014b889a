/*
 * Reads the JSON description out of a zip package and turns its topics into sorted outlines.
 * Problems that concern the whole package end in PackageError, while a wrong or absent field
 * inside a topic or task only loses that field or sends the entry to the end. The sorts are
 * stable, so entries with equal numbers keep the order of the JSON lists.
 */
#include "package_outline.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace brinzola::service {

namespace {

using Json = nlohmann::ordered_json;

// The number after the first "_" of a topic's "name"; topics without one go last.
std::int64_t topicNumber(const Json& topic) {
  if (!topic.is_object() || !topic.contains("name") || !topic["name"].is_string()) return INT64_MAX;
  const auto& name = topic["name"].get_ref<const std::string&>();
  const auto underscore = name.find('_');
  if (underscore == std::string::npos) return INT64_MAX;
  try {
    // stoll stops at the first character that is no digit, so "t_12_b" gives 12. It throws when no
    // number follows the underscore or it does not fit, and the topic then goes last.
    return std::stoll(name.substr(underscore + 1));
  } catch (const std::exception&) {
    return INT64_MAX;
  }
}

std::int64_t taskNumber(const Json& task) {
  return task.is_object() && task.contains("number") && task["number"].is_number_integer()
             ? task["number"].get<std::int64_t>()
             : INT64_MAX;
}

std::string readDescription(const std::filesystem::path& package) {
  int error = 0;
  // zip_discard closes the archive without writing anything back. The entry below is declared
  // later and so is closed first.
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(package.c_str(), ZIP_RDONLY, &error), zip_discard);
  if (!archive) throw PackageError(package.string() + " is not a zip archive");
  zip_stat_t stat;
  // The size has to be known, since it sets both the buffer's length and the count the read must
  // reach.
  if (zip_stat(archive.get(), "materials/tutorialu.json", 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
    throw PackageError(package.string() + " holds no materials/tutorialu.json");
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(zip_fopen(archive.get(), "materials/tutorialu.json", 0),
                                                           zip_fclose);
  if (!entry) throw PackageError("cannot open materials/tutorialu.json in " + package.string());
  std::string text(stat.size, '\0');
  if (zip_fread(entry.get(), text.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
    throw PackageError("cannot read materials/tutorialu.json in " + package.string());
  return text;
}

}  // namespace

std::vector<TopicOutline> readPackageOutline(const std::filesystem::path& package) {
  // With exceptions turned off, text that is no JSON comes back as a discarded value, which the
  // next check turns into PackageError.
  const Json description = Json::parse(readDescription(package), nullptr, false);
  if (description.is_discarded() || !description.is_object() || !description.contains("topics") ||
      !description["topics"].is_array())
    throw PackageError("materials/tutorialu.json in " + package.string() + " is not an object with a \"topics\" list");
  std::vector<Json> topics(description["topics"].begin(), description["topics"].end());
  std::stable_sort(topics.begin(), topics.end(),
                   [](const Json& a, const Json& b) { return topicNumber(a) < topicNumber(b); });
  std::vector<TopicOutline> outline;
  for (const Json& topic : topics) {
    if (!topic.is_object()) continue;
    TopicOutline& entry = outline.emplace_back();
    if (topic.contains("title") && topic["title"].is_string()) entry.title = topic["title"].get<std::string>();
    // A topic without a task list stays in the outline with a count of 0.
    if (!topic.contains("tasks") || !topic["tasks"].is_array()) continue;
    std::vector<Json> tasks(topic["tasks"].begin(), topic["tasks"].end());
    std::stable_sort(tasks.begin(), tasks.end(), [](const Json& a, const Json& b) { return taskNumber(a) < taskNumber(b); });
    for (const Json& task : tasks) {
      // Counted before the id is looked at: tasks with the ids 7 and "8" give taskCount 2 and
      // taskIds {7}.
      ++entry.taskCount;
      if (task.is_object() && task.contains("id") && task["id"].is_number_integer())
        entry.taskIds.push_back(task["id"].get<std::int64_t>());
    }
  }
  return outline;
}

}  // namespace brinzola::service
