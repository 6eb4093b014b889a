#pragma once
// The figures of the progress page, worked out from the results map `store` (the best marks and
// the homework set) and the device's history of played tasks: per collection, per task of a
// collection, where the child needs help, and per day.
#include "dani/istoriya.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// An installed collection as its description lays it out.
struct ZbirnykPostupu {
    struct Tema {
        QString nomer;         // the topic's number as written
        QString nazva;
        QList<int> zavdannya;  // task ids, in the order shown
    };
    int kod = 0;
    QString nazva;
    QList<Tema> temy;
};

struct PidsumokZbirnyka {
    int zrobleno = 0;      // tasks with an earned mark
    int usogo = 0;         // tasks
    int zirok = 0;         // stars of the best marks
    int domZrobleno = 0;   // homework tasks with an earned mark
    int domZadano = 0;     // homework tasks set
};
PidsumokZbirnyka pidsumok(const ZbirnykPostupu& zbirnyk);

// A task's line: its best mark (1 none yet), the mistakes and hints of its best run (none without
// a finished run in the history), and its mistakes over every run.
struct RyadokZavdannya {
    int tema = 0;    // index of the topic
    int nomer = 0;   // the task's number within its topic, from 1
    int id = 0;
    int ocinka = 1;
    std::optional<int> pomylky, pidkazky;
    int usogoPomylok = 0;
};
// Every task of the collection, topic by topic.
QList<RyadokZavdannya> ryadkyZavdan(const ZbirnykPostupu& zbirnyk, const QList<ZapysIstorii>& istoriya);
// The tasks with mistakes, the most mistakes (over every run) first; at most `skilky`.
QList<RyadokZavdannya> dePomogty(QList<RyadokZavdannya> ryadky, int skilky);

struct DenPostupu {
    QDate den;
    int zavdan = 0;   // tasks finished
    int zirok = 0;    // stars of those runs
    int hvylyn = 0;   // minutes played, unfinished runs too
};
// The `skilky` days up to `sohodni` (local dates), oldest first.
QList<DenPostupu> dni(const QList<ZapysIstorii>& istoriya, QDate sohodni, int skilky = 30);
