// What a screen reader reads of a caption.
#include "toolkit/spoken_text.h"

#include <gtest/gtest.h>

namespace morvane::toolkit {
namespace {

// Line ends and tabs count as blanks, and a run of blanks becomes one space. A single "&" goes
// while "&&" leaves one. The blank left before a dropped mark is trimmed too: "ends with &" gives
// "ends with".
TEST(SpokenText, OneTrimmedLineWithoutAccessLetterMarks) {
    const struct {
        const char* caption;
        const char* spoken;
    } cases[] = {
        {" Scheme Options ", "Scheme Options"},
        {"Morvane 2.0    (c) 2001-2026\rVelquist", "Morvane 2.0 (c) 2001-2026 Velquist"},
        {"two\r\nlines\n", "two lines"},
        {"\t tabbed \t", "tabbed"},
        {"&Apply", "Apply"},
        {"Salt && Pepper", "Salt & Pepper"},
        {"Fix position on :", "Fix position on :"},
        {"   ", ""},
        {"", ""},
        {"ends with &", "ends with"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpokenText(c.caption), c.spoken) << '"' << c.caption << '"';
}

}  // namespace
}  // namespace morvane::toolkit
