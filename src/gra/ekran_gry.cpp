/*
 * Leads the child through a list of tasks and keeps the score, the history and the sound around
 * them. vidkryty or a choice in the menu sets idx_ one short and dali moves onto the task, draws
 * its variants and calls pokaz_variantu, which loads the scene and hands it to a template. The
 * template answers through the callbacks made in perevirky; a report of completion leads to the
 * next step of a grouped task or to zarakhuvatyZavershennya. The sign of menuMark_ holds the menu
 * state, negative while the task is played. zavershytyZapys has to run before idx_ or the counters
 * change, as it reads them.
 */
#include "ekran_gry.h"

#include "faily_paketu.h"
#include "kartynka_paketu.h"
#include "koordynaty.h"
#include "scena.h"

#include "dani/rezultaty.h"
#include "platform/opcii.h"
#include "platform/vidhuk.h"
#include "svg/parse_error.h"
#include "svg/render/svg_dom_manager.h"
#include "svg/svg_group.h"
#include "zvuk/progravachi.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

namespace {
const QString shablonAnimacii = QStringLiteral("Shablon_0_anim");

// Runs the action only when a narration player exists, so callers need no check and the game goes
// on silently without one.
void vNaratsiyu(const std::function<void(Progravach&)>& dia) {
    if (Progravach* p = progravachOzvuchen()) dia(*p);
}

void efekt(const QString& asset) {
    if (Progravach* p = progravachZvukiv()) p->playAsset(asset);
}
}  // namespace

EkranGry::EkranGry(QObject* parent) : EkranGry(Zovnishnye{}, parent) {}

// Callables left empty get the real implementations here, which lets the later code call these
// four without a check. zapysatyIstoriyu gets no default and is tested where it is used. Under an
// application without a GUI the state changes are simply not watched.
EkranGry::EkranGry(Zovnishnye z, QObject* parent) : QObject(parent), zovnishnye(std::move(z)) {
    if (!zovnishnye.vypadok) zovnishnye.vypadok = systemnyiVypadok();
    if (!zovnishnye.shablony) zovnishnye.shablony = stvorytyShablon;
    if (!zovnishnye.vidhukDostupnyi) zovnishnye.vidhukDostupnyi = vidhukMozhlyvyi;
    if (!zovnishnye.zapytatyVidhuk) zovnishnye.zapytatyVidhuk = zapytatyVidhuk;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &EkranGry::zminaStanuProhramy);
}

// Closing the screen leaves the task played unfinished.
EkranGry::~EkranGry() { zavershytyZapys(std::nullopt); }

void EkranGry::vidkryty(QVariantMap konfig, QString m, QString title, int startTask, std::vector<Zavdannya> zadachi) {
    // A task still played ends with the tasks it belongs to.
    zavershytyZapys(std::nullopt);
    konfig_ = std::move(konfig);
    materials = std::move(m);
    title_ = std::move(title);
    tasks = std::move(zadachi);
    // dali adds the one taken off here, so startTask is a position counted from 0: a value of 3
    // gives 2 here and plays tasks[3].
    idx_ = startTask - 1;
    dali();
}

bool EkranGry::vidkrytyZJson(const QVariantMap& konfig, const QString& m, const QString& title, int startTask,
                             const QStringList& tasks) {
    auto document = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::array());
    for (const QString& text : tasks) {
        // The last argument turns exceptions off; broken text gives a discarded value, which is
        // not an object and fails the test below. Nothing has been opened by then, so the tasks
        // played before stay as they are.
        auto task = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
        if (!task.is_object()) {
            qWarning() << "EkranGry: a task is not a JSON object";
            return false;
        }
        document->push_back(std::move(task));
    }
    std::vector<Zavdannya> zadachi;
    // The nodes keep pointers to elements of the array, so they are made only after the last
    // push_back, which could have moved the elements. Each node also shares ownership of the
    // document.
    for (size_t i = 0; i < document->size(); ++i)
        zadachi.emplace_back(JsonVuzol(document, &(*document)[i], QStringLiteral("tutorialu.json"),
                                       QStringLiteral("tasks[%1]").arg(i)));
    vidkryty(konfig, m, title, startTask, std::move(zadachi));
    return true;
}

