#pragma once
// What the topics screen computes from the results map and the stage: the average stars and the
// homework house of a topic, the slots of the buttons row, the search jump and the task icon.
#include <QList>
#include <QString>
#include <optional>

enum class Domik;

struct SerednyaIDim {
    int zirky = 0;   // 0..3
    Domik domik;
};
// Over the topic's task ids, from `store`; a topic without tasks shows no stars.
SerednyaIDim rozrahuvaty_serednya_i_dom(int kod, const QList<qint64>& zavdannya);

// The left edges of `c` slots 80 wide spread evenly over the 1366-wide stage.
QList<double> koordynaty(int c);

// The size of a task card's cell (145 x 84 at scale 1, the card and its round button) and the gap
// between cells both ways.
inline constexpr double shyrynaKomirky = 145, vysotaKomirky = 84, promizhokKomirok = 15;
// The largest scale, from 1 to `naibilshe` in steps of 0.05, at which `kilkist` cells wrapped in
// rows fit a box `shyryna` x `vysota`; 1 when even that does not fit.
double masshtabKartok(int kilkist, double shyryna, double vysota, double naibilshe = 2);

struct Perehid {
    int tema = 0;                      // topic index
    std::optional<int> zavdannya;      // task index to start, when the search names one
};
// The search jump for "subject,class,part,topic,task"; none when the text names no topic.
std::optional<Perehid> poshukovyiPerehid(const QString& poshuk);

// Which icon of a list of `dovzhyna` stands for `mark`: the mark itself, else element 2.
int indeksIkonky(int mark, int dovzhyna);
