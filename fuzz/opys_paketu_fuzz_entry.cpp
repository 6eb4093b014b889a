// A package description ("tutorialu.json") as a downloaded package may hold it: read, then every
// topic, task and variant walked the way the topics and task screens walk them. A description that
// cannot be used must say why, naming the file.
#include "fuzz_entry.h"

#include "gra/koordynaty.h"
#include "gra/opys_paketu.h"
#include "gra/vybir_variantiv.h"

#include <cstdlib>

namespace {
void walk(const OpysPaketu& opys)
{
    z4ytatuKoordynaty(opys.exitButtonCoordinates());
    for (const Tema& tema : opys.topics()) {
        tema.name();
        tema.title();
        tema.topicIcon();
        tema.topicAudiofile();
        for (const Zavdannya& zavdannya : tema.tasks()) {
            zavdannya.id();
            zavdannya.taskStartIcon();
            zavdannya.preview();
            zavdannya.taskAudiofile();
            const VybraniVarianty vybrani = vyberyVarianty(zavdannya, [](int count) { return count - 1; });
            for (const Varyant& varyant : vybrani.variants) {
                daiShablon(varyant.variantNumber(), zavdannya.masterTemplateName());
                failScenu(varyant, zavdannya);
                daiShlyakhOzvu4ky("M", varyant, zavdannya, true);
                varyant.scenario();
                shmatkyNazvyScenu(varyant.html());
                failZapysu(varyant.html());
            }
        }
    }
}
}  // namespace

int fuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        walk(OpysPaketu::fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    } catch (const OpysError& error) {
        if (!error.message().startsWith(QLatin1String("tutorialu.json")))
            std::abort();  // every complaint names the file it is about
    }
    return 0;
}
