#pragma once
// The catalogue metadata beside a packed archive, as `brinzola-service admin import` takes it: the
// package folder's "collection.json" with "package" naming the archive and its cover copied
// beside it under the archive's name.
#include <QString>
#include <optional>

// Writes <archive without .zip>.json (and the cover) when `packageFolder` holds collection.json;
// the problem when it cannot; none as well when there is no metadata to write.
std::optional<QString> zapysatyOpysZbirnyka(const QString& packageFolder, const QString& archive);
