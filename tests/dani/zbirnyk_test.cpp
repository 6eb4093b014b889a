// Catalogue records from a catalogue answer, and the choice of collections to show.
#include "dani/json_text.h"
#include "dani/zbirnyk.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

using nlohmann::ordered_json;

namespace {
// A well-formed record, which tests then spoil or extend one field at a time. HACK goes in as
// text, the year as an array.
ordered_json record(const std::string& name, int hack, const std::string& predmet = "1",
                    ordered_json year = {1}, const std::string& lang = "українська") {
    return {{"NAME", name}, {"PREDMET_ID", predmet}, {"PICTURES", "https://example.org/c.png"},
            {"LANG", lang}, {"YEAR", std::move(year)}, {"HACK", std::to_string(hack)}};
}

// Records lie at the top level beside CLASSES, SUBJECTS and PATH, keyed by their id. Subject "2"
// has no Ukrainian name on purpose of the test for a lacking translation, and an empty list leaves
// just the fixed parts.
ordered_json answerWith(std::vector<std::pair<std::string, ordered_json>> records) {
    ordered_json answer = {
        {"CLASSES", {{"1", {{"name", {{"en", "1 grade"}, {"uk", "1 клас"}}}}},
                     {"2", {{"name", {{"en", "2 grade"}, {"uk", "2 клас"}}}}}}},
        {"SUBJECTS", {{"1", {{"name", {{"en", "Mathematics"}, {"uk", "Математика"}}}}},
                      {"2", {{"name", {{"en", "Reading"}}}}}}},
        {"PATH", "https://example.org/packages/"}};
    for (auto& [key, value] : records) answer[key] = std::move(value);
    return answer;
}

// Keeps the order of the list, so comparing names checks both the choice and the sorting.
QStringList names(const QList<ZbirnykPtr>& zbirnyky) {
    QStringList result;
    for (const auto& z : zbirnyky) result << z->nazva;
    return result;
}
}  // namespace

TEST(JsonText, ReadsValuesInTheirTextForm) {
    EXPECT_EQ(textForm(ordered_json(3)), "3");
    // A real keeps its ".0", so 3.0 and the integer 3 differ as text; realText below gives a whole
    // number the same form.
    EXPECT_EQ(textForm(ordered_json(3.0)), "3.0");
    EXPECT_EQ(textForm(ordered_json(3.5)), "3.5");
    EXPECT_EQ(textForm(ordered_json(nullptr)), "null");
    EXPECT_EQ(readInteger(" +12 "), 12);
    EXPECT_EQ(readInteger("-3"), -3);
    // 99999999999 does not fit a 32-bit int and has to be refused, not wrapped to another number.
    for (const char* notInteger : {"", "12.0", "0x1f", "1 2", "99999999999", "-"}) EXPECT_EQ(readInteger(notInteger), std::nullopt) << notInteger;
    EXPECT_EQ(readReal("3.5"), 3.5);
    EXPECT_EQ(readReal("three"), std::nullopt);
    EXPECT_EQ(realText(3), "3.0");
    EXPECT_EQ(realText(0.25), "0.25");
}

TEST(RozberySpysok, FixedEntriesComeFirstAndFiltersKeepTheAnswersOrder) {
    const Katalog katalog = rozberySpysok(answerWith({}));
    // Three entries are the fixed "all" one and the two from the answer, so the answer's own
    // grades start at index 1.
    ASSERT_EQ(katalog.klasy.size(), 3);
    EXPECT_EQ(katalog.klasy[0].id(), -1);
    EXPECT_EQ(katalog.klasy[0].nazva("uk"), "Всі класи");
    EXPECT_EQ(katalog.klasy[2].id(), 2);
    EXPECT_EQ(katalog.klasy[1].tekstNazv(), "{en: 1 grade, uk: 1 клас}");
    EXPECT_EQ(katalog.klasy[1].usiNazvy(), QStringList({"1 grade", QString::fromUtf8("1 клас")}));
    ASSERT_EQ(katalog.predmety.size(), 3);
    EXPECT_EQ(katalog.predmety[0].kod(), "-1");
    EXPECT_EQ(katalog.predmety[0].nazva("en"), "All subjects");
    // A name lacking in the asked language is reported as absent; the English "Reading" does not
    // stand in for it.
    EXPECT_EQ(katalog.predmety[2].nazva("uk"), std::nullopt);
}

// As text the order would be "10", "100", "9", that is ten, hundred, nine. The keys 7, 8, 9 follow
// yet another order, so neither text sorting nor the answer's order can pass.
TEST(RozberySpysok, OrdersByHackAsIntegers) {
    const Katalog katalog = rozberySpysok(answerWith({{"7", record("ten", 10)}, {"8", record("nine", 9)}, {"9", record("hundred", 100)}}));
    EXPECT_EQ(names(katalog.zbirnyky), QStringList({"nine", "ten", "hundred"}));
    EXPECT_EQ(katalog.zbirnyky[0]->id, 8);
}

