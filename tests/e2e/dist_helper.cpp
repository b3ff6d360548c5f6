// The step of tests/e2e/dist.sh that runs the program unpacked from the zip: it starts from its
// folder, shows the strip, and a close request ends it with its settings stored.
#include <gtest/gtest.h>

#include "tests/e2e/driver.h"

using namespace e2e;

namespace {

TEST(Dist, DISABLED_StartsFromItsFolder) {
    clear_settings();
    Program program;
    HWND strip = program.wait_strip();
    ASSERT_NE(strip, nullptr) << "no strip";
    const RECT r = window_rect(strip);
    EXPECT_EQ(r.right - r.left, 177);
    EXPECT_EQ(r.bottom - r.top, 21);

    program.request_close();
    ASSERT_TRUE(program.wait_exit()) << "the program did not end on WM_CLOSE";
    const auto stored = read_settings();
    for (const wchar_t* name : {L"Top", L"Left", L"Dir", L"Scheme", L"TimerDelay", L"Aot",
                                L"NoMove", L"BarPos", L"FixPos"}) {
        EXPECT_EQ(stored.count(name), 1u) << narrow(name);
    }
}

}  // namespace
