/*
 * Reads the package description as typed views over one parsed JSON document. OpysPaketu starts at
 * the root, and topics, tasks and variants are built from the nodes below it when asked for. A
 * view shares ownership of the document, so it stays usable after the object it came from is gone.
 * Types are checked when a key is read, so parsing can succeed although a key deep inside is
 * wrong; the error then comes from JsonVuzol::fail at the first read.
 */
#include "opys_paketu.h"

#include "faily_paketu.h"

#include <QFile>
#include <algorithm>

using nlohmann::ordered_json;

namespace {

QString typeName(const ordered_json& value) {
    switch (value.type()) {
    case ordered_json::value_t::null: return QStringLiteral("null");
    case ordered_json::value_t::object: return QStringLiteral("an object");
    case ordered_json::value_t::array: return QStringLiteral("an array");
    case ordered_json::value_t::string: return QStringLiteral("text");
    case ordered_json::value_t::boolean: return QStringLiteral("a truth value");
    case ordered_json::value_t::number_float: return QStringLiteral("a real number");
    default: return QStringLiteral("an integer");
    }
}

QString keyName(const char* key) { return u'"' + QString::fromUtf8(key) + u'"'; }

// The items of `key` as views, in ascending order of `sortKey` (equal keys keep file order).
template <typename View, typename Key>
std::vector<View> sortedItems(const JsonVuzol& parent, const char* key, Key sortKey) {
    std::vector<std::pair<qint64, View>> keyed;
    for (JsonVuzol& item : parent.objects(key)) {
        View view(std::move(item));
        // The key is read before the view is moved into the pair. If it cannot be read, the
        // exception ends the whole sort and no partial list is returned.
        const qint64 order = sortKey(view);
        keyed.emplace_back(order, std::move(view));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<View> sorted;
    for (auto& [order, view] : keyed)
        sorted.push_back(std::move(view));
    return sorted;
}

}  // namespace

JsonVuzol::JsonVuzol(std::shared_ptr<const ordered_json> doc, const ordered_json* json, QString fileLabel,
                     QString where)
    : document(std::move(doc)), node(json), label(std::move(fileLabel)), location(std::move(where)) {}

void JsonVuzol::fail(const QString& problem) const {
    // The root has an empty place, so its message goes straight from the file label to the
    // problem.
    throw OpysError(label + QStringLiteral(": ") + (location.isEmpty() ? QString() : location + QStringLiteral(": "))
                    + problem);
}

bool JsonVuzol::has(const char* key) const { return node->is_object() && node->contains(key); }

const ordered_json& JsonVuzol::required(const char* key) const {
    // Without this check a node of another type would be reported as lacking the key, since find
    // gives end() for it.
    if (!node->is_object())
        fail(QStringLiteral("should be an object, found %1").arg(typeName(*node)));
    const auto found = node->find(key);
    if (found == node->end())
        fail(QStringLiteral("required key %1 is missing").arg(keyName(key)));
    return *found;
}

QString JsonVuzol::text(const char* key) const {
    const ordered_json& value = required(key);
    if (!value.is_string())
        fail(QStringLiteral("key %1 should be text, found %2").arg(keyName(key), typeName(value)));
    return QString::fromStdString(value.get<std::string>());
}

std::optional<QString> JsonVuzol::optionalText(const char* key) const {
    // Only an absent key gives none: a key present with the value null goes on to text() and
    // throws.
    if (!has(key))
        return std::nullopt;
    return text(key);
}

qint64 JsonVuzol::integer(const char* key) const {
    const ordered_json& value = required(key);
    // Numbers above INT64_MAX are held as unsigned and would turn negative in the conversion
    // below, so they are refused first.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        fail(QStringLiteral("key %1 is too large").arg(keyName(key)));
    // This holds for signed and unsigned values alike; 3.0 is a real number and is refused.
    if (!value.is_number_integer())
        fail(QStringLiteral("key %1 should be an integer, found %2").arg(keyName(key), typeName(value)));
    return value.get<qint64>();
}

std::vector<JsonVuzol> JsonVuzol::objects(const char* key) const {
    const ordered_json& value = required(key);
    if (!value.is_array())
        fail(QStringLiteral("key %1 should be an array, found %2").arg(keyName(key), typeName(value)));
    std::vector<JsonVuzol> items;
    const QString where = location.isEmpty() ? QString::fromUtf8(key) : location + u'.' + QString::fromUtf8(key);
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The item is made before its type is checked, so that the error carries the item's own
        // place, index included.
        JsonVuzol item(document, &value[i], label, QStringLiteral("%1[%2]").arg(where).arg(i));
        if (!value[i].is_object())
            item.fail(QStringLiteral("should be an object, found %1").arg(typeName(value[i])));
        items.push_back(std::move(item));
    }
    return items;
}

