#pragma once
// The desktop shortcut to the application, created anew on every start.
#include <QString>

// Writes the shortcut to the user's desktop folder, replacing an earlier one. Returns the file
// written, or an empty text (with one log line) when the desktop folder cannot be used.
QString stvoryYarlyk(const QString& title);

// The current user's desktop folder.
QString getDesktopPath2();
