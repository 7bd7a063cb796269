/*
 * Tests for the marker that records, at a clean end, which mirror holds every write, and that the
 * next start takes once. The fixture copies the database to the mirror and attaches that mirror to
 * the connection before each test. A marker is written only when the attached mirror is also the
 * one marked in step. Any marker already present is removed when no new one is written.
 */
#include "filesafety/MirrorMarker.h"
#include "db/AccessDb.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "support/WindowDb.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

class MirrorMarkerTest : public ::testing::Test {
  protected:
    MirrorMarkerTest() {
        db.CopyToMirror();
        access.SetMirrorPath(db.MirrorPath());
    }
    QString MarkerPath() const { return db.ProgramDir() + "/dbo/mirror-in-step"; }

    TestDatabase db;
    WindowDb access;
};

TEST_F(MirrorMarkerTest, ACleanEndWithTheMirrorInStepIsTakenOnceAtTheNextStart) {
    access.SetMirrorInStep(db.MirrorPath());
    // The umask is set to 022 so that only the code can keep group and others out; it is restored
    // at once.
    const mode_t previous = ::umask(022);
    MirrorMarker::WriteAtCleanEnd(access, db.DbPath());
    ::umask(previous);
    EXPECT_EQ(QFile::permissions(MarkerPath()) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    EXPECT_EQ(MirrorMarker::Take(db.DbPath()), db.MirrorPath());
    EXPECT_FALSE(QFile::exists(MarkerPath()));
    // Taking the marker deletes it, so a second take finds nothing.
    EXPECT_TRUE(MirrorMarker::Take(db.DbPath()).isEmpty());
}

struct EndState {
    const char* name;
    bool mirrorAttached;
    bool inStep;
};

// gtest prints the parameter by its name.
void PrintTo(const EndState& s, std::ostream* os) {
    *os << s.name;
}

class NoMarker : public MirrorMarkerTest, public ::testing::WithParamInterface<EndState> {};

// Only a mirror that holds every write is vouched for; an old marker goes in any case.
TEST_P(NoMarker, IsLeftWhenTheMirrorMissedAWriteOrWasNotAttached) {
    // A marker from an earlier run is planted first, to show that it is removed as well.
    QFile old(MarkerPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(db.MirrorPath().toUtf8());
    old.close();
    if (!GetParam().mirrorAttached)
        access.SetMirrorPath({});
    access.SetMirrorInStep(GetParam().inStep ? db.MirrorPath() : QString());

    MirrorMarker::WriteAtCleanEnd(access, db.DbPath());

    EXPECT_FALSE(QFile::exists(MarkerPath()));
}

// One case has a mirror that missed a write, and one has no mirror attached but an in-step value
// still set.
INSTANTIATE_TEST_SUITE_P(EndStates, NoMarker,
                         ::testing::Values(EndState{"MirrorMissedAWrite", true, false},
                                           EndState{"NoMirrorAttached", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
