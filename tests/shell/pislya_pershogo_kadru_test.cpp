// Work held back until the first frame: none while the gate is open, all of it once, in order,
// when the gate opens, and nothing for an owner that is gone by then.
#include "ui/pislya_pershogo_kadru.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>
#include <memory>

TEST(PislyaPershogoKadru, HoldsWorkUntilTheFirstFrameThenRunsItOnce) {
    PislyaPershogoKadru& gate = pislyaPershogoKadru();
    QObject owner;
    QStringList done;

    gate.pislya(&owner, [&] { done << "open"; });
    EXPECT_EQ(done, QStringList{"open"});

    gate.zakryty();
    gate.pislya(&owner, [&] { done << "first"; });
    gate.pislya(&owner, [&] { done << "second"; });
    auto gone = std::make_unique<QObject>();
    gate.pislya(gone.get(), [&] { done << "of an owner that is gone"; });
    gone.reset();
    EXPECT_EQ(done, QStringList{"open"});

    gate.vidkryty();
    EXPECT_EQ(done, (QStringList{"open", "first", "second"}));
    gate.vidkryty();
    gate.pislya(&owner, [&] { done << "after"; });
    EXPECT_EQ(done, (QStringList{"open", "first", "second", "after"}));
}
