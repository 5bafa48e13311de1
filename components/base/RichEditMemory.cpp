#include "RichEditMemory.h"

#include "LongLines.h"

namespace {
constexpr std::size_t BytesPerByte = 50;
constexpr std::size_t BytesPerLine = 2700;
constexpr std::size_t BytesPerRun = 850;

enum class CharKind { Blank, Letter, Digit, Other };

CharKind KindOf(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ')
        return CharKind::Blank;
    if (byte >= 0x80 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'))
        return CharKind::Letter;
    if (byte >= '0' && byte <= '9')
        return CharKind::Digit;
    return CharKind::Other;
}

// Adds up the text's cost a character at a time; `at` says where the cost
// first goes over the budget, or the text's length.
class HeldBytesTally {
public:
    explicit HeldBytesTally(std::size_t budget) : budget_(budget) {}

    // False once the text up to and including c is over the budget.
    bool Add(char c)
    {
        held_ += BytesPerByte;
        if (c == '\n') {
            EndLine();
        } else if (c != '\r') {
            ++column_;
            const CharKind kind = KindOf(c);
            if (kind != CharKind::Blank) {
                if (kind != last_)
                    held_ += BytesPerRun;
                last_ = kind;
            }
        }
        return held_ + LineCost() <= budget_;
    }
    // What the text added so far costs, its last line included.
    std::size_t Held() const { return held_ + LineCost(); }
    void EndLine()
    {
        held_ += LineCost();
        column_ = 0;
        last_ = CharKind::Blank;
    }

private:
    // A line over the longest kept goes in as lines of about a piece each.
    std::size_t LineCost() const
    {
        const std::size_t lines = column_ > LongestKeptLine ? column_ / LinePieceLength + 1 : 1;
        return lines * BytesPerLine;
    }

    std::size_t budget_;
    std::size_t held_ = 0;
    std::size_t column_ = 0;
    CharKind last_ = CharKind::Blank;
};
}

std::size_t RichEditHeldBytes(std::string_view text)
{
    HeldBytesTally tally(static_cast<std::size_t>(-1));
    for (const char c : text)
        tally.Add(c);
    return tally.Held();
}

std::size_t RichEditPartWithin(std::string_view text, std::size_t budget)
{
    HeldBytesTally tally(budget);
    std::size_t lineEnd = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!tally.Add(text[at])) {
            if (lineEnd > 0)
                return lineEnd;
            // One line longer than the budget: cut it, never inside a
            // double-byte character.
            while (at > 0 && static_cast<unsigned char>(text[at - 1]) >= 0x80)
                --at;
            return at;
        }
        if (text[at] == '\n')
            lineEnd = at + 1;
    }
    return text.size();
}
