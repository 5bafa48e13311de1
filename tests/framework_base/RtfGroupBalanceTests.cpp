// RTF cut short or with a brace too many is given the braces the reader
// needs to read it whole; everything else passes as it is.
#include "RtfGroupBalance.h"

#include <gtest/gtest.h>

#include <string>

TEST(RtfGroupBalance, ClosesWhatIsOpenAndDropsStrayClosingBraces)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string balanced;
    };
    // Closing braces that are missing are added at the end. A closing brace is dropped if it comes
    // before the opening one or would close the document before its end. Escaped braces, \' hex
    // and the N bytes after \binN are not counted, even when N runs past the end. Text after the
    // final brace stays, and input that does not start as RTF passes unchanged.
    const Case cases[] = {
        {"balanced", "{\\rtf1 {\\b a} b}", "{\\rtf1 {\\b a} b}"},
        {"one brace missing", "{\\rtf1 {\\b a} b", "{\\rtf1 {\\b a} b}"},
        {"two braces missing", "{\\rtf1 {\\b a b", "{\\rtf1 {\\b a b}}"},
        {"a stray brace and blanks first", "}\r\n }{\\rtf1 a}", "{\\rtf1 a}"},
        {"the document closed early", "{\\rtf1 }{\\b a} b}", "{\\rtf1 {\\b a} b}"},
        {"a group closed twice", "{\\rtf1 {\\b a}} b\\par c}", "{\\rtf1 {\\b a} b\\par c}"},
        {"text after the end", "{\\rtf1 a}\r\nafter", "{\\rtf1 a}\r\nafter"},
        {"escaped braces are text", "{\\rtf1 \\{a\\} \\\\", "{\\rtf1 \\{a\\} \\\\}"},
        {"a hex character", "{\\rtf1 \\'7d", "{\\rtf1 \\'7d}"},
        {"braces in a binary run", "{\\rtf1 {\\pict\\bin4 }}}}x}", "{\\rtf1 {\\pict\\bin4 }}}}x}}"},
        {"a binary run past the end", "{\\rtf1 \\bin999 {{", "{\\rtf1 \\bin999 {{}"},
        {"unicode RTF", "{\\urtf1 a", "{\\urtf1 a}"},
        {"not RTF", "}plain {text", "}plain {text"},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.balanced, BalancedRtf(c.bytes));
    }
}
