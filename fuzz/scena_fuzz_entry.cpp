// A scene file of a downloaded package: loaded as a tap or drag scene and as an animation scene,
// and read as a narrated animation (sprites, durations, key frames). A scene that cannot be used
// must say why.
#include "fuzz_entry.h"

#include "gra/animacii_rozbir.h"
#include "gra/scena.h"

#include <cstdlib>

int fuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const bool animation : {false, true}) {
        const ScenaAboPomylka loaded = zavantazhytyScenuZTekstu(text, animation);
        if (!loaded.scena && loaded.pomylka.isEmpty())
            std::abort();  // a refused scene says why
    }
    const RozbirAnimacii rozbir = rozibratyAnimaciyu(text);
    for (const OpysObjekta& objekt : rozbir.objekty)
        for (const KlyuchovyiKadr& kadr : objekt.kadry)
            kadr.matrix.inverted();
    return 0;
}
