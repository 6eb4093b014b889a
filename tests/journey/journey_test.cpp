// The child's journey through the real application: the start-up and QML that `brinzola` runs,
// on an X display, against the real service with the demo data and a real sound server. Each
// test is one run of the application; tests/journey/journey.sh runs them in order, restarting
// the application (and stopping or changing the service) between them.
#include "gra/bagato_dotykiv.h"
#include "gra/ekran_animacii.h"
#include "gra/ekran_gry.h"
#include "gra/tyagny_kydai.h"
#include "gra/vybir_pravilno.h"
#include "dani/books_repository.h"
#include "dostupnist.h"
#include "kontrast.h"
#include "movy.h"
#include "platform/opcii.h"
#include "qml_warnings.h"
#include "ui/ekrany/igor/kartka.h"
#include "ui/mova_tema.h"
#include "ui/my_app.h"
#include "zapusk.h"
#include "zastosunok_u_vikni.h"
#include "zhurnal.h"
#include "zvuk/progravachi.h"

#include <QDir>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zhurnal;

namespace {

const QString demoLogin = QStringLiteral("demo@brinzola.local");
constexpr int zavdan101 = 8;  // the tasks of collection 101
QString demoPassword() { return qEnvironmentVariable("BRINZOLA_DEMO_PASSWORD", QStringLiteral("brinzola-demo")); }
QString serviceUrl() { return qEnvironmentVariable("BRINZOLA_JOURNEY_SERVICE"); }

class Journey : public ZastosunokUVikni {
protected:
    Journey() : ZastosunokUVikni("journey") {}

    void SetUp() override {
        ParametryZapusku parametry;
        const QStringList size = qEnvironmentVariable("BRINZOLA_JOURNEY_SIZE").split('x');
        if (size.size() == 2) parametry.size = QSize(size[0].toInt(), size[1].toInt());
        parametry.service = serviceUrl();
        zapustyty(parametry);
    }

    // Every screen the journey pictures is checked for controls that screen readers could not
    // name and for texts and icons that do not stand out (once fades have come to rest). With
    // BRINZOLA_ZNIMKY set, the window as it is now goes to that folder as NAME.png
    // (scripts/screenshots walks the journey this way).
    void znimok(const QString& name) {
        const QStringList unnamed = bezImen(ruky.window->contentItem());
        EXPECT_TRUE(unnamed.isEmpty()) << name.toStdString() << ":\n" << unnamed.join('\n').toStdString();
        QStringList slabki;
        EXPECT_TRUE(ruky.chekaty([&] { return (slabki = kontrast::slabki(ruky.window)).isEmpty(); }, 3000))
            << name.toStdString() << ", too little contrast:\n" << slabki.join('\n').toStdString();
        // An English interface shows the collections in their own language and nothing else in
        // Ukrainian.
        if (app->texty().movaKod() == QLatin1String("en")) {
            const QStringList teksty = vydymiTeksty(ruky.window);
            EXPECT_FALSE(teksty.isEmpty()) << name.toStdString() << ": no text read";
            const QStringList ukrainski = zKyrylyceyu(teksty, zmistZbirnykiv());
            EXPECT_TRUE(ukrainski.isEmpty()) << name.toStdString() << ", in Ukrainian:\n" << ukrainski.join('\n').toStdString();
        }
        if (const auto svitlo = svitloTemy()) {
            EXPECT_EQ(svitlo->first, svitlo->second) << name.toStdString() << ": the lit topic button";
        }
        const QString folder = qEnvironmentVariable("BRINZOLA_ZNIMKY");
        if (folder.isEmpty()) return;
        QTest::qWait(700);  // let fades and moves come to rest for the picture
        const QString prefix = qEnvironmentVariable("BRINZOLA_ZNIMKY_PREFIX");
        ruky.window->grabWindow().save(folder + "/" + prefix + name + ".png");
    }

    // The collections' own words: their titles and their topics' titles.
    QStringList zmistZbirnykiv() const {
        QStringList zmist;
        for (const ZbirnykPtr& z : booksRepository().zbirnyky()) zmist << z->nazva;
        for (const TemaPoshuku& tema : booksRepository().poshuk()) zmist << tema.nazvaTemy;
        if (QObject* stan = ruky.znaity("temyStan"))
            for (const QVariant& tema : stan->property("temy").toList()) zmist << tema.toMap()["title"].toString();
        return zmist;
    }

    // On the topics screen: the topic whose button is lit (-1 when not exactly one is) and the
    // topic whose page the carousel shows (the page nearest its place).
    std::optional<std::pair<int, int>> svitloTemy() const {
        QQuickItem* carousel = ruky.item("karusel");
        if (!carousel) return std::nullopt;
        auto* content = carousel->property("contentItem").value<QQuickItem*>();
        const qreal x = carousel->property("contentX").toReal();
        int shown = -1, lit = -1, litCount = 0;
        qreal nearest = 0;
        for (QQuickItem* page : content ? content->childItems() : QList<QQuickItem*>()) {
            const QVariant topic = page->property("modelData");
            if (!topic.isValid()) continue;
            const int index = topic.toMap()["index"].toInt();
            if (shown < 0 || std::abs(page->x() - x) < nearest) {
                shown = index;
                nearest = std::abs(page->x() - x);
            }
            if (QQuickItem* button = ruky.item("tema" + QString::number(index)); button && button->property("highlighted").toBool()) {
                lit = index;
                ++litCount;
            }
        }
        return std::pair(litCount == 1 ? lit : -1, shown);
    }

    QQuickItem* kartka(int kod) { return ruky.item("kartka" + QString::number(kod)); }

    // One finished run of a task: its topic's index, its number in the topic (from 1), the mark
    // and the mistakes and hints of the run.
    struct Zig {
        int tema = 0, zadacha = 0, ocinka = 0, pomylky = 0, pidkazky = 0;
    };
    int vlastyvist(QObject* object, const char* name) { return object ? object->property(name).toInt() : -1; }

