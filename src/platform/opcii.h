#pragma once
// The settings store `opcii`: typed key-value pairs (text, integer, truth value) persisted as one
// JSON file, replaced atomically on every write.
#include <QString>
#include <QStringList>
#include <optional>
#include <nlohmann/json.hpp>

namespace opcii_keys {
inline constexpr const char* uiMova = "opcii_uiMova";          // text: interface language code
inline constexpr const char* uiTema = "opcii_uiTema";          // integer: 0 system, 1 light, 2 dark
inline constexpr const char* uiSuprovid = "opcii_uiSuprovid";  // truth value: subtitles on
inline constexpr const char* klas = "klas";                    // integer: grade filter id
inline constexpr const char* predmet = "predmet";              // text: subject filter code
inline constexpr const char* mova = "mova";                    // text: teaching-language filter
inline constexpr const char* storinkaSuffix = "storinka";      // code + "storinka": topics page
inline constexpr const char* z = "opcii_z";                    // integer: tasks finished
QString storinka(int kodZbirnyka);                             // the per-collection page key
// What the settings screen sets: the device's way of showing the interface, not the account's.
inline const QStringList interfeis{uiMova, uiTema, uiSuprovid};
}

class Opcii {
public:
    // An empty path keeps everything in memory (tests).
    explicit Opcii(QString filePath = {});

    std::optional<QString> getString(const QString& key) const;
    std::optional<int> getInt(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    bool contains(const QString& key) const;

    void setString(const QString& key, const QString& value);
    void setInt(const QString& key, int value);
    void setBool(const QString& key, bool value);
    void remove(const QString& key);
    void clear();
    // Clears every key but those of `kept`.
    void clearExcept(const QStringList& kept);

    QString filePath() const { return path; }
    // The file the application uses: "opcii.json" in the user's config folder.
    static QString defaultFilePath();

private:
    void load();
    void save() const;

    QString path;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
};

// The process-wide settings store; start-up opens it (step 4), tests set their own. Whatever may
// run before step 4 (the interface's language and theme) asks opciiOpen() first.
Opcii& opcii();
bool opciiOpen();
void setOpcii(Opcii* instance);
