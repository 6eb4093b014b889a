#pragma once
// The catalogue's cards: one row per collection shown, with its install state, progress, stars,
// homework house and cover, and while a download runs its bytes so far and in all.
#include "dani/pakety.h"
#include "dani/zbirnyk.h"

#include <QAbstractListModel>
#include <QHash>

enum class StanUstanovky { Ustanovleno, NeUstanovleno, Ustanovlyuietsya, Vydalyaietsya };

class KartyModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        Kod = Qt::UserRole + 1, Nazva, Obkladynka, Stan, Zrobleno, Kilkist, Zirky, Domik, Znak, Versia,
        Otrymano, Usyogo, Prychyna
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The rows to show, changed in place: a collection shown before keeps its row (moved when
    // the order changed) and every card shows anew; nothing is reset.
    void zadaty(QList<ZbirnykPtr> zbirnyky, QString znak);
    void onovyty();  // results or states changed: every row shows anew
    void obkladynkaGotova(int kod);
    // The downloads under way have moved on: their bytes show anew.
    void postupZminyvsya();

    // Filled by the screen: install state and cover (its image address) per collection code.
    QHash<int, StanUstanovky> stany;
    QHash<int, QString> obkladynky;
    // The download of each install under way, and why the last install of a collection failed.
    QHash<int, PostupPtr> postupy;
    QHash<int, QString> prychyny;

private:
    QList<ZbirnykPtr> rows;
    QString znak;
};
