/*
 * Fills a store with demo data: collections, one account, its grants and one homework task. The
 * given content folder is imported first; only when that yields nothing are the built-in
 * collections written to disk, each as a package zip with a JSON file beside it, and imported by
 * the same call. The account, grants and homework then go into one write transaction, since they
 * need the collection codes and task ids the import returns.
 */
#include "demo_seed.h"

#include "accounts.h"
#include "collection_import.h"
#include "credentials.h"
#include "file_io.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace brinzola::service {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

struct BuiltIn {
  std::int64_t code;
  const char* name;
  const char* subject;
  const char* lang;
  int grade;
  bool free;
  std::vector<const char*> topics;
};

const std::vector<BuiltIn>& builtIns() {
  static const std::vector<BuiltIn> list = {
      {9001, "Демо: Математика. 1 клас", "1", "українська", 1, true, {"Лічба", "Форми"}},
      {9002, "Демо: Українська мова. 1 клас", "2", "українська", 1, false, {"Букви", "Склади"}},
      {9003, "Demo: English. 2 grade", "3", "англійська", 2, false, {"Colours", "Animals"}},
  };
  return list;
}

// A tap-the-correct-one scene, wrapped the way packages carry scene files (the device trims the
// wrapper while unpacking).
std::string sceneFile(int correct) {
  // `correct` counts from 0 and must stay below 3, the number of circles; with another value no
  // circle would carry data-correct.
  std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="1366" height="768" viewBox="0 0 1366 768">)"
      R"(<g id="fon"><g><rect width="1366" height="768" fill="#fdf6e3"/></g></g>)";
  const char* colours[] = {"#e05050", "#5080e0", "#50b050"};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    // The centres are 283, 683 and 1083, which puts the middle circle at half the width of 1366.
    const std::string cx = std::to_string(283 + i * 400);
    svg += "<g id=\"obj_" + n + "\" data-active=\"true\"" + (i == correct ? " data-correct=\"true\"" : "") +
           "><g class=\"para" + n + "\"><circle cx=\"" + cx + "\" cy=\"384\" r=\"120\" fill=\"" + colours[i] +
           "\"/></g></g>";
  }
  // The ring for the correct circle shares its centre. With radius 140 and a stroke of 12 its
  // inner edge lies at 134, clear of the circle's 120.
  svg += "<g id=\"under_" + std::to_string(correct + 1) + "\" class=\"under_obj\"><g class=\"para" +
         std::to_string(correct + 1) + "\"><circle cx=\"" + std::to_string(283 + correct * 400) +
         "\" cy=\"384\" r=\"140\" fill=\"none\" stroke=\"#208020\" stroke-width=\"12\"/></g></g></svg>";
  return "<div>" + svg + "</div>";
}

const char* kTopicIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">)"
    R"(<g id="icon"><circle cx="100" cy="100" r="90" fill="#f0b030"/></g></svg>)";

void writeZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  // Truncating makes a repeated run start from an empty archive instead of adding to the old one.
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot create " + file.string());
  for (const auto& [name, bytes] : entries) {
    // The final 0 leaves the bytes with the caller. libzip reads them only in zip_close, so
    // `entries` must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      // The archive owns a source only once it has been added, so a refused one is freed here.
      zip_source_free(source);
      zip_discard(archive);
      throw std::runtime_error("cannot add " + name + " to " + file.string());
    }
  }
  // The file is written at this point, so disk errors show up here; a failed close leaves the
  // archive open and it still has to be discarded.
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace

