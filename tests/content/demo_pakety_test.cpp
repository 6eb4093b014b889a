// Every demo collection installs through the client's unpacking and reads back as a package the
// task player can play: every named file is there, every scene loads, and every scene follows the
// markup its template relies on.
#include "gra/opys_paketu.h"
#include "dani/rozpakuvannya.h"
#include "gra/scena.h"
#include "test_dirs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each code names a collection's archive and metadata (<code>.zip and <code>.json in demoDir())
// and its source folder. It also becomes the test name as it stands, so it may hold only letters,
// digits and underscores and must not repeat.
const std::vector<std::string> kody{"101", "102", "103", "104", "105", "106"};

QString demoDir() { return testdirs::binaryDir() + QStringLiteral("/content"); }

// A file that cannot be opened reads as empty. Metadata then parses to an empty object, whose task
// count is 0.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The root's child elements (the scene text keeps the white space between them).
std::vector<pugi::xml_node> elementy(const pugi::xml_node& root)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child : root.children())
        if (child.type() == pugi::node_element)
            out.push_back(child);
    return out;
}

// pugixml answers a missing attribute or a null node with an empty value, so callers may pass on
// the result of first_child() without checking it, and get an empty string.
QString attr(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

// Takes the very first child node, not the first element. Where white space is kept as a text
// node, the classed element has to follow its parent's opening tag directly, or the result is
// empty.
QString firstChildClass(const pugi::xml_node& node)
{
    return attr(node.first_child(), "class");
}

// What a template reads from the scene, checked against the markup conventions it needs.
void perevirytySkladScena(const Scena& scena, const QString& shablon, const QString& scenario, const QString& label)
{
    SCOPED_TRACE(label.toStdString());
    const pugi::xml_node root = scena.document->document_element();
    // The class names are collected in a pass of their own, because an answer may stand before or
    // after its reveal in the scene. An element and its reveal are matched by the class of their
    // first child.
    QStringList reveals, objects;
    for (const pugi::xml_node& child : elementy(root)) {
        // A failed ASSERT leaves only this helper; the calling test goes on with the next variant.
        ASSERT_STREQ(child.name(), "g") << "every scene element is a group";
        if (attr(child, "class") == QLatin1String("under_obj"))
            reveals << firstChildClass(child);
        if (attr(child, "class") == QLatin1String("object"))
            objects << firstChildClass(child);
    }
    int correct = 0;
    for (const pugi::xml_node& child : elementy(root)) {
        // The attribute's presence marks an answer, so an element with any other value than "true"
        // still counts and then fails the next check.
        if (!child.attribute("data-correct"))
            continue;
        ++correct;
        EXPECT_EQ(attr(child, "data-correct"), QLatin1String("true"));
        if (shablon == QLatin1String("Shablon_1_vubor_pravilnogo")) {
            EXPECT_TRUE(reveals.contains(firstChildClass(child))) << "no reveal for " << child.attribute("id").value();
        }
        if (shablon == QLatin1String("Shablon_3_multitach")) {
            EXPECT_EQ(attr(child, "class"), QLatin1String("object")) << "a multi-touch answer leaves the scene";
            EXPECT_TRUE(reveals.contains(firstChildClass(child)));
        }
    }
    // The loop above made sure that each answer has a reveal; this is the other direction, so a
    // reveal without an object to uncover it is found as well.
    if (shablon == QLatin1String("Shablon_3_multitach")) {
        for (const QString& reveal : reveals) {
            EXPECT_TRUE(objects.contains(reveal)) << "reveal " << reveal.toStdString() << " has no object";
        }
    }
    if (shablon == QLatin1String("Shablon_2_drag_and_drop")) {
        for (const pugi::xml_node& child : elementy(root)) {
            // Start pictures without data-correct are passed over, so they need no matching end
            // picture.
            if (attr(child, "data-obj_type") != QLatin1String("start") || !child.attribute("data-correct"))
                continue;
            const QString group = attr(child, "data-group_id");
            bool hasEnd = false;
            // The end picture may stand anywhere in the scene, so all elements are searched for
            // one with the same data-group_id.
            for (const pugi::xml_node& end : elementy(root))
                hasEnd |= attr(end, "data-obj_type") == QLatin1String("end") && attr(end, "data-group_id") == group;
            EXPECT_TRUE(hasEnd) << "no end picture for group " << group.toStdString();
            // object > placement group > group > drag group
            EXPECT_TRUE(child.first_child().first_child().last_child()) << child.attribute("id").value();
        }
    }
    if (shablon == QLatin1String("Shablon_5_drag_and_drop")) {
        EXPECT_TRUE(scenario == QLatin1String("copy") || scenario == QLatin1String("move"));
        int ends = 0;
        // -1 means that no field has been seen yet. A scene without fields keeps it and fails the
        // check for at least two solutions.
        int solutions = -1;
        for (const pugi::xml_node& child : elementy(root)) {
            const QString type = attr(child, "data-obj_type");
            ends += type == QLatin1String("end");
            if (type == QLatin1String("start")) {
                EXPECT_TRUE(attr(child, "id").startsWith(QLatin1String("obj_")));
                // The start position is stored twice, on the element and as the transform of its
                // first child, and the two texts have to agree character for character.
                EXPECT_EQ(attr(child, "data-start_trans"), attr(child.first_child(), "transform"));
            }
            if (type == QLatin1String("field")) {
                // The groups are separated by commas: "1,2" counts as 2, and a following field
                // with just "3" counts as 1 and fails. An empty attribute still counts as 1, since
                // split gives one empty piece.
                const int n = attr(child, "data-group_id").split(QLatin1Char(',')).size();
                if (solutions >= 0) {
                    EXPECT_EQ(n, solutions) << "every field lists one group per solution";
                }
                solutions = n;
            }
        }
        EXPECT_EQ(ends, 1) << "one check element";
        EXPECT_GE(solutions, 2) << "the demo's fill-and-check scenes accept two solutions";
    }
    // Scenes of this one template are judged by their fields, so they may do without data-correct;
    // for the others at least one answer has to be marked.
    if (shablon != QLatin1String("Shablon_5_drag_and_drop")) {
        EXPECT_GT(correct, 0);
    }
}

class DemoPaket : public ::testing::TestWithParam<std::string> {};

// Unpacks one archive into a temporary folder, reads its description and walks from topics through
// tasks to variants, loading the scene of each variant. Tasks are counted on the way and compared
// with the metadata at the end.
TEST_P(DemoPaket, InstallsAndPlaysFromItsDescription)
{
    const QString kod = QString::fromStdString(GetParam());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/') + kod;
    ASSERT_TRUE(QDir().mkpath(folder));
    rozpakyiArxiv(ZipArchive::openFile(demoDir() + QLatin1Char('/') + kod + QStringLiteral(".zip")), folder);

    const QString m = folder + QStringLiteral("/materials");
    const OpysPaketu opys = OpysPaketu::fromMaterials(m);
    const auto exists = [&](const QString& path) { return QFile::exists(m + path); };
    // An empty name means no sound and passes. Otherwise the recording and its cues both have to
    // be there: "a1" needs a1_ukr.mp3 and a1_ukr.srt.
    const auto audio = [&](const QString& name) {
        return name.isEmpty() || (exists(QStringLiteral("/storage/audio/") + name + QStringLiteral("_ukr.mp3"))
                                  && exists(QStringLiteral("/storage/audio/") + name + QStringLiteral("_ukr.srt")));
    };
    int tasks = 0;
    for (const Tema& tema : opys.topics()) {
        EXPECT_TRUE(exists(tema.topicIcon())) << tema.topicIcon().toStdString();
        EXPECT_TRUE(audio(tema.topicAudiofile()));
        for (const Zavdannya& task : tema.tasks()) {
            ++tasks;
            EXPECT_TRUE(exists(task.taskStartIcon()));
            EXPECT_TRUE(exists(*task.preview()));
            EXPECT_TRUE(audio(task.taskAudiofile()));
            for (const Varyant& v : task.variants()) {
                const QStringList pieces = v.variantNumber().split(QLatin1Char('.'));
                // The third piece of the variant number overrides the task's template:
                // "1.2.Shablon_3_multitach" gives Shablon_3_multitach, while "1.2" and "1.2." fall
                // back to the task's.
                const QString shablon = pieces.size() >= 3 && !pieces[2].isEmpty() ? pieces[2] : task.masterTemplateName();
                const bool animation = shablon.contains(QLatin1String("anim"));
                const QString file = animation ? *v.audioUkr() : v.html();
                EXPECT_TRUE(audio(v.variantAudiofile()));
                const ScenaAboPomylka loaded = zavantazhytyScenu(m, file, animation);
                // Has to be an ASSERT, because the checks below dereference loaded.scena.
                ASSERT_TRUE(loaded.scena) << file.toStdString() << ": " << loaded.pomylka.toStdString();
                // Animations only have to load; the comparison with the source and the markup
                // rules are for scenes.
                if (animation)
                    continue;
                // Installation restored exactly the authored SVG.
                QString source = file;
                // The installed name differs from the source name: x_html_file.html was written as
                // x.svg.
                source.replace(QStringLiteral("_html_file.html"), QStringLiteral(".svg"));
                EXPECT_EQ(readAll(m + file), readAll(testdirs::sourceDir() + QStringLiteral("/content/") + kod
                                                      + QStringLiteral("/materials") + source));
                const Scena& scena = *loaded.scena;
                // Looks at the loaded text, not at the file, so it tells what zavantazhytyScenu
                // leaves of the scene.
                EXPECT_FALSE(scena.tekst.contains(QLatin1String("data-scene-lang=\"eng\"")));
                for (const pugi::xml_node& element : scena.xmlMapId) {
                    if (element.attribute("data-correctsound")) {
                        EXPECT_TRUE(audio(attr(element, "data-correctsound")));
                    }
                }
                // A missing or empty scenario becomes "move", but only if the variant's own
                // masterTemplateName is Shablon_5_drag_and_drop. `shablon` may come from the
                // variant number or the task instead, and then an empty scenario stays empty and
                // fails the check for "copy" or "move".
                const QString scenario = v.scenario().value_or(QString()).isEmpty()
                                                 && v.masterTemplateName() == QLatin1String("Shablon_5_drag_and_drop")
                                             ? QStringLiteral("move")
                                             : v.scenario().value_or(QString());
                perevirytySkladScena(scena, shablon, scenario, file);
            }
        }
    }
    // The catalogue metadata agrees with the package.
    const QJsonObject meta = QJsonDocument::fromJson(readAll(demoDir() + QLatin1Char('/') + kod + QStringLiteral(".json"))).object();
    EXPECT_EQ(meta.value(QStringLiteral("TASK_COUNT")).toInt(), tasks);
    EXPECT_EQ(meta.value(QStringLiteral("TOPICS")).toObject().size(), static_cast<int>(opys.topics().size()));
    EXPECT_TRUE(QFile::exists(demoDir() + QLatin1Char('/') + meta.value(QStringLiteral("cover")).toString()));
}

INSTANTIATE_TEST_SUITE_P(Kolekcii, DemoPaket, ::testing::ValuesIn(kody.begin(), kody.end()),
                         [](const auto& info) { return info.param; });

// The catalogue's filters need five or more collections, over several subjects and grades, and
// guests need some free ones; one collection has twelve topics whose order is numeric.
TEST(DemoKatalog, CoversWhatTheCatalogueScreenNeeds)
{
    // Sets, so that a subject or grade shared by several collections counts once.
    QSet<QString> subjects;
    QSet<int> grades;
    int free = 0;
    int twelveTopics = 0;
    for (const std::string& code : kody) {
        const QString kod = QString::fromStdString(code);
        const QJsonObject meta = QJsonDocument::fromJson(readAll(demoDir() + QLatin1Char('/') + kod + QStringLiteral(".json"))).object();
        subjects << meta.value(QStringLiteral("PREDMET_ID")).toString();
        // YEAR is a list, so one collection can add several grades.
        for (const QJsonValue& g : meta.value(QStringLiteral("YEAR")).toArray())
            grades << g.toInt();
        free += meta.value(QStringLiteral("free")).toBool();
        twelveTopics += meta.value(QStringLiteral("TOPICS")).toObject().size() == 12;
    }
    EXPECT_GE(kody.size(), 6u);
    EXPECT_GE(subjects.size(), 2);
    EXPECT_GE(grades.size(), 3);
    // This count and the next are exact, unlike the minimums above: another free collection or
    // another one with twelve topics needs the number changed here.
    EXPECT_EQ(free, 2);
    EXPECT_EQ(twelveTopics, 1);
}

} // namespace
