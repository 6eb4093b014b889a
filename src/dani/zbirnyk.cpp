/*
 * Turns the catalogue's JSON answer into shared, read-only records and picks from them what a
 * search and the filters ask for. `rozberySpysok` reads grades and subjects first, because a
 * collection is accepted only when its subject is already known, then sorts the raw records and
 * builds a collection and its topic index entries from each. A broken required field throws
 * KatalogError and ends the whole parse, while softer fields fall back to defaults. `loadBooks`
 * works on the finished catalogue without changing it, narrowing a copy of the list so that
 * catalogue order is kept.
 */
#include "dani/zbirnyk.h"

#include "dani/json_text.h"

#include <algorithm>

using nlohmann::ordered_json;

namespace {
// Indexed by the value of `Mova` in both directions, so the order here must be that of the enum; a
// language added there needs its name at the same place.
constexpr const char* movaNames[] = {"vsi", "uk", "pl", "en", "ru"};

// None when the names are no object, or the language is absent or null; a value that is not text
// is still given in its text form.
std::optional<QString> nameIn(const ordered_json& nazvy, const QString& mova) {
    if (!nazvy.is_object()) return std::nullopt;
    const auto it = nazvy.find(mova.toStdString());
    if (it == nazvy.end() || it->is_null()) return std::nullopt;
    return textForm(*it);
}

// An entry without a "name" object gets an empty object, so it stays in the filter list and merely
// has no name in any language.
ordered_json namesOf(const ordered_json& entry) {
    if (entry.is_object()) {
        const auto it = entry.find("name");
        if (it != entry.end() && it->is_object()) return *it;
    }
    return ordered_json::object();
}

// "CLASSES" and "SUBJECTS" are objects; an empty list stands for an empty object.
const ordered_json& filterEntries(const ordered_json& answer, const char* key) {
    // Static because the function returns a reference, which has to outlive the call.
    static const ordered_json none = ordered_json::object();
    // On an answer that is not an object find() gives end(), so a list or a bare value is reported
    // as an absent key too.
    const auto it = answer.find(key);
    if (it == answer.end() || it->is_null()) throw KatalogError(std::string("\"") + key + "\" is absent");
    const ordered_json& entries = *it;
    if (entries.is_object()) return entries;
    if (entries.is_array() && entries.empty()) return none;
    throw KatalogError(std::string("\"") + key + "\" is not an object");
}

[[noreturn]] void badRecord(const std::string& key, const std::string& reason) {
    throw KatalogError("Collection record " + key + ": " + reason);
}

// Points into `record`, null when the key is absent. A key that holds JSON null still gives a
// pointer, so callers check the type where it matters.
const ordered_json* field(const ordered_json& record, const char* name) {
    const auto it = record.find(name);
    return it == record.end() ? nullptr : &*it;
}

QString requiredText(const std::string& key, const ordered_json& record, const char* name) {
    const ordered_json* value = field(record, name);
    if (!value || !value->is_string()) badRecord(key, std::string("\"") + name + "\" is absent or not text");
    return textForm(*value);
}

// An unknown language is no error: the collection is then listed under `uk`.
Mova movaOfRecord(const QString& lang) {
    if (lang == QStringLiteral("англійська")) return Mova::en;
    return Mova::uk;  // "українська" and every other language
}

// The list itself is required, its items are not: one that is neither an integer nor text, such as
// null or 5.5, is passed over. The result may be empty, and then no grade filter finds the
// collection.
QList<int> gradesOfRecord(const std::string& key, const ordered_json& record) {
    const ordered_json* year = field(record, "YEAR");
    if (!year || !year->is_array()) badRecord(key, "\"YEAR\" is absent or not a list");
    QList<int> grades;
    for (const auto& item : *year) {
        if (!item.is_number_integer() && !item.is_string()) continue;
        if (const auto grade = readInteger(textForm(item))) grades << *grade;
    }
    return grades;
}

// A collection's place in the answer before it is built. `value` points into the parsed answer,
// which must stay unchanged while the records are in use; `hack` is the sort key.
struct Record {
    std::string key;
    int id;
    int hack;
    const ordered_json* value;
};

// Subject, picture, language and grades must be readable or the record is refused with its key in
// the message; task count, title and version have fallbacks.
ZbirnykPtr buildZbirnyk(const Record& record, const QList<Predmet>& predmety) {
    const ordered_json& r = *record.value;
    auto zbirnyk = std::make_shared<Zbirnyk>();
    zbirnyk->id = record.id;

    const ordered_json* predmetId = field(r, "PREDMET_ID");
    const QString predmetText = predmetId ? textForm(*predmetId) : QString("null");
    // Subject codes come from JSON object keys, which are text, so the id is compared in its text
    // form.
    const auto predmet = std::find_if(predmety.begin(), predmety.end(),
                                      [&](const Predmet& p) { return p.kod() == predmetText; });
    if (predmet == predmety.end())
        badRecord(record.key, "\"PREDMET_ID\" " + predmetText.toStdString() + " names no subject");
    zbirnyk->predmet = predmet->kod();

    const ordered_json* taskCount = field(r, "TASK_COUNT");
    // An absent or unreadable count becomes 1, the default of the struct.
    zbirnyk->kilkistZavdan = taskCount ? readInteger(textForm(*taskCount)).value_or(1) : 1;

    const ordered_json* name = field(r, "NAME");
    // The line break arrives with its angle brackets escaped, and is turned into a sentence end so
    // that the title fits one line.
    zbirnyk->nazva = (name ? textForm(*name) : QString("null")).replace("&lt;/br&gt;", ". ");

    zbirnyk->kartynka = requiredText(record.key, r, "PICTURES");
    zbirnyk->mova = movaOfRecord(requiredText(record.key, r, "LANG"));
    zbirnyk->klasy = gradesOfRecord(record.key, r);

    const ordered_json* version = field(r, "VERSION");
    zbirnyk->versia = version ? readReal(textForm(*version)).value_or(0) : 0;
    return zbirnyk;
}
}  // namespace

