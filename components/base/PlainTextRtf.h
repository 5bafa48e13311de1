#pragma once
// Plain text as RTF, byte for byte as the rich edit control writes a text of
// one format, without putting the text into the control: the control takes
// time and memory growing far faster than the text to hold a long one in
// rich-text mode (hundreds of megabytes for a megabyte, and a fault beyond).
// What the control writes around the text (its header with the font, the
// paragraph marks, the closing brace) is learned from its RTF of a sample.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct RtfFrame {
    // Everything before the first paragraph's text.
    std::string head;
    // Between the text of one paragraph and the next.
    std::string paragraphEnd;
    // Everything after the last paragraph's text.
    std::string tail;
};

// Two lines for the control to write, each of letters no RTF header holds in
// this order; the break after the second begins the empty last paragraph,
// as every text put in line by line ends.
inline constexpr std::string_view RtfFrameSample = "Qz7\r\nQz8\r\n";

// The frame around the sample's paragraphs in the control's RTF of it; none
// when the RTF does not hold them as two plain paragraphs.
std::optional<RtfFrame> RtfFrameOf(std::string_view sampleRtf);

// The text with every line break (CR LF, a lone CR or LF) a paragraph, each
// paragraph's text escaped as the control escapes it and without NULs,
// handed to write in pieces of a bounded size.
void WriteTextAsRtf(std::string_view text, const RtfFrame& frame,
                    const std::function<void(std::string_view bytes)>& write);

// The same, whole.
std::string TextAsRtf(std::string_view text, const RtfFrame& frame);
