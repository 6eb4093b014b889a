#pragma once
// The package description "tutorialu.json": topics, tasks and variants, read on demand with
// their types checked. A missing or mistyped required key throws OpysError naming the key and
// where it sits ("tutorialu.json: topics[1].tasks[0]: ..."); nothing is defaulted.
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

class OpysError : public std::runtime_error {
public:
    explicit OpysError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// One object of the description and its place in the file.
class JsonVuzol {
public:
    JsonVuzol(std::shared_ptr<const nlohmann::ordered_json> document, const nlohmann::ordered_json* node,
              QString fileLabel, QString where);

    bool has(const char* key) const;
    QString text(const char* key) const;
    std::optional<QString> optionalText(const char* key) const;  // absent → none
    qint64 integer(const char* key) const;
    std::vector<JsonVuzol> objects(const char* key) const;        // an array of objects
    const QString& where() const { return location; }  // e.g. "topics[1].tasks[0]"
    const QString& file() const { return label; }
    const nlohmann::ordered_json& json() const { return *node; }
    [[noreturn]] void fail(const QString& problem) const;

private:
    const nlohmann::ordered_json& required(const char* key) const;

    std::shared_ptr<const nlohmann::ordered_json> document;
    const nlohmann::ordered_json* node;
    QString label;
    QString location;
};

class Varyant {
public:
    explicit Varyant(JsonVuzol json) : vuzol(std::move(json)) {}
    QString variantNumber() const { return vuzol.text("variant_number"); }
    QString html() const;  // never ""
    std::optional<QString> scenario() const { return vuzol.optionalText("scenario"); }
    QString variantAudiofile() const { return vuzol.text("variant_audiofile"); }
    std::optional<QString> audioUkr() const { return vuzol.optionalText("audio_ukr"); }
    std::optional<QString> masterTemplateName() const { return vuzol.optionalText("master_template_name"); }
    const JsonVuzol& json() const { return vuzol; }

private:
    JsonVuzol vuzol;
};

class Zavdannya {
public:
    explicit Zavdannya(JsonVuzol json) : vuzol(std::move(json)) {}
    qint64 id() const { return vuzol.integer("id"); }
    qint64 number() const { return vuzol.integer("number"); }
    QString masterTemplateName() const { return vuzol.text("master_template_name"); }
    QString taskStartIcon() const { return vuzol.text("task_start_icon"); }
    std::optional<QString> preview() const { return vuzol.optionalText("preview"); }
    QString taskAudiofile() const { return vuzol.text("task_audiofile"); }
    std::vector<Varyant> variants() const;  // at least one
    // An explanation (its template names an animation) rather than an exercise.
    bool jePoyasnennyam() const { return masterTemplateName().contains(QLatin1String("anim")); }
    const JsonVuzol& json() const { return vuzol; }

private:
    JsonVuzol vuzol;
};

class Tema {
public:
    explicit Tema(JsonVuzol json) : vuzol(std::move(json)) {}
    QString name() const { return vuzol.text("name"); }
    QString nomerText() const;  // n of "prefix_n", as written: the topic's number on screen
    qint64 nomer() const;       // the same as an integer: topics are shown in this order
    QString title() const { return vuzol.text("title"); }
    QString topicIcon() const { return vuzol.text("topic_icon"); }
    QString topicAudiofile() const { return vuzol.text("topic_audiofile"); }
    std::vector<Zavdannya> tasks() const;  // sorted by "number"
    const JsonVuzol& json() const { return vuzol; }

private:
    JsonVuzol vuzol;
};

class OpysPaketu {
public:
    static OpysPaketu fromJson(const QByteArray& text, const QString& fileLabel = QStringLiteral("tutorialu.json"));
    // The text of M + "/tutorialu.json"; OpysError when it cannot be read or leads outside M.
    static QByteArray tekstZMaterials(const QString& materialsFolder);
    // Reads M + "/tutorialu.json".
    static OpysPaketu fromMaterials(const QString& materialsFolder);

    std::vector<Tema> topics() const;  // sorted by the number in their names
    QString exitButtonCoordinates() const { return vuzol.text("exit_button_coordinates"); }
    const JsonVuzol& json() const { return vuzol; }

private:
    explicit OpysPaketu(JsonVuzol json) : vuzol(std::move(json)) {}
    JsonVuzol vuzol;
};
