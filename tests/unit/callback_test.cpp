#include "base/callback.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace morvane {
namespace {

// A small lambda, held inside, and a larger one with a string, held on the heap, each called,
// copied and moved: a copy calls its own callable, a moved-from callback is empty.
TEST(Callback, CallsCopiesAndMovesSmallAndLargeCallables) {
    int calls = 0;
    const std::string suffix = "!";
    Callback<std::string(const std::string&)> small = [&calls](const std::string& text) {
        ++calls;
        return text;
    };
    Callback<std::string(const std::string&)> large = [&calls, suffix](const std::string& text) {
        ++calls;
        return text + suffix;
    };
    for (auto* callback : {&small, &large}) {
        const std::string expected = callback == &small ? "a" : "a!";
        Callback copy = *callback;
        EXPECT_EQ((*callback)("a"), expected);
        EXPECT_EQ(copy("a"), expected);
        Callback moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(moved("a"), expected);
    }
    EXPECT_EQ(calls, 6);
}

// A callable on the heap is deleted with the last callback that holds it, once.
TEST(Callback, DeletesAHeldCallableWithTheCallback) {
    const auto owner = std::make_shared<int>(0);
    {
        Callback<void()> callback = [owner] {};
        Callback<void()> other;
        other = callback;
        EXPECT_EQ(owner.use_count(), 3);
        callback = nullptr;
        EXPECT_EQ(owner.use_count(), 2);
    }
    EXPECT_EQ(owner.use_count(), 1);
}

// An empty callback is false and throws when called, as an empty std::function does.
TEST(Callback, EmptyThrowsBadFunctionCall) {
    Callback<int(int)> callback;
    EXPECT_FALSE(callback);
    EXPECT_THROW(callback(1), std::bad_function_call);
    callback = [](int x) { return x + 1; };
    EXPECT_TRUE(callback);
    EXPECT_EQ(callback(1), 2);
}

}  // namespace
}  // namespace morvane