bool EkranGry::vidkrytyTemu(const QVariantMap& konfig, const QString& m, int topicIndex, int startTask) {
    try {
        const auto topics = OpysPaketu::fromMaterials(m).topics();
        // The negative case is tested first, since the cast to size_t would turn it into a huge
        // number.
        if (topicIndex < 0 || size_t(topicIndex) >= topics.size()) {
            qWarning() << "EkranGry: no topic" << topicIndex << "in" << m;
            return false;
        }
        const Tema& tema = topics[size_t(topicIndex)];
        QVariantMap withTopic = konfig;
        // The topic goes into a copy of the settings, and zavershytyZapys later reads it from
        // there for the history.
        withTopic.insert(QStringLiteral("tema"), topicIndex);
        vidkryty(withTopic, m, tema.nomerText() + QStringLiteral(". ") + tema.title(), startTask, tema.tasks());
        return true;
    } catch (const OpysError& e) {
        qWarning() << "EkranGry:" << e.message();
        return false;
    }
}

int EkranGry::kod() const {
    return konfig_.value(QStringLiteral("kod_zbirnyka")).toString().toInt();
}

// Moves to the next task and starts its score from nothing. The record of the previous task is
// written first, because it needs the old idx_, mistakes_ and hints_.
void EkranGry::dali() {
    zavershytyZapys(std::nullopt);
    ++idx_;
    mistakes_ = 0;
    hints_ = 0;
    // Past the last task, or with an empty list, the screen closes with `true`, while leaving
    // through nazad closes it with an empty value.
    if (idx_ >= int(tasks.size())) {
        idx_ = 0;
        vNaratsiyu([](Progravach& p) { p.stop(); });
        if (Progravach* p = progravachZvukiv()) p->stop();
        emit zakryty(true);
        return;
    }
    try {
        const Zavdannya& task = zadacha();
        // The stored mark is negated to show that the task is being played: a mark of 4 gives -4,
        // and opening the menu turns it back into 4.
        setMenuMark(-opcii_daiOcinka(kod(), int(task.id())));
        trials_ = opcii_daiSprob(kod(), int(task.id()));
        indeks = 0;
        vybrani = vyberyVarianty(task, zovnishnye.vypadok);
        indeks = vybrani.indeks;
        konfig_.insert(QStringLiteral("task_helper_coordinates"), QPointF(64, 614));
        // From here on the task owes a history record. If reading the task or choosing its
        // variants threw above, the flag is still false and no record is written for it.
        zapysNalezhyt_ = true;
        hralyMs_ = 0;
        hraie_.start();
        emit zadachaZminylasya();
        pokaz_variantu();
    } catch (const OpysError& e) {
        emit zadachaZminylasya();
        nePokazano(e.message());
    }
}

void EkranGry::povtory() {
    zavershytyZapys(std::nullopt);
    // Cancels the step forward in dali: task 4 goes to 3 and back to 4, with new variants and
    // counters.
    --idx_;
    dali();
}

void EkranGry::vybratyZadachu(int position) {
    // Closed before idx_ changes, or the record would name the wrong task. The same call in dali
    // then finds the flag cleared and does nothing.
    zavershytyZapys(std::nullopt);
    vNaratsiyu([](Progravach& p) { p.stop(); });
    idx_ = position - 1;
    dali();
}

QString EkranGry::daiShablon() const {
    if (tasks.empty() || vybrani.variants.empty()) return {};
    return ::daiShablon(vybrani.variants.at(size_t(indeks)).variantNumber(), zadacha().masterTemplateName());
}

bool EkranGry::pomi4nykNerukhomyi() const {
    return !tasks.empty() && idx_ < int(tasks.size()) && zadacha().masterTemplateName() == shablonAnimacii;
}

