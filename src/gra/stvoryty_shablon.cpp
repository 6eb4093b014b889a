#include "bagato_dotykiv.h"
#include "ekran_gry.h"
#include "vybir_pravilno.h"

namespace {
// A scene whose template the program does not play: its image, without interaction.
class BezDii final : public Shablon {
public:
    using Shablon::Shablon;
    void z4ytaty(DaniScenyPtr dani) override {
        setDani(std::move(dani));
        perebuduvaty();
    }
};
}  // namespace

std::unique_ptr<Shablon> stvorytyShablon(const QString& name, Perevirky perevirky) {
    if (name == QLatin1String("Shablon_1_vubor_pravilnogo"))
        return std::make_unique<VybirPravilno>(std::move(perevirky));
    if (name == QLatin1String("Shablon_3_multitach"))
        return std::make_unique<BagatoDotykiv>(std::move(perevirky));
    if (name.contains(QLatin1String("anim")) || name == QLatin1String("Shablon_2_drag_and_drop")
        || name == QLatin1String("Shablon_5_drag_and_drop"))
        return nullptr;
    return std::make_unique<BezDii>(std::move(perevirky));
}
