#include "pereglyad.h"

#include "gra/ekran_gry.h"
#include "sposterihach_teky.h"

#include <QFile>

namespace {
struct Nalashtuvannya {
    QString materials;
    Pereglyad::Perevirka perevirka;
};
Nalashtuvannya& nalashtuvannya() {
    static Nalashtuvannya n;
    return n;
}

// An editor's save is one burst of changes; the screen follows once it is over.
constexpr int tyshaMs = 150;

QByteArray tekstOpysu(const QString& materials) {
    QFile file(materials + QStringLiteral("/tutorialu.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

void Pereglyad::nalashtuvaty(QString materials, Perevirka perevirka) {
    nalashtuvannya() = {std::move(materials), std::move(perevirka)};
}

Pereglyad::Pereglyad(QObject* parent) : QObject(parent) {
    if (materials().isEmpty()) return;
    opys = tekstOpysu(materials());
    sposterihach = new SposterihachTeky(materials(), tyshaMs, this);
    connect(sposterihach, &SposterihachTeky::zminylosya, this, [this] {
        const QByteArray novyi = tekstOpysu(materials());
        const bool opysZminyvsya = novyi != opys;
        opys = novyi;
        emit zminylosya(opysZminyvsya);
        pereviryty();
    });
    pereviryty();
}

Pereglyad::~Pereglyad() = default;

QString Pereglyad::materials() const { return nalashtuvannya().materials; }

void Pereglyad::pereviryty() {
    if (!nalashtuvannya().perevirka) return;
    const QVariantList found = nalashtuvannya().perevirka(materials());
    if (found == problemy_) return;
    problemy_ = found;
    emit problemyZminylysya();
}

void Pereglyad::onovytyZadachu(QObject* ekranGry, bool opys) const {
    auto* gra = ekranGry ? ekranGry->findChild<EkranGry*>(QStringLiteral("gryLogika")) : nullptr;
    if (!gra) return;
    // A task whose variants could not be chosen has no step to show again.
    if (!opys && !gra->variants().empty() && gra->indeksVarianta() < int(gra->variants().size())) {
        gra->pokazatyZnovu();
        return;
    }
    // A description that cannot be read keeps the tasks as they were; the panel says why.
    const QVariantMap konfig = gra->konfig();
    gra->vidkrytyTemu(konfig, materials(), konfig.value(QStringLiteral("tema")).toInt(), gra->idx());
}