// The first record has unusual but readable values, the second lacks or garbles the fields that
// have a fallback. Neither may make the whole answer fail.
TEST(RozberySpysok, ReadsEveryFieldByItsRule) {
    ordered_json full = record("Математика&lt;/br&gt;Частина 1", 1, "1", {1, "2", "two"}, "англійська");
    full["PREDMET_ID"] = 1;  // an integer whose text form names the subject
    full["VERSION"] = "3.5";
    full["TASK_COUNT"] = "12";
    full["TOPICS"] = {{"a", "Лічба"}, {"b", 5}};
    ordered_json bare = record("", 2);
    bare.erase("NAME");
    bare["TASK_COUNT"] = 12.5;
    bare["TOPICS"] = {"not", "an object"};

    const Katalog katalog = rozberySpysok(answerWith({{"101", full}, {"102", bare}}));
    const Zbirnyk& z = *katalog.zbirnyky[0];
    // The escaped break tag turns into ". " within the name.
    EXPECT_EQ(z.nazva, "Математика. Частина 1");
    EXPECT_EQ(z.predmet, "1");
    EXPECT_EQ(z.mova, Mova::en);
    // The text "2" is read as a grade, while "two" is dropped without failing the record.
    EXPECT_EQ(z.klasy, QList<int>({1, 2}));
    EXPECT_EQ(z.versia, 3.5);
    EXPECT_EQ(z.kilkistZavdan, 12);
    EXPECT_EQ(z.id, 101);

    const Zbirnyk& b = *katalog.zbirnyky[1];
    // A record without NAME is kept under the text "null", unlike the required fields tried in the
    // malformed records below.
    EXPECT_EQ(b.nazva, "null");
    // 12.5 is no integer, so the count falls back to 1.
    EXPECT_EQ(b.kilkistZavdan, 1);
    EXPECT_EQ(b.versia, 0);

    // Both topics come from the first record; the array given as TOPICS in the second adds none.
    ASSERT_EQ(katalog.poshuk.size(), 2);
    EXPECT_EQ(katalog.poshuk[0].nazvaTemy, "Лічба");
    EXPECT_EQ(katalog.poshuk[1].nazvaTemy, "5");
    // Topics are numbered from 1 by their place in the record, so "b" is 2, and its value 5 is
    // taken in text form.
    EXPECT_EQ(katalog.poshuk[1].nomerTemy, 2);
    EXPECT_EQ(katalog.poshuk[1].zbirnyk, katalog.zbirnyky[0]);
}

// An empty or other language name is read as Mova::uk and raises no error; a record with no LANG
// at all does fail, as the malformed cases show.
TEST(RozberySpysok, OnlyEnglishIsReadAsAnotherLanguage) {
    const std::vector<std::pair<std::string, Mova>> table = {
        {"українська", Mova::uk}, {"англійська", Mova::en}, {"польська", Mova::uk}, {"російська", Mova::uk}, {"", Mova::uk}};
    for (const auto& [lang, mova] : table) {
        const Katalog katalog = rozberySpysok(answerWith({{"1", record("x", 1, "1", {1}, lang)}}));
        EXPECT_EQ(katalog.zbirnyky[0]->mova, mova) << lang;
    }
}

struct Malformed {
    const char* field;
    ordered_json value;  // null: the field is removed
};

class RozberySpysokMalformed : public testing::TestWithParam<Malformed> {};

// A good record stands beside the bad one, so the test also shows that one malformed record fails
// the whole answer. The key "17" and the field name must both be in the message.
TEST_P(RozberySpysokMalformed, FailsNamingTheRecordAndTheField) {
    ordered_json bad = record("bad", 2);
    if (GetParam().value.is_null())
        bad.erase(GetParam().field);
    else
        bad[GetParam().field] = GetParam().value;
    try {
        rozberySpysok(answerWith({{"1", record("good", 1)}, {"17", bad}}));
        FAIL() << "accepted a malformed record";
    } catch (const KatalogError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("17"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().field), std::string::npos) << message;
    }
}

// "9" is a subject the answer does not list, "first" is no integer, and YEAR as a bare 1 is no
// array. NAME is not tried, since its absence is allowed.
INSTANTIATE_TEST_SUITE_P(Records, RozberySpysokMalformed,
                         testing::Values(Malformed{"PREDMET_ID", "9"}, Malformed{"PREDMET_ID", nullptr},
                                         Malformed{"HACK", nullptr}, Malformed{"HACK", "first"},
                                         Malformed{"YEAR", 1}, Malformed{"PICTURES", nullptr},
                                         Malformed{"PICTURES", 5}, Malformed{"LANG", nullptr}));

