#include "store_copy.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <variant>

namespace brinzola::service {

namespace {

// Column kinds: 'T' text, 'I' integer, 'R' real, 'S' a pass hash sealed with the store's key; a
// lower-case kind may be NULL.
struct Table {
  const char* name;
  const char* columns;
  const char* kinds;
  const char* key;
  bool seeded;  // rows the schema itself writes (kept in step with the source's)
};

// In the order their references need.
constexpr Table kTables[] = {
    {"subjects", "code, name_en, name_uk", "TTT", "code", true},
    {"grades", "id, name_en, name_uk", "ITT", "id", true},
    {"accounts", "id, login, salt, password_hash, pass_hash, created_at", "ITTTSI", "id", false},
    {"collections",
     "code, name, subject_code, lang, years, version, task_count, hack, topics, free, cover_file, imported_at",
     "ITTTTRIITITI", "code", false},
    {"grants", "account_id, collection_code", "II", "account_id, collection_code", false},
    {"results", "owner, collection_code, task_id, mark, updated_at", "TIIII", "owner, collection_code, task_id", false},
    {"homework", "account_id, collection_code, task_id, value", "IIIT", "account_id, collection_code, task_id", false},
    {"devices", "imei, os, account_id, first_seen, last_seen", "TTiII", "imei", false},
    {"results_history", "id, owner, collection_code, task_id, mark, stored_at, device", "ITIIIIt", "id", false},
};

using Value = std::variant<std::nullopt_t, std::int64_t, double, std::string>;

// A pass hash is read opened with the key of its store (as it is when that key cannot open it).
Value columnValue(const Statement& st, int column, char kind, const PassHashKey& key) {
  if (st.isNull(column)) return std::nullopt;
  switch (kind) {
    case 'I': case 'i': return st.integer(column);
    case 'R': case 'r': return st.real(column);
    case 'S': case 's': {
      std::string stored = st.text(column);
      return key.open(stored).value_or(stored);
    }
    default: return st.text(column);
  }
}

// Calls `row` with the values of each row of `table` of `database`, in key order.
void eachRow(Transaction& tx, const Database& database, const Table& table,
             const std::function<void(const std::vector<Value>&)>& row) {
  const std::string kinds = table.kinds;
  auto st = tx.query(std::string("SELECT ") + table.columns + " FROM " + table.name + " ORDER BY " + table.key);
  std::vector<Value> values(kinds.size(), std::nullopt);
  while (st->step()) {
    for (std::size_t i = 0; i < kinds.size(); ++i)
      values[i] = columnValue(*st, static_cast<int>(i), kinds[i], database.passHashKey());
    row(values);
  }
}

std::string insertSql(const Table& table) {
  std::string placeholders;
  for (std::size_t i = 0; table.kinds[i]; ++i) placeholders += i ? ", ?" : "?";
  std::string sql = std::string("INSERT INTO ") + table.name + "(" + table.columns + ") VALUES(" + placeholders + ")";
  if (!table.seeded) return sql;
  // A seeded row (its key is the first column) takes the source's texts.
  std::string assignments;
  std::string_view rest = table.columns;
  rest.remove_prefix(rest.find(", ") + 2);
  while (!rest.empty()) {
    const auto end = std::min(rest.find(", "), rest.size());
    const std::string column(rest.substr(0, end));
    assignments += (assignments.empty() ? "" : ", ") + column + " = excluded." + column;
    rest.remove_prefix(std::min(end + 2, rest.size()));
  }
  return sql + " ON CONFLICT(" + table.key + ") DO UPDATE SET " + assignments;
}

void bindValue(Statement& st, int index, const Value& value) {
  std::visit([&](const auto& v) { st.bind(index, v); }, value);
}

std::string shown(const Value& value) {
  if (std::holds_alternative<std::nullopt_t>(value)) return "NULL";
  if (const auto* n = std::get_if<std::int64_t>(&value)) return std::to_string(*n);
  if (const auto* r = std::get_if<double>(&value)) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", *r);
    return text;
  }
  return std::get<std::string>(value);
}

}  // namespace

std::vector<CopiedTable> copyStore(Database& from, Database& to) {
  Transaction source(from, Transaction::Kind::Read);
  Transaction target(to, Transaction::Kind::Write);
  for (const Table& table : kTables) {
    if (table.seeded) continue;
    if (target.query(std::string("SELECT 1 FROM ") + table.name + " LIMIT 1")->step())
      throw std::runtime_error(std::string("the target store already holds ") + table.name +
                               "; copy into a new, empty store");
  }
  std::vector<CopiedTable> copied;
  for (const Table& table : kTables) {
    auto insert = target.query(insertSql(table));
    CopiedTable count{table.name, 0};
    eachRow(source, from, table, [&](const std::vector<Value>& values) {
      insert->reset();
      for (std::size_t i = 0; i < values.size(); ++i) {
        const bool sealed = std::toupper(table.kinds[i]) == 'S' && std::holds_alternative<std::string>(values[i]);
        bindValue(*insert, static_cast<int>(i) + 1,
                  sealed ? Value(to.passHashKey().seal(std::get<std::string>(values[i]))) : values[i]);
      }
      insert->run();
      ++count.rows;
    });
    copied.push_back(count);
  }
  to.continueIdentities(target);
  target.commit();
  return copied;
}

std::vector<std::string> storeRows(Database& database) {
  Transaction tx(database, Transaction::Kind::Read);
  std::vector<std::string> rows;
  for (const Table& table : kTables)
    eachRow(tx, database, table, [&](const std::vector<Value>& values) {
      std::string line = table.name;
      for (const Value& value : values) line += '\t' + shown(value);
      rows.push_back(std::move(line));
    });
  // Stores may order texts differently (collations); the lines are compared in one order.
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace brinzola::service
