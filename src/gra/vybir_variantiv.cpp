/*
 * Decides what a task plays: one function picks the variants, and the rest derive template, scene
 * file, narration and steps from a variant's fields, falling back to the task or a fixed value.
 * Dots in a variant number carry the structure: group, step, then an optional template name. The
 * choice of variants comes first, since its list and index tell whether a scene opens the run.
 */
#include "vybir_variantiv.h"

#include "faily_paketu.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <random>

namespace {

qint64 numberPiece(const Varyant& variant, int piece) {
    const QString number = variant.variantNumber();
    bool ok = false;
    // Pieces count from 0, so "3.2.anim" gives 3 and 2. A missing piece is an empty string, which
    // fails the conversion like any other text.
    const qint64 value = number.section(u'.', piece, piece).toLongLong(&ok);
    if (!ok)
        variant.json().fail(QStringLiteral("\"variant_number\" %1 needs whole numbers for its group and step")
                                .arg(number));
    return value;
}

}  // namespace

VypadkovyiIndeks systemnyiVypadok() {
    // Shared ownership lets copies of the returned function continue one sequence instead of each
    // repeating it.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine](int count) { return std::uniform_int_distribution<int>(0, count - 1)(*engine); };
}

VybraniVarianty vyberyVarianty(const Zavdannya& task, const VypadkovyiIndeks& random) {
    std::vector<Varyant> all = task.variants();
    // The first variant alone sets the mode; once its number has a dot, every other variant needs
    // a numeric group and step too.
    if (!all.front().variantNumber().contains(u'.')) {
        const int count = int(all.size());
        return {std::move(all), random(count)};
    }
    // Groups in the order they first appear, each with (step, variant) pairs.
    std::vector<qint64> groups;
    std::map<qint64, std::vector<std::pair<qint64, Varyant>>> members;
    for (Varyant& variant : all) {
        // Both numbers are read before the variant is moved into the map.
        const qint64 group = numberPiece(variant, 0);
        const qint64 step = numberPiece(variant, 1);
        if (!members.count(group))
            groups.push_back(group);
        members[group].emplace_back(step, std::move(variant));
    }
    // Numbers 2.1, 1.2, 1.1 give the groups 2, 1; a draw of 1 picks group 1, played as 1.1, 1.2.
    // Equal steps keep their task order because the sort is stable.
    auto& chosen = members[groups[std::size_t(random(int(groups.size())))]];
    std::stable_sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    VybraniVarianty result;
    for (auto& [step, variant] : chosen)
        result.variants.push_back(std::move(variant));
    return result;
}

QString daiShablon(const QString& variantNumber, const QString& taskTemplate) {
    const QStringList pieces = variantNumber.split(u'.');
    if (pieces.size() >= 3 && !pieces[2].isEmpty())
        return pieces[2];
    return taskTemplate;
}

bool jeShablonAnimacii(const QString& name) {
    return name.contains(QLatin1String("anim"));
}

bool jePershaScena(const VybraniVarianty& chosen, int indeks) {
    // Undotted variants are alternatives, so whichever index was drawn opens the run.
    return indeks == 0 || !chosen.variants.front().variantNumber().contains(u'.');
}

QString failScenu(const Varyant& variant, const Zavdannya& task) {
    const bool animation = variant.variantNumber().contains(QLatin1String("anim"))
                           || task.masterTemplateName().contains(QLatin1String("anim"));
    if (animation) {
        try {
            const auto audioUkr = variant.audioUkr();
            if (audioUkr && !audioUkr->isEmpty())
                return *audioUkr;
        } catch (const OpysError&) {
            // A mistyped "audio_ukr" leaves the variant's own scene file in place.
        }
    }
    return variant.html();
}

std::optional<QString> daiShlyakhOzvu4ky(const QString& materialsFolder, const Varyant& variant,
                                         const Zavdannya& task, bool pershaScena) {
    const QString own = variant.variantAudiofile();
    // A variant's own file name settles the matter: if it resolves to no path, the task's
    // narration is not tried.
    if (!own.isEmpty())
        return ozvu4kaPaketu(materialsFolder, own);
    const QString taskNarration = task.taskAudiofile();
    if (!taskNarration.isEmpty() && pershaScena)
        return ozvu4kaPaketu(materialsFolder, taskNarration);
    return std::nullopt;
}

std::optional<QString> daiScenario(const Varyant& variant) {
    auto scenario = variant.scenario();
    if (scenario && scenario->isEmpty()
        && variant.masterTemplateName() == QStringLiteral("Shablon_5_drag_and_drop"))
        return QStringLiteral("move");
    return scenario;
}

std::optional<QStringList> daiKroky(const Varyant& variant) {
    const auto scenario = variant.scenario();
    // Splitting "" would give one empty step, which krokPidkhodyt accepts for no group; returning
    // none demands no order instead.
    if (!scenario || scenario->isEmpty())
        return std::nullopt;
    return scenario->split(u',');
}
