/*
 * Runs one administrative command against the store and turns its outcome into an exit code.
 * runAdmin splits the leading options from the command words, then Admin opens the database and
 * run checks the words before handing them to a private method. Each method that changes accounts,
 * grants, free flags or homework does so in one write transaction and prints its line after the
 * commit, so a printed success is a stored one. Failures travel as exceptions: UsageError gives 2
 * with the usage text, other standard exceptions give 1.
 */
#include "admin_command.h"

#include "accounts.h"
#include "collection_import.h"
#include "credentials.h"
#include "data_folder.h"
#include "database.h"
#include "results.h"
#include "storable_text.h"
#include "store_copy.h"

#include <charconv>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>

namespace brinzola::service {

namespace {

// Marks a mistake in the command line itself, as opposed to a failure while carrying it out;
// runAdmin answers it with the usage text and code 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const char* kAdminUsage =
    "usage: brinzola-service admin --data DIR [--database postgresql://...] COMMAND\n"
    "  add-account LOGIN [--password-file FILE]     password from the file or the first line of stdin\n"
    "  set-password LOGIN [--password-file FILE]\n"
    "  import METADATA.json\n"
    "  import-dir DIR\n"
    "  grant LOGIN CODE | revoke LOGIN CODE\n"
    "  free CODE on|off\n"
    "  homework set LOGIN CODE TASK [VALUE] | homework clear LOGIN CODE TASK\n"
    "  results LOGIN\n"
    "  devices LOGIN\n"
    "  copy-to postgresql://... | copy-to DIR     every record into a new, empty store (DIR: a data folder,\n"
    "                                             which also gets the packages and covers)\n";

std::int64_t number(const std::string& text, const char* what) {
  std::int64_t value = 0;
  // from_chars takes no leading space or plus sign and stops at the first foreign character, so
  // "12x" leaves end short of the text and is refused. An empty text or a value too large for 64
  // bits sets ec.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0)
    throw UsageError(std::string(what) + " must be a non-negative integer, not \"" + text + "\"");
  return value;
}

// Takes the first line of the file, or of the given stream when no file is named, and applies the
// same password bounds to new and changed passwords.
std::string readPassword(std::istream& in, const std::optional<std::string>& file) {
  std::string line;
  if (file) {
    std::ifstream f(*file, std::ios::binary);
    if (!f || !std::getline(f, line)) throw std::runtime_error("cannot read a password from " + *file);
  } else if (!std::getline(in, line)) {
    throw std::runtime_error("no password on standard input");
  }
  // getline drops only the line feed, so a file with CRLF endings would otherwise add a carriage
  // return to the password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (auto problem = passwordProblem(line); !problem.empty()) throw std::runtime_error(problem);
  return line;
}

// Normalises the login as typed, so callers may pass it raw. Throwing here leaves the caller's
// transaction uncommitted.
Account requireAccount(Transaction& tx, const std::string& login) {
  auto account = findAccount(tx, normalizeLogin(login));
  if (!account) throw std::runtime_error("no account " + normalizeLogin(login));
  return *account;
}

void requireCollection(Transaction& tx, std::int64_t code) {
  if (!tx.query("SELECT 1 FROM collections WHERE code = ?", code)->step())
    throw std::runtime_error("no collection " + std::to_string(code));
}

// Formats seconds since the epoch in UTC, which the closing Z states: 0 gives
// 1970-01-01T00:00:00Z.
std::string isoTime(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// One opened store with the streams a command reads and writes. It keeps references to the data
// folder and streams, so they must outlive it.
class Admin {
 public:
  Admin(const DataFolder& data, const StoreLocation& store, std::istream& in, std::ostream& out)
      : data(data), database(openDatabase(store)), db(*database), in(in), out(out) {}

  void run(const std::vector<std::string>& a) {
    // The bounds count the command word too: need(2, 2) means exactly one argument after it.
    const auto need = [&](std::size_t min, std::size_t max) {
      if (a.size() < min || a.size() > max) throw UsageError("wrong number of arguments for " + a[0]);
    };
    const std::string& command = a[0];
    if (command == "add-account" || command == "set-password") {
      std::optional<std::string> file;
      // The file option is recognised only as the third of exactly four words; every other shape
      // must be the command and a login alone.
      if (a.size() == 4 && a[2] == "--password-file") file = a[3];
      else need(2, 2);
      // The password is read and checked before setPassword starts, so a bad one stops the command
      // before the database is written.
      setPassword(a[1], readPassword(in, file), command == "add-account");
    } else if (command == "import") {
      need(2, 2);
      report(importCollection(db, data, a[1]));
    } else if (command == "import-dir") {
      need(2, 2);
      const auto imported = importFolder(db, data, a[1]);
      // A folder without metadata counts as a failure, so a mistyped path does not pass for a
      // successful import.
      if (imported.empty()) throw std::runtime_error("no collection metadata in " + a[1]);
      for (const auto& c : imported) report(c);
    } else if (command == "grant" || command == "revoke") {
      need(3, 3);
      grant(a[1], number(a[2], "CODE"), command == "grant");
    } else if (command == "free") {
      need(3, 3);
      if (a[2] != "on" && a[2] != "off") throw UsageError("free takes on or off");
      setFree(number(a[1], "CODE"), a[2] == "on");
    } else if (command == "homework") {
      if (a.size() < 2 || (a[1] != "set" && a[1] != "clear")) throw UsageError("homework set|clear ...");
      // "homework set LOGIN CODE TASK" is five words and VALUE makes six; clear takes no value.
      if (a[1] == "set") need(5, 6);
      else need(5, 5);
      if (a.size() == 6 && !isStorableText(a[5])) throw UsageError("VALUE must be UTF-8 text");
      // An absent VALUE is stored as "1". No value at all is how homework is told to clear, so
      // "set" must always pass one.
      homework(a[2], number(a[3], "CODE"), number(a[4], "TASK"),
               a[1] == "set" ? std::optional(a.size() == 6 ? a[5] : std::string("1")) : std::nullopt);
    } else if (command == "results") {
      need(2, 2);
      listResults(a[1]);
    } else if (command == "devices") {
      need(2, 2);
      listDevices(a[1]);
    } else if (command == "copy-to") {
      need(2, 2);
      copyTo(a[1]);
    } else {
      throw UsageError("unknown command " + command);
    }
  }

 private:
  void report(const ImportedCollection& c) {
    out << "imported " << c.code << ' ' << c.name << (c.free ? " (free)" : "") << ", " << c.taskIds.size()
        << " tasks\n";
  }

  // Serves both add-account and set-password. Only a new login is held to the login rules; an
  // existing account is simply looked up.
  void setPassword(const std::string& rawLogin, const std::string& password, bool create) {
    const std::string login = normalizeLogin(rawLogin);
    if (create)
      if (auto problem = loginProblem(login); !problem.empty()) throw std::runtime_error(problem);
    // Made before the transaction opens, so this work does not lengthen the time the write
    // transaction is held. The key comes from this store.
    const PasswordRecord record = makePasswordRecord(password, db.passHashKey());
    Transaction tx(db, Transaction::Kind::Write);
    if (create) {
      // The insert itself detects a taken login, so no separate lookup is needed beforehand.
      if (!createAccount(tx, login, record)) throw std::runtime_error("account " + login + " exists");
    } else {
      const auto existing = findAccount(tx, login);
      if (!existing) throw std::runtime_error("no account " + login);
      setAccountPassword(tx, existing->id, record);
    }
    tx.commit();
    out << (create ? "added " : "password set for ") << login << '\n';
  }

  void grant(const std::string& login, std::int64_t code, bool on) {
    Transaction tx(db, Transaction::Kind::Write);
    const Account account = requireAccount(tx, login);
    requireCollection(tx, code);
    // Both directions can be repeated: granting twice keeps one row, and revoking a grant that is
    // not there deletes nothing and still reports success.
    if (on)
      tx.exec("INSERT INTO grants(account_id, collection_code) VALUES(?, ?) ON CONFLICT DO NOTHING", account.id, code);
    else
      tx.exec("DELETE FROM grants WHERE account_id = ? AND collection_code = ?", account.id, code);
    tx.commit();
    out << (on ? "granted " : "revoked ") << code << (on ? " to " : " from ") << account.login << '\n';
  }

  void setFree(std::int64_t code, bool on) {
    Transaction tx(db, Transaction::Kind::Write);
    // Checked first because an UPDATE that matches no row would succeed silently.
    requireCollection(tx, code);
    tx.exec("UPDATE collections SET free = ? WHERE code = ?", on ? 1 : 0, code);
    tx.commit();
    out << code << (on ? " is free\n" : " is not free\n");
  }

  void homework(const std::string& login, std::int64_t code, std::int64_t task, const std::optional<std::string>& value) {
    Transaction tx(db, Transaction::Kind::Write);
    const Account account = requireAccount(tx, login);
    requireCollection(tx, code);
    // Setting replaces an earlier value for the same account, collection and task; clearing an
    // entry that does not exist is no error.
    if (value)
      tx.exec("INSERT INTO homework(account_id, collection_code, task_id, value) VALUES(?1, ?2, ?3, ?4) "
              "ON CONFLICT(account_id, collection_code, task_id) DO UPDATE SET value = ?4",
              account.id, code, task, *value);
    else
      tx.exec("DELETE FROM homework WHERE account_id = ? AND collection_code = ? AND task_id = ?", account.id, code,
              task);
    tx.commit();
    out << "homework " << (value ? "set" : "cleared") << " for " << account.login << ' ' << code << ' ' << task
        << '\n';
  }

  // Joins marks and homework in memory, so a task with only one of them is still listed.
  void listResults(const std::string& login) {
    Transaction tx(db, Transaction::Kind::Read);
    const Account account = requireAccount(tx, login);
    // Keyed by collection code and task id, which also sets the print order; the value holds the
    // mark first and the homework second. A mark of 5 for task 3 of collection 12 without homework
    // prints code 12, task 3, mark=5 and home=-.
    std::map<std::pair<std::int64_t, std::int64_t>, std::pair<std::string, std::string>> rows;
    auto marks = tx.query("SELECT collection_code, task_id, mark FROM results WHERE owner = ?", accountOwner(account.id));
    while (marks->step()) rows[{marks->integer(0), marks->integer(1)}].first = std::to_string(marks->integer(2));
    auto home = tx.query("SELECT collection_code, task_id, value FROM homework WHERE account_id = ?", account.id);
    while (home->step()) rows[{home->integer(0), home->integer(1)}].second = home->text(2);
    for (const auto& [key, row] : rows)
      out << key.first << '\t' << key.second << "\tmark=" << (row.first.empty() ? "-" : row.first)
          << "\thome=" << (row.second.empty() ? "-" : row.second) << '\n';
  }

  void listDevices(const std::string& login) {
    Transaction tx(db, Transaction::Kind::Read);
    const Account account = requireAccount(tx, login);
    auto devices = tx.query("SELECT imei, os, first_seen, last_seen FROM devices WHERE account_id = ? ORDER BY imei",
                            account.id);
    while (devices->step())
      out << devices->text(0) << '\t' << devices->text(1) << "\tfirst=" << isoTime(devices->integer(2))
          << "\tlast=" << isoTime(devices->integer(3)) << '\n';
  }

  // Opens the destination, copies the records, and for a folder target copies the packages and
  // covers last. If the record copy throws, no package or cover has been copied yet.
  void copyTo(const std::string& target) {
    // A PostgreSQL copy is served with this data folder, so it takes this folder's key; a new data
    // folder has a key of its own, and the pass hashes are sealed anew with it.
    std::optional<DataFolder> folder;
    // Starts from the current folder with no URL; exactly one of the two parts is then changed,
    // the URL for PostgreSQL or the folder otherwise.
    StoreLocation location{data, {}};
    if (isPostgresqlUrl(target)) {
      location.databaseUrl = target;
    } else {
      folder = DataFolder{target};
      // The folder must be set up before the database in it is opened below.
      folder->create();
      location.data = *folder;
    }
    const auto destination = openDatabase(location);
    for (const CopiedTable& table : copyStore(db, *destination))
      out << "copied " << table.rows << ' ' << table.name << '\n';
    if (folder) {
      // Files already present under the same names are replaced, and others in the target are left
      // alone.
      const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
      std::filesystem::copy(data.packages(), folder->packages(), options);
      std::filesystem::copy(data.covers(), folder->covers(), options);
      out << "copied the packages and covers to " << folder->root.string() << '\n';
    } else {
      out << "the packages and covers stay in " << data.root.string() << ": serve with --data " << data.root.string()
          << " --database URL\n";
    }
  }

  const DataFolder& data;
  // Must stay declared above db: members are initialised in this order, and db is bound to the
  // object this pointer owns.
  std::unique_ptr<Database> database;
  Database& db;
  std::istream& in;
  std::ostream& out;
};

}  // namespace

int runAdmin(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  std::optional<DataFolder> data;
  std::string databaseUrl;
  std::vector<std::string> command;
  // Options count only before the first command word; later words go to the command untouched,
  // which is how --password-file reaches run. An unknown option in front becomes the command word
  // and is refused there.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      out << kAdminUsage;
      return 0;
    }
    if (args[i] == "--data" && i + 1 < args.size() && command.empty()) data = DataFolder{args[++i]};
    else if (args[i] == "--database" && i + 1 < args.size() && command.empty()) databaseUrl = args[++i];
    else command.push_back(args[i]);
  }
  // An empty URL means none was given and passes; a given one must be a PostgreSQL URL. This check
  // comes before the folder is created, so a malformed call leaves nothing behind.
  if (!data || command.empty() || (!databaseUrl.empty() && !isPostgresqlUrl(databaseUrl))) {
    err << kAdminUsage;
    return 2;
  }
  try {
    data->create();
    // The Admin is a temporary, so the database it owns is released at the end of this statement,
    // before success is returned.
    Admin(*data, {*data, databaseUrl}, in, out).run(command);
    return 0;
  } catch (const UsageError& e) {
    err << "brinzola-service admin: " << e.what() << '\n' << kAdminUsage;
    return 2;
  } catch (const std::exception& e) {
    err << "brinzola-service admin: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace brinzola::service