// Shows the step of the task that `indeks` points at. A scene that does not load, a faulty
// description and an SVG parse error end alike in nePokazano, so the screen always gets a
// scenaZminylasya.
void EkranGry::pokaz_variantu() {
    try {
        const Zavdannya& task = zadacha();
        const Varyant& variant = vybrani.variants.at(size_t(indeks));
        const QString t = daiShablon();
        const bool animation = jeShablonAnimacii(t);
        const QString file = failScenu(variant, task);
        ScenaAboPomylka loaded = zavantazhytyScenu(materials, file, animation);
        if (!loaded.scena) {
            nePokazano(file + QStringLiteral(": ") + loaded.pomylka);
            return;
        }
        auto dani = std::make_shared<DaniSceny>();
        dani->tekst = loaded.scena->tekst;
        // An animation gets only the text, which its template cuts up itself. For other scenes the
        // document is kept beside xmlMapId, because the nodes in the map are handles into it.
        if (!animation) {
            dani->document = loaded.scena->document;
            dani->xmlMapId = loaded.scena->xmlMapId;
            dani->svg = SvgDOMManager::fromString(dani->tekst, loaded.scena->ids);
        }
        dani->scenario = daiScenario(variant);
        dani->kroky = daiKroky(variant);
        dani->pershaScena = jePershaScena(vybrani, indeks);
        dani->narrationPath = daiShlyakhOzvu4ky(materials, variant, task, dani->pershaScena);
        narrationPath_ = dani->narrationPath;
        // An animation's narration is not started here: its template asks for it through startZvuk
        // at the moment its clock starts.
        if (narrationPath_ && !animation) vNaratsiyu([this](Progravach& p) { p.play(*narrationPath_); });

        sceneData_ = dani;
        // Steps that use the same template keep the object and only give it a new scene; a new one
        // is made when the name differs.
        if (!shablon_ || shablonName_ != t) {
            // The old template may be the one reporting right now: it goes once its report returns.
            if (shablon_) shablon_.release()->deleteLater();
            shablon_ = zovnishnye.shablony(t, perevirky());
            shablonName_ = t;
        }
        if (shablon_) shablon_->z4ytaty(sceneData_);
        pomylka_ = shablon_ ? shablon_->pomylka() : QString();
        emit scenaZminylasya();
    } catch (const OpysError& e) {
        nePokazano(e.message());
    } catch (const ParseError& e) {
        nePokazano(QString::fromUtf8(e.what()));
    }
}

void EkranGry::nePokazano(const QString& why) {
    qWarning().noquote() << "EkranGry: task not shown:" << why;
    // An empty reason is replaced by "?", so that a non-empty pomylka_ marks the failure in every
    // case.
    pomylka_ = why.isEmpty() ? QStringLiteral("?") : why;
    emit scenaZminylasya();
}

Perevirky EkranGry::perevirky() {
    Perevirky p;
    p.perevirka_pravylno = [this](const QString& id, const Pole* pole) { perevirka_pravylno(id, pole); };
    p.perevirka_pomylka = [this](const std::optional<QString>& id, const Pole* pole, bool pomi4nyk) {
        perevirka_pomylka(id, pole, pomi4nyk);
    };
    p.perevirka_gotovo = [this](const std::optional<QString>& id, const Pole* pole) { perevirka_gotovo(id, pole); };
    p.ozvu4ka = [this](const QString& id) { ozvu4ka(id); };
    p.startZvuk = [this](const QVariant& leadIn) { startZvuk(leadIn); };
    return p;
}

void EkranGry::perevirka_pravylno(const QString& id, const Pole* pole) {
    // "-1" is what perevirka_gotovo passes between the steps of a grouped task. It stands for no
    // object, so only the praise is played and nothing is recorded.
    if (id != QLatin1String("-1")) zapyshy(id, pole);
    animacia(QStringLiteral("good"));
    efekt(QStringLiteral("igry/good.mp3"));
}

// A hint counts as a mistake as well, but without the sound and the sad animation. Two wrong taps
// and one hint leave mistakes_ at 3 and hints_ at 1.
void EkranGry::perevirka_pomylka(const std::optional<QString>& id, const Pole* pole, bool pomi4nyk) {
    zapyshy(pomi4nyk ? std::optional<QString>(QStringLiteral("'helper'")) : id, pole);
    if (pomi4nyk) ++hints_;
    if (!pomi4nyk) {
        efekt(QStringLiteral("igry/bad.mp3"));
        animacia(QStringLiteral("bad"));
    }
    ++mistakes_;
}

void EkranGry::perevirka_gotovo(const std::optional<QString>& id, const Pole* pole) {
    // Recorded before `indeks` moves, because the record takes its scene name from the current
    // variant.
    zapyshy(id, pole);
    // A dot in the variant number marks variants that are played one after another. With three of
    // them `indeks` goes 0, 1, 2, and the third report finishes the task.
    const bool grouped = vybrani.variants.at(size_t(indeks)).variantNumber().contains(u'.');
    if (grouped && indeks + 1 < int(vybrani.variants.size())) {
        ++indeks;
        perevirka_pravylno(QStringLiteral("-1"), pole);
        // The reporting template may still act on its scene once the report returns; the next
        // step's scene comes after that, unless the child has left the task meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this, task = idx_, step = indeks] {
                // Both values were captured when the call was queued. If another task or step has
                // been chosen since, the comparison fails and the scene now on display is left
                // alone.
                if (idx_ == task && indeks == step) pokaz_variantu();
            },
            Qt::QueuedConnection);
        return;
    }
    zarakhuvatyZavershennya();
}

