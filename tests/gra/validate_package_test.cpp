// The package validator on a good package and on copies of it broken in each way it checks.
#include "dzherelo_paketu.h"
#include "gra/faily_paketu.h"
#include "perevirka_paketu.h"
#include "test_dirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

using Files = QMap<QString, QByteArray>;  // paths below the package folder

// Four tasks, one for each kind of scene below and one animation. Task 2 holds two kinds: its
// second variant names another template inside "variant_number" and uses a drag scene. The break
// cases replace pieces of this text by exact match and expect messages with positions such as
// topics[0].tasks[2], so spacing, key order and task order matter to them.
const char* description = R"({
 "exit_button_coordinates": "20,10",
 "topics": [{
  "name": "tema_1", "title": "Лічба", "topic_icon": "/icons/tema_1.svg", "topic_audiofile": "t1",
  "tasks": [
   {"id": 1, "number": 1, "master_template_name": "Shablon_1_vubor_pravilnogo", "task_start_icon": "/icons/start.svg",
    "preview": "/previews/1.png", "task_audiofile": "z1",
    "variants": [{"variant_number": "1", "html": "/html/5_1_1_html_file.html", "variant_audiofile": "v1",
                  "scenario": "g1,g2"}]},
   {"id": 2, "number": 2, "master_template_name": "Shablon_3_multitach", "task_start_icon": "/icons/start.svg",
    "task_audiofile": "",
    "variants": [{"variant_number": "1.1", "html": "/html/5_2_1_html_file.html", "variant_audiofile": ""},
                 {"variant_number": "1.2.Shablon_2_drag_and_drop", "html": "/html/5_2_2_html_file.html",
                  "variant_audiofile": "", "scenario": "g1"}]},
   {"id": 3, "number": 3, "master_template_name": "Shablon_5_drag_and_drop", "task_start_icon": "/icons/start.svg",
    "task_audiofile": "",
    "variants": [{"variant_number": "1", "html": "/html/5_3_1_html_file.html", "variant_audiofile": "",
                  "scenario": "copy"}]},
   {"id": 4, "number": 4, "master_template_name": "Shablon_0_anim", "task_start_icon": "/icons/start.svg",
    "task_audiofile": "",
    "variants": [{"variant_number": "1", "html": "/anim/5_4_1_anim.html", "audio_ukr": "/anim/5_4_1_anim.html",
                  "variant_audiofile": "a4"}]}]}]})";

// The root that the scenes and icons share. It declares the SVG namespace and leaves the element
// open for `svg` to close.
const char* svgOpen = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1366 768">)";

QByteArray svg(const QByteArray& body) { return svgOpen + body + "</svg>"; }

const QByteArray chooseCorrect = svg(R"(
<g id="a1" data-active="true" data-correct="true" data-group_id="1" data-correctsound="s1"><g class="p_a1"><rect width="10" height="10"/></g></g>
<g class="under_obj"><g class="p_a1"><circle r="5"/></g></g>
<g id="a2" data-active="true" data-correct="true" data-group_id="2"><g class="p_a2"><rect width="10" height="10"/></g></g>
<g class="under_obj"><g class="p_a2"><circle r="5"/></g></g>
<g id="wrong" data-active="true"><g class="p_w"><rect width="10" height="10"/></g></g>
<g data-scene-lang="eng"><text>Tap</text></g>)");

// Both objects share group 1, and e1 is the "end" element that this group completes. The class
// "object" is needed for pairing with the reveals: a case below renames it on m2 and expects a
// problem.
const QByteArray multiTouch = svg(R"(
<g id="m1" class="object" data-active="true" data-correct="true" data-group_id="1"><g class="p_m1"><rect width="9" height="9"/></g></g>
<g class="under_obj"><g class="p_m1"><circle r="5"/></g></g>
<g id="m2" class="object" data-active="true" data-correct="true" data-group_id="1"><g class="p_m2"><rect width="9" height="9"/></g></g>
<g class="under_obj"><g class="p_m2"><circle r="5"/></g></g>
<g id="e1" data-obj_type="end" data-group_id="1"><g><rect width="9" height="9"/></g></g>)");

