// Any text written as RTF in a frame like the control's reads back as the text
// with every line break a CR LF and no NULs; any bytes taken for the control's RTF of the
// sample give no frame or one that writes.
#include "PlainTextRtf.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
const RtfFrame Frame{"{\\rtf1\\ansi\\pard\\f0 ", "\\par\r\n", "\\par\r\n}"};

int HexDigit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// The text of the body, its escapes and paragraph marks undone.
std::string TextOf(std::string_view body)
{
    std::string text;
    for (std::size_t i = 0; i < body.size();) {
        if (body.substr(i).starts_with(Frame.paragraphEnd)) {
            text += "\r\n";
            i += Frame.paragraphEnd.size();
        } else if (body.substr(i).starts_with("\\tab ")) {
            text += '\t';
            i += 5;
        } else if (body.substr(i).starts_with("\\'") && i + 3 < body.size()) {
            text += static_cast<char>(HexDigit(body[i + 2]) * 16 + HexDigit(body[i + 3]));
            i += 4;
        } else if (body[i] == '\\' && i + 1 < body.size()) {
            text += body[i + 1];
            i += 2;
        } else {
            text += body[i++];
        }
    }
    return text;
}

std::string WithCrLfBreaks(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else if (text[i] != '\0') {
            out += text[i];
        }
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string rtf = TextAsRtf(bytes, Frame);
    if (!rtf.starts_with(Frame.head) || !rtf.ends_with(Frame.tail))
        std::abort();
    const std::string_view body =
        std::string_view(rtf).substr(Frame.head.size(), rtf.size() - Frame.head.size() - Frame.tail.size());
    if (TextOf(body) != WithCrLfBreaks(bytes))
        std::abort();
    if (const std::optional<RtfFrame> frame = RtfFrameOf(bytes))
        TextAsRtf("a\r\nb", *frame);
    return 0;
}
