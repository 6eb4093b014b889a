/*
 * Builds the topic page's data from a collection's description and remembers the page last shown.
 * z4ytatyGru loads the description text into opys, and the later methods parse that text again
 * instead of reading the file. The setters for the code and the own folder load nothing, so they
 * must come before z4ytatyGru. Cards can be refreshed on their own after a task is played, and a
 * page change is stored only after a pause.
 */
#include "ui/ekrany/temy/ekran_tem_stan.h"

#include "dani/pakety.h"
#include "dani/rezultaty.h"
#include "gra/faily_paketu.h"
#include "gra/kartynka_paketu.h"
#include "gra/opys_paketu.h"
#include "platform/opcii.h"
#include "svg/qml/svg_image_provider.h"
#include "ui/ekrany/gra/konfig_gry.h"
#include "ui/ekrany/igor/kartka.h"
#include "ui/ekrany/ikony_spysku.h"
#include "ui/ekrany/temy/temy_rozrahunky.h"
#include "zvuk/progravachi.h"

#include <QFile>
#include <QStandardPaths>

namespace {
QString svgDataUrl(const QByteArray& svg) { return "data:image/svg+xml;base64," + QString::fromLatin1(svg.toBase64()); }

QStringList ikonyZResursu(const QString& name) {
    QFile file(":/assets/igry/res/" + name);
    return file.open(QIODevice::ReadOnly) ? rozibratyIkony(file.readAll()) : QStringList();
}
}  // namespace

EkranTemStan::EkranTemStan(QObject* parent) : QObject(parent) {
    storinkaTimer.setSingleShot(true);
    // Each setStorinka restarts this second, so quick paging through several topics writes just
    // the last index to the options.
    storinkaTimer.setInterval(1000);
    connect(&storinkaTimer, &QTimer::timeout, this, [this] {
        opcii().setInt(opcii_keys::storinka(kodZbirnyka), novaStorinka);
        storinka_ = novaStorinka;
        emit storinkaZminylasya();
    });
}

void EkranTemStan::setKod(int kod) {
    kodZbirnyka = kod;
    emit zminyvsya();
}

void EkranTemStan::setVlasnaTeka(const QString& teka) {
    vlasnaTeka_ = teka;
    emit zminyvsya();
}

bool EkranTemStan::z4ytatyGru() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // A folder of one's own takes precedence over the installed package; the code then still
    // serves as the key for marks and the page.
    materials = !vlasnaTeka_.isEmpty() ? vlasnaTeka_ : tekaPaketu(cache, QString::number(kodZbirnyka)) + "/materials";
    // Kept so that a failure below can put the earlier text back for the methods that parse opys
    // again.
    const QByteArray bulo = opys;
    try {
        opys = OpysPaketu::tekstZMaterials(materials);
        const OpysPaketu paket = OpysPaketu::fromJson(opys);
        ui = konfigGry(materials, kodZbirnyka, paket.exitButtonCoordinates());
        temy_ = pobuduvatyTemy(true);
    } catch (const std::exception& error) {
        opys = bulo;
        emit pomylka(QString::fromUtf8(error.what()));
        return false;
    }
    // With 5 topics a stored 9 becomes 4, and nothing stored becomes 0. The inner max keeps the
    // upper bound at 0 when there are no topics, since std::clamp needs bounds in order.
    storinka_ = std::clamp(opcii().getInt(opcii_keys::storinka(kodZbirnyka)).value_or(0), 0,
                           std::max(0, int(temy_.size()) - 1));
    gotovo_ = true;
    emit zminyvsya();
    emit storinkaZminylasya();
    return true;
}

// Marks and homework are read from the options on each call, so the result reflects them as they
// are now. A parse error goes through to the caller.
QVariantList EkranTemStan::pobuduvatyTemy(bool zSerednimy) const {
    const OpysPaketu paket = OpysPaketu::fromJson(opys);
    QVariantList result;
    int index = 0;
    for (const Tema& tema : paket.topics()) {
        QVariantList kartky;
        QList<qint64> ids;
        int j = 0;
        for (const Zavdannya& z : tema.tasks()) {
            ids << z.id();
            const int mark = opcii_daiOcinka(kodZbirnyka, int(z.id()));
            // Presence of the key means homework was set. The card's domik is then 1 while the
            // mark is below 2 and 2 from there on; without homework it is 0.
            const bool homework = opcii_getInt(QString::number(kodZbirnyka) + "home" + QString::number(z.id())).has_value();
            kartky << QVariantMap{{"nomer", ++j},
                                  {"teoria", z.jePoyasnennyam()},
                                  {"preview", z.preview() ? kartynkaPaketu(materials, *z.preview()) : QString()},
                                  {"mark", mark},
                                  {"domik", homework ? (mark < 2 ? 1 : 2) : 0},
                                  {"ikonka", ikonka(mark, z.jePoyasnennyam())}};
        }
        QVariantMap entry{{"nomer", tema.nomerText()},
                          {"title", tema.title()},
                          {"ikona", kartynkaPaketu(materials, tema.topicIcon())},
                          {"kartky", kartky},
                          {"index", index++}};
        // Without the averages the entry lacks zirky and domik, which suits a caller that takes
        // only the cards from it.
        if (zSerednimy) {
            const SerednyaIDim stars = rozrahuvaty_serednya_i_dom(kodZbirnyka, ids);
            entry["zirky"] = stars.zirky;
            entry["domik"] = int(stars.domik);
        }
        result << entry;
    }
    return result;
}