void writeBuiltInCollections(const fs::path& folder) {
  fs::create_directories(folder);
  for (const BuiltIn& c : builtIns()) {
    std::vector<std::pair<std::string, std::string>> entries;
    entries.emplace_back("materials/icons/tema.svg", kTopicIcon);
    Json topics = Json::array();
    int topicIndex = 0;
    for (const char* title : c.topics) {
      ++topicIndex;
      Json tasks = Json::array();
      for (int number = 1; number <= 2; ++number) {
        // Code 9001, topic 2, task 1 gives 900121. An eleventh topic would run into the next
        // collection: 9001 would reach 900211, the first task of 9002.
        const std::int64_t taskId = c.code * 100 + topicIndex * 10 + number;
        // The description names the scene without the "materials" prefix that its zip entry
        // carries, so both are built from this one string.
        const std::string scene = "/scenes/demo_" + std::to_string(taskId) + "_html_file.html";
        // The remainder keeps the index within 0 to 2 and varies the answer: topic 1 gets 2 then
        // 0, topic 2 gets 0 then 1.
        entries.emplace_back("materials" + scene, sceneFile((topicIndex + number) % 3));
        tasks.push_back({{"id", taskId},
                         {"number", number},
                         {"master_template_name", "Shablon_1_vubor_pravilnogo"},
                         {"task_start_icon", "/icons/tema.svg"},
                         {"task_audiofile", ""},
                         {"variants", Json::array({{{"variant_number", "1"},
                                                    {"html", scene},
                                                    {"scenario", ""},
                                                    {"variant_audiofile", ""}}})}});
      }
      topics.push_back({{"name", "tema_" + std::to_string(topicIndex)},
                        {"title", title},
                        {"tasks", std::move(tasks)},
                        {"topic_icon", "/icons/tema.svg"},
                        {"topic_audiofile", ""}});
    }
    Json description = {{"topics", std::move(topics)}, {"exit_button_coordinates", "1300,40"}};
    entries.emplace_back("materials/tutorialu.json", description.dump(2));
    const std::string code = std::to_string(c.code);
    writeZip(folder / (code + ".zip"), entries);

    // Written after the zip it names, so a package that fails to write gets no new metadata. The
    // braces round the grade make YEAR an array, such as [1].
    Json meta = {{"code", c.code},        {"NAME", c.name},  {"PREDMET_ID", c.subject}, {"LANG", c.lang},
                 {"YEAR", {c.grade}},     {"VERSION", 1.0},  {"HACK", c.code},          {"free", c.free},
                 {"package", code + ".zip"}};
    writeFileReplacing(folder / (code + ".json"), meta.dump(2));
  }
}

void seedDemo(Database& db, const DataFolder& data, const fs::path& contentFolder, std::string_view demoPassword,
              std::ostream& log) {
  std::vector<ImportedCollection> imported = importFolder(db, data, contentFolder);
  if (imported.empty()) {
    log << "demo: no collections in " << contentFolder.string() << "; using the built-in demo collections\n";
    const fs::path builtInFolder = data.root / "demo-content";
    writeBuiltInCollections(builtInFolder);
    imported = importFolder(db, data, builtInFolder);
  }
  // Made before the transaction opens, so the write transaction is not held while the password is
  // processed.
  const PasswordRecord record = makePasswordRecord(demoPassword, db.passHashKey());
  Transaction tx(db, Transaction::Kind::Write);
  const auto created = createAccount(tx, kDemoLogin, record);
  if (!created) throw std::runtime_error(std::string("demo: the account ") + kDemoLogin + " exists already");
  const std::int64_t account = *created;
  for (const ImportedCollection& c : imported)
    tx.exec("INSERT INTO grants(account_id, collection_code) VALUES(?, ?) ON CONFLICT DO NOTHING", account, c.code);
  // Only the first collection that has tasks gives homework; when none has any, the account is
  // still created without it.
  for (const ImportedCollection& c : imported)
    if (!c.taskIds.empty()) {
      tx.exec("INSERT INTO homework(account_id, collection_code, task_id, value) VALUES(?, ?, ?, '1') "
              "ON CONFLICT DO NOTHING",
              account, c.code, c.taskIds.front());
      break;
    }
  tx.commit();
  log << "demo: " << imported.size() << " collections, account " << kDemoLogin << "\n";
}

}  // namespace brinzola::service
