// PlayCue through the sound service's seam: which resource each cue asks
// for, and that numbers outside the table ask for nothing.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/audio/play_sound.h"
#include "platform/resource/resource.h"
#include "sound/play_cue.h"

namespace {

// One request as the handler received it: the resource name copied into a string, with the module
// and flags as passed.
struct TCall {
    std::string Name;
    HMODULE Module;
    DWORD Flags;
};

// Shared by the handler and the tests; it is cleared in SetUp and before each cue, so every check
// sees the calls of one PlayCue only.
std::vector<TCall> calls;

// Installed in place of the sound service's handler: records each request and reports success, so
// PlayCue goes on as if the sound played.
BOOL recordCall(const char* name, HMODULE module, DWORD flags) {
    calls.push_back({name, module, flags});
    return TRUE;
}

class PlayCueTest : public testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        // The handler in place before is kept and put back in TearDown, so later tests in the
        // process reach it again.
        previous = SetPlaySoundHandler(&recordCall);
    }
    void TearDown() override { SetPlaySoundHandler(previous); }

    TPlaySoundHandler previous = nullptr;
};

TEST_F(PlayCueTest, EachCueAsksForItsOwnResourceOnce) {
    const char* const expected[] = {"RSTART", "RCLICK", "RTICK", "RPOP", "RSTRUM", "REXIT", "RAIR"};
    for (int cue = 0; cue < 7; ++cue) {
        SCOPED_TRACE(cue);
        calls.clear();
        PlayCue(cue);
        // ASSERT rather than EXPECT: with no call recorded, calls[0] below would read past the
        // end.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Name, expected[cue]);
        EXPECT_EQ(calls[0].Module, HInstance);
        EXPECT_EQ(calls[0].Flags, 0x40007u); // resource, no default, asynchronous
    }
}

TEST_F(PlayCueTest, NumbersOutsideTheTablePlayNothing) {
    // Just past the table, far past it, below zero and the int extremes, each checked alone; none
    // may reach the handler.
    for (int cue : {7, 8, 100, INT_MAX, -1, -7, INT_MIN}) {
        SCOPED_TRACE(cue);
        PlayCue(cue);
        EXPECT_TRUE(calls.empty());
    }
}

} // namespace
