// Balancing RTF ends on any bytes, leaves what does not begin as RTF as it
// is, and otherwise only leaves out blanks and closing braces and adds
// closing braces at the end: no text is lost or made up.
#include "RtfGroupBalance.h"
#include "RtfReaderLimits.h"
#include "RtfTokens.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string balanced = BalancedRtf(bytes);
    if (balanced != BalancedRtf(bytes))
        std::abort();
    const std::size_t start = std::min(bytes.find_first_not_of(" \t\r\n}"), bytes.size());
    if (!BeginsAsRtf(bytes.substr(start))) {
        if (balanced != bytes)
            std::abort();
        return 0;
    }
    if (!BeginsAsRtf(balanced))
        std::abort();
    // The input, read along the output: every other byte of the output is
    // a closing brace, and every input byte left out is one too.
    std::size_t at = start;
    for (const char c : balanced) {
        while (at < bytes.size() && bytes[at] != c) {
            if (bytes[at] != '}')
                std::abort();
            ++at;
        }
        if (at < bytes.size())
            ++at;
        else if (c != '}')
            std::abort();
    }
    for (; at < bytes.size(); ++at)
        if (bytes[at] != '}')
            std::abort();
    RichEditCanReadRtf(balanced);
    return 0;
}