// One object of group 1, a field whose list "1,2" accepts that group, and an "end" element for it.
// The nested groups inside d1 are part of what is checked, so they cannot be flattened to a bare
// rectangle.
const QByteArray dragDirect = svg(R"(
<g id="d1" data-active="true" data-correct="true" data-group_id="1" data-obj_type="start"><g transform='translate(10,10)'><g><g><rect width="9" height="9"/></g></g></g></g>
<g id="f1" data-obj_type="field" data-group_id="1,2"><g transform='translate(100,100)'><rect width="9" height="9"/></g></g>
<g id="e_d1" data-obj_type="end" data-group_id="1"><g><rect width="9" height="9"/></g></g>)");

// Object ids are "obj_" plus the group id, and a field's id has a whole number after its first
// "_". The fields list two solutions each, "1,2" and "2,1", and the lengths of these lists must
// agree. The single "end" element has no group because it checks the whole scene.
const QByteArray dragFill = svg(R"(
<g id="obj_1" data-active="true" data-group_id="1" data-obj_type="start"><g transform='translate(0,0)'><g><rect width="9" height="9"/></g></g></g>
<g id="obj_2" data-active="true" data-group_id="2" data-obj_type="start"><g transform='translate(0,50)'><g><rect width="9" height="9"/></g></g></g>
<g id="pole_1" data-obj_type="field" data-group_id="1,2"><g transform='translate(100,100)'><rect width="9" height="9"/></g></g>
<g id="pole_2" data-obj_type="field" data-group_id="2,1"><g transform='translate(200,100)'><rect width="9" height="9"/></g></g>
<g id="check" data-obj_type="end"><g><rect width="9" height="9"/></g></g>)");

// Builds a new map on each call, so a test can break its copy without touching another's. The
// pictures and sounds hold only the words "png" and "mp3": the validator finds no serious problem
// in them, so these tests need no real media.
Files goodPackage() {
    Files files;
    files["materials/tutorialu.json"] = description;
    files["materials/icons/tema_1.svg"] = svg(R"(<circle r="5"/>)");
    files["materials/previews/1.png"] = "png";
    files["materials/html/5_1_1_html_file.html"] = chooseCorrect;
    files["materials/html/5_2_1_html_file.html"] = multiTouch;
    files["materials/html/5_2_2_html_file.html"] = dragDirect;
    files["materials/html/5_3_1_html_file.html"] = dragFill;
    // The animation comes from a fixture on disk. If it cannot be opened, the entry is left out of
    // the map and not stored empty.
    QFile animation(testdirs::fixture("gra/animaciya.html"));
    if (animation.open(QIODevice::ReadOnly))
        files["materials/anim/5_4_1_anim.html"] = animation.readAll();
    // One sound for each name in use: t1 for the topic, z1 for the task, v1 and a4 for variants,
    // and s1 from data-correctsound in the first scene. The files carry the suffix "_ukr", which
    // the description leaves out.
    for (const char* name : {"t1", "z1", "v1", "s1", "a4"})
        files[QStringLiteral("materials/storage/audio/%1_ukr.mp3").arg(name)] = "mp3";
    files["materials/storage/audio/v1_ukr.srt"] = "1\n00:00:00,500 --> 00:00:02,000\nТоркнися\n";
    files["versia.txt"] = "3.0";
    return files;
}

// Returns void because googletest's ASSERT macros need it. A failed assertion leaves only this
// function: the caller carries on with a folder that is partly written.
void writeFolder(const QString& folder, const Files& files) {
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = folder + u'/' + it.key();
        // Opening a QFile for writing does not create missing folders, and the keys hold several
        // levels.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
}

