// Hostile package descriptions through the application's own reading code, for every kind of file
// a description names: scenes, animation scenes, previews on the task strip and on the topic cards,
// topic icons, the narrations of variants, tasks, scene elements and topics with their subtitles,
// and the description itself. The paths lead outside the package folder by "..", name absolute
// paths, hold backslashes, or go through links inside the package, always to existing files.
// Whether anything outside is opened is seen at the file system (inotify), after a control read
// inside the package through the same reader has been seen, so a late open would have come first.
#include "dani/pakety.h"
#include "dani/rezultaty.h"
#include "gra/ekran_gry.h"
#include "natysk_sceny.h"
#include "platform/opcii.h"
#include "qml_warnings.h"
#include "qt_printers.h"
#include "svg/qml/svg_image_provider.h"
#include "svg/render/scalable_image.h"
#include "test_dirs.h"
#include "ui/ekrany/temy/ekran_tem_stan.h"
#include "zvuk/progravachi.h"
#include "zvuk/qt_audio_backend.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The files opened in some folders since the last look, as the kernel tells.
class OpenWatch {
public:
    OpenWatch() : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() { close(fd); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool watch(const QString& folder) {
        const int id = inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_OPEN);
        folders.insert(id, folder);
        return id >= 0;
    }
    // Paths opened since the last call.
    QStringList opened() {
        QStringList paths;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                paths << folders.value(event->wd) + '/' + QString::fromUtf8(event->len ? event->name : "");
                at += sizeof(inotify_event) + event->len;
            }
        }
        return paths;
    }

private:
    int fd;
    QHash<int, QString> folders;
};

enum class Kind {
    Scene,             // a variant's "html", shown by the task screen
    AnimationScene,    // an animation variant's "audio_ukr"
    StripPreview,      // a task's "preview" on the task screen's strip
    CardPreview,       // the same on the topics screen's card
    TopicIcon,         // "topic_icon"
    VariantNarration,  // "variant_audiofile"
    TaskNarration,     // "task_audiofile"
    ElementSound,      // a scene element's "data-correctsound", pressed
    TopicNarration,    // "topic_audiofile", its icon pressed
    Description,       // "tutorialu.json" itself
};

enum class Form { ParentPieces, AbsolutePath, Backslashes, LinkToFile, LinkToFolder, SubtitlesLink };

struct HostileCase {
    Kind kind;
    Form form;
    std::string name;
};

bool isNarration(Kind kind) {
    return kind == Kind::VariantNarration || kind == Kind::TaskNarration || kind == Kind::ElementSound
           || kind == Kind::TopicNarration;
}

std::vector<HostileCase> allCases() {
    const std::vector<std::pair<Kind, const char*>> kinds = {
        {Kind::Scene, "Scene"}, {Kind::AnimationScene, "AnimationScene"}, {Kind::StripPreview, "StripPreview"},
        {Kind::CardPreview, "CardPreview"}, {Kind::TopicIcon, "TopicIcon"}, {Kind::VariantNarration, "VariantNarration"},
        {Kind::TaskNarration, "TaskNarration"}, {Kind::ElementSound, "ElementSound"},
        {Kind::TopicNarration, "TopicNarration"}};
    const std::vector<std::pair<Form, const char*>> forms = {
        {Form::ParentPieces, "ParentPieces"}, {Form::AbsolutePath, "AbsolutePath"}, {Form::Backslashes, "Backslashes"},
        {Form::LinkToFile, "LinkToFile"}, {Form::LinkToFolder, "LinkToFolder"}, {Form::SubtitlesLink, "SubtitlesLink"}};
    std::vector<HostileCase> cases;
    for (const auto& [kind, kindName] : kinds)
        for (const auto& [form, formName] : forms)
            if (form != Form::SubtitlesLink || isNarration(kind))
                cases.push_back({kind, form, std::string(kindName) + '_' + formName});
    cases.push_back({Kind::Description, Form::LinkToFile, "Description_LinkToFile"});
    return cases;
}

