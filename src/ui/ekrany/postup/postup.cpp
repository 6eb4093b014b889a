/*
 * Works out the progress figures from stored marks and from the history records passed in, keeping
 * no state of its own. Best marks and homework come from the options store, while mistakes, hints
 * and daily totals come from the history. The rows of ryadkyZavdan are what dePomogty filters and
 * sorts.
 */
#include "postup.h"

#include "dani/rezultaty.h"

#include <QHash>
#include <algorithm>

namespace {
// Marks 2, 3 and 4 give 1, 2 and 3 stars; lower marks give none and higher ones stay at 3.
int zirkyZaOcinku(int ocinka) { return std::clamp(ocinka - 1, 0, 3); }

// The key's presence alone counts, whatever its value: for collection 7 and task 12 it is
// "7home12".
bool jeDomashnim(int kod, int zavdannya) {
    return opcii_getInt(QString::number(kod) + QStringLiteral("home") + QString::number(zavdannya)).has_value();
}
}  // namespace

PidsumokZbirnyka pidsumok(const ZbirnykPostupu& zbirnyk) {
    PidsumokZbirnyka p;
    for (const ZbirnykPostupu::Tema& tema : zbirnyk.temy) {
        for (int id : tema.zavdannya) {
            const int ocinka = opcii_daiOcinka(zbirnyk.kod, id);
            ++p.usogo;
            p.zirok += zirkyZaOcinku(ocinka);
            if (ocinka >= 2) ++p.zrobleno;
            if (jeDomashnim(zbirnyk.kod, id)) {
                ++p.domZadano;
                if (ocinka >= 2) ++p.domZrobleno;
            }
        }
    }
    return p;
}

QList<RyadokZavdannya> ryadkyZavdan(const ZbirnykPostupu& zbirnyk, const QList<ZapysIstorii>& istoriya) {
    // The best finished run of every task (the best mark, then the fewest mistakes) and the
    // mistakes of all its runs.
    QHash<int, const ZapysIstorii*> best;
    QHash<int, int> mistakes;
    for (const ZapysIstorii& z : istoriya) {
        if (z.kod != zbirnyk.kod) continue;
        // Added before the check for a mark, so unfinished runs count here too.
        mistakes[z.zavdannya] += z.pomylky;
        if (!z.ocinka) continue;
        // A reference to the slot in the hash: a new slot is null and takes the first finished
        // run. On a full tie the earlier record stays.
        const ZapysIstorii*& b = best[z.zavdannya];
        if (!b || *z.ocinka > *b->ocinka || (*z.ocinka == *b->ocinka && z.pomylky < b->pomylky)) b = &z;
    }
    QList<RyadokZavdannya> rows;
    for (int t = 0; t < zbirnyk.temy.size(); ++t) {
        int nomer = 0;
        for (int id : zbirnyk.temy[t].zavdannya) {
            RyadokZavdannya r;
            r.tema = t;
            r.nomer = ++nomer;
            r.id = id;
            r.ocinka = opcii_daiOcinka(zbirnyk.kod, id);
            if (const ZapysIstorii* b = best.value(id)) {
                r.pomylky = b->pomylky;
                r.pidkazky = b->pidkazky;
            }
            r.usogoPomylok = mistakes.value(id);
            rows << r;
        }
    }
    return rows;
}

QList<RyadokZavdannya> dePomogty(QList<RyadokZavdannya> ryadky, int skilky) {
    ryadky.removeIf([](const RyadokZavdannya& r) { return r.usogoPomylok == 0; });
    // Stable, so tasks with equal mistakes keep their topic order.
    std::stable_sort(ryadky.begin(), ryadky.end(),
                     [](const RyadokZavdannya& a, const RyadokZavdannya& b) { return a.usogoPomylok > b.usogoPomylok; });
    if (ryadky.size() > skilky) ryadky.resize(std::max(0, skilky));
    return ryadky;
}

QList<DenPostupu> dni(const QList<ZapysIstorii>& istoriya, QDate sohodni, int skilky) {
    QList<DenPostupu> result;
    // Both ends are included: for 30 days the first lies 29 days before sohodni.
    const QDate pershyi = sohodni.addDays(1 - skilky);
    for (QDate d = pershyi; d <= sohodni; d = d.addDays(1)) result << DenPostupu{d};
    QList<int> sekundy(result.size(), 0);
    for (const ZapysIstorii& z : istoriya) {
        const qint64 i = pershyi.daysTo(z.chas.toLocalTime().date());
        if (i < 0 || i >= result.size()) continue;
        sekundy[i] += z.sekundy;
        if (!z.ocinka) continue;
        ++result[i].zavdan;
        result[i].zirok += zirkyZaOcinku(*z.ocinka);
    }
    // Rounded once per day from the summed seconds: 89 s gives 1 minute, 90 s gives 2.
    for (qsizetype i = 0; i < result.size(); ++i) result[i].hvylyn = (sekundy[i] + 30) / 60;
    return result;
}
