// Plain text as RTF in the frame the control wrote for a sample: the bytes the
// control gives for the same text (the Windows tests compare the two).
#include "PlainTextRtf.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Everything the control writes before the first character of text.
const std::string Head = "{\\rtf1\\ansi{\\fonttbl{\\f0 Sans;}}\r\n\\pard\\f0 ";
// The sample text is "Qz7", a line break, "Qz8" and a final line break. The last break leaves an
// empty paragraph before the closing brace.
const std::string SampleRtf = Head + "Qz7\\par\r\nQz8\\par\r\n\\par\r\n}";

// value() throws if RtfFrameOf finds no frame, so the tests below rely on the sample parsing.
RtfFrame Frame() { return RtfFrameOf(SampleRtf).value(); }
} // namespace

TEST(PlainTextRtf, TheFrameIsWhatSurroundsTheSamplesLines)
{
    const RtfFrame frame = Frame();
    EXPECT_EQ(frame.head, Head);
    EXPECT_EQ(frame.paragraphEnd, "\\par\r\n");
    EXPECT_EQ(frame.tail, "\\par\r\n}");
}

TEST(PlainTextRtf, RtfThatDoesNotHoldTheSampleAsTwoParagraphsGivesNoFrame)
{
    // Each RTF breaks one requirement: it has no sample at all, it has the lines swapped, it lacks
    // the break between them, it lacks the last paragraph end, or it lacks the closing brace.
    for (const std::string& rtf : {std::string("{\\rtf1 }"), Head + "Qz8\\par\r\nQz7\\par\r\n}", Head + "Qz7Qz8\\par\r\n}",
                                  Head + "Qz7\\par\r\nQz8}", Head + "Qz7\\par\r\nQz8\\par\r\n"})
        EXPECT_FALSE(RtfFrameOf(rtf).has_value()) << rtf;
}

TEST(PlainTextRtf, EveryLineBreakEndsAParagraphAndTheTextIsEscapedAsTheControlDoes)
{
    const struct {
        std::string text;
        std::string body;
    } cases[] = {
        {"", ""},
        {"a\r\n", "a\\par\r\n"},
        {"a\r\nb\rc\nd", "a\\par\r\nb\\par\r\nc\\par\r\nd"},
        {"\r\n\r\n", "\\par\r\n\\par\r\n"},
        {"{x} \\ y", "\\{x\\} \\\\ y"},
        {"\tA\tb", "\\tab A\\tab b"},
        {"\x80\xe9\xff", "\\'80\\'e9\\'ff"},
        {"\f\x01\x7f", "\f\x01\x7f"},
        {std::string("a\0b", 3), "ab"},
    };
    // Each of "\r\n", "\r" and "\n" makes one paragraph end. Braces and backslashes are escaped,
    // tabs become \tab and bytes from 0x80 up become \' hex. Other control bytes pass through,
    // apart from NUL, which is dropped.
    for (const auto& c : cases)
        EXPECT_EQ(TextAsRtf(c.text, Frame()), Head + c.body + "\\par\r\n}") << c.text;
}

TEST(PlainTextRtf, ALongTextComesInBoundedPiecesThatMakeTheWhole)
{
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text += "line {" + std::to_string(i) + "}\r\n";
    std::string joined;
    std::size_t largest = 0;
    // WriteTextAsRtf hands its output to the callback piece by piece. Joined, the pieces must
    // equal TextAsRtf's single string: here that is over 700000 bytes, with no piece reaching
    // 70000.
    WriteTextAsRtf(text, Frame(), [&](std::string_view piece) {
        joined += piece;
        largest = std::max(largest, piece.size());
    });
    EXPECT_EQ(joined, TextAsRtf(text, Frame()));
    EXPECT_GT(joined.size(), 700000u);
    EXPECT_LT(largest, 70000u);
}
