#pragma once
// Icon list files of the task icons ("ikonPraktika.html", "ikonTeoria.html"): one SVG element per
// mark, side by side.
#include <QByteArray>
#include <QStringList>

// Each SVG element of the list as its own picture text; none when the list does not parse.
QStringList rozibratyIkony(const QByteArray& html);
