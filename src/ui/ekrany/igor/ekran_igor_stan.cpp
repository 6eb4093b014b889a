/*
 * Holds the state behind the collections screen: filters, search text, shown cards, covers and
 * install states. A change of grade, subject, search text or catalogue ends in `pobuduvatyKarty`,
 * which asks the repository for the matching collections, looks up new ones on disk, hands the
 * list to `model` and requests covers not yet asked for. Installing, updating and removing share
 * `zapustyty`, which marks the card, waits for the job and then reads the outcome back from the
 * disk.
 */
#include "ui/ekrany/igor/ekran_igor_stan.h"

#include "dani/books_repository.h"
#include "dani/pakety.h"
#include "dani/shov.h"
#include "l10n/l10n.h"
#include "platform/opcii.h"
#include "svg/qml/svg_image_provider.h"
#include "ui/ekrany/igor/kartka.h"
#include "ui/mova_tema.h"

#include "ui/koly.h"
#include "ui/pislya_pershogo_kadru.h"

#include <QStandardPaths>
#include <utility>

namespace {
QString cacheDir() { return QStandardPaths::writableLocation(QStandardPaths::CacheLocation); }


// A cover's bytes as an address the image element can show (an SVG one drawn by our engine).
QString adresaObkladynky(const QByteArray& bytes) {
    // The type is told from the content: FF D8 is JPEG, RIFF is taken as WebP, an `<svg` in the
    // first 256 bytes or a leading XML declaration is SVG. Bytes that match none of these are
    // labelled PNG.
    QByteArray mime = "image/png";
    if (bytes.startsWith("\xff\xd8")) mime = "image/jpeg";
    else if (bytes.startsWith("RIFF")) mime = "image/webp";
    else if (bytes.left(256).contains("<svg") || bytes.startsWith("<?xml")) mime = "image/svg+xml";
    return adresaZobrazhennya(QString::fromLatin1("data:" + mime + ";base64," + bytes.toBase64()));
}
}  // namespace

EkranIgorStan::EkranIgorStan(QObject* parent) : QObject(parent) {
    if (const auto stored = opcii().getString(opcii_keys::mova))
        movaFiltr = movaZNazvy(*stored).value_or(Mova::vsi);
    // The filters are taken again before the cards are built, because the indices count positions
    // in lists that may just have changed.
    connect(&booksRepository(), &BooksRepository::zminyvsya, this, [this] {
        pryiniatyFiltry();
        pobuduvatyKarty();
    });
    // Grade and subject names follow the interface language, so a language change announces the
    // lists again.
    connect(&movaTema(), &MovaTema::changed, this, &EkranIgorStan::katalogZminyvsya);
    // The timer only repeats the progress signal, ten times a second. `ustanovyty` starts it and
    // `zapustyty` stops it once no progress entry is left.
    postupTaimer.setInterval(100);
    connect(&postupTaimer, &QTimer::timeout, &model, &KartyModel::postupZminyvsya);
    pobuduvatyKarty();
}

QString EkranIgorStan::movaInterfeisu() const {
    return movaTema().mova() ? L10n::currentLanguageCode(*movaTema().mova()) : QStringLiteral("uk");
}

QStringList EkranIgorStan::klasy() const {
    QStringList names;
    // A grade without a name still takes a place in the list, so that an index chosen here is also
    // the index in the repository's list.
    for (const Klas& k : booksRepository().klasy()) names << k.nazva(movaInterfeisu()).value_or("?");
    return names;
}

QStringList EkranIgorStan::predmety() const {
    QStringList names;
    for (const Predmet& p : booksRepository().predmety()) names << p.nazva(movaInterfeisu()).value_or("_");
    return names;
}

// The part before the first @; a login without one is shown whole.
QString EkranIgorStan::login() const { return booksRepository().login().section('@', 0, 0); }

void EkranIgorStan::setPoshuk(const QString& text) {
    if (text == poshukText) return;
    poshukText = text;
    emit poshukZminyvsya();
    pobuduvatyKarty();
}

