/*
 * Turns a metadata file, its package and its cover into database rows and files in the data
 * folder. importCollection checks the metadata, reads the package and prepares the cover before it
 * opens the write transaction, so bad input is mostly refused before anything is touched. Inside
 * the transaction it writes the subject, the grades and the collection, then the files, and
 * commits last. importFolder runs this for one metadata file after another, each in its own
 * transaction.
 */
#include "collection_import.h"

#include "accounts.h"
#include "file_io.h"
#include "package_outline.h"
#include "png_cover.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <set>

namespace brinzola::service {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr std::int64_t kMaxCode = 999999999999;

struct PackageSummary {
  Json topics = Json::object();
  std::int64_t taskCount = 0;
  std::vector<std::int64_t> taskIds;
};

// Package errors are rethrown as ImportError, so callers handle one type for bad input. Topics are
// keyed by their place in the outline, counted from 1, and an untitled topic still uses up its
// number: with the second of three untitled, the keys are "1" and "3". Its tasks are counted and
// listed all the same.
PackageSummary summarisePackage(const fs::path& package) {
  std::vector<TopicOutline> outline;
  try {
    outline = readPackageOutline(package);
  } catch (const PackageError& e) {
    throw ImportError(e.what());
  }
  PackageSummary summary;
  for (std::size_t index = 0; index < outline.size(); ++index) {
    const TopicOutline& topic = outline[index];
    if (topic.title) summary.topics[std::to_string(index + 1)] = *topic.title;
    summary.taskCount += topic.taskCount;
    summary.taskIds.insert(summary.taskIds.end(), topic.taskIds.begin(), topic.taskIds.end());
  }
  return summary;
}

// Returns null just for an absent optional key; an optional key that is present with a wrong value
// throws like a required one. The pointer leads into meta, so it is valid only while meta lives
// unchanged.
template <class Check>
const Json* field(const Json& meta, const char* key, Check check, const char* expected, bool required) {
  // Must come before the lookup below, because reading a missing key of a const JSON object is
  // undefined.
  if (!meta.contains(key)) {
    if (required) throw ImportError(std::string("metadata lacks \"") + key + "\"");
    return nullptr;
  }
  const Json& value = meta[key];
  if (!check(value)) throw ImportError(std::string("metadata \"") + key + "\" must be " + expected);
  return &value;
}

// Lets a number stand for its text: PREDMET_ID given as 7 or as "7" yields the same subject code.
std::string textOf(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// Accepts a JSON integer or a text that is one to its last character. For "12a" the parser uses 2
// of 3 characters, so the value is refused; a text without digits or out of range makes stoll
// throw, which ends in the same ImportError.
std::int64_t integerOf(const Json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  try {
    std::size_t used = 0;
    const auto v = std::stoll(value.get<std::string>(), &used);
    if (used == value.get_ref<const std::string&>().size()) return v;
  } catch (const std::exception&) {
  }
  throw ImportError("metadata value " + value.dump() + " is not an integer");
}

// Checks by trying the conversion itself, so a HACK value that passes here cannot fail in
// integerOf later, in the middle of the transaction.
bool isIntegerText(const Json& v) {
  if (v.is_number_integer()) return true;
  if (!v.is_string()) return false;
  try {
    integerOf(v);
    return true;
  } catch (const ImportError&) {
    return false;
  }
}

// The extension is lowered before the check, so "Front.PNG" gives ".png" and the stored cover name
// has one spelling.
std::string coverExtension(const fs::path& cover) {
  std::string ext = cover.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::set<std::string> allowed = {".png", ".jpg", ".jpeg", ".webp", ".svg"};
  if (!allowed.count(ext)) throw ImportError("cover " + cover.string() + " must be .png, .jpg, .jpeg, .webp or .svg");
  return ext;
}

}  // namespace

// Running it again for the same code replaces the earlier import. File names in the metadata are
// taken relative to the metadata file's own folder.
ImportedCollection importCollection(Database& db, const DataFolder& data, const fs::path& metadataFile) {
  // Malformed JSON gives a discarded value instead of an exception, so it gets the same message as
  // JSON that is not an object.
  const Json meta = Json::parse(readFile(metadataFile), nullptr, false);
  if (meta.is_discarded() || !meta.is_object()) throw ImportError(metadataFile.string() + " is not a JSON object");
  const fs::path folder = metadataFile.parent_path();

  const auto isCode = [](const Json& v) {
    return v.is_number_integer() && v.get<std::int64_t>() > 0 && v.get<std::int64_t>() <= kMaxCode;
  };
  const auto isText = [](const Json& v) { return v.is_string() && !v.get_ref<const std::string&>().empty(); };
  const auto isSubject = [&](const Json& v) { return isText(v) || v.is_number_integer(); };
  const auto isNames = [&](const Json& v) {
    return v.is_object() && v.contains("en") && isText(v["en"]) && v.contains("uk") && isText(v["uk"]);
  };
  const auto isYears = [](const Json& v) {
    return v.is_array() && !v.empty() && std::all_of(v.begin(), v.end(), [](const Json& y) {
             return y.is_number_integer() && y.get<std::int64_t>() >= 1 && y.get<std::int64_t>() <= 11;
           });
  };
  const auto isVersion = [](const Json& v) { return v.is_number() && v.get<double>() >= 0; };
  const auto isCount = [](const Json& v) { return v.is_number_integer() && v.get<std::int64_t>() >= 0; };
  const auto isObject = [](const Json& v) { return v.is_object(); };
  const auto isBool = [](const Json& v) { return v.is_boolean(); };

  ImportedCollection imported;
  imported.code = field(meta, "code", isCode, "a positive integer", true)->get<std::int64_t>();
  imported.name = field(meta, "NAME", isText, "a non-empty text", true)->get<std::string>();
  const std::string subject = textOf(*field(meta, "PREDMET_ID", isSubject, "a text or an integer", true));
  const Json* subjectNames = field(meta, "SUBJECT_NAME", isNames, "an object with \"en\" and \"uk\" texts", false);
  const Json* lang = field(meta, "LANG", isText, "a non-empty text", false);
  const Json years = *field(meta, "YEAR", isYears, "a list of grades 1..11", true);
  const Json* version = field(meta, "VERSION", isVersion, "a number", false);
  const Json* taskCount = field(meta, "TASK_COUNT", isCount, "a non-negative integer", false);
  const Json* hack = field(meta, "HACK", isIntegerText, "an integer", false);
  const Json* topics = field(meta, "TOPICS", isObject, "an object", false);
  const Json* free = field(meta, "free", isBool, "true or false", false);
  const Json* cover = field(meta, "cover", isText, "a file name", false);
  const Json* package = field(meta, "package", isText, "a file name", false);
  imported.free = free && free->get<bool>();

  // Without a "package" key the name follows from the code: collection 42 looks for "42.zip".
  const fs::path packageFile = folder / (package ? package->get<std::string>() : std::to_string(imported.code) + ".zip");
  if (!fs::is_regular_file(packageFile)) throw ImportError("package " + packageFile.string() + " not found");
  const PackageSummary summary = summarisePackage(packageFile);
  imported.taskIds = summary.taskIds;

  // TOPICS from the metadata replace the package's titles as a whole; the two are never merged.
  Json storedTopics = Json::object();
  if (topics)
    for (const auto& [key, title] : topics->items()) storedTopics[key] = textOf(title);
  else
    storedTopics = summary.topics;

  const std::string codeText = std::to_string(imported.code);
  std::string coverName;
  std::string coverBytes;
  if (cover) {
    const fs::path coverFile = folder / cover->get<std::string>();
    coverName = codeText + coverExtension(coverFile);
    coverBytes = readFile(coverFile);
  } else {
    coverName = codeText + ".png";
    const auto shade = static_cast<std::uint32_t>(imported.code * 2654435761u);
    // The mask keeps six low bits of each byte, so the top two bits of every byte come from
    // 0x406080 and the colour stays within a narrow range. Code 1 gives the masked value 0x373931
    // and the colour 0x7759B1.
    coverBytes = makeCoverPng(240, 320, 0x406080u ^ (shade & 0x3F3F3Fu));
  }

  data.create();
  Transaction tx(db, Transaction::Kind::Write);
  // Names given in the metadata overwrite those stored for the subject. Without them the subject
  // must already exist; the throw leaves the transaction uncommitted, and its destructor rolls
  // back.
  if (subjectNames) {
    tx.exec("INSERT INTO subjects(code, name_en, name_uk) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(code) DO UPDATE SET name_en = ?2, name_uk = ?3",
            subject, (*subjectNames)["en"].get<std::string>(), (*subjectNames)["uk"].get<std::string>());
  } else if (!tx.query("SELECT 1 FROM subjects WHERE code = ?", subject)->step()) {
    throw ImportError("subject \"" + subject + "\" is not known: give \"SUBJECT_NAME\"");
  }
  // A grade already stored keeps its names; a new grade 5 is called "5 grade" and "5 клас".
  for (const Json& year : years) {
    const auto grade = year.get<std::int64_t>();
    tx.exec("INSERT INTO grades(id, name_en, name_uk) VALUES(?, ?, ?) ON CONFLICT DO NOTHING", grade,
            std::to_string(grade) + " grade", std::to_string(grade) + " клас");
  }
  // The numbered parameters are used twice, for the insert and for the update, so a repeated
  // import overwrites every column listed but the code. Absent metadata falls back to version 1.0,
  // the package's task count and, for hack, the code itself.
  tx.exec(
      "INSERT INTO collections(code, name, subject_code, lang, years, version, task_count, hack, topics, free, "
      "cover_file, imported_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) "
      "ON CONFLICT(code) DO UPDATE SET name = ?2, subject_code = ?3, lang = ?4, years = ?5, version = ?6, "
      "task_count = ?7, hack = ?8, topics = ?9, free = ?10, cover_file = ?11, imported_at = ?12",
      imported.code, imported.name, subject, lang ? lang->get<std::string>() : std::string("українська"),
      years.dump(), version ? version->get<double>() : 1.0,
      taskCount ? taskCount->get<std::int64_t>() : summary.taskCount, hack ? integerOf(*hack) : imported.code,
      storedTopics.dump(), imported.free ? 1 : 0, coverName, nowSeconds());

  // The files go first and the commit last: if a write throws, the new rows are rolled back and
  // never name a file that could not be written.
  writeFileReplacing(data.packages() / (codeText + ".zip"), readFile(packageFile));
  // A cover that changes from .png to .jpg would otherwise leave the old picture behind. Removing
  // a file that does not exist is not an error.
  for (const char* ext : {".png", ".jpg", ".jpeg", ".webp", ".svg"})
    if (codeText + ext != coverName) fs::remove(data.covers() / (codeText + ext));
  writeFileReplacing(data.covers() / coverName, coverBytes);
  tx.commit();
  return imported;
}

// Stops at the first ImportError, and the collections imported before it stay committed. A folder
// that does not exist gives an empty list.
std::vector<ImportedCollection> importFolder(Database& db, const DataFolder& data, const fs::path& folder) {
  std::vector<fs::path> files;
  if (fs::is_directory(folder))
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified, so sorting makes the import order repeatable.
  std::sort(files.begin(), files.end());
  std::vector<ImportedCollection> imported;
  for (const fs::path& file : files) {
    const Json meta = Json::parse(readFile(file), nullptr, false);
    // Unparsable files fail the object test too and are skipped, not reported.
    if (meta.is_object() && meta.contains("code")) imported.push_back(importCollection(db, data, file));
  }
  return imported;
}

}  // namespace brinzola::service