// The archive as served: scene entries wrapped, as installation unwraps them.
void writeZip(const QString& path, const Files& files, const QStringList& extraEntries = {}) {
    // Returns early through the ASSERT macros on failure, as writeFolder does. Truncation makes
    // the archive hold just the entries added here, even if the path already existed.
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(archive);
    std::vector<QByteArray> kept;  // libzip reads the buffers when the archive closes
    // Takes the bytes by value and moves them into `kept`, which owns them from then on. The final
    // 0 tells libzip not to free the buffer itself.
    const auto add = [&](const QString& name, QByteArray bytes) {
        kept.push_back(std::move(bytes));
        zip_source_t* data = zip_source_buffer(archive, kept.back().constData(), zip_uint64_t(kept.back().size()), 0);
        ASSERT_GE(zip_file_add(archive, name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8), 0);
    };
    // Makes room for all entries at once, so the vector does not grow while libzip holds pointers
    // to the bytes in its elements.
    kept.reserve(std::size_t(files.size() + extraEntries.size()));
    // A name holding "html_file" marks a scene. Its drawing gets 12 bytes in front,
    // "<html><body>", and 6 behind, "</div>", which reading the archive has to take off again.
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        add(it.key(), it.key().contains("html_file") ? "<html><body>" + it.value() + "</div>" : it.value());
    // Extra names go in as given, so a test can add one that no folder could hold, such as a path
    // beginning with "../".
    for (const QString& name : extraEntries)
        add(name, "x");
    // libzip reads the sources and writes the file only now, so `kept` must still be alive and
    // most write errors would appear here.
    ASSERT_EQ(zip_close(archive), 0);
}

// A stand-in for the SVG engine: refuses texts holding "refuse-me".
std::optional<QString> fakeSvgCheck(const QString& text) {
    // A returned text is the reason for the refusal and ends up in the report after "the SVG
    // engine refuses it: ". An empty optional means the drawing is accepted. Icons and scenes pass
    // through the same function.
    if (text.contains("refuse-me"))
        return QStringLiteral("unknown element");
    return std::nullopt;
}

// Writes the files to a temporary folder, opens that as a package and returns the serious problems
// as text. A folder that cannot be opened gives the error as the only item, so a caller comparing
// with an empty list still fails. `dir` is declared before `source`, so the folder outlives the
// object that reads from it.
QStringList problemsOf(const Files& files) {
    QTemporaryDir dir;
    writeFolder(dir.path(), files);
    QString error;
    const auto source = DzhereloPaketu::open(dir.path(), &error);
    if (!source)
        return {error};
    QStringList problems;
    for (const Vada& vada : pereviryPaket(*source, fakeSvgCheck))
        if (vada.serious)
            problems << vada.text();
    return problems;
}

// The assertion guards the cases against going stale: if a fixture's wording changes, the test
// fails here and does not go on to check a package that was never broken. All occurrences are
// replaced. In scene1 the circle occurs twice, so SceneRefused changes both, yet the check of that
// scene gives one refusal.
void replaceIn(Files& files, const QString& path, const QByteArray& before, const QByteArray& after) {
    ASSERT_TRUE(files[path].contains(before)) << before.toStdString();
    files[path].replace(before, after);
}

// The baseline for the broken copies: a problem reported there comes from the change made to the
// copy.
TEST(ValidatePackage, AGoodPackageHasNoProblems) {
    EXPECT_EQ(problemsOf(goodPackage()), QStringList());
}

// `breakIt` changes a good package in place. `problem` is a part of the expected message, long
// enough to name the place as well as the fault.
struct BreakCase {
    const char* name;
    std::function<void(Files&)> breakIt;
    const char* problem;
};

// Keys of the file map, without a leading slash, unlike the paths in the description. scene1 is
// the choice scene, scene2 multi-touch, scene3 direct drag and scene5 fill-and-check.
const QString json = "materials/tutorialu.json";
const QString scene1 = "materials/html/5_1_1_html_file.html";
const QString scene2 = "materials/html/5_2_1_html_file.html";
const QString scene3 = "materials/html/5_2_2_html_file.html";
const QString scene5 = "materials/html/5_3_1_html_file.html";

class ValidatePackageBroken : public ::testing::TestWithParam<BreakCase> {};