QString Varyant::html() const {
    QString file = vuzol.text("html");
    if (file.isEmpty())
        vuzol.fail(QStringLiteral("key \"html\" must not be empty"));
    return file;
}

std::vector<Varyant> Zavdannya::variants() const {
    std::vector<Varyant> list;
    for (JsonVuzol& item : vuzol.objects("variants"))
        list.emplace_back(std::move(item));
    if (list.empty())
        vuzol.fail(QStringLiteral("key \"variants\" holds no variant"));
    return list;
}

QString Tema::nomerText() const {
    const QString topicName = name();
    const qsizetype underscore = topicName.indexOf(u'_');
    if (underscore < 0)
        vuzol.fail(QStringLiteral("\"name\" %1 has no \"_\" before the topic's number").arg(topicName));
    // For "tema_07_a" the text after the first underscore is "07_a" and its first section "07",
    // which nomer() reads as 7.
    return topicName.mid(underscore + 1).section(u'_', 0, 0);
}

qint64 Tema::nomer() const {
    bool ok = false;
    const qint64 number = nomerText().toLongLong(&ok);
    if (!ok)
        vuzol.fail(QStringLiteral("\"name\" %1 has no whole number after its first \"_\"").arg(name()));
    return number;
}

std::vector<Zavdannya> Tema::tasks() const {
    return sortedItems<Zavdannya>(vuzol, "tasks", [](const Zavdannya& task) { return task.number(); });
}

OpysPaketu OpysPaketu::fromJson(const QByteArray& text, const QString& fileLabel) {
    // With exceptions switched off, parse returns a discarded value for broken text, so callers
    // meet an OpysError rather than the library's own exception.
    auto document = std::make_shared<ordered_json>(ordered_json::parse(text.begin(), text.end(), nullptr, false));
    if (document->is_discarded())
        throw OpysError(fileLabel + QStringLiteral(": not valid JSON"));
    if (!document->is_object())
        throw OpysError(fileLabel + QStringLiteral(": should hold one JSON object"));
    // Taken before the shared pointer is moved: the move hands on ownership but leaves the
    // document where it is, so this pointer stays valid.
    const ordered_json* root = document.get();
    return OpysPaketu(JsonVuzol(std::move(document), root, fileLabel, {}));
}

QByteArray OpysPaketu::tekstZMaterials(const QString& materialsFolder) {
    const QString label = materialsFolder + QStringLiteral("/tutorialu.json");
    const auto path = failPaketu(materialsFolder, QStringLiteral("/tutorialu.json"));
    if (!path)
        throw OpysError(label + QStringLiteral(": leads outside the package"));
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        throw OpysError(label + QStringLiteral(": cannot be read"));
    return file.readAll();
}

OpysPaketu OpysPaketu::fromMaterials(const QString& materialsFolder) {
    return fromJson(tekstZMaterials(materialsFolder), materialsFolder + QStringLiteral("/tutorialu.json"));
}

std::vector<Tema> OpysPaketu::topics() const {
    // The order is by value, so topic 10 comes after topic 9. One topic name without a number
    // makes the whole call throw.
    return sortedItems<Tema>(vuzol, "topics", [](const Tema& topic) { return topic.nomer(); });
}
