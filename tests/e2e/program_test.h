// The fixture of the end-to-end tests that start the program: the suite's screen, no strip of an
// earlier run, no stored settings before or after a test, the pointer out of the way.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e/driver.h"

namespace e2e {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(morvane_path().empty()) << "run as e2e_tests --morvane=PATH";
        ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), kScreenW);
        ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), kScreenH);
        ASSERT_EQ(find_window(L"TMorvane"), nullptr) << "a strip of an earlier run is still there";
        clear_settings();
        pointer_to(kScreenW - 2, kScreenH - 2);
    }
    void TearDown() override {
        program_.reset();
        clear_settings();
    }

    // Writes the settings, starts the program and waits for its strip.
    HWND start(const Stored& settings = {}) {
        if (!settings.empty()) write_settings(Settings(settings.begin(), settings.end()));
        launch();
        return wait_strip();
    }
    // Starts the program under test, or the copy `exe`.
    void launch(const std::wstring& exe = {}) {
        program_ = exe.empty() ? std::make_unique<Program>() : std::make_unique<Program>(exe);
    }
    // The program's strip once it shows; a failure says why there is none.
    HWND wait_strip() {
        HWND w = program_->wait_strip();
        if (!w) {
            std::string why =
                program_->running() ? "it did not show within the timeout" : "the program ended";
            if (HWND box = find_message_box(program_->pid()))
                why += "; a message box says \"" + narrow(read_message_box(box).text) + "\"";
            ADD_FAILURE() << "no strip: " << why;
        }
        return w;
    }
    // Waits until the strip's window is at (left, top).
    ::testing::AssertionResult strip_at(HWND strip, int left, int top, Millis timeout = 10s) {
        RECT r{};
        if (wait_until(
                [&] {
                    r = window_rect(strip);
                    return r.left == left && r.top == top;
                },
                timeout))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "strip at (" << r.left << "," << r.top << "), want its top-left at (" << left
               << "," << top << ")";
    }

    std::unique_ptr<Program> program_;
};

}  // namespace e2e
