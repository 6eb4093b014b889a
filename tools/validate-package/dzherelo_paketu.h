#pragma once
// Where a package's files are read from: an installed package folder, or the zip archive as the
// service serves it (scene entries trimmed as installation trims them). Paths are relative to the
// materials folder and begin with "/", as the description writes them.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class DzhereloPaketu {
public:
    virtual ~DzhereloPaketu() = default;

    // The file's bytes; none when it is missing or the path leads outside the materials folder.
    virtual std::optional<QByteArray> read(const QString& path) const = 0;
    bool exists(const QString& path) const { return read(path).has_value(); }
    // How problems name the file, e.g. "materials/html/1_1_html_file.html".
    QString label(const QString& path) const { return QStringLiteral("materials") + path; }
    // Problems of the container itself (entries installation would refuse or fail on).
    const QStringList& containerProblems() const { return problems; }

    // Opens DIR (the package folder holding "materials", or the materials folder) or an archive.
    static std::unique_ptr<DzhereloPaketu> open(const QString& dirOrZip, QString* error);

protected:
    QStringList problems;
};

// The trimming installation applies to scene entries: from the first "s" on, behind a "<",
// without the last 6 bytes; none when fewer than 6 bytes are left to drop.
std::optional<QByteArray> obrizatyHtmlFile(const QByteArray& bytes);

// A path below the materials folder that stays inside it, without "." and ".." pieces; none when
// it would leave the folder.
std::optional<QString> vnutrishniiShlyakh(const QString& path);
