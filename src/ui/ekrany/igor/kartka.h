#pragma once
// What a collection's card shows from the results map: progress, the average stars, the
// homework house, and the sign under it for a search that names a topic and a task.
#include <QString>

class L10n;

enum class Domik { Pusto, Nezroblene, Zroblene };  // no homework, homework pending, homework done

struct KartkaRezultaty {
    int zrobleno = 0;   // tasks with a result
    int zirky = 0;      // average stars 0..3
    Domik domik = Domik::Pusto;
};

// From the results map `store`; `kilkist` is the collection's task count (0 shows no stars).
KartkaRezultaty rezultatyKartky(int kod, int kilkist);

// "Тема " + topic + ", Завдання " + task (in the interface's language: `l10n`) for a search of
// five or more pieces, else seven spaces.
QString znakKartky(const QString& poshuk, const L10n& l10n);
