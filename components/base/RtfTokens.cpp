/*
 * Tells whether bytes begin as RTF, and reads one control word or symbol at a time for the RTF
 * readers. ReadRtfControl takes the index of a backslash and returns the parsed control with
 * `end`, where the next token starts, so a caller walks the RTF by jumping to each control's end.
 */
#include "RtfTokens.h"

#include <algorithm>

bool BeginsAsRtf(std::string_view bytes) { return bytes.starts_with("{\\rtf") || bytes.starts_with("{\\urtf"); }

bool IsRtfLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsRtfDigit(char c) { return c >= '0' && c <= '9'; }

RtfControl ReadRtfControl(std::string_view bytes, std::size_t at)
{
    RtfControl control;
    std::size_t position = at + 1;
    // A backslash as the last byte yields an empty control whose end lies one past the bytes'
    // size.
    if (position >= bytes.size()) {
        control.end = position;
        return control;
    }
    if (!IsRtfLetter(bytes[position])) {
        control.symbol = bytes[position];
        // "\'" takes its two hex digits with it, but never reaches past the bytes' end.
        control.end = control.symbol == '\'' ? std::min(position + 3, bytes.size()) : position + 1;
        return control;
    }
    const std::size_t wordStart = position;
    while (position < bytes.size() && IsRtfLetter(bytes[position]))
        ++position;
    control.word = bytes.substr(wordStart, position - wordStart);
    const bool negative = position < bytes.size() && bytes[position] == '-';
    if (negative)
        ++position;
    // Kept within the bytes' size: a parameter counts bytes at the most.
    const auto ceiling = static_cast<long long>(bytes.size());
    while (position < bytes.size() && IsRtfDigit(bytes[position])) {
        control.hasParameter = true;
        // Capping at the size keeps a long digit run from overflowing: "\bin99999999999" within 20
        // bytes reads 20.
        control.parameter = std::min(control.parameter * 10 + (bytes[position] - '0'), ceiling);
        ++position;
    }
    if (negative)
        control.parameter = -control.parameter;
    if (position < bytes.size() && bytes[position] == ' ')
        ++position;
    // Only a positive count is stepped over as binary data.
    if (control.word == "bin" && control.parameter > 0)
        position += std::min(static_cast<std::size_t>(control.parameter), bytes.size() - position);
    control.end = position;
    return control;
}