// Exactly one reported problem must contain the expected text, so a missing report and a doubled
// one both fail. Other problems may stand beside it, since one change can upset several checks.
TEST_P(ValidatePackageBroken, ReportsTheProblemWithItsFileAndElement) {
    Files files = goodPackage();
    GetParam().breakIt(files);
    const QStringList problems = problemsOf(files);
    EXPECT_TRUE(problems.filter(QString::fromUtf8(GetParam().problem)).size() == 1)
        << "wanted: " << GetParam().problem << "\nfound:\n" << problems.join('\n').toStdString();
}

// The cases go from the description through the files it names to the scenes. Some break the link
// between two of them. StepsMismatch shortens "g1,g2" to "g1" in the description while the scene
// keeps a1 and a2, which gives "1 steps for 2 correct objects". TopicNameWithoutNumber includes
// the closing quote in its search, so that only the topic's name matches and not the icon's path.
INSTANTIATE_TEST_SUITE_P(Cases, ValidatePackageBroken, ::testing::Values(
    BreakCase{"NotJson", [](Files& f) { f[json] = "{"; }, "materials/tutorialu.json: not valid JSON"},
    BreakCase{"MissingTaskId", [](Files& f) { replaceIn(f, json, R"("id": 1, )", ""); },
              R"(materials/tutorialu.json: topics[0].tasks[0]: required key "id" is missing)"},
    BreakCase{"NumberAsText", [](Files& f) { replaceIn(f, json, R"("number": 2)", R"("number": "2")"); },
              R"(topics[0].tasks[1]: key "number" should be an integer, found text)"},
    BreakCase{"DuplicateTaskId", [](Files& f) { replaceIn(f, json, R"("id": 3)", R"("id": 1)"); },
              R"(topics[0].tasks[2]: "id" 1 is also the id of topics[0].tasks[0])"},
    BreakCase{"BadCoordinates", [](Files& f) { replaceIn(f, json, R"("20,10")", R"("left")"); },
              R"("exit_button_coordinates" left is not a position)"},
    BreakCase{"TopicNameWithoutNumber", [](Files& f) { replaceIn(f, json, "tema_1\"", "tema\""); },
              R"(topics[0]: "name" tema has no "_")"},
    BreakCase{"MissingIcon", [](Files& f) { f.remove("materials/icons/tema_1.svg"); },
              R"(topics[0]: the picture materials/icons/tema_1.svg ("topic_icon") is missing)"},
    BreakCase{"IconRefused", [](Files& f) { f["materials/icons/tema_1.svg"] = svg("<refuse-me/>"); },
              "materials/icons/tema_1.svg: the SVG engine refuses it: unknown element"},
    BreakCase{"MissingScene", [](Files& f) { f.remove(scene1); },
              R"(topics[0].tasks[0].variants[0]: the scene materials/html/5_1_1_html_file.html ("html") is missing)"},
    BreakCase{"PathOutsideThePackage",
              [](Files& f) { replaceIn(f, json, "/html/5_1_1_html_file.html", "/../../5_1_1_html_file.html"); },
              R"("html" /../../5_1_1_html_file.html leads outside the package)"},
    BreakCase{"NarrationOutsideThePackage", [](Files& f) { replaceIn(f, json, R"("v1")", R"("../../../v1")"); },
              "topics[0].tasks[0].variants[0]: narration ../../../v1 leads outside the package"},
    BreakCase{"PathWithBackslashes",
              [](Files& f) { replaceIn(f, json, "/icons/tema_1.svg", R"(/icons\\tema_1.svg)"); },
              R"("topic_icon" /icons\tema_1.svg leads outside the package)"},
    BreakCase{"NoRecordFileName", [](Files& f) {
                  // The scene is also stored under its new name. Otherwise it would be missing,
                  // and that is a different problem from the one wanted here.
                  replaceIn(f, json, "/html/5_1_1_html_file.html", "/html/single.svg");
                  f["materials/html/single.svg"] = chooseCorrect; },
              "scene file name /html/single.svg does not give a record file"},
    BreakCase{"MissingNarration", [](Files& f) { f.remove("materials/storage/audio/v1_ukr.mp3"); },
              "topics[0].tasks[0].variants[0]: narration materials/storage/audio/v1_ukr.mp3 is missing"},
    BreakCase{"MissingCorrectSound", [](Files& f) { f.remove("materials/storage/audio/s1_ukr.mp3"); },
              "5_1_1_html_file.html: #a1: narration materials/storage/audio/s1_ukr.mp3 is missing"},
    BreakCase{"EffectName", [](Files& f) {
                  // The sound exists under the new name, so the only thing wrong with it is that
                  // "badge" begins with "bad".
                  replaceIn(f, json, R"("z1")", R"("badge")");
                  f["materials/storage/audio/badge_ukr.mp3"] = "mp3"; },
              "narration name badge contains \"bad\": the built-in bad effect plays instead"},
    BreakCase{"SubtitlesTwoLineText", [](Files& f) {
                  // The first cue has two lines of text, where the good package has one.
                  f["materials/storage/audio/v1_ukr.srt"] =
                      "1\n00:00:00,500 --> 00:00:02,000\nline\nline\n\n2\n00:00:03,000 --> 00:00:04,000\nx\n"; },
              "materials/storage/audio/v1_ukr.srt: subtitles do not parse"},
    BreakCase{"AnimationWithoutAudioUkr",
              [](Files& f) { replaceIn(f, json, R"("audio_ukr": "/anim/5_4_1_anim.html",)", ""); },
              R"(topics[0].tasks[3].variants[0]: required key "audio_ukr" of an animation scene is missing)"},
    BreakCase{"AnimationUnreadable", [](Files& f) { f["materials/anim/5_4_1_anim.html"] = "<div>animation</div>"; },
              "materials/anim/5_4_1_anim.html: no animated object"},
    BreakCase{"GroupNotANumber", [](Files& f) { replaceIn(f, json, R"("1.1")", R"("a.1")"); },
              "\"variant_number\" a.1 needs whole numbers for its group and step"},
    BreakCase{"NotWellFormed", [](Files& f) { replaceIn(f, scene1, "</svg>", ""); },
              "5_1_1_html_file.html: not well-formed XML"},
    BreakCase{"RootNotSvg", [](Files& f) { f[scene1] = "<html><g/></html>"; },
              "5_1_1_html_file.html: the root element is <html>, not <svg>"},
    BreakCase{"SceneRefused", [](Files& f) { replaceIn(f, scene1, "<circle r=\"5\"/>", "<refuse-me/>"); },
              "5_1_1_html_file.html: the SVG engine refuses the scene: unknown element"},
    BreakCase{"CorrectFalse", [](Files& f) { replaceIn(f, scene1, R"(id="wrong")", R"(id="wrong" data-correct="false")"); },
              "#wrong: \"data-correct\" is false"},
    BreakCase{"HyphenatedGroupId",
              [](Files& f) { replaceIn(f, scene2, R"(id="m2" class="object" data-active="true" data-correct="true" data-group_id)",
                                      R"(id="m2" class="object" data-active="true" data-correct="true" data-group-id)"); },
              "#m2: \"data-group-id\" is written with \"-\""},
    BreakCase{"StepsMismatch", [](Files& f) { replaceIn(f, json, R"("g1,g2")", R"("g1")"); },
              "5_1_1_html_file.html: 1 steps for 2 correct objects"},
    BreakCase{"StepsWrongGroups", [](Files& f) { replaceIn(f, json, R"("g1,g2")", R"("g1,g1")"); },
              "the steps' groups do not match"},
    BreakCase{"StepWithoutG", [](Files& f) { replaceIn(f, json, R"("g1,g2")", R"("1,g2")"); },
              "step 1 is not g followed by one group id"},
    BreakCase{"MissingReveal", [](Files& f) { replaceIn(f, scene1, R"(<g class="under_obj"><g class="p_a2">)", R"(<g class="under_obj"><g class="p_x">)"); },
              "#a2: no \"under_obj\" reveal whose first group has class \"p_a2\""},
    BreakCase{"CorrectButInactive", [](Files& f) { replaceIn(f, scene1, R"(id="a2" data-active="true")", R"(id="a2" data-active="yes")"); },
              "#a2: a correct object without data-active=\"true\" cannot be tapped"},
    BreakCase{"EndOfNoGroup", [](Files& f) { replaceIn(f, scene2, R"(id="e1" data-obj_type="end" data-group_id="1")", R"(id="e1" data-obj_type="end" data-group_id="7")"); },
              "#e1: \"end\" element of group \"7\" that no correct object completes"},
    BreakCase{"RevealWithoutObject", [](Files& f) { replaceIn(f, scene2, R"(id="m2" class="object")", R"(id="m2" class="thing")"); },
              "#m2: no scene element of class \"object\" pairs with the reveal \"p_m2\""},
    BreakCase{"FlatDragObject", [](Files& f) { replaceIn(f, scene3, R"(<g transform='translate(10,10)'><g><g><rect width="9" height="9"/></g></g></g>)", R"(<rect width="9" height="9"/>)"); },
              "#d1: a drag object needs a first child group"},
    BreakCase{"DragGroupWithoutEnd", [](Files& f) { replaceIn(f, scene3, R"(id="e_d1" data-obj_type="end")", R"(id="e_d1" data-obj_type="picture")"); },
              "no \"end\" element for group \"1\""},
    BreakCase{"DragGroupNotAccepted", [](Files& f) { replaceIn(f, scene3, R"(data-group_id="1,2")", R"(data-group_id="2")"); },
              "#d1: no field accepts group \"1\""},
    BreakCase{"FillTwoChecks", [](Files& f) { replaceIn(f, scene5, R"(<g id="check")", R"(<g id="check0" data-obj_type="end"><g/></g><g id="check")"); },
              "2 \"end\" elements: a fill-and-check scene has one check element"},
    BreakCase{"FillObjectMisnamed", [](Files& f) { replaceIn(f, scene5, R"(id="obj_2")", R"(id="thing_2")"); },
              "#thing_2: a draggable object is named \"obj_\" + its \"data-group_id\""},
    BreakCase{"FillFieldsDisagree", [](Files& f) { replaceIn(f, scene5, R"(data-group_id="2,1")", R"(data-group_id="2")"); },
              "#pole_2: 1 solutions where the other fields have 2"},
    BreakCase{"FillFieldUnordered", [](Files& f) { replaceIn(f, scene5, R"(id="pole_2")", R"(id="pole")"); },
              "#pole: a field's id needs a whole number after its first \"_\""},
    BreakCase{"FillMode", [](Files& f) { replaceIn(f, json, R"("copy")", R"("swap")"); },
              "topics[0].tasks[2].variants[0]: \"scenario\" of a fill-and-check scene"},
    BreakCase{"FillMoveWithoutStart", [](Files& f) { replaceIn(f, json, R"("copy")", R"("move")"); },
              "#obj_1: in \"move\" mode an object needs \"data-start_trans\""}),
    [](const auto& info) { return std::string(info.param.name); });

