#pragma once
// Which kinds of address the desktop can open: asks the desktop's own registry of handlers.
#include <QObject>
#include <QString>

#include <functional>

// Calls `vidpovid(true)` once the desktop has said that it has a default handler for addresses of
// this scheme ("appstream", "http"), `vidpovid(false)` when it has none or gives no answer within
// a few seconds. Asks without waiting, on a free desktop through
// `xdg-mime query default x-scheme-handler/<scheme>`, which follows the user's and the system's
// mimeapps.list and the installed applications. Nothing is called once `context` is gone.
void yeObrobnykAdres(const QString& scheme, QObject* context, std::function<void(bool)> vidpovid);
