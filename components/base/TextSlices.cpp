#include "TextSlices.h"

// Cuts a text into views over it, each made of whole lines; the inner loop adds one line per pass
// until the line or byte limit is reached.
std::vector<std::string_view> TextSlices(std::string_view text, std::size_t mostLines, std::size_t mostBytes)
{
    std::vector<std::string_view> slices;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        std::size_t lines = 0;
        while (end < text.size() && lines < mostLines && end - start < mostBytes) {
            const std::size_t lineBreak = text.find_first_of("\r\n", end);
            if (lineBreak == std::string_view::npos)
                end = text.size();
            else
                end = text.substr(lineBreak, 2) == "\r\n" ? lineBreak + 2 : lineBreak + 1;
            ++lines;
        }
        slices.push_back(text.substr(start, end - start));
        start = end;
    }
    if (slices.empty())
        slices.emplace_back();
    return slices;
}