void EkranIgorStan::zapytaiZbirnyky() {
    // `zapytiv` counts requests under way, so the signal marks only the first start and the last
    // finish: with two overlapping requests it is emitted twice, not four times.
    if (zapytiv++ == 0) emit chekaieZminyvsya();
    koly(this, booksRepository().zapytaiZbirnyky({}, {}), [this](QFuture<std::optional<QString>> done) {
        if (--zapytiv == 0) emit chekaieZminyvsya();
        const std::optional<QString> code = done.result();
        pryiniatyFiltry();
        pobuduvatyKarty();
        emit vidpovid(code ? QVariant(*code) : QVariant(), true);
    });
}

void EkranIgorStan::zapytZbirnykivVidpovid() {
    pryiniatyFiltry();
    pobuduvatyKarty();
}

// Turns the stored subject code and grade id into indices of the current lists. A stored value
// that is not in its list leaves the index as it was.
void EkranIgorStan::pryiniatyFiltry() {
    const BooksRepository& repo = booksRepository();
    if (const auto stored = opcii().getString(opcii_keys::predmet))
        for (int i = 0; i < repo.predmety().size(); ++i)
            if (repo.predmety()[i].kod() == *stored) predmetIndex = i;
    if (const auto stored = opcii().getInt(opcii_keys::klas))
        for (int i = 0; i < repo.klasy().size(); ++i)
            if (repo.klasy()[i].id() == *stored) klasIndex = i;
    // An index past the end moves to the last entry: 5 in a list of four becomes 3. An empty list
    // gives -1, which `pobuduvatyKarty` treats as no filter.
    klasIndex = std::min(klasIndex, int(repo.klasy().size()) - 1);
    predmetIndex = std::min(predmetIndex, int(repo.predmety().size()) - 1);
    emit katalogZminyvsya();
}

void EkranIgorStan::vybratyKlas(int index) {
    if (index < 0 || index >= booksRepository().klasy().size()) return;
    klasIndex = index;
    // The id is stored, not the index, so the choice survives a reordered or longer list.
    opcii().setInt(opcii_keys::klas, booksRepository().klasy()[index].id());
    emit katalogZminyvsya();
    pobuduvatyKarty();
}

void EkranIgorStan::vybratyPredmet(int index) {
    if (index < 0 || index >= booksRepository().predmety().size()) return;
    predmetIndex = index;
    opcii().setString(opcii_keys::predmet, booksRepository().predmety()[index].kod());
    emit katalogZminyvsya();
    pobuduvatyKarty();
}

void EkranIgorStan::pobuduvatyKarty() {
    const BooksRepository& repo = booksRepository();
    // value() falls back to `vsi` for an index outside the list, so an empty catalogue needs no
    // separate case.
    const Predmet predmet = repo.predmety().value(predmetIndex, Predmet::vsi());
    const Klas klas = repo.klasy().value(klasIndex, Klas::vsi());
    const QList<ZbirnykPtr> shown = repo.loadBooks(predmet, poshukText, klas, movaFiltr);
    // The states are filled in before the model gets the list, so each shown collection already
    // has its entry in `stany`.
    pereviryty(shown);
    model.zadaty(shown, znakKartky(poshukText, L10n(QLocale())));
    zavantazhytyObkladynky(shown);
}

void EkranIgorStan::pereviryty(const QList<ZbirnykPtr>& zbirnyky) {
    // A collection is checked on disk once per run; later its state only moves by our actions.
    for (const ZbirnykPtr& z : zbirnyky)
        if (!model.stany.contains(z->id))
            model.stany[z->id] = perevirUstanovku(cacheDir(), QString::number(z->id))
                                     ? StanUstanovky::Ustanovleno
                                     : StanUstanovky::NeUstanovleno;
}

