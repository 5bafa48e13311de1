#include "PlainTextRtf.h"

namespace {
constexpr std::size_t PieceBytes = 64 * 1024;

void AppendEscaped(std::string& out, char c)
{
    static const char Hex[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    // The control holds no NUL (a text set into it ends at the first): a
    // page's NUL is left out rather than end the reader of the copy there.
    if (c == '\0')
        return;
    if (c == '{' || c == '}' || c == '\\') {
        out += '\\';
        out += c;
    } else if (c == '\t') {
        out += "\\tab ";
    } else if (byte >= 0x80) {
        out += "\\'";
        out += Hex[byte >> 4];
        out += Hex[byte & 0x0F];
    } else {
        out += c;
    }
}
} // namespace

std::optional<RtfFrame> RtfFrameOf(std::string_view sampleRtf)
{
    const std::size_t firstEnd = RtfFrameSample.find("\r\n");
    const std::string_view first = RtfFrameSample.substr(0, firstEnd);
    const std::string_view second = RtfFrameSample.substr(firstEnd + 2, RtfFrameSample.size() - firstEnd - 4);
    // The text comes after the header: the last of each is the text's own.
    const std::size_t secondAt = sampleRtf.rfind(second);
    if (secondAt == std::string_view::npos)
        return std::nullopt;
    const std::size_t firstAt = sampleRtf.rfind(first, secondAt);
    if (firstAt == std::string_view::npos || firstAt + first.size() >= secondAt)
        return std::nullopt;
    RtfFrame frame;
    frame.head = sampleRtf.substr(0, firstAt);
    frame.paragraphEnd = sampleRtf.substr(firstAt + first.size(), secondAt - firstAt - first.size());
    // The second line's end, then the empty last paragraph.
    const std::string_view rest = sampleRtf.substr(secondAt + second.size());
    if (!rest.starts_with(frame.paragraphEnd) || rest.size() == frame.paragraphEnd.size())
        return std::nullopt;
    frame.tail = rest.substr(frame.paragraphEnd.size());
    return frame;
}

void WriteTextAsRtf(std::string_view text, const RtfFrame& frame,
                    const std::function<void(std::string_view bytes)>& write)
{
    std::string piece = frame.head;
    piece.reserve(PieceBytes + 64);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            piece += frame.paragraphEnd;
        } else {
            AppendEscaped(piece, c);
        }
        if (piece.size() >= PieceBytes) {
            write(piece);
            piece.clear();
        }
    }
    piece += frame.tail;
    write(piece);
}

std::string TextAsRtf(std::string_view text, const RtfFrame& frame)
{
    std::string rtf;
    WriteTextAsRtf(text, frame, [&rtf](std::string_view bytes) { rtf += bytes; });
    return rtf;
}