    // Waits for the catalogue card, taps it and waits until its collection is installed.
    void vstanovyty(int kod) {
        QQuickItem* card = ruky.chekatyNa("kartka" + QString::number(kod));
        ASSERT_TRUE(card);
        if (card->property("ustanovleno").toBool()) return;
        ruky.natysnuty(card);
        // The pending card is what the child sees while the package downloads: its bar moves
        // on as the bytes come (the service sends them slowly).
        EXPECT_TRUE(ruky.chekaty([&] { card = kartka(kod); return card && card->property("chekaie").toBool(); }, 5000)
                    || (card && card->property("ustanovleno").toBool()));
        QSet<double> shown;
        bool pictured = false;
        ASSERT_TRUE(ruky.chekaty([&] {
            card = kartka(kod);
            if (!card) return false;
            if (QQuickItem* bar = ruky.item("postup", card); bar && !bar->property("indeterminate").toBool()) {
                const double value = bar->property("value").toDouble();
                if (value > 0 && value < 1) shown.insert(value);
                if (!pictured && value > 0.3) {
                    znimok(QStringLiteral("vstanovlennya-%1").arg(kod));
                    pictured = true;
                }
            }
            return card->property("ustanovleno").toBool();
        }, 120000)) << "collection " << kod << " never installed";
        EXPECT_GE(shown.size(), 2) << "the download's bar of " << kod << " never moved";
    }

    // Starts installing `kod` and stops the download part way: the card is back to not
    // installed, with no failure to tell.
    void skasuvatyVstanovlennya(int kod) {
        QQuickItem* card = ruky.chekatyNa("kartka" + QString::number(kod));
        ASSERT_TRUE(card);
        ruky.natysnuty(card);
        QQuickItem* bar = nullptr;
        ASSERT_TRUE(ruky.chekaty([&] {
            card = kartka(kod);
            bar = card ? ruky.item("postup", card) : nullptr;
            return bar && bar->property("value").toDouble() > 0;
        })) << "no download of " << kod << " to stop";
        ruky.natysnuty(ruky.chekatyNa("skasuvaty", kroku, card));
        ASSERT_TRUE(ruky.chekaty([&] { card = kartka(kod); return card && !card->property("chekaie").toBool(); }));
        EXPECT_FALSE(card->property("ustanovleno").toBool());
        EXPECT_FALSE(ruky.item("prychyna", card)) << "a stopped download is no failure";
    }

    // From the catalogue: opens an installed collection and waits for its topics.
    QObject* vidkryty(int kod) {
        QQuickItem* card = ruky.chekatyNa("kartka" + QString::number(kod));
        if (!card) return nullptr;
        ruky.natysnuty(card);
        QObject* stan = nullptr;
        ruky.chekaty([&] { stan = ruky.znaity("temyStan"); return stan && stan->property("gotovo").toBool(); });
        EXPECT_TRUE(stan) << "the topics of " << kod << " never showed";
        // The topics screen fades in over the opened card; taps go through once it is there.
        ruky.chekaty([&] {
            QQuickItem* screen = ruky.item("EkranTem");
            return screen && screen->parentItem() && screen->parentItem()->opacity() >= 1;
        });
        return stan;
    }

    // The carousel's current page has come to rest in its place (a move to it has ended).
    static bool vMezhakh(QQuickItem* carousel) {
        auto* page = carousel->property("currentItem").value<QQuickItem*>();
        return page && std::abs(page->x() - carousel->property("contentX").toReal()) < 1;
    }

    // Waits until the carousel has come to rest on the topic's page; all the way the lit button
    // is the one of the page in view.
    void doTemy(int tema, int ms = kroku) {
        QQuickItem* carousel = ruky.chekatyNa("karusel");
        ASSERT_TRUE(carousel);
        QStringList mismatches;
        ASSERT_TRUE(ruky.chekaty([&] {
            if (const auto svitlo = svitloTemy(); svitlo && svitlo->first != svitlo->second)
                mismatches << QStringLiteral("button %1 lit over page %2").arg(svitlo->first).arg(svitlo->second);
            return carousel->property("currentIndex").toInt() == tema && vMezhakh(carousel);
        }, ms)) << "topic " << tema << " never came to the centre";
        EXPECT_TRUE(mismatches.isEmpty()) << mismatches.join('\n').toStdString();
    }

    // The topic's button below the carousel, until its page is the one shown.
    void vybratyTemu(int tema) {
        ruky.natysnuty(ruky.chekatyNa("tema" + QString::number(tema)));
        doTemy(tema);
    }

    // The task card `zadacha` of the topic page the carousel shows.
    void startZadachu(int zadacha) {
        QQuickItem* carousel = ruky.chekatyNa("karusel");
        ASSERT_TRUE(carousel);
        ASSERT_TRUE(ruky.chekaty([&] { return vMezhakh(carousel); }));
        auto* page = carousel->property("currentItem").value<QQuickItem*>();
        ASSERT_TRUE(page);
        QQuickItem* card = ruky.chekatyNa("zavdannya" + QString::number(zadacha), kroku, page);
        ruky.natysnuty(card);
    }

    // The task screen on top of the navigator, once it has come in; a screen on its way out
    // (still drawn during its exit) is no longer the child's.
    QQuickItem* ekranGry() {
        QObject* stack = ruky.znaity("navigator");
        if (!stack || stack->property("busy").toBool()) return nullptr;
        auto* top = stack->property("currentItem").value<QQuickItem*>();
        return top && top->objectName() == QLatin1String("EkranGry") ? top : nullptr;
    }

    EkranGry* gra() {
        QQuickItem* screen = ekranGry();
        return screen ? screen->findChild<EkranGry*>(QStringLiteral("gryLogika")) : nullptr;
    }

    Scena scena() {
        Scena s;
        s.obraz = ekranGry() ? ruky.item("scena", ekranGry()) : nullptr;
        if (s.obraz) s.shablon = qobject_cast<Shablon*>(s.obraz->property("shablon").value<QObject*>());
        return s;
    }

