#include "LongLines.h"

#include <algorithm>
#include <string_view>

namespace {
// Where the piece of line that starts at `start` ends: after a blank in its
// second half, else after its last single-byte character.
std::size_t PieceEnd(std::string_view line, std::size_t start)
{
    const std::size_t end = start + LinePieceLength;
    for (std::size_t cut = end; cut > start + LinePieceLength / 2; --cut)
        if (line[cut - 1] == ' ' || line[cut - 1] == '\t')
            return cut;
    for (std::size_t cut = end; cut > start; --cut)
        if (static_cast<unsigned char>(line[cut - 1]) < 0x80)
            return cut;
    return end;
}

void AppendInPieces(std::string& out, std::string_view line)
{
    std::size_t start = 0;
    while (line.size() - start > LinePieceLength) {
        const std::size_t end = PieceEnd(line, start);
        out.append(line.substr(start, end - start));
        out += "\r\n";
        start = end;
    }
    out.append(line.substr(start));
}
} // namespace

std::string BreakLongLines(std::string text)
{
    const std::string_view all(text);
    std::string out;
    // The bytes of `all` before this are in `out` already.
    std::size_t copied = 0;
    for (std::size_t lineStart = 0; lineStart < all.size();) {
        const std::size_t lineEnd = std::min(all.find_first_of("\r\n", lineStart), all.size());
        if (lineEnd - lineStart > LongestKeptLine) {
            if (copied == 0)
                out.reserve(all.size() + all.size() / LinePieceLength * 2);
            out.append(all.substr(copied, lineStart - copied));
            AppendInPieces(out, all.substr(lineStart, lineEnd - lineStart));
            copied = lineEnd;
        }
        lineStart = std::min(all.find_first_not_of("\r\n", lineEnd), all.size());
    }
    if (copied == 0)
        return text;
    out.append(all.substr(copied));
    return out;
}
