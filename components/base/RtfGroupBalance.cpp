#include "RtfGroupBalance.h"

#include "RtfTokens.h"

#include <algorithm>
#include <cstddef>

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
            position = ReadRtfControl(bytes, position).end;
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