    // Taps an element the scene does not count as correct: one mistake.
    bool pomylytysya() {
        const Scena s = scena();
        if (!qobject_cast<VybirPravilno*>(s.shablon) || !s.shablon->dani()) return false;
        EkranGry* g = gra();
        const int before = g->mistakes();
        for (auto it = s.shablon->dani()->xmlMapId.cbegin(); it != s.shablon->dani()->xmlMapId.cend(); ++it) {
            if (QString::fromUtf8(it.value().attribute("data-correct").value()) == "true") continue;
            const auto centre = s.tsentr(it.key());
            if (!centre) continue;
            ruky.natysnuty(*centre);
            if (ruky.chekaty([&] { return g->mistakes() > before; }, 2000)) return true;
        }
        return false;
    }

    // Asks the helper for a hint and waits for the hand to show.
    void poprosytyPidkazku() {
        QQuickItem* helper = ruky.chekatyNa("pomi4nyk", kroku, ekranGry());
        ASSERT_TRUE(helper);
        const Scena s = scena();
        ASSERT_TRUE(s.shablon);
        ruky.natysnuty(helper);
        EXPECT_TRUE(ruky.chekaty([&] { return s.shablon->pyka()->opacity() > 0; }, 5000)) << "no hint hand";
        znimok("pidkazka");
    }

    // Plays the task on screen to its menu with correct taps and drags; returns the mark.
    int zigraty() {
        EkranGry* g = nullptr;
        EXPECT_TRUE(ruky.chekaty([&] { return (g = gra()) != nullptr; })) << "no task screen";
        if (!g) return 0;
        QElapsedTimer time;
        time.start();
        // Each round lets the application run until the menu with the mark shows, or a moment.
        while (!ruky.chekaty([&] { return g->menuMark() >= 0 && ekranGry() && ruky.item("prize", ekranGry()); }, 100)) {
            if (time.elapsed() > 180000) {
                ADD_FAILURE() << "task never finished: " << g->shablonName().toStdString();
                return 0;
            }
            // The narration really sounds: the sound server takes it and its position moves on.
            if (progravachOzvuchen() && progravachOzvuchen()->isPlaying() && progravachOzvuchen()->pozyciyaMs() > 300)
                narrationPlayed = true;
            const Scena s = scena();
            // A narrated animation is watched to its end.
            if (qobject_cast<EkranAnimacii*>(g->shablon())) continue;
            const std::optional<Shablon::Krok> krok = s.shablon ? s.shablon->nastupnyiKrok() : std::nullopt;
            const auto tsil = krok ? s.tsentr(krok->tsil) : std::nullopt;
            const auto kudy = krok ? s.tsentr(krok->kudy) : std::nullopt;
            if (!tsil || !kudy) {
                // Between scenes: the next one is on its way.
                ruky.chekaty([&] { return g->menuMark() >= 0 || scena().shablon != s.shablon; }, 500);
                continue;
            }
            const int version = s.shablon->versiyaObrazu();
            const Shablon* before = s.shablon;
            // Each move goes to the log, so a failed walk can be read back.
            std::fprintf(stderr, "journey: %s %s (%.0f, %.0f) -> %s (%.0f, %.0f)\n", qPrintable(g->shablonName()),
                         qPrintable(krok->tsil), tsil->x(), tsil->y(), qPrintable(krok->kudy), kudy->x(), kudy->y());
            const auto druhyi = qobject_cast<BagatoDotykiv*>(s.shablon) ? druhyiPalec(s, krok->tsil) : std::nullopt;
            if (qobject_cast<EkranTyagnyKydai*>(s.shablon) && krok->tsil != krok->kudy) {
                ruky.tyagnuty(*tsil, *kudy);
            } else if (druhyi) {
                // Two objects of the group at once, one finger on each: both count.
                std::fprintf(stderr, "journey: and a second finger on %s (%.0f, %.0f)\n", qPrintable(druhyi->first),
                             druhyi->second.x(), druhyi->second.y());
                ruky.dvomaPalcyamy(*tsil, druhyi->second);
                const DaniScenyPtr dani = s.shablon->dani();
                dvaPaltsi = dvaPaltsi || ruky.chekaty([&] {
                    const pugi::xml_node second = dani->xmlMapId.value(druhyi->first);
                    return !second || second.attribute("data-clicked");
                }, 3000);
            } else {
                ruky.natysnuty(*tsil);
            }
            ruky.chekaty([&] {
                return g->menuMark() >= 0 || scena().shablon != before || before->versiyaObrazu() != version;
            }, 3000);
        }
        // The sounds of the ending really play to their ends: the narration of an animation and
        // the effect of the mark.
        // (The menu pauses an animation's narration, so only the other templates' run out.)
        if (!qobject_cast<EkranAnimacii*>(g->shablon()) && !narrationEnded)
            narrationEnded = ruky.chekaty([] { return progravachOzvuchen()->dozvuchav(); }, 20000);
        effectEnded = effectEnded || ruky.chekaty([] { return progravachZvukiv() && progravachZvukiv()->dozvuchav(); }, 20000);
        return g->menuMark();
    }

    // Another untapped object of the same group as `id` on a multi-touch scene, and where it lies.
    std::optional<std::pair<QString, QPointF>> druhyiPalec(const Scena& s, const QString& id) {
        const auto& elements = s.shablon->dani()->xmlMapId;
        const QString group = QString::fromUtf8(elements.value(id).attribute("data-group_id").value());
        for (auto e = elements.cbegin(); e != elements.cend(); ++e) {
            const pugi::xml_node n = e.value();
            if (e.key() != id && QString::fromUtf8(n.attribute("data-group_id").value()) == group
                && n.attribute("data-correct").value() == std::string("true") && !n.attribute("data-clicked"))
                if (const auto where = s.tsentr(e.key())) return std::pair(e.key(), *where);
        }
        return std::nullopt;
    }

