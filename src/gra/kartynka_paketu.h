#pragma once
// How the screens show a picture of a package (a topic's icon, a task's preview).
#include <QString>

// The address an image element shows the package's picture `path` (below `materials`) by; empty
// for one leading outside the package. The file's time is part of it, so that a picture saved anew
// (an author's edit in the preview, an updated package) is a new address and is drawn again
// instead of taken from the images already shown.
QString kartynkaPaketu(const QString& materials, const QString& path);
