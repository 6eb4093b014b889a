#include "ekran_gry_typy.h"

#include "dani/books_repository.h"
#include "dani/istoriya.h"

namespace {
// The application's services: the device's history and the catalogue repository's upload.
EkranGry::Zovnishnye sluzhbyZastosunku() {
    EkranGry::Zovnishnye z;
    z.zapysatyIstoriyu = [](const ZapysIstorii& zapys) { istoriya().dodaty(zapys); };
    z.vidpravytyOcinku = [](int kod, int zavdannya, int ocinka) {
        booksRepository().vidpravResultat(kod, zavdannya, ocinka);
    };
    return z;
}
}  // namespace

EkranGryLogika::EkranGryLogika(QObject* parent) : EkranGry(sluzhbyZastosunku(), parent) {}
