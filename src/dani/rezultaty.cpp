/*
 * Keeps the results as a list of pairs, which holds their order, with a hash from key to list
 * position, and saves them as one JSON text. Start-up must hand a map to setStore before the
 * opcii_ functions can reach it through store(). A stored number packs runs and mark together, and
 * the helpers here pack and unpack it. Around an account check, zaroblenoPislya finds what changed
 * since sending, vlyityRezultaty merges the answer, and zberegtyKrashchi then restores better
 * marks. Those three leave saving to their caller.
 */
#include "dani/rezultaty.h"

#include "dani/json_text.h"
#include "platform/encrypted_store.h"
#include "platform/spilnyi.h"

#include <QRegularExpression>
#include <QtDebug>
#include <algorithm>

using nlohmann::ordered_json;

std::optional<QString> ResultsMap::value(const QString& key) const {
    // The hash gives a position in entries. Positions stay valid because pairs are appended or
    // changed in place, and clear empties both containers together.
    const auto it = index.constFind(key);
    if (it == index.constEnd()) return std::nullopt;
    return entries[*it].second;
}

void ResultsMap::insert(const QString& key, const QString& value) {
    const auto it = index.constFind(key);
    if (it != index.constEnd()) {
        entries[*it].second = value;
        return;
    }
    // The size before the append is the position the new pair will get, so this line must come
    // before it.
    index.insert(key, entries.size());
    entries.append({key, value});
}

QStringList ResultsMap::keys() const {
    QStringList names;
    names.reserve(entries.size());
    for (const auto& entry : entries) names << entry.first;
    return names;
}

void ResultsMap::clear() {
    entries.clear();
    index.clear();
}

std::string ResultsMap::toJson() const {
    ordered_json object = ordered_json::object();
    for (const auto& [key, value] : entries) object[key.toStdString()] = value.toStdString();
    return object.dump();
}

std::optional<ResultsMap> ResultsMap::fromJson(const std::string& text) {
    // With exceptions off, malformed text gives a discarded value, which is no object, so it ends
    // in the same empty return as a JSON list or number.
    const ordered_json object = ordered_json::parse(text, nullptr, false);
    if (!object.is_object()) return std::nullopt;
    ResultsMap map;
    for (const auto& item : object.items()) map.insert(QString::fromStdString(item.key()), textForm(item.value()));
    return map;
}

ResultsMap ResultsMap::z4ytaty(EncryptedStore& sejf) {
    ResultsMap map;
    if (const auto text = sejf.read("results")) {
        if (auto read = fromJson(text->toStdString())) {
            map = std::move(*read);
        } else {
            qWarning() << "results: the stored results cannot be read; starting with none";
        }
    }
    // Set after the move above, which would otherwise overwrite it with the null pointer of the
    // map fromJson built. Just the address is kept, so the store must outlive the map.
    map.sejf = &sejf;
    return map;
}

bool ResultsMap::zberegty() const { return !sejf || sejf->write("results", QString::fromStdString(toJson())); }

namespace {
Spilnyi<ResultsMap> current("store");

// The mark a stored value holds: its last digit when that is an earned mark, else no result.
// A value that a broken store or service left (9, -13) must neither show nor block improvements.
int ocinkaZnachennya(int value) {
    // 34 gives 4 and a bare 3 gives 3, while 20 leaves 0 and so counts as no result.
    const int mark = value % 10;
    return value >= 0 && mark >= 2 && mark <= 4 ? mark : 1;
}

// The mark a stored text holds; no result for none and for a text that is no number.
int ocinkaZapysu(const std::optional<QString>& stored) {
    return ocinkaZnachennya(readInteger(stored.value_or(QString())).value_or(1));
}
}  // namespace

ResultsMap& store() { return current.get(); }

void setStore(ResultsMap* instance) { current.set(instance); }

QString klyu4(const QString& kod, const QString& zavdannya) { return kod + "tt" + zavdannya; }
QString klyu4(int kod, int zavdannya) { return klyu4(QString::number(kod), QString::number(zavdannya)); }

std::optional<int> opcii_getInt(const QString& key) {
    const auto value = store().value(key);
    if (!value) return std::nullopt;
    return readInteger(*value);
}

bool opcii_setInt(const QString& key, int value) {
    // The map changes before the save, so a false return means the new value is in memory but was
    // not written.
    store().insert(key, QString::number(value));
    return store().zberegty();
}

