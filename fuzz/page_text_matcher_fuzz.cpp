// Feeds arbitrary page texts and search texts to the page text matcher and
// compares it with a plain search, position by position: its first and last
// match must be the plain search's, and it must say "maybe" wherever one
// exists.
//
// Input: one byte of options (bit 0 match case, bit 1 whole words, bit 2 a
// fold that links two high bytes as well), one byte of search text length,
// the search text, then the page text.

#include "PageTextMatcher.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {
bool IsWordCharacter(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool SameAt(std::string_view page, std::size_t at, const std::string& text, const TCaseFold& fold)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (fold[static_cast<unsigned char>(page[at + i])] != fold[static_cast<unsigned char>(text[i])])
            return false;
    }
    return true;
}

// Every match whose neighbours are no word characters (when whole words
// are asked for), in order.
std::vector<std::size_t> PlainSearch(std::string_view page, const std::string& text, bool whole,
                                     const TCaseFold& fold)
{
    std::vector<std::size_t> found;
    for (std::size_t at = 0; at + text.size() <= page.size(); ++at) {
        if (!SameAt(page, at, text, fold))
            continue;
        const std::size_t end = at + text.size();
        const bool before = at > 0 && IsWordCharacter(static_cast<unsigned char>(page[at - 1]));
        const bool after = end < page.size() && IsWordCharacter(static_cast<unsigned char>(page[end]));
        if (!whole || (!before && !after))
            found.push_back(at);
    }
    return found;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const bool matchCase = data[0] & 1;
    const bool whole = data[0] & 2;
    const std::size_t length = data[1];
    if (size - 2 < length)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 2), length);
    const std::string_view page(reinterpret_cast<const char*>(data + 2 + length), size - 2 - length);

    TCodePageLetters letters = AsciiLetters();
    TCaseFold& fold = letters.fold;
    if (data[0] & 4) {
        std::array<unsigned char, 256> upper{};
        std::array<unsigned char, 256> lower{};
        for (std::size_t c = 0; c < 256; ++c)
            upper[c] = lower[c] = static_cast<unsigned char>(c);
        upper[0xE9] = 0xC9;
        lower[0xC9] = 0xE9;
        fold = CaseFoldOf(upper, lower);
    }
    const TPageTextMatcher matcher(text, matchCase, whole, letters);
    const bool mayHold = matcher.MayHold(page);
    if (text.empty()) {
        if (mayHold)
            std::abort();
        return 0;
    }
    const bool holdsLineBreak = text.find_first_of("\r\n") != std::string::npos;
    if (holdsLineBreak && !mayHold)
        std::abort();
    TCaseFold used = fold;
    if (matchCase) {
        for (std::size_t c = 0; c < 256; ++c)
            used[c] = static_cast<unsigned char>(c);
    }
    const std::vector<std::size_t> plain = PlainSearch(page, text, whole, used);
    const std::size_t first = plain.empty() ? TPageTextMatcher::npos : plain.front();
    const std::size_t last = plain.empty() ? TPageTextMatcher::npos : plain.back();
    if ((!holdsLineBreak && mayHold != !plain.empty()) || matcher.Find(page, 0, page.size()) != first ||
        matcher.FindLast(page, page.size()) != last)
        std::abort();
    return 0;
}
