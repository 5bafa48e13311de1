/*
 * Tests RichEditHeldBytes, which gives a byte estimate for a text, and RichEditPartWithin, which
 * gives the length of the longest leading part whose estimate fits a budget. Texts whose character
 * kinds alternate must be estimated at several times the cost of prose. A part may end only at a
 * line end, or else between characters.
 */
#include "RichEditMemory.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Appends whole copies of piece until the length reaches bytes, so the result can be longer than
// bytes.
std::string Repeated(const std::string& piece, std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += piece;
    return text;
}
} // namespace

TEST(RichEditMemory, LettersDigitsAndPunctuationTakingTurnsCostSeveralTimesProse)
{
    const std::size_t size = 64 * 1024;
    const std::size_t prose = RichEditHeldBytes(Repeated("the outline holds many words between the lines of its pages, and more words here\r\n", size));
    const std::size_t base64 = RichEditHeldBytes(Repeated("aB3+x9Qz/7Kp", size));
    const std::size_t json = RichEditHeldBytes(Repeated("{\"id\":12,\"ok\":true},", size));
    EXPECT_GT(prose, 80 * size);
    EXPECT_GT(base64, 3 * prose);
    EXPECT_GT(json, 3 * prose);
}

TEST(RichEditMemory, APartEndsAtALineEndOrOutsideADoubleByteCharacter)
{
    const std::string lines = "first line\r\nsecond line\r\nthird line\r\n";
    const std::string oneLine = Repeated("ab\x82\xA0", 400);
    struct Case {
        const char* name;
        std::string text;
        std::size_t budget;
        std::size_t part;
    };
    // "first line\r\nsecond line\r\n" is 25 bytes, and 10 extra bytes are too few for the third
    // line. In oneLine, byte 102 starts a two-byte pair that a cut at 103 would split, so the part
    // stops at 102, after a 'b'.
    const Case cases[] = {
        {"all fits", lines, RichEditHeldBytes(lines), lines.size()},
        {"two lines fit", lines, RichEditHeldBytes(lines.substr(0, 25)) + 10, 25},
        {"not even a line fits: a single-byte character ends it", oneLine, RichEditHeldBytes(oneLine.substr(0, 103)),
         102},
        {"nothing fits", lines, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.part, RichEditPartWithin(c.text, c.budget));
    }
}
