#include "RtfGroupBalance.h"

#include <algorithm>
#include <cstddef>

namespace {
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Past the control word or symbol whose backslash is at `at`. The bytes of
// a binary run (\binN) are data, braces included, and are passed over too.
std::size_t PastControl(std::string_view bytes, std::size_t at)
{
    std::size_t position = at + 1;
    if (position >= bytes.size())
        return position;
    if (!IsLetter(bytes[position]))
        return bytes[position] == '\'' ? std::min(position + 3, bytes.size()) : position + 1;
    const std::size_t wordStart = position;
    while (position < bytes.size() && IsLetter(bytes[position]))
        ++position;
    const std::string_view word = bytes.substr(wordStart, position - wordStart);
    if (position < bytes.size() && bytes[position] == '-')
        ++position;
    std::size_t parameter = 0;
    while (position < bytes.size() && IsDigit(bytes[position])) {
        parameter = std::min<std::size_t>(parameter * 10 + static_cast<std::size_t>(bytes[position] - '0'), bytes.size());
        ++position;
    }
    if (position < bytes.size() && bytes[position] == ' ')
        ++position;
    if (word == "bin")
        position += std::min(parameter, bytes.size() - position);
    return position;
}
} // namespace

bool BeginsAsRtf(std::string_view bytes) { return bytes.starts_with("{\\rtf") || bytes.starts_with("{\\urtf"); }

std::string BalancedRtf(std::string_view bytes)
{
    const std::size_t start = std::min(bytes.find_first_not_of(" \t\r\n}"), bytes.size());
    if (!BeginsAsRtf(bytes.substr(start)))
        return std::string(bytes);
    std::string balanced;
    balanced.reserve(bytes.size() + 8);
    std::size_t copied = start;
    std::size_t depth = 0;
    // A closing brace that ends the document is stray while markup (a group
    // or a control word) still follows it; text after the end is what the
    // control leaves unread anyway.
    const std::size_t lastMarkup = bytes.find_last_of("{\\");
    for (std::size_t position = start; position < bytes.size();) {
        const char c = bytes[position];
        if (c == '\\') {
            position = PastControl(bytes, position);
        } else if (c == '{') {
            ++depth;
            ++position;
        } else if (c == '}' && depth == 1 && lastMarkup > position) {
            balanced.append(bytes.substr(copied, position - copied));
            copied = ++position;
        } else if (c == '}') {
            ++position;
            if (--depth == 0)
                break;
        } else {
            ++position;
        }
    }
    balanced.append(bytes.substr(copied));
    balanced.append(depth, '}');
    return balanced;
}