// The task is finished: the mark is kept, the menu opens, the installation's counter of
// finished tasks grows (its 30th asks for a store review).
void EkranGry::zarakhuvatyZavershennya() {
    const int taskId = int(zadacha().id());
    const int kept = zavershyZavdannya(kod(), taskId, mistakes_, trials_, zovnishnye.vidpravytyOcinku);
    // Closes the record with a mark, which tells it apart from a task that was left. The calls
    // made later on leaving the task find nothing more to write.
    zavershytyZapys(ocinkaZaPomylky(mistakes_));
    ++trials_;
    efekt(QStringLiteral("igry/happy.mp3"));
    setMenuMark(kept);
    emit zadachaZminylasya();

    const int finished = opcii().getInt(QLatin1String(opcii_keys::z)).value_or(0) + 1;
    opcii().setInt(QLatin1String(opcii_keys::z), finished);
    // The test is for equality, so the 31st finished task does not ask again. A missing counter
    // reads as 0 and becomes 1.
    if (finished == 30 && zovnishnye.vidhukDostupnyi()) zovnishnye.zapytatyVidhuk();
    animacia(QStringLiteral("happy"));
}

// Writes at most one history record for each task started, so any way of leaving a task may call
// it. No mark means that the task was not finished.
void EkranGry::zavershytyZapys(std::optional<int> ocinka) {
    if (!zapysNalezhyt_) return;
    zapysNalezhyt_ = false;
    if (idx_ < 0 || idx_ >= int(tasks.size())) return;
    // The stopwatch is invalid while the application is in the background; that stretch was
    // already added when it went there.
    if (hraie_.isValid()) hralyMs_ += hraie_.elapsed();
    hraie_.invalidate();
    ZapysIstorii zapys;
    zapys.chas = QDateTime::currentDateTimeUtc();
    zapys.kod = kod();
    zapys.tema = konfig_.value(QStringLiteral("tema")).toInt();
    try {
        zapys.zavdannya = int(zadacha().id());
    } catch (const OpysError&) {
        return;
    }
    zapys.ocinka = ocinka;
    zapys.pomylky = mistakes_;
    zapys.pidkazky = hints_;
    // Rounds to the nearest second: 1499 ms give 1 and 1500 ms give 2.
    zapys.sekundy = int((hralyMs_ + 500) / 1000);
    if (zovnishnye.zapysatyIstoriyu) zovnishnye.zapysatyIstoriyu(zapys);
}

void EkranGry::zapyshy(const std::optional<QString>& hit, const Pole* pole) {
    // A report without an id leaves no line. A mistake reported that way is still counted by its
    // caller.
    if (!hit || vybrani.variants.empty()) return;
    QString html;
    try {
        html = vybrani.variants.at(size_t(indeks)).html();
    } catch (const OpysError&) {
        return;
    }
    const auto file = failZapysu(html);
    if (!file) {
        qWarning() << "EkranGry: no record file for" << html;
        return;
    }
    const QString field = pole && pole->group && pole->group->id ? *pole->group->id : QStringLiteral("null");
    const QString line = QStringLiteral("{\"time\":") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                         + QStringLiteral(", \"hit\":") + *hit + QStringLiteral(", \"field\":") + field
                         + QStringLiteral(", \"scene\":[") + shmatkyNazvyScenu(html).join(u',') + QStringLiteral("]},\n");
    QFile out(*file);
    // A record that cannot be written is lost; the report goes on.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append) || out.write(line.toUtf8()) < 0 || !out.flush())
        qWarning() << "EkranGry: record not written to" << *file << out.errorString();
}

void EkranGry::ozvu4ka(const QString& id) {
    if (!sceneData_) return;
    // An unknown id gives an empty node, and an empty node gives an empty attribute, so one test
    // covers a missing element and a missing sound.
    const pugi::xml_node element = sceneData_->xmlMapId.value(id);
    const pugi::xml_attribute sound = element.attribute("data-correctsound");
    if (!sound) return;
    const auto path = ozvu4kaPaketu(materials, QString::fromUtf8(sound.value()));
    if (path) vNaratsiyu([&](Progravach& p) { p.play(*path); });
}

void EkranGry::startZvuk(const QVariant& leadIn) {
    if (narrationPath_) vNaratsiyu([&](Progravach& p) { p.play(*narrationPath_, leadIn); });
}