void EkranIgorStan::zavantazhytyObkladynky(const QList<ZbirnykPtr>& zbirnyky) {
    QList<std::pair<int, QString>> novi;
    for (const ZbirnykPtr& z : zbirnyky) {
        // The id is remembered when the request is queued, not when it is answered, so rebuilding
        // the cards on every change of the search text does not fetch the same cover twice.
        if (obkladynkyZapytani.contains(z->id) || z->kartynka.isEmpty()) continue;
        obkladynkyZapytani.insert(z->id);
        novi.append({z->id, z->kartynka});
    }
    // At start the cards show first; their covers are fetched and decoded after that frame.
    pislyaPershogoKadru().pislya(this, [this, novi] {
        for (const auto& [kod, adresa] : novi)
            koly(this, shov().dai(adresa), [this, kod](QFuture<QByteArray> done) {
                try {
                    model.obkladynky[kod] = adresaObkladynky(done.result());
                    model.obkladynkaGotova(kod);
                } catch (const std::exception&) {
                    // The card keeps its spinner.
                }
            });
    });
}

// The order of these lines matters: `vybratyPidkazku` takes a position in this list and searches
// again with the same text to find the entry.
QVariantList EkranIgorStan::pidkazky(const QString& text) const {
    QVariantList lines;
    for (const TemaPoshuku& entry : znaityTemy(booksRepository().katalog(), text))
        lines << QVariantMap{{"tema", entry.nazvaTemy}, {"zbirnyk", entry.zbirnyk->nazva}, {"nomer", entry.nomerTemy}};
    return lines;
}

// Returns the id of the chosen topic's collection and sets the search text to lead to that topic.
// Returns 0, leaving the search text alone, when the index is out of range or the title does not
// point to exactly one grade.
int EkranIgorStan::vybratyPidkazku(const QString& text, int index) {
    const QList<TemaPoshuku> matching = znaityTemy(booksRepository().katalog(), text);
    if (index < 0 || index >= matching.size()) return 0;
    const TemaPoshuku& chosen = matching[index];
    // The grades whose name in the interface's language is in the collection's title; when none
    // is, those whose name in any language is (an English interface and a Ukrainian title).
    const auto vNazvi = [&](bool usiMovy) {
        QList<const Klas*> found;
        for (const Klas& klas : booksRepository().klasy()) {
            const QStringList names = usiMovy ? klas.usiNazvy() : QStringList{klas.nazva(movaInterfeisu()).value_or(QString())};
            if (std::any_of(names.begin(), names.end(),
                            [&](const QString& name) { return !name.isEmpty() && chosen.zbirnyk->nazva.contains(name); }))
                found << &klas;
        }
        return found;
    };
    QList<const Klas*> klasy = vNazvi(false);
    if (klasy.isEmpty()) klasy = vNazvi(true);
    if (klasy.size() != 1 || klasy[0]->nazvy().empty()) return 0;
    const Klas* found = klasy[0];
    const auto first = found->nazvy().begin();
    const QString firstName = first->is_string() ? QString::fromStdString(first->get<std::string>()) : QString();
    // Title, first character of the grade's first name, 1 and topic number, joined by commas:
    // title "Algebra 7", grade name "7 klas" and topic 4 give "Algebra 7,7,1,4".
    setPoshuk(chosen.zbirnyk->nazva + "," + firstName.left(1) + ",1," + QString::number(chosen.nomerTemy));
    return chosen.zbirnyk->id;
}

// The card takes the passing state `stan` at once. When `robota` ends, its result only decides
// whether a reason for failure is looked up; an exception counts as failure.
void EkranIgorStan::zapustyty(int kod, StanUstanovky stan, QFuture<bool> robota) {
    model.stany[kod] = stan;
    model.onovyty();
    koly(this, robota, [this, kod](QFuture<bool> done) {
        bool installed = false;
        try {
            installed = done.result();
        } catch (const std::exception&) {
        }
        // What the disk holds: a failed update keeps the older package.
        model.stany[kod] = perevirUstanovku(cacheDir(), QString::number(kod)) ? StanUstanovky::Ustanovleno
                                                                              : StanUstanovky::NeUstanovleno;
        // A failure says why on the card, unless the child stopped the download.
        if (const PostupPtr postup = model.postupy.take(kod); !installed && postup && !postup->skasovano)
            model.prychyny[kod] = prychynaNevdachi(cacheDir(), QString::number(kod));
        // `take` above has removed this job's entry, so an empty map means no install is left to
        // follow. A removal adds no entry, so its end does not stop the timer under a running
        // install.
        if (model.postupy.isEmpty()) postupTaimer.stop();
        model.onovyty();
    });
}

