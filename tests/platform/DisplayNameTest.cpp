/*
 * Checks how DisplayName turns a Qt platform name and the session's display variables into one
 * name per display. Every row sets or removes both DISPLAY and WAYLAND_DISPLAY, so the session
 * that runs the tests cannot affect the result.
 */
#include "DisplayName.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or removes one variable for the test's length, restoring what was there.
class ScopedEnv {
  public:
    // Keeps the pointer, not a copy, so the name must outlive the object. The old value is copied
    // before Set(), since setenv() may invalidate what getenv() returned.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    // An empty old_ means the variable was not set before, so it is removed again and not left as
    // an empty string.
    ~ScopedEnv() { Set(old_); }

  private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

// The platform decides which variable counts: with both set, "xcb" gives "x11-:0" and "wayland"
// gives "wayland-1". The screen number is dropped, so ":0.1" and ":0" are one display, and
// "unix:3.0" becomes ":3" while a remote host stays in the name.
TEST(DisplayNameTest, NamesTheDisplayOfThePlatformOnce) {
    const struct {
        const char* label;
        const char* platform;
        std::optional<std::string> x;
        std::optional<std::string> wayland;
        std::string expected;
    } kCases[] = {
        {"X display", "xcb", ":0", "wayland-0", "x11-:0"},
        {"X display with its screen", "xcb", ":0.1", std::nullopt, "x11-:0"},
        {"the local connection named", "xcb", "unix:3.0", std::nullopt, "x11-:3"},
        {"a forwarded display", "xcb", "localhost:10.0", std::nullopt, "x11-localhost:10"},
        {"a name with a slash", "xcb", "a/b:0", std::nullopt, "x11-a%2Fb:0"},
        {"Wayland socket", "wayland", ":0", "wayland-1", "wayland-1"},
        {"Wayland's default socket", "wayland-egl", std::nullopt, std::nullopt, "wayland-0"},
        {"no display", "offscreen", ":0", "wayland-0", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        const ScopedEnv x("DISPLAY", c.x);
        const ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(DisplayName(QString::fromLatin1(c.platform)).toStdString(), c.expected);
    }
}

}  // namespace
