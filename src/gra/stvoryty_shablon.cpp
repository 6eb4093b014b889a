/*
 * Chooses the template object for a variant by its name and hands it the callbacks, plus a sound
 * player where the template needs one. An unknown name is no error: it yields a template that
 * shows the picture and ignores input, so the caller always receives an object.
 */
#include "bagato_dotykiv.h"
#include "ekran_animacii.h"
#include "ekran_gry.h"
#include "tyagny_kydai.h"
#include "vybir_pravilno.h"

#include "zvuk/progravachi.h"

namespace {
// A scene whose template the program does not play: its image, without interaction.
class BezDii final : public Shablon {
public:
    using Shablon::Shablon;
    void z4ytaty(DaniScenyPtr dani) override {
        setDani(std::move(dani));
        // Builds nothing for a scene without an SVG document, so such a scene stays without an
        // image.
        perebuduvaty();
    }
};
}  // namespace

std::unique_ptr<Shablon> stvorytyShablon(const QString& name, Perevirky perevirky) {
    if (name == QLatin1String("Shablon_1_vubor_pravilnogo"))
        return std::make_unique<VybirPravilno>(std::move(perevirky));
    if (name == QLatin1String("Shablon_3_multitach"))
        return std::make_unique<BagatoDotykiv>(std::move(perevirky));
    if (name == EkranTyagnyKydai::shablonPryamyi || name == EkranTyagnyKydai::shablonPereviryty)
        return std::make_unique<EkranTyagnyKydai>(std::move(perevirky), name, progravachZvukiv());
    if (jeShablonAnimacii(name))
        return std::make_unique<EkranAnimacii>(std::move(perevirky), progravachOzvuchen());
    return std::make_unique<BezDii>(std::move(perevirky));
}