QString nazvaMovy(Mova mova) { return movaNames[int(mova)]; }

// The name must match exactly, letter case included: "uk" gives Mova::uk, "UK" gives none.
std::optional<Mova> movaZNazvy(const QString& nazva) {
    for (int i = 0; i < int(std::size(movaNames)); ++i)
        if (nazva == movaNames[i]) return Mova(i);
    return std::nullopt;
}

Klas::Klas(int id, ordered_json nazvy) : id_(id), nazvy_(std::move(nazvy)) {}

// The id -1 is what `loadBooks` takes as no grade filter. The braced pairs become a JSON object,
// since each begins with a string.
Klas Klas::vsi() { return Klas(-1, {{"en", "All grades"}, {"uk", "Всі класи"}}); }

std::optional<QString> Klas::nazva(const QString& mova) const { return nameIn(nazvy_, mova); }

QString Klas::tekstNazv() const {
    QStringList entries;
    if (nazvy_.is_object())
        for (const auto& item : nazvy_.items())
            entries << QString::fromStdString(item.key()) + ": " + textForm(item.value());
    return "{" + entries.join(", ") + "}";
}

QStringList Klas::usiNazvy() const {
    QStringList names;
    if (nazvy_.is_object())
        for (const auto& item : nazvy_.items()) names << textForm(item.value());
    return names;
}

Predmet::Predmet(QString kod, ordered_json nazvy) : kod_(std::move(kod)), nazvy_(std::move(nazvy)) {}

Predmet Predmet::vsi() { return Predmet("-1", {{"en", "All subjects"}, {"uk", "Всі предмети"}}); }

std::optional<QString> Predmet::nazva(const QString& mova) const { return nameIn(nazvy_, mova); }

// The grade and subject lists already begin with their "all" entries, the defaults of `Katalog`;
// those of the answer are appended.
Katalog rozberySpysok(const ordered_json& answer) {
    Katalog katalog;
    for (const auto& item : filterEntries(answer, "CLASSES").items()) {
        const auto id = readInteger(QString::fromStdString(item.key()));
        if (!id) throw KatalogError("Grade id \"" + item.key() + "\" is not an integer");
        katalog.klasy << Klas(*id, namesOf(item.value()));
    }
    for (const auto& item : filterEntries(answer, "SUBJECTS").items())
        katalog.predmety << Predmet(QString::fromStdString(item.key()), namesOf(item.value()));

    std::vector<Record> records;
    for (const auto& item : answer.items()) {
        const auto id = readInteger(QString::fromStdString(item.key()));
        // Collections sit at the top level beside "CLASSES" and "SUBJECTS" and are told apart by
        // an integer key; other keys are skipped.
        if (!id) continue;
        if (!item.value().is_object()) badRecord(item.key(), "not an object");
        const ordered_json* hack = field(item.value(), "HACK");
        const auto place = hack && (hack->is_string() || hack->is_number_integer())
                               ? readInteger(textForm(*hack)) : std::nullopt;
        if (!place) badRecord(item.key(), "\"HACK\" is absent or not an integer");
        records.push_back({item.key(), *id, *place, &item.value()});
    }
    // Stable, so that collections with equal "HACK" keep the order of the answer: 2, 1, 2 becomes
    // 1, then the first 2, then the second.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.hack < b.hack; });

    for (const Record& record : records) {
        ZbirnykPtr zbirnyk = buildZbirnyk(record, katalog.predmety);
        katalog.zbirnyky << zbirnyk;
        const ordered_json* topics = field(*record.value, "TOPICS");
        if (!topics || !topics->is_object()) continue;
        int number = 0;
        // The number restarts for each collection and follows the order of the keys in the answer,
        // which ordered_json preserves.
        for (const auto& topic : topics->items()) katalog.poshuk << TemaPoshuku{textForm(topic.value()), zbirnyk, ++number};
    }
    return katalog;
}

