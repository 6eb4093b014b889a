#pragma once
// Where a package's files are read from: an installed package folder, or the zip archive as the
// service serves it, read as installation reads it. Paths are relative to the materials folder and
// begin with "/", as the description writes them.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The most of one file the check reads; a file larger than this is reported and not checked.
inline constexpr qsizetype najbilshyiFail = qsizetype(8) << 20;

// The materials folder of a package folder DIR: DIR/materials when it holds tutorialu.json, else DIR
// when it does; none when neither does.
std::optional<QString> tekaMaterialiv(const QString& dir);

class DzhereloPaketu {
public:
    virtual ~DzhereloPaketu() = default;

    // The file's bytes; none when it is missing, leads outside the materials folder or is larger
    // than najbilshyiFail (then a problem of the container says so).
    virtual std::optional<QByteArray> read(const QString& path) const = 0;
    // Whether the file is there, without reading it.
    virtual bool exists(const QString& path) const = 0;
    // Whether the path leads outside the materials folder (in a folder: through links as well).
    virtual bool leadsOutside(const QString& path) const = 0;
    // How problems name the file, e.g. "materials/html/1_1_html_file.html".
    QString label(const QString& path) const { return QStringLiteral("materials") + path; }
    // Problems of the container itself: entries installation skips or fails on, files too large.
    const QStringList& containerProblems() const { return problems; }

    // Opens DIR (the package folder holding "materials", or the materials folder) or an archive.
    static std::unique_ptr<DzhereloPaketu> open(const QString& dirOrZip, QString* error);

protected:
    void tooLarge(const QString& path) const;

    mutable QStringList problems;
};