class LoadBooks : public testing::Test {
protected:
    // Five collections: enough for the filters to apply. The reading one has topics.
    Katalog five() {
        // HACK runs from 1 to 5 in the order of the keys, so results keep the order written here.
        // Reading shares subject "2" with the English collection, so a test needs the grade or
        // language to tell them apart.
        ordered_json reading = record("Читання. 1 клас", 4, "2", {1});
        reading["TOPICS"] = {{"t1", "Звуки"}, {"t2", "Геометричні фігури"}};
        return rozberySpysok(answerWith({
            {"1", record("Математика. 1 клас. Частина 1", 1, "1", {1})},
            {"2", record("Математика. 1 клас. 2 частина", 2, "1", {1})},
            {"3", record("Математика. 2 клас. Частина 1", 3, "1", {2})},
            {"4", reading},
            {"5", record("English. Grade 2", 5, "2", {2}, "англійська")},
        }));
    }
    // `klas` is an index into k.klasy, not a grade id: 0 is all grades, and 1 and 2 match the ids
    // only because answerWith lists the grades so. "-1" is the code of all subjects.
    QStringList show(const Katalog& k, const QString& search, int klas = 0, const char* predmet = "-1", Mova mova = Mova::vsi) {
        return names(loadBooks(k, Predmet(predmet, {}), search, k.klasy[klas], mova));
    }
};

// Removing one collection goes just below the limit of five. Filters that match nothing, and the
// comma form too, then still show all four.
TEST_F(LoadBooks, FourCollectionsIgnoreEveryFilter) {
    Katalog k = five();
    k.zbirnyky.removeLast();
    EXPECT_EQ(show(k, "nothing matches", 2, "2", Mova::en).size(), 4);
    EXPECT_EQ(show(k, "x,y,1").size(), 4);
}

TEST_F(LoadBooks, FiltersApplyFromFiveCollections) {
    const Katalog k = five();
    EXPECT_EQ(show(k, "").size(), 5);
    EXPECT_EQ(show(k, "", 2), QStringList({"Математика. 2 клас. Частина 1", "English. Grade 2"}));
    EXPECT_EQ(show(k, "", 0, "-1", Mova::en), QStringList({"English. Grade 2"}));
    // A Polish record is read as Mova::uk, so this choice matches nothing.
    EXPECT_EQ(show(k, "", 0, "-1", Mova::pl), QStringList());
    // The search ignores letter case and works together with the grade, which drops the third
    // mathematics collection.
    EXPECT_EQ(show(k, "МАТЕМАТИКА", 1), QStringList({"Математика. 1 клас. Частина 1", "Математика. 1 клас. 2 частина"}));
    EXPECT_EQ(show(k, "", 1, "2"), QStringList({"Читання. 1 клас"}));
}

// The typed words occur in no collection's name, so a match can come only from a topic. Part of a
// topic's name is enough: "Звук" finds "Звуки".
TEST_F(LoadBooks, ATopicsNameKeepsTheCollectionThatHoldsIt) {
    const Katalog k = five();
    for (const char* typed : {"фігури", "ГЕОМЕТРИЧНІ", "Звук"})
        EXPECT_EQ(show(k, QString::fromUtf8(typed)), QStringList({"Читання. 1 клас"})) << typed;
    EXPECT_EQ(show(k, "nothing like it"), QStringList());
}

TEST_F(LoadBooks, TopicsOfTheSearchIndexByAnyLetterCase) {
    const Katalog k = five();
    const QList<TemaPoshuku> found = znaityTemy(k, QString::fromUtf8("геометричні"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].nazvaTemy, QString::fromUtf8("Геометричні фігури"));
    EXPECT_EQ(found[0].nomerTemy, 2);
    EXPECT_EQ(found[0].zbirnyk->id, 4);
    // Empty text finds no topics, whereas the same text in loadBooks keeps every collection.
    EXPECT_TRUE(znaityTemy(k, "").isEmpty());
}

// The pieces are a name, a grade's name and a part number. The grade, subject and language passed
// in the first case would by themselves leave only "English. Grade 2", so the result shows they
// are not applied.
TEST_F(LoadBooks, CommaFormIgnoresTheOtherFilters) {
    const Katalog k = five();
    EXPECT_EQ(show(k, "математика,1 клас,1", 2, "2", Mova::en), QStringList({"Математика. 1 клас. Частина 1"}));
    EXPECT_EQ(show(k, "математика,1 клас,2"), QStringList({"Математика. 1 клас. 2 частина"}));
    // The grade may be typed in either language of the catalogue: "2 grade" finds a collection
    // named in Ukrainian.
    EXPECT_EQ(show(k, "математика,2 grade"), QStringList({"Математика. 2 клас. Частина 1"}));
    // An unknown grade and a part that is no number do not narrow the list, so all three
    // mathematics collections stay.
    EXPECT_EQ(show(k, "математика,no such grade,x").size(), 3);
    // An empty grade piece matches "All grades", which no collection is meant for.
    EXPECT_EQ(show(k, "математика,"), QStringList());
}

// A default Katalog has no grade entries for show to index, so the fixed "all" values are passed
// directly.
TEST_F(LoadBooks, NothingBeforeTheFirstAnswer) {
    const Katalog empty;
    EXPECT_TRUE(loadBooks(empty, Predmet::vsi(), "", Klas::vsi(), Mova::vsi).isEmpty());
}