    void naTemy() {
        QQuickItem* back = ruky.chekatyNa("nazad", kroku, ekranGry());
        ruky.natysnuty(back);
        ASSERT_TRUE(ruky.chekaty([&] { return gra() == nullptr; })) << "the task screen stayed";
    }

    void doKatalogu() {
        QQuickItem* screen = ruky.chekatyNa("EkranTem");
        ruky.natysnuty(ruky.chekatyNa("nazad", kroku, screen));
        ASSERT_TRUE(ruky.chekaty([&] { return ruky.item("EkranTem") == nullptr; })) << "the topics stayed";
    }

    // From the catalogue: task `zadacha` of the first topic of collection `kod`, played to its
    // mark, and back to the catalogue.
    void zigratyZadachuZKatalogu(int kod, int zadacha) {
        ASSERT_TRUE(vidkryty(kod));
        vybratyTemu(0);
        startZadachu(zadacha);
        EXPECT_GE(std::abs(zigraty()), 2);
        znimok(QStringLiteral("menu-zbirnyka-%1").arg(kod));
        naTemy();
        doKatalogu();
    }

    QString tekst(const char* key) const { return app->texty().value(QLatin1String(key)).toString(); }

    // From the catalogue to the progress page through the profile, where collection 101's figures,
    // its tasks' best runs, where to help and today in the chart and its table are checked against
    // `runs` (every run of the collection played, all of them today); then back to the catalogue.
    // `temy` are the topics as the topics screen has them.
    void pereviryPostup(const std::vector<Zig>& runs, int zavdan, const QVariantList& temy) {
        ruky.natysnuty(ruky.chekatyNa("profile"));
        QQuickItem* profile = ruky.chekatyNa("SignInDemo");
        ASSERT_TRUE(profile);
        ruky.natysnuty(ruky.chekatyNa("postup", kroku, profile));
        QQuickItem* page = ruky.chekatyNa("EkranPostupu");
        ASSERT_TRUE(page);
        QQuickItem* collection = ruky.chekatyNa("zbirnyk101", kroku, page);
        ASSERT_TRUE(collection);
        znimok("postup");

        using Zadacha = std::pair<int, int>;
        std::map<Zadacha, Zig> best;
        std::map<Zadacha, int> mistakes;
        int stars = 0;
        for (const Zig& run : runs) {
            const Zadacha key{run.tema, run.zadacha};
            mistakes[key] += run.pomylky;
            stars += run.ocinka - 1;
            const auto it = best.find(key);
            if (it == best.end() || run.ocinka > it->second.ocinka
                || (run.ocinka == it->second.ocinka && run.pomylky < it->second.pomylky))
                best[key] = run;
        }
        int bestStars = 0;
        for (const auto& [key, run] : best) bestStars += run.ocinka - 1;

        const QString figures = ruky.item("tsyfry", collection)->property("text").toString();
        EXPECT_TRUE(figures.startsWith(tekst("tasksDoneOf").arg(zavdan).arg(zavdan) + " · "
                                       + tekst("starsOf").arg(bestStars).arg(3 * zavdan)))
            << figures.toStdString();
        for (const auto& [key, run] : best) {
            QQuickItem* line = ruky.item(QStringLiteral("zavdannya%1_%2").arg(key.first).arg(key.second), page);
            ASSERT_TRUE(line) << "no line for topic " << key.first << " task " << key.second;
            const QString text = line->property("text").toString();
            EXPECT_TRUE(text.endsWith("(" + tekst("mistakesHints").arg(run.pomylky).arg(run.pidkazky) + ")"))
                << text.toStdString();
        }

        // Where to help: the tasks with mistakes, the most first, in the tasks' order among equals.
        std::vector<std::pair<Zadacha, int>> help;
        for (const auto& [key, count] : mistakes)
            if (count > 0) help.emplace_back(key, count);
        std::stable_sort(help.begin(), help.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        ASSERT_FALSE(help.empty()) << "the journey made a mistake and asked for a hint";
        for (size_t i = 0; i < help.size(); ++i) {
            QQuickItem* line = ruky.item("dopomoga" + QString::number(i), page);
            ASSERT_TRUE(line) << "where to help lacks row " << i;
            const QString text = line->property("text").toString();
            const auto& [key, count] = help[i];
            EXPECT_TRUE(text.startsWith(tekst("topicNumber").arg(temy[key.first].toMap()["nomer"].toString()) + ", "))
                << text.toStdString();
            EXPECT_TRUE(text.contains(" " + QString::number(key.second) + ": ")) << text.toStdString();
            EXPECT_TRUE(text.endsWith(tekst("mistakesInAll").arg(count))) << text.toStdString();
        }
        EXPECT_EQ(ruky.item("dopomoga" + QString::number(help.size()), page), nullptr);

        // Today in the chart and in its table.
        const QDate today = QDate::currentDate();
        const QString svg = ruky.znaity("postupStan")->property("grafikSvg").toString();
        auto point = [&](const QString& series) {
            const QRegularExpression bar("<rect id=\"" + series + "-" + today.toString(Qt::ISODate) + "\"[^>]*data-value=\"(\\d+)\"");
            const QRegularExpressionMatch match = bar.match(svg);
            return match.hasMatch() ? match.captured(1).toInt() : -1;
        };
        EXPECT_EQ(point("zavdannya"), int(runs.size()));
        EXPECT_EQ(point("zirky"), stars);
        bool row = false;
        for (int i = 0; QQuickItem* day = ruky.item(QStringLiteral("den%1_0").arg(i), page); ++i) {
            if (day->property("text").toString() != today.toString(QStringLiteral("dd.MM"))) continue;
            row = true;
            EXPECT_EQ(ruky.item(QStringLiteral("den%1_1").arg(i), page)->property("text").toInt(), int(runs.size()));
            EXPECT_EQ(ruky.item(QStringLiteral("den%1_2").arg(i), page)->property("text").toInt(), stars);
        }
        EXPECT_TRUE(row) << "the table has no row for today";

        ruky.natysnuty(ruky.chekatyNa("nazad", kroku, page));
        ruky.natysnuty(ruky.chekatyNa("nazad", kroku, ruky.chekatyNa("SignInDemo")));
        ASSERT_TRUE(ruky.zniklo("SignInDemo"));
    }

    // Types the demo login and `password` into the sign-in form and sends it.
    void uviity(QQuickItem* form, const QString& password) {
        const std::pair<const char*, QString> fields[] = {{"login", demoLogin}, {"password", password}};
        for (const auto& [field, text] : fields) {
            ruky.natysnuty(ruky.chekatyNa(field, kroku, form));
            QTest::keySequence(ruky.window, QKeySequence::SelectAll);
            ruky.nabraty(text);
        }
        ruky.natysnuty(ruky.chekatyNa("signin"));
    }

    // On the profile page: sign-out with the password, up to the message that it is done.
    void vyity(QQuickItem* profile) {
        ruky.natysnuty(ruky.chekatyNa("vyity", kroku, profile));
        QQuickItem* dialog = ruky.chekatyNa("vyhidDialog");
        ASSERT_TRUE(dialog);
        znimok("vyhid");
        ruky.natysnuty(ruky.chekatyNa("password", kroku, dialog));
        ruky.nabraty(demoPassword());
        ruky.natysnuty(ruky.chekatyNa("vyity", kroku, dialog));
        QQuickItem* done = ruky.chekatyNa("ok");
        ASSERT_TRUE(done);
        znimok("povidomlennya");
        ruky.natysnuty(done);
        ASSERT_TRUE(ruky.zniklo("message"));
    }

    // From the profile page back to the catalogue.
    void zProfilyu() {
        ruky.natysnuty(ruky.chekatyNa("nazad", kroku, ruky.item("SignInDemo")));
        ASSERT_TRUE(ruky.chekaty([&] { return ruky.item("SignInDemo") == nullptr; }));
    }

    // Changes the service's records as its administrator does while it runs (`brinzola-service
    // admin`); true when the command succeeded.
    bool sluzhbaAdmin(const QStringList& command) {
        QProcess admin;
        admin.setProcessChannelMode(QProcess::ForwardedChannels);
        admin.start(qEnvironmentVariable("BRINZOLA_JOURNEY_SERVICE_PROGRAM"),
                    QStringList{"admin", "--data", qEnvironmentVariable("BRINZOLA_JOURNEY_SERVICE_DATA")} + command);
        // The application goes on turning meanwhile.
        ruky.chekaty([&] { return admin.state() == QProcess::NotRunning; });
        const bool done = admin.error() == QProcess::UnknownError && admin.exitStatus() == QProcess::NormalExit
                          && admin.exitCode() == 0;
        EXPECT_TRUE(done) << "brinzola-service admin " << command.join(' ').toStdString() << " failed";
        return done;
    }

    // The service's copy of the account's marks, asked through its own account check.
    std::map<std::pair<int, int>, int> ocinkySluzhby() {
        QNetworkAccessManager net;
        QUrlQuery form;
        form.addQueryItem("login", demoLogin);
        form.addQueryItem("pass", demoPassword());
        form.addQueryItem("imei", "journey-check");
        form.addQueryItem("text", R"({"books":[]})");
        form.addQueryItem("logout", "false");
        QNetworkRequest request(QUrl(serviceUrl() + "/bookreader/check-uncript"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply* reply = net.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
        ruky.chekaty([&] { return reply->isFinished(); });
        std::map<std::pair<int, int>, int> marks;
        const auto answer = nlohmann::json::parse(reply->readAll().toStdString(), nullptr, false);
        reply->deleteLater();
        if (!answer.is_object() || !answer.contains("books")) return marks;
        for (const auto& book : answer["books"])
            for (const auto& task : book.value("task", nlohmann::json::array())) {
                auto number = [](const nlohmann::json& v) { return v.is_string() ? std::stoi(v.get<std::string>()) : v.get<int>(); };
                marks[{number(book["book_ID"]), number(task["task_ID"])}] = number(task["mark"]);
            }
        return marks;
    }

    bool narrationPlayed = false, narrationEnded = false, effectEnded = false, dvaPaltsi = false;
};

// First start as a guest, sign-in, filters, search, install, and every task of the first
// collection played to its mark; then the second collection's fill-and-check in move mode.
TEST_F(Journey, AGuestSignsInInstallsAndPlaysEveryTask) {
    // The guest catalogue with the sign-in dialog over it.
    ASSERT_TRUE(ruky.chekatyNa("formaDialog"));
    ASSERT_TRUE(ruky.chekatyNa("kartka101"));
    znimok("katalog-gost");
    EXPECT_FALSE(kartka(103)) << "a guest sees only free collections";

    // A wrong password gives the error dialog; the dialog closes and the form stays.
    QQuickItem* form = ruky.item("formaDialog");
    uviity(form, "wrong-password");
    QQuickItem* error = ruky.chekatyNa("pomylka");
    ASSERT_TRUE(error);
    znimok("pomylka-parol");
    ruky.natysnuty(ruky.chekatyNa("zakryty", kroku, error));
    ASSERT_TRUE(ruky.zniklo("pomylka"));
    ASSERT_TRUE(ruky.item("formaDialog"));

    // The demo account signs in: the dialog closes and the account's catalogue shows.
    uviity(form, demoPassword());
    ASSERT_TRUE(ruky.zniklo("formaDialog") && ruky.chekaty([&] { return kartka(103) != nullptr; })) << "sign-in failed";
    EXPECT_EQ(ruky.item("login") ? ruky.item("login")->property("text").toString() : QString(), "demo");
    znimok("katalog");

    // The grade filter: grade 2 leaves the grade-1 collection out; all grades bring it back.
    QQuickItem* klas = ruky.chekatyNa("klas");
    const QStringList grades = ruky.znaity("katalog")->property("klasy").toStringList();
    ASSERT_GE(grades.size(), 3);
    ruky.natysnuty(klas);
    QQuickItem* grade2 = nullptr;
    ASSERT_TRUE(ruky.chekaty([&] { return (grade2 = ruky.zTekstom(grades[2], ruky.window->contentItem())) != nullptr; }));
    znimok("filtry");
    ruky.natysnuty(grade2);
    ASSERT_TRUE(ruky.chekaty([&] { return !kartka(101) && kartka(104); })) << "grade filter";
    ruky.natysnuty(ruky.chekatyNa("klas"));
    QQuickItem* all = nullptr;
    ASSERT_TRUE(ruky.chekaty([&] { return (all = ruky.zTekstom(grades[0], ruky.window->contentItem())) != nullptr; }));
    ruky.natysnuty(all);
    ASSERT_TRUE(ruky.chekaty([&] { return kartka(101) != nullptr; }));

    vstanovyty(101);

    // The search with a topic suggestion opens the collection on that topic.
    ruky.natysnuty(ruky.chekatyNa("logo"));
    ruky.chekatyNa("poshuk");
    ruky.nabraty("фігури");
    QQuickItem* suggestion = nullptr;
    ASSERT_TRUE(ruky.chekaty([&] { return (suggestion = ruky.item("pidkazka0")) != nullptr; })) << "no suggestions";
    znimok("poshuk");
    // A suggestion opens its collection on the topic, in either interface language (the demo
    // titles name Ukrainian grades).
    ruky.natysnuty(suggestion);
    QObject* stan = nullptr;
    ASSERT_TRUE(ruky.chekaty([&] { stan = ruky.znaity("temyStan"); return stan && stan->property("gotovo").toBool(); }));
    doTemy(2, 10000);
    if (HasFatalFailure()) return;
    znimok("temy");
    doKatalogu();
    ruky.natysnuty(ruky.chekatyNa("clear"));

    // Every task of the collection, topic after topic, by "next"; one mistake, one hint and one
    // repeat on the way.
    stan = vidkryty(101);
    ASSERT_TRUE(stan);
    znimok("temy-101");
    const int topics = stan->property("temy").toList().size();
    ASSERT_EQ(topics, 3);
    auto ikonkaKartky = [&](int tema, int zadacha) {
        return stan->property("temy").toList()[tema].toMap()["kartky"].toList()[zadacha].toMap()["ikonka"];
    };
    const QVariant ikonkaBezOcinky = ikonkaKartky(0, 1);
    vybratyTemu(0);
    startZadachu(0);
    int played = 0;
    bool mistakeMade = false, hintAsked = false, repeated = false;
    std::vector<Zig> runs;
    for (int topic = 0; topic < topics; ++topic) {
        const int tasks = stan->property("temy").toList()[topic].toMap()["kartky"].toList().size();
        for (int task = 0; task < tasks; ++task) {
            EkranGry* g = nullptr;
            ASSERT_TRUE(ruky.chekaty([&] { return (g = gra()) && g->idx() == task && g->shablon(); }, 60000))
                << "topic " << topic << " task " << task << " did not open";
            if (!mistakeMade) mistakeMade = pomylytysya();
            const bool hintHere = !hintAsked && qobject_cast<VybirPravilno*>(scena().shablon);
            if (hintHere) {
                poprosytyPidkazku();
                hintAsked = true;
            }
            znimok(QStringLiteral("zavdannya-%1-%2").arg(topic + 1).arg(task + 1));
            const bool grouped = g->variants().size() > 1 && g->variants().front().variantNumber().contains(u'.');
            const int mark = zigraty();
            runs.push_back({topic, task + 1, std::abs(mark), g->mistakes(), hintHere ? 1 : 0});
            znimok(QStringLiteral("menu-%1-%2").arg(topic + 1).arg(task + 1));
            if (grouped) EXPECT_EQ(g->indeksVarianta(), int(g->variants().size()) - 1) << "a grouped task ended early";
            ++played;
            EXPECT_GE(std::abs(mark), 2) << "topic " << topic << " task " << task;
            if (!repeated && played == 2) {
                repeated = true;
                const int trials = g->trials();
                ruky.natysnuty(ruky.chekatyNa("button_repeat", kroku, ekranGry()));
                ASSERT_TRUE(ruky.chekaty([&] { return g->menuMark() < 0 && g->trials() == trials; }));
                runs.push_back({topic, task + 1, std::abs(zigraty()), g->mistakes(), 0});
            }
            if (topic == topics - 1 && task == tasks - 1) naTemy();
            else ruky.natysnuty(ruky.chekatyNa("button_next", kroku, ekranGry()));
        }
    }
    // The sound server took the narration and the effects, and they came to their ends.
    EXPECT_TRUE(narrationPlayed);
    EXPECT_TRUE(narrationEnded);
    EXPECT_TRUE(effectEnded);
    EXPECT_TRUE(mistakeMade);
    EXPECT_TRUE(hintAsked);
    EXPECT_TRUE(dvaPaltsi) << "no two fingers on a multi-touch scene counted as two taps";
    EXPECT_EQ(played, zavdan101);

    // The topics screen, on the topic the child played last, and the catalogue show the new
    // results.
    ASSERT_TRUE(ruky.chekaty([&] { return ruky.item("EkranTem") != nullptr; }));
    EXPECT_EQ(ruky.item("karusel")->property("currentIndex").toInt(), topics - 1);
    EXPECT_NE(ikonkaKartky(0, 1), ikonkaBezOcinky) << "a played task's card shows its mark";
    const QVariantList temy = stan->property("temy").toList();
    doKatalogu();
    QQuickItem* card = ruky.chekatyNa("kartka101");
    ASSERT_TRUE(card);
    EXPECT_EQ(vlastyvist(card, "zrobleno"), zavdan101);
    EXPECT_GE(vlastyvist(card, "zirky"), 1);

    // The service holds the improved marks.
    ASSERT_TRUE(ruky.chekaty([&] { return ocinkySluzhby().count({101, 2}) == 1; }, 20000));
    const auto marks = ocinkySluzhby();
    for (int task = 2; task <= zavdan101; ++task)
        EXPECT_GE(marks.count({101, task}) ? marks.at({101, task}) : 0, 2) << "task " << task;

    // A parent sees on the progress page what the child played.
    pereviryPostup(runs, zavdan101, temy);
    if (HasFatalFailure()) return;

    // The English collection's fill-and-check in move mode.
    skasuvatyVstanovlennya(103);
    vstanovyty(103);
    zigratyZadachuZKatalogu(103, 2);
}

// A restart keeps the sign-in and the results: no sign-in dialog, the progress is there.
TEST_F(Journey, ARestartKeepsTheAccountAndTheResults) {
    // The family switches the interface's language with its button; the later steps keep it
    // (journey.sh asks for English after the first step when no settings are chosen).
    if (const QString mova = qEnvironmentVariable("BRINZOLA_JOURNEY_MOVA"); !mova.isEmpty()) {
        ruky.natysnuty(ruky.chekatyNa(mova == QLatin1String("en") ? "movaEN" : "movaUA"));
        ASSERT_TRUE(ruky.chekaty([&] { return app->texty().movaKod() == mova; })) << "the language did not change";
    }
    QQuickItem* card = ruky.chekatyNa("kartka103");
    ASSERT_TRUE(card);
    ASSERT_TRUE(ruky.chekaty([&] { return vlastyvist(kartka(101), "zrobleno") == zavdan101; }));
    EXPECT_FALSE(ruky.item("formaDialog"));
    EXPECT_TRUE(kartka(101)->property("ustanovleno").toBool());

    // The keyboard: Tab reaches the installed card, Enter opens it, Tab goes on into the topics
    // and Escape comes back. Keys go to the window the system has made active.
    ruky.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ruky.window));
    for (int i = 0; i < 60 && ruky.window->activeFocusItem() != kartka(101); ++i) ruky.klavisha(Qt::Key_Tab);
    ASSERT_EQ(ruky.window->activeFocusItem(), kartka(101));
    znimok("katalog-klaviatura");
    ruky.klavisha(Qt::Key_Return);
    QObject* stan = nullptr;
    ASSERT_TRUE(ruky.chekaty([&] { stan = ruky.znaity("temyStan"); return stan && stan->property("gotovo").toBool(); }));
    QQuickItem* temy = ruky.chekatyNa("EkranTem");
    ASSERT_TRUE(temy);
    auto naTemakh = [&] {
        for (QQuickItem* i = ruky.window->activeFocusItem(); i; i = i->parentItem())
            if (i == temy) return true;
        return false;
    };
    for (int i = 0; i < 30 && !naTemakh(); ++i) ruky.klavisha(Qt::Key_Tab);
    EXPECT_TRUE(naTemakh()) << "Tab never reached a control of the topics";
    znimok("temy-klaviatura");
    ruky.klavisha(Qt::Key_Escape);
    ASSERT_TRUE(ruky.chekaty([&] { return ruky.item("EkranTem") == nullptr; })) << "Escape did not leave the topics";
}

// With the service stopped the catalogue comes from the disk copy and a task still plays.
TEST_F(Journey, WithoutTheServiceTheCopiedCatalogueStillPlays) {
    ASSERT_TRUE(ruky.chekatyNa("kartka103"));
    // The kept copy of the catalogue answers; no sign-in is asked for.
    EXPECT_FALSE(ruky.chekaty([&] { return ruky.item("formaDialog") != nullptr; }, 3000));
    if (QQuickItem* error = ruky.item("pomylka")) ruky.natysnuty(ruky.chekatyNa("zakryty", kroku, error));
    ASSERT_TRUE(ruky.zniklo("pomylka"));
    znimok("katalog-bez-sluzhby");
    zigratyZadachuZKatalogu(101, 1);
}

// A service that takes the request and never answers keeps no window waiting: it shows with the
// catalogue's filters while the request is still pending, and no card yet.
TEST_F(Journey, AServiceThatNeverAnswersLeavesTheWindowShowing) {
    EXPECT_TRUE(ruky.chekatyNa("klas"));
    EXPECT_TRUE(ruky.chekatyNa("katalogChekaie")) << "nothing tells that the catalogue is on its way";
    EXPECT_EQ(kartka(101), nullptr);
    EXPECT_EQ(ruky.item("formaDialog"), nullptr);
    znimok("katalog-chekaie");
}

// A newer version is offered and installed; a collection is deleted; signing out with the
// password wipes the device's results and brings the guest catalogue back.
TEST_F(Journey, UpdateDeleteAndSignOut) {
    ASSERT_TRUE(ruky.chekatyNa("kartka101"));
    ASSERT_TRUE(ruky.chekaty([&] { return kartka(103) != nullptr; }));
    ruky.natysnuty(kartka(101));
    QQuickItem* update = ruky.chekatyNa("onovlennya");
    ASSERT_TRUE(update) << "no update offered";
    znimok("onovlennya");
    ruky.natysnuty(ruky.chekatyNa("zakachaty", kroku, update));
    // The card waits while the new version comes, then opens it.
    ruky.chekaty([&] { return kartka(101) && kartka(101)->property("chekaie").toBool(); }, 5000);
    ASSERT_TRUE(ruky.chekaty([&] {
        QQuickItem* c = kartka(101);
        return c && c->property("ustanovleno").toBool() && !c->property("chekaie").toBool();
    }, 120000));
    QObject* stan = vidkryty(101);
    ASSERT_TRUE(stan) << "the updated collection does not open";
    doKatalogu();

    // Deletion: a long press and "delete".
    ruky.dovgoNatysnuty(ruky.chekatyNa("kartka103"));
    QQuickItem* question = ruky.chekatyNa("vydalennya");
    ASSERT_TRUE(question);
    znimok("vydalennya");
    ruky.natysnuty(ruky.chekatyNa("tak", kroku, question));
    ASSERT_TRUE(ruky.chekaty([&] {
        QQuickItem* c = kartka(103);
        return c && !c->property("ustanovleno").toBool() && !c->property("chekaie").toBool();
    }, 60000));

    // The profile page and the settings.
    ruky.natysnuty(ruky.chekatyNa("profile"));
    QQuickItem* profile = ruky.chekatyNa("SignInDemo");
    znimok("profil");
    ruky.natysnuty(ruky.chekatyNa("settings", kroku, profile));
    QQuickItem* settings = ruky.chekatyNa("EkranOpcii");
    znimok("opcii");
    // They show what is stored: one language and one theme chosen.
    const QString mova = opcii().getString(opcii_keys::uiMova).value_or(QStringLiteral("system"));
    for (const QString& m : {QStringLiteral("system"), QStringLiteral("uk"), QStringLiteral("en")}) {
        QQuickItem* vybir = ruky.item("mova_" + m, settings);
        EXPECT_TRUE(vybir && vybir->property("checked").toBool() == (m == mova)) << "language " << m.toStdString();
    }
    for (const int t : {MovaTema::System, MovaTema::Light, MovaTema::Dark}) {
        QQuickItem* vybir = ruky.item("tema" + QString::number(t), settings);
        EXPECT_TRUE(vybir && vybir->property("checked").toBool() == (t == movaTema().tema())) << "theme " << t;
    }
    // The family chooses the dark theme there; the later steps keep it (journey.sh asks for it
    // when no settings are chosen, so the walk sees both themes).
    if (qEnvironmentVariable("BRINZOLA_JOURNEY_TEMA") == QLatin1String("dark")) {
        ruky.natysnuty(ruky.chekatyNa("tema2", kroku, settings));
        ASSERT_TRUE(ruky.chekaty([&] { return ruky.window->color().lightness() < 128; })) << "the theme did not change";
        znimok("opcii-temna");
    }
    ruky.natysnuty(ruky.chekatyNa("nazad", kroku, settings));
    ASSERT_TRUE(ruky.chekaty([&] { return ruky.item("EkranOpcii") == nullptr; }));

    // Sign-out with the password.
    vyity(profile);
    if (HasFatalFailure()) return;
    zProfilyu();
    ASSERT_TRUE(ruky.chekaty([&] { return kartka(101) && !kartka(103); })) << "the guest catalogue did not come back";
    EXPECT_EQ(vlastyvist(kartka(101), "zrobleno"), 0) << "the device's results stayed";
    znimok("katalog-pislya-vyhodu");
}

// What the service grants and sets while the application is open shows without a restart. Back
// from a collection, the catalogue holds the collection granted and the homework set meanwhile,
// its other cards kept in place; after a sign-out the guest sees what is free at that moment, and
// a new sign-in what the account may use then.
TEST_F(Journey, TheCatalogueFollowsTheServiceWithinOneRun) {
    // The last step signed out: a guest, asked to sign in.
    ASSERT_TRUE(sluzhbaAdmin({"revoke", demoLogin, "106"}));
    ASSERT_TRUE(sluzhbaAdmin({"homework", "clear", demoLogin, "104", "3"}));
    QQuickItem* form = ruky.chekatyNa("formaDialog");
    ASSERT_TRUE(form);
    uviity(form, demoPassword());
    ASSERT_TRUE(ruky.zniklo("formaDialog") && ruky.chekaty([&] { return kartka(103) && kartka(104); })) << "sign-in failed";
    EXPECT_FALSE(kartka(106));
    EXPECT_EQ(vlastyvist(kartka(104), "domik"), int(Domik::Pusto));
    const QPointer<QQuickItem> card101 = kartka(101), card104 = kartka(104);

    // While the child is in a collection, the teacher grants 106 and sets homework in 104.
    ASSERT_TRUE(vidkryty(101));
    ASSERT_TRUE(sluzhbaAdmin({"grant", demoLogin, "106"}));
    ASSERT_TRUE(sluzhbaAdmin({"homework", "set", demoLogin, "104", "3"}));
    doKatalogu();
    ASSERT_TRUE(ruky.chekaty([&] { return kartka(106) && vlastyvist(kartka(104), "domik") == int(Domik::Nezroblene); }))
        << "the grant or the homework did not show";
    EXPECT_TRUE(card101 && card101 == kartka(101) && card104 && card104 == kartka(104)) << "the cards were made anew";
    EXPECT_FALSE(ruky.item("pomylka"));
    znimok("katalog-zanovo");

    // 104 becomes free; after the sign-out the guest sees it.
    ASSERT_TRUE(sluzhbaAdmin({"free", "104", "on"}));
    ruky.natysnuty(ruky.chekatyNa("profile"));
    QQuickItem* profile = ruky.chekatyNa("SignInDemo");
    ASSERT_TRUE(profile);
    vyity(profile);
    if (HasFatalFailure()) return;
    zProfilyu();
    ASSERT_TRUE(ruky.chekaty([&] { return kartka(101) && kartka(104) && !kartka(103) && !kartka(106); }))
        << "the guest does not see the catalogue of this moment";

    // 105 is taken from the account; the child signs in again and sees that, and 106 still.
    ASSERT_TRUE(sluzhbaAdmin({"revoke", demoLogin, "105"}));
    ruky.natysnuty(ruky.chekatyNa("profile"));
    ruky.natysnuty(ruky.chekatyNa("uviity", kroku, ruky.chekatyNa("SignInDemo")));
    form = ruky.chekatyNa("formaDialog");
    ASSERT_TRUE(form);
    uviity(form, demoPassword());
    QQuickItem* done = ruky.chekatyNa("ok");
    ASSERT_TRUE(done) << "sign-in failed";
    ruky.natysnuty(done);
    ASSERT_TRUE(ruky.zniklo("message") && ruky.zniklo("formaDialog"));
    zProfilyu();
    ASSERT_TRUE(ruky.chekaty([&] { return kartka(103) && kartka(106) && !kartka(105); }))
        << "the new sign-in does not show the account's catalogue of this moment";
}

}  // namespace

int main(int argc, char** argv) { return zhurnal::zapustytyTesty(argc, argv); }
