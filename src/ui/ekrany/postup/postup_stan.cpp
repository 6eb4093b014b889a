/*
 * Turns the installed collections and the history into the lists and the chart that the progress
 * page binds to. z4ytaty gathers the input and hands it to pokazaty, which keeps it and derives
 * everything else. Choosing another collection then rebuilds only the topic and help lists, and
 * new colours redraw only the chart, both from the kept data without reading the descriptions
 * again.
 */
#include "postup_stan.h"

#include "dani/books_repository.h"
#include "dani/pakety.h"
#include "gra/opys_paketu.h"
#include "grafik_dniv.h"
#include "l10n/l10n.h"

#include <QStandardPaths>
#include <QtDebug>

namespace {
std::optional<ZbirnykPostupu> zbirnykZOpysu(const QString& cache, const Zbirnyk& z) {
    // A collection that does not pass this check is skipped without a log line, while one whose
    // description throws is logged below. Either way the remaining collections still show.
    if (!perevirUstanovku(cache, QString::number(z.id))) return std::nullopt;
    try {
        const OpysPaketu opys = OpysPaketu::fromMaterials(tekaPaketu(cache, QString::number(z.id)) + "/materials");
        ZbirnykPostupu zbirnyk{z.id, z.nazva, {}};
        for (const Tema& tema : opys.topics()) {
            // Topics keep the description's order, since rows later refer to them by index.
            ZbirnykPostupu::Tema t{tema.nomerText(), tema.title(), {}};
            for (const Zavdannya& task : tema.tasks()) t.zavdannya << int(task.id());
            zbirnyk.temy << t;
        }
        return zbirnyk;
    } catch (const std::exception& error) {
        qWarning().noquote() << "progress: collection" << z.id << "left out:" << error.what();
        return std::nullopt;
    }
}

// A colour that is missing or empty in the map falls back to the given default, so the chart can
// be drawn before any colours are set.
std::string kolir(const QVariantMap& kolory, const char* name, const char* otherwise) {
    const QString value = kolory.value(QLatin1String(name)).toString();
    return (value.isEmpty() ? QString::fromLatin1(otherwise) : value).toStdString();
}
}  // namespace

PostupStan::PostupStan(QObject* parent) : QObject(parent) {}

void PostupStan::z4ytaty() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QList<ZbirnykPostupu> installed;
    for (const ZbirnykPtr& z : booksRepository().zbirnyky())
        if (auto zbirnyk = zbirnykZOpysu(cache, *z)) installed << std::move(*zbirnyk);
    pokazaty(std::move(installed), istoriya().zapysy());
}

// The order matters: the kept lists come first, then the choice, then the days, and the chart last
// because it reads them. One zminyvsya at the end covers all the properties.
void PostupStan::pokazaty(QList<ZbirnykPostupu> zbirnyky, QList<ZapysIstorii> istoriya) {
    vstanovleni = std::move(zbirnyky);
    zapysy = std::move(istoriya);
    zbirnyky_.clear();
    for (const ZbirnykPostupu& zbirnyk : std::as_const(vstanovleni)) {
        const PidsumokZbirnyka p = pidsumok(zbirnyk);
        // Three stars is the most a task can earn, so 12 tasks give a usogoZirok of 36.
        zbirnyky_ << QVariantMap{{"kod", zbirnyk.kod},            {"nazva", zbirnyk.nazva},
                                 {"zrobleno", p.zrobleno},         {"usogo", p.usogo},
                                 {"zirok", p.zirok},               {"usogoZirok", 3 * p.usogo},
                                 {"domZrobleno", p.domZrobleno},   {"domZadano", p.domZadano}};
    }
    // The chosen collection stays chosen if it is still installed; otherwise the first one takes
    // its place, or 0 when there is none.
    const bool known = std::any_of(vstanovleni.begin(), vstanovleni.end(),
                                   [this](const ZbirnykPostupu& z) { return z.kod == vybranyi_; });
    if (!known) vybranyi_ = vstanovleni.isEmpty() ? 0 : vstanovleni.first().kod;
    // Called directly because setVybranyi returns early on an unchanged code, although the figures
    // behind it may be new.
    vybranyiZbirnyk();

    // The leading :: picks the free function; the member of the same name would hide it.
    dniPostupu = ::dni(zapysy, QDate::currentDate());
    dni_.clear();
    for (const DenPostupu& d : std::as_const(dniPostupu))
        dni_ << QVariantMap{{"data", d.den.toString(QStringLiteral("dd.MM"))},
                            {"zavdan", d.zavdan},
                            {"zirok", d.zirok},
                            {"hvylyn", d.hvylyn}};
    namaluvaty();
    emit zminyvsya();
}

