#pragma once
// Finds a search text in a text byte by byte, with the letter case and the
// word boundaries of a single-byte code page, forward or backward; and
// decides quickly which page text may hold it, so that a search over a whole
// outline loads only those pages. The edit control's own search takes only A
// to Z for one another under Wine, so matching is done here, with the
// system's case mapping, wherever text is searched.
//
// Portable: the caller gives the letters of its code page.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// For each byte, the byte it is compared as when letter case does not
// matter: every byte that may be the same letter in the other case maps to
// one byte.
using TCaseFold = std::array<unsigned char, 256>;
// For each byte, whether it is a letter or a digit: a whole-word match has
// none of these beside it.
using TWordCharacters = std::array<bool, 256>;

// What a search needs to know of a code page's bytes.
struct TCodePageLetters {
    TCaseFold fold;
    TWordCharacters wordCharacters;
};

// The fold of A to Z and a to z only; every other byte is itself.
TCaseFold AsciiCaseFold();
// That fold, with the digits and the letters A to Z and a to z as the word
// characters.
TCodePageLetters AsciiLetters();
// The fold of a code page whose upper and lower case mappings are given as
// tables: bytes linked by either mapping, directly or through another byte,
// fold together.
TCaseFold CaseFoldOf(const std::array<unsigned char, 256>& upper, const std::array<unsigned char, 256>& lower);

class TPageTextMatcher {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    TPageTextMatcher(const std::string& text, bool matchCase, bool wholeWord, const TCodePageLetters& letters);

    // Where the first match starts that starts at or after from and ends at
    // or before end, or npos. An empty search text matches nowhere.
    std::size_t Find(std::string_view page, std::size_t from, std::size_t end) const;
    // Where the last match starts that ends at or before end, or npos.
    std::size_t FindLast(std::string_view page, std::size_t end) const;
    // False only when page certainly holds no match. A search text with a
    // line break may match where a page's stored line ends differ from the
    // ones a control holds, so any page may hold it.
    bool MayHold(std::string_view page) const;

private:
    bool Folded(unsigned char a, unsigned char b) const { return fold_[a] == fold_[b]; }
    bool MatchesAt(std::string_view page, std::size_t at) const;
    bool WordBoundaryAllows(std::string_view page, std::size_t at) const;
    bool IsWordCharacter(char c) const { return wordCharacters_[static_cast<unsigned char>(c)]; }

    std::string text_;
    bool wholeWord_;
    TCaseFold fold_;
    TWordCharacters wordCharacters_;
    // Horspool's shift for each folded byte.
    std::array<std::size_t, 256> shift_{};
    bool holdsLineBreak_ = false;
};