// A link in the package folder that leads outside it is refused as the application refuses it.
TEST(ValidatePackage, LinksLeadingOutsideThePackageAreProblems) {
    QTemporaryDir dir;
    // Package and target are siblings in one temporary folder, so the links lead to files that
    // exist but lie outside the package.
    writeFolder(dir.filePath("package"), goodPackage());
    writeFolder(dir.filePath("outside"), {{"tema_1.svg", svg(R"(<circle r="5"/>)")}, {"v1_ukr.srt", "1\n"}});
    const QString materials = dir.filePath("package/materials");
    for (const char* file : {"/icons/tema_1.svg", "/storage/audio/v1_ukr.srt"}) {
        // A link cannot be created over an existing file, so the real one goes first.
        ASSERT_TRUE(QFile::remove(materials + file));
        ASSERT_TRUE(QFile::link(dir.filePath("outside/") + QFileInfo(file).fileName(), materials + file));
    }
    QString error;
    const auto source = DzhereloPaketu::open(dir.filePath("package"), &error);
    ASSERT_TRUE(source) << error.toStdString();
    QStringList problems;
    // Keeps the problems that are not serious too, unlike problemsOf.
    for (const Vada& vada : pereviryPaket(*source, fakeSvgCheck))
        problems << vada.text();
    // The subtitle link is reported under the narration name v1. The sound v1_ukr.mp3 is still a
    // plain file inside the package, so the subtitles alone are enough to cause this.
    EXPECT_EQ(problems.filter("leads outside the package"),
              QStringList({R"(materials/tutorialu.json: topics[0]: "topic_icon" /icons/tema_1.svg leads outside the package)",
                           "materials/tutorialu.json: topics[0].tasks[0].variants[0]: narration v1 leads outside the package"}))
        << problems.join('\n').toStdString();
    // Reading refuses as well: the link's target holds a valid icon, but nothing comes back.
    EXPECT_EQ(source->read("/icons/tema_1.svg"), std::nullopt);
}

