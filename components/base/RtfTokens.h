#pragma once
// The smallest pieces of RTF, as the readers of this folder step over them.

#include <cstddef>
#include <string_view>

// Whether the bytes begin as RTF does ("{\rtf" or "{\urtf").
bool BeginsAsRtf(std::string_view bytes);

bool IsRtfLetter(char c);
bool IsRtfDigit(char c);

// A control word or symbol: what follows its backslash, the word's letters
// (empty for a symbol such as \' or \{), its parameter, and where the next
// token starts. The bytes of a binary run (\binN) are data, braces included,
// and are stepped over with it.
struct RtfControl {
    std::string_view word;
    bool hasParameter = false;
    long long parameter = 0;
    // The character of a symbol (\' \{ \~ ...); 0 for a word.
    char symbol = 0;
    std::size_t end = 0;
};

// The control whose backslash is at `at`.
RtfControl ReadRtfControl(std::string_view bytes, std::size_t at);
