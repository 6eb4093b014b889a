/*
 * Follows an address from route string to page stack and back. StorinkaAdres parses the string
 * into an Adresa record, StorinkaDelegat applies the record and lists the pages it calls for, and
 * the delegate's current configuration is turned into a string again. The list page stays at the
 * bottom of the stack in each case, with the unknown page above it for a 404.
 */
#include "storinky/storinka_adres.h"
#include "storinky/storinka_delegat.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include "qt_printers.h"

struct RouteCase {
    const char* route;
    Adresa expected;
    bool shows404;
    const char* restored;
};

class RouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteTest, ParsesAppliesAndRestores) {
    const RouteCase& c = GetParam();
    const Adresa adresa = StorinkaAdres::parseRouteInformation(c.route);
    EXPECT_EQ(adresa, c.expected) << c.route;

    // A well-formed number can still end in a 404, and that is decided here, not in the parser:
    // "/book/7" parses to {7, false}, yet the delegate reports it unknown and the restored address
    // is "/404".
    StorinkaDelegat delegat;
    delegat.setNewRoutePath(adresa);
    EXPECT_EQ(delegat.isUnknown(), c.shows404) << c.route;
    const QStringList expectedKeys = c.shows404 ? QStringList{"ListPage", "UnknownPage"} : QStringList{"ListPage"};
    EXPECT_EQ(delegat.pageKeys(), expectedKeys);
    EXPECT_EQ(StorinkaAdres::restoreRouteInformation(delegat.currentConfiguration()), c.restored);
}

INSTANTIATE_TEST_SUITE_P(Routes, RouteTest, ::testing::Values(
    RouteCase{"/", {0, false}, false, "/"},
    RouteCase{"", {0, false}, false, "/"},
    RouteCase{"/book/0", {0, false}, false, "/"},
    RouteCase{"/book/7", {7, false}, true, "/404"},
    RouteCase{"/book/-1", {-1, false}, true, "/404"},
    RouteCase{"/book/x", {0, true}, true, "/404"},
    RouteCase{"/a/b/c", {0, true}, true, "/404"},
    RouteCase{"/book/7/8", {0, true}, true, "/404"},
    RouteCase{"/settings", {0, true}, true, "/404"}));

// Restoring looks at the record alone, so {12, false} gives "/book/12" with no delegate to refuse
// it. The unknown flag outweighs the number.
TEST(Route, RestoresEveryRecord) {
    EXPECT_EQ(StorinkaAdres::restoreRouteInformation({0, false}), "/");
    EXPECT_EQ(StorinkaAdres::restoreRouteInformation({12, false}), "/book/12");
    EXPECT_EQ(StorinkaAdres::restoreRouteInformation({12, true}), "/404");
}

TEST(StorinkaDelegat, BackFromUnknownPageLeavesHomeAlone) {
    StorinkaDelegat delegat;
    // Attached before the route is opened, so the count of 2 covers both the opening and the
    // removal.
    QSignalSpy changed(&delegat, &StorinkaDelegat::changed);
    delegat.openRoute("/book/7");
    ASSERT_TRUE(delegat.isUnknown());
    delegat.pageRemoved("UnknownPage");
    EXPECT_FALSE(delegat.isUnknown());
    EXPECT_EQ(delegat.pageKeys(), QStringList{"ListPage"});
    EXPECT_EQ(delegat.currentConfiguration(), (Adresa{0, false}));
    EXPECT_EQ(changed.count(), 2);
    // Removing a page the delegate does not own changes nothing.
    delegat.pageRemoved("SomethingElse");
    EXPECT_EQ(changed.count(), 2);
}
