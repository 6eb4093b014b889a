#pragma once
// EkranGry, the task screen's logic: runs the tasks of one topic from a start task on, loads
// each played variant's scene and narration, hands it to the variant's template and answers the
// template's reports (helper frames, effect sounds, record lines); finishing the last scene
// computes the mark from the mistakes and stores it. Runs without a window; EkranGry.qml shows it.
#include "ocinka_zavdannya.h"
#include "opys_paketu.h"
#include "shablon.h"
#include "vybir_variantiv.h"

#include "dani/istoriya.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QVariantMap>

class EkranGry : public QObject {
    Q_OBJECT
    Q_PROPERTY(int menuMark READ menuMark NOTIFY menuMarkChanged)
    Q_PROPERTY(QString helperFrame READ helperFrame NOTIFY helperFrameChanged)
    Q_PROPERTY(int idx READ idx NOTIFY zadachaZminylasya)
    Q_PROPERTY(int trials READ trials NOTIFY zadachaZminylasya)
    Q_PROPERTY(QString obmen READ obmen NOTIFY zadachaZminylasya)
    Q_PROPERTY(bool pomi4nykNerukhomyi READ pomi4nykNerukhomyi NOTIFY zadachaZminylasya)
    Q_PROPERTY(QVariantList zadachi READ zadachi NOTIFY zadachaZminylasya)
    Q_PROPERTY(QString title READ title NOTIFY zadachaZminylasya)
    Q_PROPERTY(QVariantMap konfig READ konfig NOTIFY zadachaZminylasya)
    Q_PROPERTY(QString shablonName READ shablonName NOTIFY scenaZminylasya)
    Q_PROPERTY(Shablon* shablon READ shablon NOTIFY scenaZminylasya)
    // Why the current task or scene cannot be played; empty while it plays.
    Q_PROPERTY(QString pomylka READ pomylka NOTIFY scenaZminylasya)
    Q_PROPERTY(bool suprovid READ suprovid CONSTANT)
public:
    // The task screen's outside world; tests replace any of it.
    struct Zovnishnye {
        VypadkovyiIndeks vypadok;                  // variant choice
        std::function<bool()> vidhukDostupnyi;     // is a store-review prompt available (the platform's)
        std::function<void()> zapytatyVidhuk;      // request it (the platform's)
        // Makes the template logic for a template name (stvorytyShablon unless replaced).
        std::function<std::unique_ptr<Shablon>(const QString& name, Perevirky perevirky)> shablony;
        // Keeps the record of a task that ended (the application's screen keeps it in the
        // device's history; without one no record is kept).
        std::function<void(const ZapysIstorii&)> zapysatyIstoriyu;
        // Sends an improved mark (the application's screen sends it through the catalogue
        // repository; without one the next account check carries it).
        VidpravkaOcinky vidpravytyOcinku;
    };

    explicit EkranGry(QObject* parent = nullptr);
    EkranGry(Zovnishnye zovnishnye, QObject* parent = nullptr);
    ~EkranGry() override;

    // Opening: plays `tasks` from `startTask` on. `konfig` is the topics screen's configuration
    // map ("kod_zbirnyka", the menu's pictures and positions); M is the materials folder.
    void vidkryty(QVariantMap konfig, QString materials, QString title, int startTask, std::vector<Zavdannya> tasks);
    // The same with the tasks as JSON object texts (as the topics screen hands them over). False,
    // with a warning, when a text is not a JSON object.
    Q_INVOKABLE bool vidkrytyZJson(const QVariantMap& konfig, const QString& materials, const QString& title,
                                   int startTask, const QStringList& tasks);
    // The same for topic `topicIndex` of the package description in `materials` (shown order).
    // False, with a warning, when the description cannot be read.
    bool vidkrytyTemu(const QVariantMap& konfig, const QString& materials, int topicIndex, int startTask);

