// A catalogue answer of the service: decoded, turned into records, then filtered and searched the
// way the catalogue screen does. An answer that breaks the record rules must say why.
#include "fuzz_entry.h"

#include "dani/zbirnyk.h"

#include <cstdlib>

int fuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto answer = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
    if (answer.is_discarded() || !answer.is_object())
        return 0;
    try {
        const Katalog katalog = rozberySpysok(answer);
        for (const Klas& klas : katalog.klasy) {
            klas.tekstNazv();
            klas.nazva(QStringLiteral("uk"));
            klas.usiNazvy();
        }
        for (const Predmet& predmet : katalog.predmety)
            predmet.nazva(QStringLiteral("en"));
        const Klas klas = katalog.klasy.size() > 1 ? katalog.klasy[1] : Klas::vsi();
        const Predmet predmet = katalog.predmety.size() > 1 ? katalog.predmety[1] : Predmet::vsi();
        for (const QString& search : {QString(), QStringLiteral("a"), QStringLiteral("a,1,1,1"), QStringLiteral(",,")})
            loadBooks(katalog, predmet, search, klas, Mova::vsi);
    } catch (const KatalogError& error) {
        if (*error.what() == '\0')
            std::abort();  // a refused answer says why
    }
    return 0;
}
