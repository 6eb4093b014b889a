/*
 * Works out a card's figures afresh on each call by scanning the keys of the results store, and
 * builds the search sign from the pieces of the comma-separated search text.
 */
#include "ui/ekrany/igor/kartka.h"

#include "dani/rezultaty.h"
#include "l10n/l10n.h"

#include <QStringList>
#include <algorithm>

KartkaRezultaty rezultatyKartky(int kod, int kilkist) {
    KartkaRezultaty result;
    const QString code = QString::number(kod);
    const QString tt = code + "tt";
    const QString home = code + "home";
    int sum = 0;
    bool homework = false;
    bool pending = false;
    for (const QString& key : store().keys()) {
        if (key.startsWith(tt)) {
            ++result.zrobleno;
            // The task number is what follows the last "tt" of the key. One less than the mark
            // counts as stars: a mark of 3 adds 2, a mark of 4 or more adds 3, and 1 or less adds
            // none.
            const int mark = opcii_daiOcinka(kod, key.mid(key.lastIndexOf("tt") + 2).toInt());
            sum += std::clamp(mark - 1, 0, 3);
        } else if (key.startsWith(home)) {
            homework = true;
            // The ending of a homework key names the task, so for collection 5 "5home12" looks up
            // "5tt12"; a missing result or one below 2 keeps the homework pending.
            const std::optional<int> stored = opcii_getInt(tt + key.mid(home.size()));
            if (!stored || *stored < 2) pending = true;
        }
    }
    // Divides by all tasks, not just those done, and rounds down: stars 3, 3 and 2 over 4 tasks
    // give 8 / 4 = 2.
    result.zirky = kilkist > 0 ? std::clamp(sum / kilkist, 0, 3) : 0;
    result.domik = !homework ? Domik::Pusto : (pending ? Domik::Nezroblene : Domik::Zroblene);
    return result;
}

QString znakKartky(const QString& poshuk, const L10n& l10n) {
    const QStringList pieces = poshuk.split(',');
    if (poshuk.contains(',') && pieces.size() > 4)
        return l10n.text("topicNumber").arg(pieces[3]) + ", " + l10n.task() + " " + pieces[4];
    return QString(7, ' ');
}