void EkranIgorStan::ska4atyVstanovyty(int kod) {
    // A second tap while a job runs on this collection must not start another on the same folder.
    if (model.stany.value(kod) == StanUstanovky::Ustanovlyuietsya || model.stany.value(kod) == StanUstanovky::Vydalyaietsya)
        return;
    ustanovyty(kod, false);
}

void EkranIgorStan::ustanovyty(int kod, bool onovlennya) {
    const ZbirnykPtr z = zbirnyk(kod);
    if (!z) return;
    // The job and `model.postupy` share this one object, which is how `skasuvaty` reaches an
    // install already under way.
    auto postup = std::make_shared<PostupUstanovky>();
    ArgumentyUstanovky argumenty{QString::number(kod), cacheDir(), {}, booksRepository().paketPrefix(), z->versia, postup};
    model.postupy[kod] = postup;
    // The reason for an earlier failure goes away as soon as a new attempt begins.
    model.prychyny.remove(kod);
    postupTaimer.start();
    zapustyty(kod, StanUstanovky::Ustanovlyuietsya,
              onovlennya ? zapustyOnovlennya(std::move(argumenty)) : zapustyRozpakovku(std::move(argumenty)));
}

void EkranIgorStan::skasuvaty(int kod) {
    // Only sets the flag: the card keeps its state until the job ends and `zapustyty` reads the
    // disk. Without a running install there is no entry and nothing happens.
    if (const PostupPtr postup = model.postupy.value(kod)) postup->skasovano = true;
}

void EkranIgorStan::vydalyty(int kod) {
    if (model.stany.value(kod) != StanUstanovky::Ustanovleno) return;
    zapustyty(kod, StanUstanovky::Vydalyaietsya, zapustyVydalennya(cacheDir(), QString::number(kod)));
}

QString EkranIgorStan::novaVersia(int kod) const {
    const ZbirnykPtr z = zbirnyk(kod);
    // Empty unless the catalogue's version is strictly higher: 3.5 over an installed 3.0 gives
    // "3.5", while 3.0 over 3.0 gives nothing.
    if (!z || z->versia <= vstanovlenaVersia(cacheDir(), QString::number(kod))) return {};
    return versiyaTekst(z->versia);
}

void EkranIgorStan::onovyty(int kod) { ustanovyty(kod, true); }

QString EkranIgorStan::nazva(int kod) const {
    const ZbirnykPtr z = zbirnyk(kod);
    return z ? z->nazva : QString();
}

QString EkranIgorStan::versiyaTekst(double versia) const {
    // A real number always shows its fraction: 3.0, 3.5.
    QString text = QString::number(versia, 'g', 15);
    // 3 is printed as "3" and becomes "3.0"; a number in exponent form is left alone, since a
    // suffix would spoil it.
    if (!text.contains('.') && !text.contains('e')) text += ".0";
    return text;
}

void EkranIgorStan::zapytatyZanovo() {
    model.onovyty();
    // Calls made while a request is under way merge into one repeat: three of them set the same
    // flag and lead to a single further request.
    if (zanovoVDorozi) {
        zanovoShcheRaz = true;
        return;
    }
    zanovoVDorozi = true;
    // The account shown now, with the credentials the repository holds (the stored ones for a guest).
    const BooksRepository& repo = booksRepository();
    koly(this, booksRepository().zapytaiZbirnyky(repo.login(), repo.password()), [this](QFuture<std::optional<QString>>) {
        zanovoVDorozi = false;
        // The account check has brought the service's results: homework shows.
        pobuduvatyKarty();
        // `zanovoVDorozi` is already false here, otherwise the repeated call would only set the
        // flag again. The exchange clears the flag first, so one repeat does not bring on another.
        if (std::exchange(zanovoShcheRaz, false)) zapytatyZanovo();
    });
}

// Gives null for a code the catalogue does not hold, so callers check the result before using it.
ZbirnykPtr EkranIgorStan::zbirnyk(int kod) const {
    for (const ZbirnykPtr& z : booksRepository().zbirnyky())
        if (z->id == kod) return z;
    return nullptr;
}
