#pragma once
// Positions and names written as text in packages.
#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>

// "x,y" as a stage position; "v" gives (v, v); pieces after the first pair are ignored. None when
// a piece is not a number.
std::optional<QPointF> z4ytatuKoordynaty(const QString& text);

// The pieces a scene file name gives the record lines: its base name cut before the first
// "_html", split at "_".
QStringList shmatkyNazvyScenu(const QString& html);
// The record file of a scene: p0 + "." + p1 + ".json" in the working folder. None when the name
// has fewer than two pieces or they hold characters a file name cannot safely carry.
std::optional<QString> failZapysu(const QString& html);