    Q_INVOKABLE void dali();
    Q_INVOKABLE void povtory();
    Q_INVOKABLE void nazad();
    Q_INVOKABLE void peremknutyMenu();
    // A press on item `position` of the task strip.
    Q_INVOKABLE void vybratyZadachu(int position);
    // The application left or regained the foreground.
    Q_INVOKABLE void zminaStanuProhramy(Qt::ApplicationState state);
    // The screen is no longer the top page.
    Q_INVOKABLE void deaktyvovano();

    void pokaz_variantu();
    // Shows the current step again with the package's files as they are now, and has the strip
    // read its tasks again (a preview saved anew has a new address).
    void pokazatyZnovu();
    QString daiShablon() const;

    void perevirka_pravylno(const QString& id, const Pole* pole);
    void perevirka_pomylka(const std::optional<QString>& id, const Pole* pole, bool pomi4nyk);
    void perevirka_gotovo(const std::optional<QString>& id, const Pole* pole);
    void ozvu4ka(const QString& id);
    void startZvuk(const QVariant& leadIn);
    void zapyshy(const std::optional<QString>& hit, const Pole* pole);
    void animacia(const QString& mood);

    int menuMark() const { return menuMark_; }
    QString helperFrame() const { return helperFrame_; }
    int idx() const { return idx_; }
    int trials() const { return trials_; }
    int mistakes() const { return mistakes_; }
    int indeksVarianta() const { return indeks; }
    QString obmen() const { return QStringLiteral(",") + QString::number(idx_); }
    bool pomi4nykNerukhomyi() const;
    QVariantList zadachi() const;
    QString title() const { return title_; }
    QVariantMap konfig() const { return konfig_; }
    QString shablonName() const { return shablonName_; }
    Shablon* shablon() const { return shablon_.get(); }
    const QString& pomylka() const { return pomylka_; }
    // Subtitles are shown ("opcii_uiSuprovid").
    bool suprovid() const;
    const DaniScenyPtr& sceneData() const { return sceneData_; }
    const std::optional<QString>& narrationPath() const { return narrationPath_; }
    const std::vector<Varyant>& variants() const { return vybrani.variants; }

    // The helper's frame timer period.
    static constexpr int krokKadruMs = 100;

signals:
    void menuMarkChanged();
    void helperFrameChanged();
    void zadachaZminylasya();
    void scenaZminylasya();
    // The screen closes: true after the topic's last task, none for the back button.
    void zakryty(const QVariant& result);

private:
    Perevirky perevirky();
    void setMenuMark(int mark);
    void setHelperFrame(const QString& frame);
    int kod() const;
    const Zavdannya& zadacha() const { return tasks.at(size_t(idx_)); }
    void zarakhuvatyZavershennya();
    // The task now played ended: its record goes to the history, once (none for a task that
    // could not be shown).
    void zavershytyZapys(std::optional<int> ocinka);
    // The task or scene cannot be shown: the reason goes to the log and onto the stage.
    void nePokazano(const QString& why);

    Zovnishnye zovnishnye;
    QVariantMap konfig_;
    QString materials;
    QString title_;
    std::vector<Zavdannya> tasks;

    int idx_ = 0;
    int indeks = 0;
    VybraniVarianty vybrani;
    int trials_ = 0;
    int mistakes_ = 0;
    int hints_ = 0;
    // The task played that has no record yet, and the time it has been in front of the child.
    bool zapysNalezhyt_ = false;
    QElapsedTimer hraie_;
    qint64 hralyMs_ = 0;
    int menuMark_ = 1;
    QString helperFrame_ = QStringLiteral("bad,0");
    std::optional<QString> narrationPath_;
    DaniScenyPtr sceneData_;
    QString shablonName_;
    std::unique_ptr<Shablon> shablon_;
    QString pomylka_;
};

// The template logic for a template name: the choose-correct, multi-touch, drag-and-drop and
// animation templates; any other name shows the scene's image without play.
std::unique_ptr<Shablon> stvorytyShablon(const QString& name, Perevirky perevirky);