int opcii_daiOcinka(int kod, int zavdannya) { return ocinkaZapysu(store().value(klyu4(kod, zavdannya))); }

int opcii_daiSprob(int kod, int zavdannya) {
    const auto value = opcii_getInt(klyu4(kod, zavdannya));
    // 54 gives 5 runs. A bare mark such as 3, as vlyityRezultaty stores it, gives 0 runs, and a
    // negative value is raised to 0.
    return value ? std::clamp(*value / 10, 0, maxSprob) : 0;
}

// The runs are clamped before the multiplication, so it cannot overflow. 3 runs with mark 4 give
// 34; the mark itself is not checked here.
int zapysRezultatu(int sproby, int ocinka) { return std::clamp(sproby, 0, maxSprob) * 10 + ocinka; }

int ocinkaZaPomylky(int pomylky) { return pomylky <= 0 ? 4 : pomylky == 1 ? 3 : 2; }

ordered_json daiOcinkyZavdan(int kod, const ResultsMap& map) {
    // Exactly ⟨code⟩ "tt" ⟨digits⟩: the keys of collection 112 do not count for collection 12.
    const QRegularExpression own("^" + QString::number(kod) + "tt([0-9]+)$");
    ordered_json tasks = ordered_json::array();
    for (const QString& key : map.keys()) {
        const auto match = own.match(key);
        if (!match.hasMatch()) continue;
        const QString digits = match.captured(1);
        // With "12tt7" holding 34, collection 12 yields task_ID "7" and mark "4". A result whose
        // value holds no earned mark is still listed, with mark "1".
        tasks.push_back({{"task_ID", digits.toStdString()}, {"mark", std::to_string(ocinkaZapysu(map.value(key)))}});
    }
    return tasks;
}

QList<QPair<QString, QString>> zaroblenoPislya(const ResultsMap& nadislano, const ResultsMap& zaraz) {
    static const QRegularExpression result("^[0-9]+tt[0-9]+$");
    QList<QPair<QString, QString>> zarobleno;
    for (const QString& key : zaraz.keys()) {
        const QString value = zaraz.value(key).value_or(QString());
        // A key that was not sent compares as unequal, so a new result counts. Whole texts are
        // compared: 14 turned into 24 is listed although the mark is the same.
        if (result.match(key).hasMatch() && nadislano.value(key) != value) zarobleno.append({key, value});
    }
    return zarobleno;
}

void zberegtyKrashchi(ResultsMap& map, const QList<QPair<QString, QString>>& zarobleno) {
    // The mark must be strictly better, and then the whole value goes in, runs included. Over a
    // stored "3", an earned "24" wins and an earned "23" is dropped.
    for (const auto& [key, value] : zarobleno)
        if (ocinkaZapysu(value) > ocinkaZapysu(map.value(key))) map.insert(key, value);
}

bool vlyityRezultaty(ResultsMap& map, const ordered_json& answer) {
    const auto books = answer.find("books");
    if (books == answer.end() || !books->is_array()) return false;
    for (const auto& book : *books) {
        if (!book.is_object()) continue;
        const auto tasks = book.find("task");
        if (tasks == book.end() || !tasks->is_array()) continue;
        const auto bookId = book.find("book_ID");
        // A missing id becomes the text "null", giving a key such as "nulltt7", which the digit
        // patterns of the functions above do not match.
        const QString kod = bookId == book.end() ? QString("null") : textForm(*bookId);
        for (const auto& task : *tasks) {
            if (!task.is_object()) continue;
            const auto taskId = task.find("task_ID");
            const QString zavdannya = taskId == task.end() ? QString("null") : textForm(*taskId);
            if (const auto home = task.find("home"); home != task.end() && *home != 0)
                map.insert(kod + "home" + zavdannya, textForm(*home));
            if (const auto mark = task.find("mark"); mark != task.end()) {
                const auto ocinka = readInteger(textForm(*mark));
                // This replaces the whole value, run count included: "34" becomes "3" after a
                // service mark of 3. That is why the caller collects local results beforehand and
                // puts the better ones back afterwards.
                if (ocinka && *ocinka >= 2 && *ocinka <= 4) map.insert(klyu4(kod, zavdannya), QString::number(*ocinka));
            }
        }
    }
    return true;
}
