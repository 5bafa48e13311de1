/*
 * Builds case folds and word-character tables for a code page and searches page text with them. A
 * matcher folds its search text once and keeps Horspool shifts keyed by folded byte. Find steps
 * forward by those shifts, FindLast tries every start backward, and both accept a start only when
 * each byte folds equal and the whole-word test passes.
 */
#include "PageTextMatcher.h"

#include <algorithm>
#include <numeric>

namespace {
bool IsAsciiWordCharacter(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Returns the root of c's set, halving the path as it climbs: each visited byte is pointed at its
// grandparent.
unsigned char Root(std::array<unsigned char, 256>& parent, unsigned char c)
{
    while (parent[c] != c)
        c = parent[c] = parent[parent[c]];
    return c;
}
}

TCaseFold AsciiCaseFold()
{
    TCaseFold fold{};
    for (int c = 0; c < 256; ++c)
        fold[static_cast<size_t>(c)] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return fold;
}

TCodePageLetters AsciiLetters()
{
    TCodePageLetters letters{AsciiCaseFold(), {}};
    for (size_t c = 0; c < 256; ++c)
        letters.wordCharacters[c] = IsAsciiWordCharacter(static_cast<unsigned char>(c));
    return letters;
}

TCaseFold CaseFoldOf(const std::array<unsigned char, 256>& upper, const std::array<unsigned char, 256>& lower)
{
    // Union-find over the bytes: each mapping links a byte to its image.
    std::array<unsigned char, 256> parent{};
    std::iota(parent.begin(), parent.end(), static_cast<unsigned char>(0));
    const TCaseFold ascii = AsciiCaseFold();
    for (size_t c = 0; c < 256; ++c) {
        // A byte is joined with its upper image, its lower image and its ASCII fold, so A to Z and
        // a to z always fold together.
        for (unsigned char image : {upper[c], lower[c], ascii[c]}) {
            const unsigned char a = Root(parent, static_cast<unsigned char>(c));
            const unsigned char b = Root(parent, image);
            // The smaller root wins, so each byte folds to the least byte of its set: with A
            // (0x41) and a (0x61) linked, both fold to 0x41.
            if (a != b)
                parent[std::max(a, b)] = std::min(a, b);
        }
    }
    TCaseFold fold{};
    for (size_t c = 0; c < 256; ++c)
        fold[c] = Root(parent, static_cast<unsigned char>(c));
    return fold;
}

TPageTextMatcher::TPageTextMatcher(const std::string& text, bool matchCase, bool wholeWord,
                                   const TCodePageLetters& letters)
    : text_(text), wholeWord_(wholeWord), wordCharacters_(letters.wordCharacters)
{
    // With matchCase each byte folds to itself, so Folded compares bytes exactly.
    for (size_t c = 0; c < 256; ++c)
        fold_[c] = matchCase ? static_cast<unsigned char>(c) : letters.fold[c];
    holdsLineBreak_ = text_.find_first_of("\r\n") != std::string::npos;
    // A byte absent from the search text shifts by its whole length, as does the last byte unless
    // it also occurs earlier.
    shift_.fill(text_.size());
    for (size_t at = 0; at + 1 < text_.size(); ++at) {
        const unsigned char folded = fold_[static_cast<unsigned char>(text_[at])];
        // Later occurrences overwrite earlier ones: for "abca", 'a' shifts 3, 'b' 2 and 'c' 1.
        shift_[folded] = text_.size() - 1 - at;
    }
}

size_t TPageTextMatcher::Find(std::string_view page, size_t from, size_t end) const
{
    const size_t length = text_.size();
    end = std::min(end, page.size());
    if (length == 0)
        return npos;
    for (size_t at = from; at <= end && end - at >= length;) {
        if (MatchesAt(page, at) && WordBoundaryAllows(page, at))
            return at;
        // Shifts are looked up by the page byte under the search text's last byte and are never
        // below 1.
        at += shift_[fold_[static_cast<unsigned char>(page[at + length - 1])]];
    }
    return npos;
}

size_t TPageTextMatcher::FindLast(std::string_view page, size_t end) const
{
    const size_t length = text_.size();
    end = std::min(end, page.size());
    if (length == 0 || length > end)
        return npos;
    // Starts are tried from end minus length down to 0.
    for (size_t at = end - length + 1; at-- > 0;) {
        if (MatchesAt(page, at) && WordBoundaryAllows(page, at))
            return at;
    }
    return npos;
}

bool TPageTextMatcher::MayHold(std::string_view page) const
{
    if (text_.empty())
        return false;
    return holdsLineBreak_ || Find(page, 0, page.size()) != npos;
}

bool TPageTextMatcher::MatchesAt(std::string_view page, size_t at) const
{
    for (size_t i = text_.size(); i-- > 0;) {
        if (!Folded(static_cast<unsigned char>(page[at + i]), static_cast<unsigned char>(text_[i])))
            return false;
    }
    return true;
}

bool TPageTextMatcher::WordBoundaryAllows(std::string_view page, size_t at) const
{
    if (!wholeWord_)
        return true;
    // A whole word has no letter or digit beside it, whatever it begins or
    // ends with.
    const size_t end = at + text_.size();
    // At either edge of the page the boundary counts as met.
    if (at > 0 && IsWordCharacter(page[at - 1]))
        return false;
    return end >= page.size() || !IsWordCharacter(page[end]);
}
