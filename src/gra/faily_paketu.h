#pragma once
// The files a package description names. The description writes them below the materials folder
// M ("/html/1_1_html_file.html", a narration name below "/storage/audio/"); every reader of a
// package's files finds them through here, so neither the description nor a link inside the
// package can have a file outside M opened, shown or played.
#include <QString>
#include <optional>

// `path` made plain below a folder: "." pieces dropped, ".." pieces taking back the piece before,
// "/" first. None when it holds a backslash, begins with a drive ("C:"), names the folder itself or
// leads outside it. A path without "/" first is taken as if it had one.
std::optional<QString> vnutrishniiShlyakh(const QString& path);

// The file M + `path` as it is to be opened: none when `path` does not begin with "/", when
// vnutrishniiShlyakh refuses it, or when at the file system it resolves (through links) outside M.
// An existing file is given by its real path; one that does not exist by its plain path, so that
// its reader finds it missing. A refusal is logged.
std::optional<QString> failPaketu(const QString& materials, const QString& path);

// Where the narration `name` lies below the materials folder: "/storage/audio/" + name + "_ukr.mp3".
QString shlyakhOzvu4ky(const QString& name);

// The narration `name`: M + shlyakhOzvu4ky(name) through failPaketu; none as well
// when its subtitles beside it (as the player finds them) resolve outside M.
std::optional<QString> ozvu4kaPaketu(const QString& materials, const QString& name);