namespace {
bool meantFor(const Zbirnyk& zbirnyk, int klasId) { return zbirnyk.klasy.contains(klasId); }

// The comma form "title beginning,grade,part,...": the other filters do not apply.
QList<ZbirnykPtr> byCommaSearch(const Katalog& katalog, const QString& search) {
    const QStringList pieces = search.split(',');
    QList<ZbirnykPtr> result;
    const QString beginning = pieces[0].toLower();
    for (const ZbirnykPtr& z : katalog.zbirnyky)
        if (z->nazva.toLower().startsWith(beginning)) result << z;

    if (pieces.size() >= 2) {
        // The first grade entry whose names text holds the piece is taken, letter case included.
        // When no entry holds it, the grade does not narrow the result.
        const auto klas = std::find_if(katalog.klasy.begin(), katalog.klasy.end(),
                                       [&](const Klas& k) { return k.tekstNazv().contains(pieces[1]); });
        if (klas != katalog.klasy.end())
            result.removeIf([&](const ZbirnykPtr& z) { return !meantFor(*z, klas->id()); });
    }
    if (pieces.size() >= 3) {
        // A third piece that is no integer is ignored. With 2, titles holding "частина 2" or "2
        // частина" stay; the title is lowered first because these words are in lower case.
        if (const auto part = readInteger(pieces[2])) {
            const QString n = QString::number(*part);
            result.removeIf([&](const ZbirnykPtr& z) {
                const QString name = z->nazva.toLower();
                return !name.contains(QStringLiteral("частина ") + n) && !name.contains(n + QStringLiteral(" частина"));
            });
        }
    }
    return result;
}
}  // namespace

QList<TemaPoshuku> znaityTemy(const Katalog& katalog, const QString& text) {
    QList<TemaPoshuku> found;
    // Every title contains an empty text, so without this check the whole index would be returned.
    if (text.isEmpty()) return found;
    for (const TemaPoshuku& tema : katalog.poshuk)
        if (tema.nazvaTemy.contains(text, Qt::CaseInsensitive)) found << tema;
    return found;
}

QList<ZbirnykPtr> loadBooks(const Katalog& katalog, const Predmet& predmet, const QString& search,
                            const Klas& klas, Mova mova) {
    // A short catalogue is shown whole.
    if (katalog.zbirnyky.size() < 5) return katalog.zbirnyky;
    if (search.contains(',')) return byCommaSearch(katalog, search);

    // Each filter removes from this copy, so the collections left have passed all of them and
    // stand in catalogue order.
    QList<ZbirnykPtr> result = katalog.zbirnyky;
    if (klas.id() != -1) result.removeIf([&](const ZbirnykPtr& z) { return !meantFor(*z, klas.id()); });
    if (mova != Mova::vsi) result.removeIf([&](const ZbirnykPtr& z) { return z->mova != mova; });
    if (!search.isEmpty()) {
        // While the child types a topic's name the collections that hold it stay in view.
        QList<ZbirnykPtr> zTemoyu;
        for (const TemaPoshuku& tema : znaityTemy(katalog, search)) zTemoyu << tema.zbirnyk;
        // The index and the list share the same pointers, so contains() recognises a collection by
        // identity, not by comparing fields.
        result.removeIf([&](const ZbirnykPtr& z) {
            return !z->nazva.contains(search, Qt::CaseInsensitive) && !zTemoyu.contains(z);
        });
    }
    if (predmet.kod() != "-1") result.removeIf([&](const ZbirnykPtr& z) { return z->predmet != predmet.kod(); });
    return result;
}
