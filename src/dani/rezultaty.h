#pragma once
// The results map `store`: the child's results on this device, text keys and text values in
// insertion order. ⟨code⟩ + "tt" + ⟨task⟩ holds runs × 10 + best mark; ⟨code⟩ + "home" + ⟨task⟩
// marks homework. Marks: 1 no result, 2, 3, 4 one to three stars.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <limits>
#include <optional>
#include <nlohmann/json.hpp>

class EncryptedStore;

class ResultsMap {
public:
    // The map kept under "results" in `sejf`, which every save writes to from then on; empty
    // when absent or unreadable.
    static ResultsMap z4ytaty(EncryptedStore& sejf);
    // Writes the map under "results" in the store it was read from. A map read from none (an
    // in-memory one) has nowhere to be kept, and that is no failure.
    bool zberegty() const;

    std::optional<QString> value(const QString& key) const;
    // Replaces the value of a present key in its place, appends a new key at the end.
    void insert(const QString& key, const QString& value);
    QStringList keys() const;
    qsizetype size() const { return entries.size(); }
    void clear();

    // The map as one JSON object text; values are text.
    std::string toJson() const;
    // A JSON object text read back (every value kept in its text form); none when it is not one.
    static std::optional<ResultsMap> fromJson(const std::string& text);

private:
    EncryptedStore* sejf = nullptr;
    QList<QPair<QString, QString>> entries;
    QHash<QString, qsizetype> index;
};

// The process-wide results map; start-up reads it, tests set their own. Asking before either
// stops the program.
ResultsMap& store();
void setStore(ResultsMap* instance);

// ⟨code⟩ + "tt" + ⟨task⟩.
QString klyu4(const QString& kod, const QString& zavdannya);
QString klyu4(int kod, int zavdannya);

// The value under `key` in `store` as a decimal integer; none when absent or not an integer.
std::optional<int> opcii_getInt(const QString& key);
// Stores `value` under `key` in `store` and saves the map.
bool opcii_setInt(const QString& key, int value);
// The task's best mark: 1 without a result, else the stored value modulo 10 when that is an
// earned mark (2 to 4); 1 for any other remainder and for a negative value.
int opcii_daiOcinka(int kod, int zavdannya);
// The task's finished runs: 0 without a result, else the stored value divided by 10, never
// below 0 nor above maxSprob.
int opcii_daiSprob(int kod, int zavdannya);

// The most runs a stored value counts, so that runs × 10 + mark always fits in an int.
inline constexpr int maxSprob = (std::numeric_limits<int>::max() - 9) / 10;
// The stored value of a result: runs (held within 0 and maxSprob) × 10 + mark.
int zapysRezultatu(int sproby, int ocinka);

// The mark of a finished run: 4 without mistakes, 3 with one, 2 with more.
int ocinkaZaPomylky(int pomylky);

// {"task_ID": ⟨task⟩, "mark": best mark as text} for every result of collection `kod` in `map`.
nlohmann::ordered_json daiOcinkyZavdan(int kod, const ResultsMap& map);

// The results `zaraz` holds that are not as `nadislano` held them: what the child earned on the
// device after `nadislano` was sent.
QList<QPair<QString, QString>> zaroblenoPislya(const ResultsMap& nadislano, const ResultsMap& zaraz);
// Puts each of `zarobleno` back into `map` whose mark is better than the one `map` holds for that
// task, so a mark earned while an account check was in flight outlives the check's answer.
void zberegtyKrashchi(ResultsMap& map, const QList<QPair<QString, QString>>& zarobleno);

// Merges the service's copy of the results (an account check answer) into `map`. Only earned
// marks (2 to 4) are taken; tasks whose "mark" is anything else are skipped. Returns false (and changes nothing) without a "books" list.
bool vlyityRezultaty(ResultsMap& map, const nlohmann::ordered_json& answer);
