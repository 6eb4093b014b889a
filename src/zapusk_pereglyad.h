#pragma once
// The start-up of a preview (brinzola --package DIR): a collection folder an author works in,
// played without any service, its results kept only for the run.
#include <QString>

// Before the application makes any folder of its own: settings, the encrypted store, the packages,
// the kept downloads and the record of hits all go below a temporary folder that is removed when
// the application ends; the preview screen is told DIR's materials folder and how to check it.
void pidgotuvatyPereglyad(const QString& dir);
