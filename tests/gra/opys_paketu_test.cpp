/*
 * Feeds small JSON descriptions to the package reader and checks the order, the values and the
 * exact error texts that come back. Tasks built the same way then go through the choices made
 * before a scene is shown: which variants play, by which template, from which file, with which
 * narration and scenario. The JSON leaves out keys that a case does not read, and random choice is
 * replaced by a given picker wherever the result has to be exact.
 */
#include "gra/opys_paketu.h"
#include "gra/vybir_variantiv.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

OpysPaketu opys(const char* json) { return OpysPaketu::fromJson(QByteArray(json)); }

// Gives an empty string when nothing is thrown, so a missing error fails the comparison with the
// expected text. Exceptions of other types pass through to the test framework.
QString errorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const OpysError& error) {
        return error.message();
    }
    return {};
}

// As text "tema_10" would come before "tema_2"; as numbers the order is 1, 2, 10, and
// "tema_1_extra" counts as 1 despite its tail. The tasks carry numbers 3, 1, 2 with ids 7, 8, 9,
// so sorting by number gives ids 8, 9, 7.
TEST(OpysPaketu, TopicsInNumericOrderOfTheirNamesAndTasksByNumber) {
    const OpysPaketu description = opys(R"({"exit_button_coordinates": "10,20", "topics": [
        {"name": "tema_10", "title": "Ten", "tasks": []},
        {"name": "tema_2", "title": "Two", "tasks": [
            {"id": 7, "number": 3}, {"id": 8, "number": 1}, {"id": 9, "number": 2}]},
        {"name": "tema_1_extra", "title": "One", "tasks": []}]})");
    const std::vector<Tema> topics = description.topics();
    ASSERT_EQ(topics.size(), 3u);
    EXPECT_EQ(topics[0].title(), "One");
    EXPECT_EQ(topics[1].title(), "Two");
    EXPECT_EQ(topics[1].nomerText() + ". " + topics[1].title(), "2. Two");
    EXPECT_EQ(topics[2].title(), "Ten");
    std::vector<qint64> ids;
    for (const Zavdannya& task : topics[1].tasks())
        ids.push_back(task.id());
    EXPECT_EQ(ids, (std::vector<qint64>{8, 9, 7}));
    EXPECT_EQ(description.exitButtonCoordinates(), "10,20");
}

// A description with one mistake, the call that runs into it, and the whole message expected.
struct ErrorCase {
    const char* name;
    const char* json;
    std::function<void(const OpysPaketu&)> read;
    const char* message;
};

class OpysErrors : public ::testing::TestWithParam<ErrorCase> {};

// The JSON is parsed inside the lambda, so an error raised while parsing would be caught and
// compared as well.
TEST_P(OpysErrors, NameTheKeyAndWhereItIs) {
    EXPECT_EQ(errorOf([&] { GetParam().read(opys(GetParam().json)); }), QString::fromUtf8(GetParam().message));
}