TEST(ValidatePackage, ReadsTheArchiveAsInstallationUnpacksIt) {
    QTemporaryDir dir;
    const QString zip = dir.filePath("5.zip");
    // Wraps the scenes and adds one entry that points above the package.
    writeZip(zip, goodPackage(), {"../escape.txt"});
    QString error;
    const auto source = DzhereloPaketu::open(zip, &error);
    ASSERT_TRUE(source) << error.toStdString();
    QStringList problems;
    for (const Vada& vada : pereviryPaket(*source, fakeSvgCheck))
        if (vada.serious)
            problems << vada.text();
    // The stray entry is the only serious problem, so the wrapped scenes passed the same checks as
    // those in a folder.
    EXPECT_EQ(problems, QStringList("archive: ../escape.txt: the entry leads outside the package and is not installed"));
    // The wrapper's 12 bytes in front and 6 behind are gone, and the drawing equals the one put
    // in.
    EXPECT_EQ(source->read("/html/5_1_1_html_file.html"), chooseCorrect);
}

TEST(ValidatePackage, PathsInsideThePackageAreMadePlain) {
    // "." is dropped and "b/.." cancels out, which leaves /a/c.svg. In the second path the first
    // ".." returns to the root and the next would climb above it, so there is no result.
    EXPECT_EQ(vnutrishniiShlyakh("/a/./b/../c.svg"), "/a/c.svg");
    EXPECT_EQ(vnutrishniiShlyakh("/a/../../c.svg"), std::nullopt);
}

// Runs the built command as a process, so fakeSvgCheck plays no part and the good package must
// satisfy the command's own checks. The exit codes are 0 for a good package, 1 for one with
// problems and 2 for a folder that does not exist.
TEST(ValidatePackage, CommandExitsByWhatItFound) {
    const QString tool = testdirs::binaryDir() + "/tools/validate-package/validate-package";
    // Stops with the path in the message if the tool was not built, which is clearer than a
    // process that fails to start.
    ASSERT_TRUE(QFileInfo::exists(tool)) << tool.toStdString();
    QTemporaryDir good, bad;
    writeFolder(good.path(), goodPackage());
    Files broken = goodPackage();
    broken.remove(scene1);
    writeFolder(bad.path(), broken);
    // The first pair is written out because the element type of the list is deduced from it. The
    // braces after it have no type of their own.
    for (const auto& [folder, code] : {std::pair{good.path(), 0}, {bad.path(), 1}, {good.filePath("absent"), 2}}) {
        QProcess process;
        process.start(tool, {folder});
        // The exit code means something only once the process has ended, so a timeout stops the
        // test before it is read.
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), code) << process.readAllStandardOutput().toStdString()
                                            << process.readAllStandardError().toStdString();
    }
}

}  // namespace
