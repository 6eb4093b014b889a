/*
 * Keeps the settings in one JSON object in memory and mirrors it to a file. The constructor loads
 * the file once; after that the getters read only memory, and each setter changes memory and then
 * rewrites the whole file through save. An empty path turns both load and save into no-ops. The
 * functions at the end publish one instance to the whole process.
 */
#include "platform/opcii.h"

#include "platform/spilnyi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>

using nlohmann::ordered_json;

// Code 12 gives the key "12storinka".
QString opcii_keys::storinka(int kodZbirnyka) { return QString::number(kodZbirnyka) + storinkaSuffix; }

Opcii::Opcii(QString filePath) : path(std::move(filePath)) { load(); }

QString Opcii::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/opcii.json";
}

void Opcii::load() {
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "opcii: cannot read" << path << "-" << file.errorString() << "- starting empty";
        return;
    }
    const QByteArray bytes = file.readAll();
    // With exceptions switched off, broken JSON yields a discarded value, which is not an object
    // and so fails the next test. values is replaced only by an object, the form that the keyed
    // access in the setters relies on.
    ordered_json parsed = ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!parsed.is_object()) {
        qWarning().noquote() << "opcii: unreadable settings file" << path << "- starting empty";
        return;
    }
    values = std::move(parsed);
}

void Opcii::save() const {
    if (path.isEmpty()) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const std::string text = values.dump(1);
    // QSaveFile writes to a temporary file and commit renames it over the old one, so a failure
    // leaves the old file whole. The change in memory stays either way.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())
        || !file.commit())
        qWarning().noquote() << "opcii: cannot write" << path << "-" << file.errorString();
}

std::optional<QString> Opcii::getString(const QString& key) const {
    auto it = values.find(key.toStdString());
    if (it == values.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

std::optional<int> Opcii::getInt(const QString& key) const {
    auto it = values.find(key.toStdString());
    // A value of another JSON type counts as absent, so even 2.0 gives nothing here.
    if (it == values.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int>();
}

std::optional<bool> Opcii::getBool(const QString& key) const {
    auto it = values.find(key.toStdString());
    if (it == values.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

bool Opcii::contains(const QString& key) const { return values.contains(key.toStdString()); }

void Opcii::setString(const QString& key, const QString& value) {
    values[key.toStdString()] = value.toStdString();
    save();
}

void Opcii::setInt(const QString& key, int value) {
    values[key.toStdString()] = value;
    save();
}

void Opcii::setBool(const QString& key, bool value) {
    values[key.toStdString()] = value;
    save();
}

void Opcii::remove(const QString& key) {
    if (values.erase(key.toStdString()) > 0) save();
}

void Opcii::clear() { clearExcept({}); }

// Builds a fresh object from the kept keys that exist, skipping the others, and saves once for the
// whole change.
void Opcii::clearExcept(const QStringList& kept) {
    ordered_json left = ordered_json::object();
    for (const QString& key : kept)
        if (const auto found = values.find(key.toStdString()); found != values.end()) left[found.key()] = *found;
    values = std::move(left);
    save();
}

namespace {
Spilnyi<Opcii> current("opcii");
}

Opcii& opcii() { return current.get(); }
bool opciiOpen() { return current.dostupnyi(); }
// Only the pointer is stored: the caller keeps ownership, and passing null makes opciiOpen false
// again.
void setOpcii(Opcii* instance) { current.set(instance); }