void PostupStan::setVybranyi(int kod) {
    if (kod == vybranyi_) return;
    // The code is not checked against the installed collections: an unknown one leaves both lists
    // empty.
    vybranyi_ = kod;
    vybranyiZbirnyk();
    emit zminyvsya();
}

void PostupStan::vybranyiZbirnyk() {
    temy_.clear();
    dePomogty_.clear();
    const auto it = std::find_if(vstanovleni.begin(), vstanovleni.end(),
                                 [this](const ZbirnykPostupu& z) { return z.kod == vybranyi_; });
    if (it == vstanovleni.end()) return;
    const QList<RyadokZavdannya> ryadky = ryadkyZavdan(*it, zapysy);
    // One list per topic, indexed by r.tema, so a topic without tasks still gets its entry with an
    // empty list.
    QList<QVariantList> tasks(it->temy.size());
    for (const RyadokZavdannya& r : ryadky)
        tasks[r.tema] << QVariantMap{{"nomer", r.nomer},
                                     {"ocinka", r.ocinka},
                                     {"pomylky", r.pomylky.value_or(-1)},
                                     {"pidkazky", r.pidkazky.value_or(-1)}};
    for (qsizetype t = 0; t < it->temy.size(); ++t)
        temy_ << QVariantMap{{"nomer", it->temy[t].nomer}, {"nazva", it->temy[t].nazva}, {"zavdannya", tasks[t]}};
    // At most five tasks. Here tema is the topic's written number, not its index.
    for (const RyadokZavdannya& r : ::dePomogty(ryadky, 5))
        dePomogty_ << QVariantMap{{"tema", it->temy[r.tema].nomer}, {"nomer", r.nomer}, {"usogoPomylok", r.usogoPomylok}};
}

void PostupStan::setKolory(const QVariantMap& kolory) {
    if (kolory == kolory_) return;
    kolory_ = kolory;
    namaluvaty();
    emit zminyvsya();
}

// Needs dniPostupu filled; before the first pokazaty it draws a chart without days. The labels
// follow the default locale at the time of drawing.
void PostupStan::namaluvaty() {
    std::vector<grafik::Den> days;
    for (const DenPostupu& d : std::as_const(dniPostupu))
        days.push_back({d.den.toString(Qt::ISODate).toStdString(), d.zavdan, d.zirok, d.hvylyn});
    const L10n l10n{QLocale()};
    const grafik::Pidpysy pidpysy{l10n.text("lastDays").toStdString(), l10n.text("tasksFinished").toStdString(),
                                  l10n.text("starsEarned").toStdString(), l10n.text("minutesPlayed").toStdString()};
    const grafik::Kolory kolory{kolir(kolory_, "tlo", "#ffffff"),       kolir(kolory_, "tekst", "#212121"),
                                kolir(kolory_, "sitka", "#bdbdbd"),     kolir(kolory_, "zavdannya", "#00796b"),
                                kolir(kolory_, "zirky", "#f9a825"),     kolir(kolory_, "hvylyny", "#5c6bc0")};
    // The same text serves the grafikSvg property and the image, so the two cannot differ.
    grafikSvg_ = QString::fromStdString(grafik::grafikDniv(days, pidpysy, kolory));
    // The chart's title, description and roles are there for the web page's readers; the page
    // names the image for its own.
    grafik_ = ScalableImage::fromSvgString(grafikSvg_, [](const QString&) {});
}
