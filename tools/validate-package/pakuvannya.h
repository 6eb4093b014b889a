#pragma once
// Packs a collection folder into the archive the service serves: every file below the materials
// folder under "materials/", each scene entry (a name holding "html_file") wrapped so that
// installation's trim gives back the drawing as it is; then reads the archive back as
// installation does and compares every file with the folder's.
#include <QString>
#include <QStringList>

// The problems that kept the archive from being written, or from being what the folder holds
// (then it is removed); empty when `archive` is written.
QStringList zapakuvaty(const QString& materials, const QString& archive);

// The wrapping installation trims off a scene: none when the text holds no SVG drawing ("<svg"
// after at most a declaration, comments and a document type).
std::optional<QByteArray> obgornutyScenu(const QByteArray& svg);
