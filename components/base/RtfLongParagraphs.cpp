#include "RtfLongParagraphs.h"

#include "LongLines.h"
#include "RtfTokens.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {
// Groups whose text the document does not show, or whose "text" is data.
constexpr std::string_view HiddenDestinations[] = {
    "fonttbl",  "colortbl", "stylesheet", "info",    "pict",    "object",  "themedata", "colorschememapping",
    "datastore", "latentstyles", "listtable", "listoverridetable", "rsidtbl", "xmlnstbl", "filetbl", "revtbl",
    "pgdsctbl", "fldinst",  "header",     "headerl", "headerr", "headerf", "footer",    "footerl",
    "footerr",  "footerf",
};
constexpr std::string_view ParagraphEnds[] = {"par", "line", "sect", "page", "cell", "row", "nestcell", "nestrow"};
// Control words that stand for one character of text.
constexpr std::string_view CharacterWords[] = {"emdash",   "endash",    "bullet",  "lquote",  "rquote",
                                               "ldblquote", "rdblquote", "emspace", "enspace", "qmspace"};

template <std::size_t N>
bool OneOf(std::string_view word, const std::string_view (&words)[N])
{
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// A character of the document's text: where it ends in the bytes, and where
// a paragraph mark may go after it.
struct TextCharacter {
    std::size_t end = 0;
    bool blank = false;
    bool cuttable = false;
};

// Walks the document's text, telling each character and each paragraph's
// end to a visitor: OnCharacter(TextCharacter), OnParagraphEnd().
class RtfTextWalk {
public:
    explicit RtfTextWalk(std::string_view rtf) : rtf_(rtf) {}

    template <class Visitor>
    void Run(Visitor& visitor)
    {
        for (std::size_t at = 0; at < rtf_.size();) {
            const char c = rtf_[at];
            if (c == '{') {
                groups_.push_back(Group{Hidden(), Uc(), true});
                skip_ = 0;
                ++at;
            } else if (c == '}') {
                if (!groups_.empty())
                    groups_.pop_back();
                skip_ = 0;
                ++at;
                // The reader stops where the document's group ends.
                if (groups_.empty())
                    return;
            } else if (c == '\\') {
                const RtfControl control = ReadRtfControl(rtf_, at);
                Control(control, visitor);
                at = control.end;
            } else {
                ++at;
                if (c != '\r' && c != '\n')
                    Character(TextCharacter{at, c == ' ' || c == '\t', static_cast<unsigned char>(c) < 0x80}, visitor);
            }
        }
    }

private:
    struct Group {
        bool hidden = false;
        long long uc = 1;
        bool starting = true;
    };

    bool Hidden() const { return !groups_.empty() && groups_.back().hidden; }
    long long Uc() const { return groups_.empty() ? 1 : groups_.back().uc; }

    template <class Visitor>
    void Control(const RtfControl& control, Visitor& visitor)
    {
        const bool first = !groups_.empty() && std::exchange(groups_.back().starting, false);
        if (first && (control.symbol == '*' || OneOf(control.word, HiddenDestinations)))
            groups_.back().hidden = true;
        if (control.word == "uc" && !groups_.empty())
            groups_.back().uc = std::max(control.parameter, 0LL);
        if (control.symbol == '\r' || control.symbol == '\n' || OneOf(control.word, ParagraphEnds)) {
            skip_ = 0;
            if (!Hidden())
                visitor.OnParagraphEnd();
            return;
        }
        if (control.word == "u" && control.hasParameter) {
            Character(TextCharacter{control.end, false, false}, visitor);
            skip_ = Uc();
            return;
        }
        const bool character = control.symbol == '\'' || control.symbol == '~' || control.symbol == '-' ||
                               control.symbol == '_' || control.symbol == '\\' || control.symbol == '{' ||
                               control.symbol == '}' || control.word == "tab" || OneOf(control.word, CharacterWords);
        if (character) {
            const bool plain = control.symbol == '\\' || control.symbol == '{' || control.symbol == '}';
            Character(TextCharacter{control.end, control.word == "tab", plain || control.word == "tab"}, visitor);
        } else if (skip_ > 0) {
            // A control word counts as one character of a stand-in.
            --skip_;
        }
    }

    template <class Visitor>
    void Character(TextCharacter character, Visitor& visitor)
    {
        if (!groups_.empty())
            groups_.back().starting = false;
        if (skip_ > 0) {
            // A "\u" character's stand-in, which the reader leaves out.
            --skip_;
            character.blank = character.cuttable = false;
        }
        if (!Hidden())
            visitor.OnCharacter(character);
    }

    std::string_view rtf_;
    std::vector<Group> groups_;
    long long skip_ = 0;
};

// First pass: the length of every paragraph, in characters of text.
struct ParagraphLengths {
    std::vector<std::size_t> lengths{0};
    void OnCharacter(const TextCharacter&) { ++lengths.back(); }
    void OnParagraphEnd() { lengths.push_back(0); }
};

// Second pass: the bytes copied with the marks put in. The characters of
// the piece under way are kept until it is cut, the earliest first.
class Cutter {
public:
    Cutter(std::string_view rtf, const std::vector<std::size_t>& lengths) : rtf_(rtf), lengths_(lengths) {}

    void OnCharacter(const TextCharacter& character)
    {
        if (lengths_[paragraph_] <= LongestKeptLine)
            return;
        if (piece_.size() == LinePieceLength)
            Cut();
        piece_.push_back(character);
    }
    void OnParagraphEnd()
    {
        piece_.clear();
        ++paragraph_;
    }
    std::string Finish()
    {
        out_.append(rtf_.substr(copied_));
        return std::move(out_);
    }

private:
    // After the last blank in the piece's second half, else after its last
    // plain character; a piece with neither runs on uncut.
    void Cut()
    {
        std::size_t after = 0;
        for (std::size_t k = piece_.size(); k > LinePieceLength / 2 && after == 0; --k)
            if (piece_[k - 1].blank)
                after = k;
        for (std::size_t k = piece_.size(); k > 0 && after == 0; --k)
            if (piece_[k - 1].cuttable)
                after = k;
        if (after == 0) {
            piece_.erase(piece_.begin());
            return;
        }
        const std::size_t at = piece_[after - 1].end;
        out_.append(rtf_.substr(copied_, at - copied_));
        out_.append("\\par ");
        copied_ = at;
        piece_.erase(piece_.begin(), piece_.begin() + static_cast<std::ptrdiff_t>(after));
    }

    std::string_view rtf_;
    const std::vector<std::size_t>& lengths_;
    std::size_t paragraph_ = 0;
    std::vector<TextCharacter> piece_;
    std::string out_;
    std::size_t copied_ = 0;
};
// The document's text, near enough to tell what the control holds for it:
// a character written as markup stands as the byte that ends its markup.
class ShownText {
public:
    explicit ShownText(std::string_view rtf) : rtf_(rtf) {}
    void OnCharacter(const TextCharacter& character) { text_ += rtf_[character.end - 1]; }
    void OnParagraphEnd() { text_ += "\r\n"; }
    std::string Take() { return std::move(text_); }

private:
    std::string_view rtf_;
    std::string text_;
};
} // namespace

std::string RtfShownText(std::string_view rtf)
{
    ShownText shown(rtf);
    RtfTextWalk(rtf).Run(shown);
    return shown.Take();
}

std::string WithLongRtfParagraphsCut(std::string_view rtf)
{
    if (!BeginsAsRtf(rtf))
        return std::string(rtf);
    ParagraphLengths measured;
    RtfTextWalk(rtf).Run(measured);
    if (std::none_of(measured.lengths.begin(), measured.lengths.end(),
                     [](std::size_t length) { return length > LongestKeptLine; }))
        return std::string(rtf);
    Cutter cutter(rtf, measured.lengths);
    RtfTextWalk(rtf).Run(cutter);
    return cutter.Finish();
}
