// Cutting long RTF paragraphs ends on any bytes and only puts paragraph marks
// in: taking them out gives the input back. The input is also tried as the
// text of a document, repeated into a paragraph long enough to be cut.
#include "LongLines.h"
#include "RtfLongParagraphs.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
void CheckOnlyMarksAdded(std::string_view in)
{
    const std::string out = WithLongRtfParagraphsCut(in);
    constexpr std::string_view Mark = "\\par ";
    std::size_t i = 0;
    std::size_t j = 0;
    while (j < out.size()) {
        if (i < in.size() && out[j] == in[i]) {
            ++i;
            ++j;
        } else if (std::string_view(out).substr(j, Mark.size()) == Mark) {
            j += Mark.size();
        } else {
            std::abort();
        }
    }
    if (i != in.size())
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckOnlyMarksAdded(bytes);
    if (size == 0)
        return 0;
    std::string document = "{\\rtf1\\ansi ";
    while (document.size() < LongestKeptLine + 2 * LinePieceLength)
        document.append(bytes);
    document += '}';
    CheckOnlyMarksAdded(document);
    return 0;
}