QString EkranTemStan::ikonka(int mark, bool teoria) const {
    // Both icon sets are read from the resources once, on the first call, and shared by all
    // instances afterwards.
    static const QStringList praktika = ikonyZResursu("ikonPraktika.html");
    static const QStringList teoriya = ikonyZResursu("ikonTeoria.html");
    const QStringList& icons = teoria ? teoriya : praktika;
    if (icons.isEmpty()) return {};
    // An index outside the set falls back to the first icon.
    return adresaZobrazhennya(svgDataUrl(icons.value(indeksIkonky(mark, int(icons.size())), icons.value(0)).toUtf8()));
}

// Replaces just the cards; the topic's zirky and domik stay as z4ytatyGru worked them out.
void EkranTemStan::onovytyKartky() {
    const QVariantList fresh = pobuduvatyTemy(false);
    for (int i = 0; i < temy_.size() && i < fresh.size(); ++i) {
        QVariantMap entry = temy_[i].toMap();
        entry["kartky"] = fresh[i].toMap()["kartky"];
        temy_[i] = entry;
    }
    emit zminyvsya();
}

QVariantList EkranTemStan::koordynaty() const {
    QVariantList xs;
    for (double x : ::koordynaty(int(temy_.size()))) xs << x;
    return xs;
}

void EkranTemStan::setStorinka(int index) {
    // storinka_ itself changes only when the timer fires.
    novaStorinka = index;
    storinkaTimer.start();
}

QVariant EkranTemStan::poshukovyiPerehid(const QString& poshuk) const {
    const auto perehid = ::poshukovyiPerehid(poshuk);
    if (!perehid) return {};
    // A link that names a topic but no task gives -1 for zavdannya; an unrecognised one gives an
    // invalid QVariant.
    return QVariantMap{{"tema", perehid->tema}, {"zavdannya", perehid->zavdannya.value_or(-1)}};
}

// Number 3 with the title "Shapes" gives "3. Shapes"; an index outside the list gives just the
// separator.
QString EkranTemStan::nazvaDlyaGry(int tema) const {
    const QVariantMap entry = temy_.value(tema).toMap();
    return entry["nomer"].toString() + ". " + entry["title"].toString();
}

double EkranTemStan::masshtabKartok(int kilkist, double shyryna, double vysota) const {
    return ::masshtabKartok(kilkist, shyryna, vysota);
}

// Each task travels as its JSON text. A description that does not parse, or an index outside the
// topics, gives an empty list.
QVariantList EkranTemStan::zavdannyaTemy(int tema) const {
    QVariantList tasks;
    try {
        const auto topics = OpysPaketu::fromJson(opys).topics();
        if (tema < 0 || tema >= int(topics.size())) return tasks;
        for (const Zavdannya& z : topics[tema].tasks())
            tasks << QVariant::fromValue(QString::fromStdString(z.json().json().dump()));
    } catch (const std::exception&) {
    }
    return tasks;
}

void EkranTemStan::ozvuchytyTemu(int tema) const {
    try {
        const auto topics = OpysPaketu::fromJson(opys).topics();
        if (tema < 0 || tema >= int(topics.size())) return;
        const auto narration = ozvu4kaPaketu(materials, topics[tema].topicAudiofile());
        // Plays only if there is both a player and a narration; errors are swallowed, so the page
        // carries on without sound.
        if (Progravach* player = progravachOzvuchen(); player && narration) player->play(*narration);
    } catch (const std::exception&) {
    }
}

void EkranTemStan::nazad() const {
    if (Progravach* effects = progravachZvukiv()) effects->playAsset("igry/vyhod_ukr.mp3");
}

void EkranTemStan::zupynyty() {
    // A page change still waiting for the timer is dropped and not stored.
    storinkaTimer.stop();
    if (Progravach* player = progravachOzvuchen()) player->stop();
}
