/*
 * Registers the compiled-in assets; the helper stands outside the namespace because
 * Q_INIT_RESOURCE cannot be used inside one.
 */
#include "aktyvy.h"

#include <QtCore/QDir>

static void initResources()
{
    Q_INIT_RESOURCE(brinzola_assets_data);
}

void aktyvy::zareiestruvaty()
{
    initResources();
}