// Positions in the messages count from zero in file order. Types are strict: 2.0 is refused as an
// id although its value is whole, and "1" in quotes is not a number.
INSTANTIATE_TEST_SUITE_P(Cases, OpysErrors, ::testing::Values(
    ErrorCase{"MissingTopics", "{}", [](const OpysPaketu& o) { o.topics(); },
              R"(tutorialu.json: required key "topics" is missing)"},
    ErrorCase{"TopicNameWithoutNumber", R"({"topics": [{"name": "tema"}]})",
              [](const OpysPaketu& o) { o.topics(); },
              R"(tutorialu.json: topics[0]: "name" tema has no "_" before the topic's number)"},
    ErrorCase{"TopicNumberNotWhole", R"({"topics": [{"name": "tema_x"}]})",
              [](const OpysPaketu& o) { o.topics(); },
              R"(tutorialu.json: topics[0]: "name" tema_x has no whole number after its first "_")"},
    ErrorCase{"TaskNumberAsText", R"({"topics": [{"name": "t_1", "tasks": [{"number": "1"}]}]})",
              [](const OpysPaketu& o) { o.topics()[0].tasks(); },
              R"(tutorialu.json: topics[0].tasks[0]: key "number" should be an integer, found text)"},
    ErrorCase{"IdAsRealNumber", R"({"topics": [{"name": "t_1", "tasks": [{"number": 1, "id": 2.0}]}]})",
              [](const OpysPaketu& o) { o.topics()[0].tasks()[0].id(); },
              R"(tutorialu.json: topics[0].tasks[0]: key "id" should be an integer, found a real number)"},
    ErrorCase{"NoVariants", R"({"topics": [{"name": "t_1", "tasks": [{"number": 1, "variants": []}]}]})",
              [](const OpysPaketu& o) { o.topics()[0].tasks()[0].variants(); },
              R"(tutorialu.json: topics[0].tasks[0]: key "variants" holds no variant)"},
    ErrorCase{"EmptyHtml",
              R"({"topics": [{"name": "t_1", "tasks": [{"number": 1, "variants": [{"html": ""}]}]}]})",
              [](const OpysPaketu& o) { o.topics()[0].tasks()[0].variants()[0].html(); },
              R"(tutorialu.json: topics[0].tasks[0].variants[0]: key "html" must not be empty)"},
    ErrorCase{"VariantNotAnObject",
              R"({"topics": [{"name": "t_1", "tasks": [{"number": 1, "variants": ["1"]}]}]})",
              [](const OpysPaketu& o) { o.topics()[0].tasks()[0].variants(); },
              R"(tutorialu.json: topics[0].tasks[0].variants[0]: should be an object, found text)"},
    ErrorCase{"ScenarioMistyped",
              R"({"topics": [{"name": "t_1", "tasks": [{"number": 1, "variants": [{"scenario": 5}]}]}]})",
              [](const OpysPaketu& o) { o.topics()[0].tasks()[0].variants()[0].scenario(); },
              R"(tutorialu.json: topics[0].tasks[0].variants[0]: key "scenario" should be text, found an integer)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Broken text and well-formed JSON of the wrong kind get different messages.
TEST(OpysPaketu, RejectsTextThatIsNotOneJsonObject) {
    EXPECT_EQ(errorOf([] { opys("{\"topics\": ["); }), "tutorialu.json: not valid JSON");
    EXPECT_EQ(errorOf([] { opys("[]"); }), "tutorialu.json: should hold one JSON object");
}

// A task from its variant numbers, every variant's "html" naming its number.
Zavdannya taskWith(std::initializer_list<const char*> numbers, const char* taskTemplate = "Shablon_1_vubor_pravilnogo") {
    nlohmann::ordered_json variants = nlohmann::ordered_json::array();
    for (const char* number : numbers)
        variants.push_back({{"variant_number", number}, {"html", std::string("/") + number}});
    // In these nested braces nlohmann makes an object of a list whose items are all pairs starting
    // with a string, and an array of any other list; the extra pair of braces is what makes topics
    // and tasks arrays of one.
    nlohmann::ordered_json root = {{"topics", {{{"name", "t_1"}, {"tasks", {{
        {"id", 1}, {"number", 1}, {"master_template_name", taskTemplate}, {"task_audiofile", ""},
        {"variants", variants}}}}}}}};
    // The description is a temporary that ends with this line, so callers rely on a task staying
    // usable without it.
    return OpysPaketu::fromJson(QByteArray::fromStdString(root.dump())).topics()[0].tasks()[0];
}

QStringList numbersOf(const VybraniVarianty& chosen) {
    QStringList numbers;
    for (const Varyant& variant : chosen.variants)
        numbers << variant.variantNumber();
    return numbers;
}

TEST(VyberyVarianty, GroupsAreNeverMixedAndPlayInStepOrder) {
    const Zavdannya task = taskWith({"2.2", "1.2", "2.1", "1.1.Shablon_3_multitach"});
    QList<int> asked;
    for (int pick : {0, 1}) {
        const VybraniVarianty chosen = vyberyVarianty(task, [&](int count) { asked << count; return pick; });
        EXPECT_EQ(chosen.indeks, 0);
        EXPECT_EQ(numbersOf(chosen), pick == 0 ? QStringList({"2.1", "2.2"})
                                               : QStringList({"1.1.Shablon_3_multitach", "1.2"}));
        EXPECT_TRUE(jePershaScena(chosen, 0));
        EXPECT_FALSE(jePershaScena(chosen, 1));
    }
    EXPECT_EQ(asked, QList<int>({2, 2}));  // one choice among the two groups
}

// Numbers without a dot are alternatives: all stay in the list and indeks marks the one to play.
// With three of them the picker returns 2, and that scene counts as the first although its index
// is not 0.
TEST(VyberyVarianty, AlternativesPlayOneAtRandom) {
    const Zavdannya task = taskWith({"1", "2", "3"});
    const VybraniVarianty chosen = vyberyVarianty(task, [](int count) { return count - 1; });
    EXPECT_EQ(numbersOf(chosen), QStringList({"1", "2", "3"}));
    EXPECT_EQ(chosen.indeks, 2);
    EXPECT_TRUE(jePershaScena(chosen, 2));
}

// With an even choice, the chance that 200 draws miss one of three values is about 2 in 10 to the
// power 35. Comparing whole sets also catches an index outside 0 to 2.
TEST(VyberyVarianty, SystemRandomCoversEveryAlternative) {
    const VypadkovyiIndeks random = systemnyiVypadok();
    QSet<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(random(3));
    EXPECT_EQ(seen, QSet<int>({0, 1, 2}));
}

// The dot in "a.2" makes it a grouped number, so its group has to be whole; variants[1] is its
// place in the file.
TEST(VyberyVarianty, AGroupThatIsNotANumberIsAnError) {
    EXPECT_EQ(errorOf([] { vyberyVarianty(taskWith({"1.1", "a.2"}), [](int) { return 0; }); }),
              R"(tutorialu.json: topics[0].tasks[0].variants[1]: "variant_number" a.2 needs whole numbers for its group and step)");
}

// Pieces are divided by dots. A fourth piece is ignored, and an empty third one, as in "1.2.",
// counts as not given.
TEST(DaiShablon, TheThirdPieceOverridesTheTaskTemplateWhenGiven) {
    const QString task = "Shablon_2_drag_and_drop";
    EXPECT_EQ(daiShablon("1.2.Shablon_1_vubor_pravilnogo", task), "Shablon_1_vubor_pravilnogo");
    EXPECT_EQ(daiShablon("1.2.Shablon_3_multitach.x", task), "Shablon_3_multitach");
    EXPECT_EQ(daiShablon("1.2.", task), task);
    EXPECT_EQ(daiShablon("1.2", task), task);
    EXPECT_EQ(daiShablon("3", task), task);
}

// The template in force decides whether a scene is an animation, so "anim" as third piece of the
// number wins over the task's "Shablon_1". An empty or non-text "audio_ukr" falls back to "html"
// without an error, and other scenes ignore the key.
TEST(FailScenu, AnimationScenesReadAudioUkrWhenItIsGiven) {
    const auto variantOf = [](const char* json, const char* taskTemplate) {
        nlohmann::ordered_json root = {{"topics", {{{"name", "t_1"}, {"tasks", {{
            {"number", 1}, {"master_template_name", taskTemplate},
            {"variants", {nlohmann::ordered_json::parse(json)}}}}}}}}};
        const Zavdannya task = OpysPaketu::fromJson(QByteArray::fromStdString(root.dump())).topics()[0].tasks()[0];
        return failScenu(task.variants()[0], task);
    };
    EXPECT_EQ(variantOf(R"({"variant_number": "1", "html": "/a", "audio_ukr": "/b"})", "Shablon_0_anim"), "/b");
    EXPECT_EQ(variantOf(R"({"variant_number": "1.1.anim", "html": "/a", "audio_ukr": "/b"})", "Shablon_1"), "/b");
    EXPECT_EQ(variantOf(R"({"variant_number": "1", "html": "/a", "audio_ukr": ""})", "Shablon_0_anim"), "/a");
    EXPECT_EQ(variantOf(R"({"variant_number": "1", "html": "/a", "audio_ukr": 3})", "Shablon_0_anim"), "/a");
    EXPECT_EQ(variantOf(R"({"variant_number": "1", "html": "/a", "audio_ukr": "/b"})", "Shablon_1"), "/a");
}

// No path means that the scene has no narration to play.
struct NarrationCase {
    const char* variantAudio;
    const char* taskAudio;
    bool pershaScena;
    std::optional<QString> path;
};

class Narration : public ::testing::TestWithParam<NarrationCase> {};

TEST_P(Narration, OwnNarrationElseTheTasksOnTheFirstScene) {
    nlohmann::ordered_json root = {{"topics", {{{"name", "t_1"}, {"tasks", {{
        {"number", 1}, {"task_audiofile", GetParam().taskAudio},
        {"variants", {{{"variant_number", "1"}, {"html", "/a"}, {"variant_audiofile", GetParam().variantAudio}}}}}}}}}}};
    const Zavdannya task = OpysPaketu::fromJson(QByteArray::fromStdString(root.dump())).topics()[0].tasks()[0];
    EXPECT_EQ(daiShlyakhOzvu4ky("/M", task.variants()[0], task, GetParam().pershaScena), GetParam().path);
}

// A variant's own narration is used even off the first scene; the task's is used on the first
// scene only. The name "v1" becomes "v1_ukr.mp3" under storage/audio.
INSTANTIATE_TEST_SUITE_P(Cases, Narration, ::testing::Values(
    NarrationCase{"v1", "t1", false, "/M/storage/audio/v1_ukr.mp3"},
    NarrationCase{"", "t1", true, "/M/storage/audio/t1_ukr.mp3"},
    NarrationCase{"", "t1", false, std::nullopt},
    NarrationCase{"", "", true, std::nullopt}));

// A missing key and an empty text differ: the first gives no value, the second "" or, with the
// drag-and-drop template, "move". Steps exist only for a filled text, so "g1,g3" gives two and
// both other forms give none.
TEST(Scenario, EmptyMeansMoveOnlyForFillAndCheckVariants) {
    nlohmann::ordered_json root = {{"topics", {{{"name", "t_1"}, {"tasks", {{{"number", 1}, {"variants", {
        {{"scenario", ""}, {"master_template_name", "Shablon_5_drag_and_drop"}},
        {{"scenario", ""}},
        {{"scenario", "g1,g3"}},
        nlohmann::ordered_json::object()}}}}}}}}};
    const auto variants = OpysPaketu::fromJson(QByteArray::fromStdString(root.dump())).topics()[0].tasks()[0].variants();
    EXPECT_EQ(daiScenario(variants[0]), "move");
    EXPECT_EQ(daiScenario(variants[1]), "");
    EXPECT_EQ(daiScenario(variants[3]), std::nullopt);
    EXPECT_EQ(daiKroky(variants[1]), std::nullopt);
    EXPECT_EQ(daiKroky(variants[2]), QStringList({"g1", "g3"}));
    EXPECT_EQ(daiKroky(variants[3]), std::nullopt);
}

}  // namespace
