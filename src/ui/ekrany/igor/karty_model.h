#pragma once
// The catalogue's cards: one row per collection shown, with its install state, progress, stars,
// homework house and cover.
#include "dani/zbirnyk.h"

#include <QAbstractListModel>
#include <QHash>

enum class StanUstanovky { Ustanovleno, NeUstanovleno, Ustanovlyuietsya, Vydalyaietsya };

class KartyModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { Kod = Qt::UserRole + 1, Nazva, Obkladynka, Stan, Zrobleno, Kilkist, Zirky, Domik, Znak, Versia };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void zadaty(QList<ZbirnykPtr> zbirnyky, QString znak);
    void onovyty();  // results or states changed: every row shows anew
    void obkladynkaGotova(int kod);

    // Filled by the screen: install state and cover (its image address) per collection code.
    QHash<int, StanUstanovky> stany;
    QHash<int, QString> obkladynky;

private:
    QList<ZbirnykPtr> rows;
    QString znak;
};
