/*
 * Builds the ANSI code page's case fold and word characters once, on first call, by passing each
 * of the 256 bytes through the system's case mapping and letter test; also reports whether that
 * code page is single-byte.
 */
#include "SystemLetters.h"

#include <windows.h>

namespace {
TCodePageLetters MakeSystemLetters()
{
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
    TCodePageLetters letters{};
    for (size_t c = 0; c < 256; ++c) {
        char one[2] = {static_cast<char>(c), 0};
        CharUpperBuffA(one, 1);
        upper[c] = static_cast<unsigned char>(one[0]);
        one[0] = static_cast<char>(c);
        CharLowerBuffA(one, 1);
        lower[c] = static_cast<unsigned char>(one[0]);
        // Byte 0 is never a word character, whatever the system says of it.
        letters.wordCharacters[c] = c != 0 && IsCharAlphaNumericA(static_cast<CHAR>(c));
    }
    letters.fold = CaseFoldOf(upper, lower);
    return letters;
}
}

const TCodePageLetters& SystemLetters()
{
    static const TCodePageLetters letters = MakeSystemLetters();
    return letters;
}

bool SingleByteCodePage()
{
    CPINFO info{};
    return GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
}
