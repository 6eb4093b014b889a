/*
 * Works out the numbers behind the topics screen: a topic's stars and homework house, button
 * positions, the card scale and where a search text leads. The functions share no state; only the
 * stars and house read stored data, and the rest depend on their arguments alone.
 */
#include "ui/ekrany/temy/temy_rozrahunky.h"

#include "dani/rezultaty.h"
#include "ui/ekrany/igor/kartka.h"

#include <QStringList>
#include <algorithm>

SerednyaIDim rozrahuvaty_serednya_i_dom(int kod, const QList<qint64>& zavdannya) {
    int sum = 0;
    bool homework = false;
    bool pending = false;
    const QString code = QString::number(kod);
    for (qint64 id : zavdannya) {
        const int mark = opcii_daiOcinka(kod, int(id));
        // Marks 0 and 1 give no star, 2 gives one, and 4 or more gives three.
        sum += std::clamp(mark - 1, 0, 3);
        if (opcii_getInt(code + "home" + QString::number(id))) {
            homework = true;
            if (mark < 2) pending = true;
        }
    }
    // Integer division rounds down: marks 4, 3 and 3 sum to 7, which shows 2 stars. The empty
    // check prevents a division by zero.
    SerednyaIDim result{zavdannya.isEmpty() ? 0 : std::clamp(sum / int(zavdannya.size()), 0, 3), Domik::Pusto};
    if (homework) result.domik = pending ? Domik::Nezroblene : Domik::Zroblene;
    return result;
}

QList<double> koordynaty(int c) {
    QList<double> xs;
    // With c = 4 each gap is (1366 - 320) / 5 = 209.2, so the slots start at 209.2, 498.4 and so
    // on.
    for (int i = 0; i < c; ++i) xs << (1366.0 - 80.0 * c) / (c + 1) * (i + 1) + 80.0 * i;
    return xs;
}

double masshtabKartok(int kilkist, double shyryna, double vysota, double naibilshe) {
    const auto vmishchaie = [&](double m) {
        const double w = shyrynaKomirky * m, h = vysotaKomirky * m;
        if (w > shyryna) return false;
        // The added gap offsets the one the last column lacks: at scale 1 a width of 305 holds 320
        // / 160 = 2 columns.
        const int stovptsi = std::max(1, int((shyryna + promizhokKomirok) / (w + promizhokKomirok)));
        const int ryadky = (std::max(kilkist, 1) + stovptsi - 1) / stovptsi;
        return ryadky * h + (ryadky - 1) * promizhokKomirok <= vysota;
    };
    for (int kroky = int(std::round((naibilshe - 1) / 0.05)); kroky > 0; --kroky)
        if (const double m = 1 + kroky * 0.05; vmishchaie(m)) return m;
    return 1;
}

std::optional<Perehid> poshukovyiPerehid(const QString& poshuk) {
    const QStringList pieces = poshuk.split(',');
    if (!poshuk.contains(',') || pieces.size() <= 3) return std::nullopt;
    bool ok = false;
    const int tema = pieces[3].trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    Perehid perehid{tema - 1, std::nullopt};
    if (pieces.size() > 4) {
        const int zavdannya = pieces[4].trimmed().toInt(&ok);
        // An unreadable task number still opens the topic.
        if (!ok) return Perehid{tema - 1, std::nullopt};
        perehid.zavdannya = zavdannya - 1;
    }
    return perehid;
}

int indeksIkonky(int mark, int dovzhyna) { return mark >= 0 && mark < dovzhyna ? mark : 2; }
