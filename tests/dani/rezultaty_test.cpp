// The results map: marks and runs, the account check's text, the merge of the service's copy,
// and the map kept in the encrypted store.
#include "dani/books_repository.h"
#include "dani/rezultaty.h"
#include "dani/shov.h"
#include "platform/encrypted_store.h"
#include "qt_printers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using nlohmann::ordered_json;

namespace {
class Results : public testing::Test {
protected:
    void SetUp() override {
        // The opcii_ functions take no store or repository as arguments; they work on the ones
        // registered here.
        setStore(&map);
        setBooksRepository(&repository);
    }
    void TearDown() override {
        // The registered objects are members of the fixture, so the pointers are cleared before
        // those members are destroyed.
        setBooksRepository(nullptr);
        setStore(nullptr);
    }
    void fill(std::initializer_list<std::pair<const char*, const char*>> entries) {
        for (const auto& [key, value] : entries) map.insert(key, value);
    }

    QTemporaryDir folder;
    // The order of these members matters: the cache needs http and a key from sejf, the repository
    // needs sejf and the cache, and the map is loaded from sejf.
    EncryptedStore sejf{folder.path() + "/sejf"};
    HttpClient http;
    Shov cache{folder.path() + "/cache", http, klyuchNazvKopiy(sejf)};
    // Nothing listens there: uploads fail quietly, as they may.
    BooksRepository repository{"http://127.0.0.1:9", sejf, cache};
    ResultsMap map = ResultsMap::z4ytaty(sejf);
};
}  // namespace

TEST_F(Results, MarkAndRunsFromTheStoredValue) {
    struct Case {
        const char* stored;  // nullptr: no result
        int mark, runs;
    };
    // Values a broken store may hold read as no result and no runs, never as a mark beyond 4.
    const Case table[] = {{nullptr, 1, 0}, {"34", 4, 3},   {"3", 3, 0},     {"abc", 1, 0},
                          {"2.5", 1, 0},   {"-13", 1, 0},  {"-2", 1, 0},    {"9", 1, 0},
                          {"17", 1, 1},    {"2147483647", 1, maxSprob},     {"2147483644", 4, maxSprob},
                          {"-2147483648", 1, 0}};
    for (const Case& c : table) {
        map.clear();
        if (c.stored) map.insert(klyu4(5, 7), c.stored);
        EXPECT_EQ(opcii_daiOcinka(5, 7), c.mark) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(opcii_daiSprob(5, 7), c.runs) << (c.stored ? c.stored : "absent");
    }
}

TEST_F(Results, AccountCheckTextTakesOnlyTheCollectionsOwnKeys) {
    // Keys 112tt5 and 1212tt4 contain "12tt" without belonging to collection 12. 12tt has no task
    // number and 12tt3x has more than a number, so both are left out.
    fill({{"12tt1", "24"}, {"112tt5", "34"}, {"12tt2", "bad"}, {"12home1", "1"}, {"12tt", "3"}, {"12tt3x", "4"}, {"1212tt4", "4"},
          {"12tt6", "19"}});
    // Only the mark is sent, without the runs: "24" becomes 4. An unreadable value and the 9 of
    // "19" are both sent as mark 1.
    EXPECT_EQ(daiOcinkyZavdan(12, map),
              ordered_json::parse(R"([{"task_ID":"1","mark":"4"},{"task_ID":"2","mark":"1"},{"task_ID":"6","mark":"1"}])"));
    EXPECT_EQ(daiOcinkyZavdan(112, map), ordered_json::parse(R"([{"task_ID":"5","mark":"4"}])"));
    EXPECT_EQ(daiOcinkyZavdan(7, map), ordered_json::array());
}

TEST_F(Results, MergeTakesMarksFromTwoAndHomeworkOtherThanZero) {
    fill({{"3tt9", "24"}});
    // Numbers may come as numbers or as text, and a null book is passed over. Task 3 has an
    // unreadable mark but keeps its homework, so the two fields are judged separately.
    const auto answer = ordered_json::parse(R"({"books": [
        null,
        {"book_ID": "3", "task": []},
        {"book_ID": 3, "task": [
            {"task_ID": 1, "mark": "3", "home": "1"},
            {"task_ID": "2", "mark": 1, "home": 0},
            {"task_ID": "3", "mark": "four", "home": 2},
            {"task_ID": "4", "mark": 4},
            {"task_ID": "9", "mark": 2}]}]})");
    EXPECT_TRUE(vlyityRezultaty(map, answer));
    // A key already present keeps its place when its value is replaced. New keys follow in the
    // order of the answer, homework before the mark of the same task.
    EXPECT_EQ(map.keys(), QStringList({"3tt9", "3home1", "3tt1", "3home3", "3tt4"}));
    EXPECT_EQ(map.value("3tt1"), "3");
    EXPECT_EQ(map.value("3home3"), "2");
    // The value was "24", so the 2 runs counted on the device are lost along with the old mark.
    EXPECT_EQ(map.value("3tt9"), "2");  // the service's copy replaces the device's value

    // An answer without a list of books returns false and leaves the map as it was, as the size of
    // 5 confirms.
    EXPECT_FALSE(vlyityRezultaty(map, ordered_json::parse(R"({"books": null})")));
    EXPECT_FALSE(vlyityRezultaty(map, ordered_json::parse(R"({"PRIZNAK": "refused"})")));
    EXPECT_EQ(map.size(), 5);
}

TEST_F(Results, SetResultSavesTheWholeMergeOnce) {
    repository.setResult(ordered_json::parse(R"({"books": [{"book_ID": "3", "task": [
        {"task_ID": "1", "mark": "x"}, {"task_ID": "2", "mark": 4}]}]})"));
    EncryptedStore reopened(folder.path() + "/sejf");
    // Read through a second store with no separate save call, so setResult itself must have
    // written the map. The unreadable mark left no entry.
    EXPECT_EQ(ResultsMap::fromJson(reopened.read("results")->toStdString())->keys(), QStringList({"3tt2"}));
}

TEST_F(Results, MapSurvivesARestartInItsOrder) {
    fill({{"9tt2", "14"}, {"1tt1", "3"}, {"9home2", "1"}});
    // The save behind this call must cover the whole map, since the other two keys are expected
    // after the restart as well. The changed key stays first.
    ASSERT_TRUE(opcii_setInt("9tt2", 24));
    EncryptedStore reopened(folder.path() + "/sejf");
    HttpClient http2;
    Shov cache2(folder.path() + "/cache", http2, klyuchNazvKopiy(reopened));
    const BooksRepository restarted("http://127.0.0.1:9", reopened, cache2);
    const ResultsMap loaded = restarted.daiRezultaty();
    EXPECT_EQ(loaded.keys(), QStringList({"9tt2", "1tt1", "9home2"}));
    EXPECT_EQ(loaded.value("9tt2"), "24");
}

TEST_F(Results, UnreadableStoredResultsStartEmpty) {
    sejf.write("results", "[not an object");
    // Broken text in the store gives an empty map instead of an exception, and so does a missing
    // value after deleteAll.
    EXPECT_EQ(repository.daiRezultaty().size(), 0);
    sejf.deleteAll();
    EXPECT_EQ(repository.daiRezultaty().size(), 0);
}

TEST_F(Results, StoredNumbersAreReadAsText) {
    EXPECT_EQ(ResultsMap::fromJson(R"({"1tt1": 34, "1tt2": "x"})")->value("1tt1"), "34");
    // Valid JSON that is not an object gives nullopt, which a caller can tell from an empty map.
    EXPECT_EQ(ResultsMap::fromJson("[]"), std::nullopt);
}