const QByteArray sceneWithSound = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1366" height="768">
  <g id="a1" data-active="true" data-correct="true" data-group_id="1"><g class="p1"><rect x="400" y="0" width="100" height="100"/></g></g>
  <g id="r1" class="under_obj"><g class="p1"><rect x="400" y="200" width="100" height="100"/></g></g>
  <g id="s1" data-active="true" data-correctsound="%1"><g class="ps"><rect x="0" y="0" width="100" height="100"/></g></g>
</svg>)";
const QByteArray icon = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><circle r="5"/></svg>)";
const QByteArray cues = "1\n00:00:00,000 --> 00:00:01,000\nword\n";

class HostileDescriptions : public testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir::setCurrent(work.path()));  // the task screen's record files land here
        setStore(&results);
        setOpcii(&settings);
        ozvuchen = Progravach::daiObject(backend);
        zvuky = Progravach::daiObject(backend);
        ASSERT_TRUE(ozvuchen && zvuky);
        setProgravachi(ozvuchen.get(), zvuky.get());

        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        package = tekaPaketu(cache, QString::number(kod));
        materials = package + "/materials";
        outsideName = QString::number(kod) + "-outside";
        outside = cache + "/igry/" + outsideName;
        QDir(package).removeRecursively();
        QDir(outside).removeRecursively();
        writePackage();
        for (const QString& folder : {outside, materials, materials + "/html", materials + "/anim", materials + "/previews",
                                      materials + "/icons", materials + "/storage/audio"})
            ASSERT_TRUE(opens.watch(folder)) << folder.toStdString();
    }

    void TearDown() override {
        setProgravachi(nullptr, nullptr);
        setOpcii(nullptr);
        setStore(nullptr);
        QDir::setCurrent(previous);
        QDir(package).removeRecursively();
        QDir(outside).removeRecursively();
    }

    void write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
    }
    void link(const QString& target, const QString& at) {
        QDir().mkpath(QFileInfo(at).absolutePath());
        ASSERT_TRUE(QFile::link(target, at)) << at.toStdString();
    }
    QByteArray png() {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    QByteArray scene() {
        QFile file(testdirs::fixture("gra_player/materials/sceny/ukr_11_1_html.html"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray animation() {
        QFile file(testdirs::fixture("gra/animaciya.html"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Outside the package: a file of every kind, each one that a reader would take.
    // Inside: the control files and the links out.
    void writePackage() {
        write(outside + "/scene.html", scene());
        write(outside + "/anim.html", animation());
        write(outside + "/preview.png", png());
        write(outside + "/icon.svg", icon);
        write(outside + "/golos_ukr.mp3", "mp3");
        write(outside + "/golos_ukr.srt", cues);
        write(outside + "/tutorialu.json", description(control(Kind::Scene), ""));

        write(materials + "/html/1_1_html_file.html", scene());
        write(materials + "/anim/1_1_anim.html", animation());
        write(materials + "/previews/kontrol.png", png());
        write(materials + "/icons/kontrol.svg", icon);
        write(materials + "/storage/audio/kontrol_ukr.mp3", "mp3");
        write(materials + "/storage/audio/kontrol_ukr.srt", cues);
        write(materials + "/storage/audio/pidstav_ukr.mp3", "mp3");
        link(outside + "/golos_ukr.srt", materials + "/storage/audio/pidstav_ukr.srt");
        link(outside + "/golos_ukr.mp3", materials + "/storage/audio/zv_ukr.mp3");
        for (const char* name : {"scene.html", "anim.html", "preview.png", "icon.svg"})
            link(outside + '/' + name, materials + "/links/" + name);
        link(outside, materials + "/vid");
    }

    // The file of `kind` outside the package that the hostile paths name.
    static QString outsideFile(Kind kind) {
        switch (kind) {
        case Kind::Scene: return "scene.html";
        case Kind::AnimationScene: return "anim.html";
        case Kind::StripPreview:
        case Kind::CardPreview: return "preview.png";
        case Kind::TopicIcon: return "icon.svg";
        default: return "golos";
        }
    }

    QString hostile(Kind kind, Form form) const {
        const QString file = outsideFile(kind);
        if (isNarration(kind)) {
            switch (form) {
            case Form::ParentPieces: return "../../../../" + outsideName + '/' + file;
            case Form::AbsolutePath: return outside + '/' + file;
            case Form::Backslashes: return "..\\..\\..\\..\\" + outsideName + '\\' + file;
            case Form::LinkToFile: return "zv";
            case Form::LinkToFolder: return "../../vid/" + file;
            case Form::SubtitlesLink: return "pidstav";
            }
        }
        switch (form) {
        case Form::ParentPieces: return "/../../" + outsideName + '/' + file;
        case Form::AbsolutePath: return outside + '/' + file;
        case Form::Backslashes: return "/..\\..\\" + outsideName + '\\' + file;
        case Form::LinkToFile: return "/links/" + file;
        default: return "/vid/" + file;
        }
    }

    // The value of `kind` naming a file inside the package, and that file.
    static QString control(Kind kind) {
        switch (kind) {
        case Kind::Scene: return "/html/1_1_html_file.html";
        case Kind::AnimationScene: return "/anim/1_1_anim.html";
        case Kind::StripPreview:
        case Kind::CardPreview: return "/previews/kontrol.png";
        case Kind::TopicIcon: return "/icons/kontrol.svg";
        case Kind::Description: return "/tutorialu.json";
        default: return "kontrol";
        }
    }
    // The file a read of the control is seen by: for a narration its subtitles, which the player
    // reads at once (the sound itself may be opened later, or not at all without a sound device).
    QString controlFile(Kind kind) const {
        return isNarration(kind) ? materials + "/storage/audio/kontrol_ukr.srt" : materials + control(kind);
    }

    // A description of one topic with one task whose `kind` of file is `value`.
    QByteArray description(const QString& value, const QString& soundScene) const {
        const Kind kind = GetParam().kind;
        const auto is = [&](Kind k, const QString& otherwise) { return kind == k ? value : otherwise; };
        QJsonObject variant{{"variant_number", "1"},
                            {"html", soundScene.isEmpty() ? is(Kind::Scene, control(Kind::Scene)) : soundScene},
                            {"variant_audiofile", is(Kind::VariantNarration, "")}};
        if (kind == Kind::AnimationScene) variant["audio_ukr"] = value;
        QJsonObject task{{"id", 1}, {"number", 1}, {"task_start_icon", "/icons/kontrol.svg"},
                         {"master_template_name", kind == Kind::AnimationScene ? "Shablon_0_anim" : "Shablon_1_vubor_pravilnogo"},
                         {"task_audiofile", is(Kind::TaskNarration, "")}, {"variants", QJsonArray{variant}}};
        if (kind == Kind::StripPreview || kind == Kind::CardPreview) task["preview"] = value;
        const QJsonObject topic{{"name", "tema_1"}, {"title", "T"}, {"topic_icon", is(Kind::TopicIcon, control(Kind::TopicIcon))},
                                {"topic_audiofile", is(Kind::TopicNarration, "")}, {"tasks", QJsonArray{task}}};
        return QJsonDocument(QJsonObject{{"exit_button_coordinates", "0,0"}, {"topics", QJsonArray{topic}}}).toJson();
    }

    // The screens read `value` (a hostile one or the control) as they read it for the child.
    void read(const QString& value) {
        const Kind kind = GetParam().kind;
        const QString soundScene = kind == Kind::ElementSound ? "/html/zvuk_1_html_file.html" : QString();
        if (kind == Kind::ElementSound) write(materials + soundScene, QString::fromUtf8(sceneWithSound).arg(value).toUtf8());
        if (kind == Kind::Description) {
            QFile::remove(materials + "/tutorialu.json");
            if (value == control(kind)) write(materials + "/tutorialu.json", description({}, {}));
            else link(outside + "/tutorialu.json", materials + "/tutorialu.json");
        } else {
            write(materials + "/tutorialu.json", description(value, soundScene));
        }
        switch (kind) {
        case Kind::CardPreview:
        case Kind::TopicIcon:
        case Kind::TopicNarration:
        case Kind::Description: readOnTheTopicsScreen(value == control(kind)); break;
        default: readOnTheTaskScreen();
        }
    }

    void readOnTheTaskScreen() {
        const Kind kind = GetParam().kind;
        const QJsonObject root = QJsonDocument::fromJson(readDescription()).object();
        const QJsonObject task = root["topics"][0]["tasks"][0].toObject();
        const QString taskText = QString::fromUtf8(QJsonDocument(task).toJson());
        ASSERT_TRUE(gra.vidkrytyZJson({{"kod_zbirnyka", QString::number(kod)}}, materials, "T", 0, {taskText}));
        if (kind == Kind::Scene || kind == Kind::AnimationScene) shown = gra.pomylka();
        if (kind == Kind::StripPreview) show(gra.zadachi().value(0).toMap()["preview"].toString());
        if (kind == Kind::ElementSound) press("s1");
    }

    void readOnTheTopicsScreen(bool control) {
        const Kind kind = GetParam().kind;
        EkranTemStan topics;
        topics.setKod(kod);
        const bool read = topics.z4ytatyGru();
        if (kind == Kind::Description) {
            EXPECT_EQ(read, control);
            EXPECT_EQ(gra.vidkrytyTemu({{"kod_zbirnyka", QString::number(kod)}}, materials, 0, 0), control);
            return;
        }
        ASSERT_TRUE(read);
        const QVariantMap topic = topics.temy().value(0).toMap();
        if (kind == Kind::CardPreview) show(topic["kartky"].toList().value(0).toMap()["preview"].toString());
        if (kind == Kind::TopicIcon) show(topic["ikona"].toString());
        if (kind == Kind::TopicNarration) topics.ozvuchytyTemu(0);
    }

    QByteArray readDescription() {
        QFile file(materials + "/tutorialu.json");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Shows `address` in an image element as the screens do, until it has loaded or failed.
    void show(const QString& address) {
        QQmlEngine engine;
        addSvgImageProvider(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nImage { asynchronous: true }", QUrl());
        std::unique_ptr<QObject> image(component.create());
        ASSERT_TRUE(image) << component.errorString().toStdString();
        image->setProperty("source", address);
        constexpr int loading = 2;
        EXPECT_TRUE(QTest::qWaitFor([&] { return image->property("status").toInt() != loading; }, 20000))
            << address.toStdString();
        // A picture the package lacks is told of, as for any missing picture; nothing else is.
        for (const QString& warning : warnings.take())
            EXPECT_TRUE(warning.contains(materials + '/')) << warning.toStdString();
    }

    // Presses scene element `id` as the child would.
    void press(const QString& id) { natysnutyElement(gra.shablon(), id); }

    // A package of its own for every case: pictures once shown stay in the image elements' cache.
    static inline int cases = 0;
    const int kod = 70000 + int(QCoreApplication::applicationPid() % 20000) * 100 + cases++;
    QString previous = QDir::currentPath();
    QTemporaryDir work;
    ResultsMap results;
    Opcii settings;
    QtAudioBackend backend;
    std::unique_ptr<Progravach> ozvuchen, zvuky;
    EkranGry gra{EkranGry::Zovnishnye{[](int) { return 0; }, [] { return false; }, [] {}, {}}};
    QString package, materials, outside, outsideName;
    OpenWatch opens;
    QmlWarnings warnings;
    QString shown;  // why the task cannot be shown
};

TEST_P(HostileDescriptions, NothingOutsideThePackageIsOpened) {
    const Kind kind = GetParam().kind;
    opens.opened();
    read(hostile(kind, GetParam().form));
    if (kind == Kind::Scene || kind == Kind::AnimationScene)
        EXPECT_NE(shown, "") << "the task shows why it cannot be shown";
    // The control, read after it through the same reader, is seen opened inside the package.
    read(control(kind));
    QStringList seen;
    const QString controlPath = controlFile(kind);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        seen << opens.opened();
        return seen.contains(controlPath);
    }, 20000)) << "the control " << controlPath.toStdString() << " was never opened; seen: " << seen.join(", ").toStdString();
    EXPECT_EQ(seen.filter(outside + '/'), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileDescriptions, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

}  // namespace
