#pragma once
// Which variants of a task are played, with which template and from which scene file.
#include "opys_paketu.h"

#include <QStringList>
#include <functional>

// A uniformly random index in [0, count); tests inject their own.
using VypadkovyiIndeks = std::function<int(int count)>;
VypadkovyiIndeks systemnyiVypadok();

struct VybraniVarianty {
    std::vector<Varyant> variants;  // in playing order
    int indeks = 0;                 // the variant to show first
};

// Variants numbered "group.step..." play one random group in step order; otherwise one random
// alternative is shown. A group or step that is not a whole number throws OpysError.
VybraniVarianty vyberyVarianty(const Zavdannya& task, const VypadkovyiIndeks& random);

// The template of a variant: the third "."-piece of its number when present and not empty,
// otherwise the task's template.
QString daiShablon(const QString& variantNumber, const QString& taskTemplate);

// Templates named with "anim" play narrated animations: they start their narration themselves
// and pause and resume it with their clock.
bool jeShablonAnimacii(const QString& name);

// Whether the scene at `indeks` is the first of the task run.
bool jePershaScena(const VybraniVarianty& chosen, int indeks);

// The scene file below M of a variant: for animation scenes a non-empty "audio_ukr" stands in
// for "html".
QString failScenu(const Varyant& variant, const Zavdannya& task);

// The narration of a scene (ozvu4kaPaketu): its own, else the task's on the first scene, else none;
// none as well when it leads outside M.
std::optional<QString> daiShlyakhOzvu4ky(const QString& materialsFolder, const Varyant& variant,
                                         const Zavdannya& task, bool pershaScena);

// The scene's "scenario" ("" on a variant of "Shablon_5_drag_and_drop" means "move") and its steps.
std::optional<QString> daiScenario(const Varyant& variant);
std::optional<QStringList> daiKroky(const Varyant& variant);
