/*
 * Feeds the catalogue's cards to a view and edits its row list in place. zadaty brings the rows
 * into the wanted order, stores the sign and ends with onovyty, which announces every row. The
 * screen fills the public hashes directly, and such a change reaches the view only when a
 * notifying method is called after it. Progress, stars and the homework house are not stored here
 * but computed at each read.
 */
#include "ui/ekrany/igor/karty_model.h"

#include "ui/ekrany/igor/kartka.h"

#include <algorithm>

int KartyModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows.size()); }

QVariant KartyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows.size()) return {};
    const Zbirnyk& z = *rows[index.row()];
    switch (role) {
    case Kod: return z.id;
    case Nazva: return z.nazva;
    case Obkladynka: return obkladynky.value(z.id);
    // A collection without an entry in the hash counts as not installed, so the screen need not
    // fill in every code.
    case Stan: return int(stany.value(z.id, StanUstanovky::NeUstanovleno));
    case Kilkist: return z.kilkistZavdan;
    case Znak: return znak;
    case Versia: return z.versia;
    // This role and the next two each scan the whole results store again, so a full refresh costs
    // several scans for each card.
    case Zrobleno: return rezultatyKartky(z.id, z.kilkistZavdan).zrobleno;
    case Zirky: return rezultatyKartky(z.id, z.kilkistZavdan).zirky;
    case Domik: return int(rezultatyKartky(z.id, z.kilkistZavdan).domik);
    case Otrymano: return postupy.contains(z.id) ? double(postupy[z.id]->otrymano) : 0.0;
    // Without a download the total is -1 and the bytes so far 0, which keeps "no download" apart
    // from one that has just begun.
    case Usyogo: return postupy.contains(z.id) ? double(postupy[z.id]->usyogo) : -1.0;
    case Prychyna: return prychyny.value(z.id);
    }
    return {};
}

QHash<int, QByteArray> KartyModel::roleNames() const {
    return {{Kod, "kod"}, {Nazva, "nazva"}, {Obkladynka, "obkladynka"}, {Stan, "stan"},
            {Zrobleno, "zrobleno"}, {Kilkist, "kilkist"}, {Zirky, "zirky"}, {Domik, "domik"},
            {Znak, "znak"}, {Versia, "versia"}, {Otrymano, "otrymano"}, {Usyogo, "usyogo"},
            {Prychyna, "prychyna"}};
}

void KartyModel::zadaty(QList<ZbirnykPtr> zbirnyky, QString newZnak) {
    // The cards change in place: collections no longer shown leave, new ones come in at their
    // places and the others move there, so a card keeps its item (a press under way, a card in
    // flight, the grid's scroll position) and only what it shows is refreshed.
    const auto mistyt = [&](int id) {
        return std::any_of(zbirnyky.begin(), zbirnyky.end(), [id](const ZbirnykPtr& z) { return z->id == id; });
    };
    // Runs from the end so that removing a row does not shift the rows still to be checked.
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        if (!mistyt(rows[i]->id)) {
            beginRemoveRows({}, i, i);
            rows.removeAt(i);
            endRemoveRows();
        }
    // Before step i the rows ahead of i are already final, so the search starts at i. Rows A, B, C
    // with A, C, D wanted: B has left, A and C match in place, and D is inserted at 2.
    for (int i = 0; i < zbirnyky.size(); ++i) {
        const int id = zbirnyky[i]->id;
        int j = i;
        while (j < rows.size() && rows[j]->id != id) ++j;
        if (j == rows.size()) {
            beginInsertRows({}, i, i);
            rows.insert(i, zbirnyky[i]);
            endInsertRows();
            continue;
        }
        if (j != i) {
            // Here j is always greater than i, so the row moves up and the destination is simply
            // i; a move down would need the row after the target.
            beginMoveRows({}, j, j, {}, i);
            rows.move(j, i);
            endMoveRows();
        }
        // The same id may arrive as a new object with other details, so the row takes the new
        // pointer even when it did not move.
        rows[i] = zbirnyky[i];
    }
    znak = std::move(newZnak);
    onovyty();
}

void KartyModel::onovyty() {
    if (!rows.isEmpty()) emit dataChanged(index(0), index(int(rows.size()) - 1));
}

void KartyModel::postupZminyvsya() {
    for (int i = 0; i < rows.size(); ++i)
        if (postupy.contains(rows[i]->id)) emit dataChanged(index(i), index(i), {Otrymano, Usyogo});
}

void KartyModel::obkladynkaGotova(int kod) {
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i]->id == kod) emit dataChanged(index(i), index(i), {Obkladynka});
}