void EkranGry::animacia(const QString& mood) {
    setHelperFrame(mood + QStringLiteral(",1"));
    auto* timer = new QTimer(this);
    timer->setInterval(krokKadruMs);
    // Each timer carries its own counter. The first tick repeats frame 1, which setHelperFrame
    // ignores, the next ones show 2 to 5, and the fifth stops the timer and leaves frame 5 in
    // place.
    connect(timer, &QTimer::timeout, this, [this, timer, mood, n = 1]() mutable {
        setHelperFrame(mood + u',' + QString::number(n));
        if (n++ >= 5) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

void EkranGry::peremknutyMenu() {
    // An animation pauses its narration itself when setMenuMark passes it the new mark; doing it
    // here too would control the same sound from two places.
    if (!jeShablonAnimacii(daiShablon())) {
        if (menuMark_ < 0)
            vNaratsiyu([](Progravach& p) { p.pause(); });
        else
            vNaratsiyu([](Progravach& p) { p.resume(); });
    }
    setMenuMark(-menuMark_);
}

void EkranGry::nazad() {
    zavershytyZapys(std::nullopt);
    vNaratsiyu([](Progravach& p) { p.stop(); });
    efekt(QStringLiteral("igry/vyhod_ukr.mp3"));
    emit zakryty(QVariant());
}

void EkranGry::zminaStanuProhramy(Qt::ApplicationState state) {
    // Only the time in front of the child counts as played.
    if (state != Qt::ApplicationActive && hraie_.isValid()) {
        hralyMs_ += hraie_.elapsed();
        hraie_.invalidate();
    } else if (state == Qt::ApplicationActive && zapysNalezhyt_ && !hraie_.isValid()) {
        hraie_.start();
    }
    // Leaving the application during play opens the menu and so pauses the task. Coming back does
    // not close it; the child does that.
    if (state != Qt::ApplicationActive && menuMark_ < 0) peremknutyMenu();
}

void EkranGry::deaktyvovano() {
    vNaratsiyu([](Progravach& p) { p.stop(); });
}

bool EkranGry::suprovid() const {
    // The options are read only once they are open; before that, or with no stored value, the
    // answer is false.
    return opciiOpen() && opcii().getBool(QLatin1String(opcii_keys::uiSuprovid)).value_or(false);
}

void EkranGry::setMenuMark(int mark) {
    // An unchanged mark is not passed on, so the template does not get the same pause or resume
    // twice in a row.
    if (menuMark_ == mark) return;
    menuMark_ = mark;
    if (shablon_) shablon_->menuMarkZminyvsya(mark);
    emit menuMarkChanged();
}

void EkranGry::setHelperFrame(const QString& frame) {
    if (helperFrame_ == frame) return;
    helperFrame_ = frame;
    emit helperFrameChanged();
}

// Loads the current step afresh and leaves the counters, the chosen variants and the history
// record as they are.
void EkranGry::pokazatyZnovu() {
    emit zadachaZminylasya();
    pokaz_variantu();
}

QVariantList EkranGry::zadachi() const {
    QVariantList items;
    const QString k = konfig_.value(QStringLiteral("kod_zbirnyka")).toString();
    for (size_t i = 0; i < tasks.size(); ++i) {
        // A broken task keeps its place with nothing more, so the strip and the menu stay aligned
        // with the tasks; choosing it says on the stage why it cannot be played.
        QVariantMap item{{QStringLiteral("nomer"), int(i) + 1},   {QStringLiteral("potochna"), int(i) == idx_},
                         {QStringLiteral("mark"), 0},             {QStringLiteral("shablon"), QString()},
                         {QStringLiteral("id"), QString()},       {QStringLiteral("domashnye"), false},
                         {QStringLiteral("preview"), QString()}};
        try {
            const Zavdannya& task = tasks[i];
            const QString id = QString::number(task.id());

            item[QStringLiteral("mark")] = opcii_daiOcinka(k.toInt(), int(task.id()));
            item[QStringLiteral("shablon")] = task.masterTemplateName();
            item[QStringLiteral("id")] = id;
            // Only the presence of the key matters, not its value. For collection 12 and task 345
            // the key is "12home345".
            item[QStringLiteral("domashnye")] = opcii_getInt(k + QStringLiteral("home") + id).has_value();
            if (const auto preview = task.preview()) item[QStringLiteral("preview")] = kartynkaPaketu(materials, *preview);
        } catch (const OpysError& e) {
            qWarning() << "EkranGry:" << e.message();
        }
        items.append(item);
    }
    return items;
}
