/*
 * Chooses at compile time between opening the Windows store's review page for the build's product
 * id and, elsewhere, reporting no prompt and doing nothing.
 */
#include "platform/vidhuk.h"

#include <QDebug>

#ifdef Q_OS_WIN
#include <QDesktopServices>
#include <QUrl>

bool vidhukMozhlyvyi() { return true; }

void zapytatyVidhuk() {
    QDesktopServices::openUrl(QUrl(QStringLiteral("ms-windows-store://review/?ProductId=")
                                   + QStringLiteral(BRINZOLA_STORE_PRODUCT_ID)));
}
#else
bool vidhukMozhlyvyi() {
    qInfo() << "store review: this platform has no app store; no review prompt";
    return false;
}

void zapytatyVidhuk() {}
#endif
