/*
 * Tests TPageTextMatcher against a table of rows and a few cases written out by hand. A matcher is
 * built from the text, a match-case flag, a whole-word flag and a code page's letter tables; those
 * tables decide both how case folds and which bytes count as word characters. Find looks forward
 * inside a range, and FindLast looks backward from a limit. MayHold is a quick screen that must
 * agree with Find on every table row.
 */
#include "PageTextMatcher.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The result Find and FindLast give when nothing matches.
constexpr size_t None = TPageTextMatcher::npos;

// first and last are the starts of the first and the last match over the whole page, or None when
// there is none.
struct MatchRow {
    const char* page;
    const char* text;
    bool matchCase;
    bool whole;
    size_t first;
    size_t last;
};

// "aaaaaaab" with "aab" needs the search to restart after a partial match at 0 before it finds 5.
// The last row gives no match because AsciiLetters folds no byte above ASCII.
const MatchRow Rows[] = {
    {"Word sword", "word", false, false, 0, 6},
    {"Word sword", "word", true, false, 6, 6},
    {"Word swords", "word", true, true, None, None},
    {"Word swords", "WORD", false, true, 0, 0},
    {"order or", "or", false, true, 6, 6},
    {"order ore", "or", false, true, None, None},
    {"x_or_y", "or", false, true, 2, 2},
    // A whole word has no letter or digit beside it, whatever its own edges.
    {"a-b -b", "-b", false, true, 4, 4},
    {"ab-c", "b-", false, true, None, None},
    {"", "a", false, false, None, None},
    {"abc", "", false, false, None, None},
    {"ab", "abc", false, false, None, None},
    {"aaaaaaab", "aab", false, false, 5, 5},
    {"zebra quartz", "zebra quartz", true, true, 0, 0},
    {"\xE9t\xE9", "\xC9T\xC9", false, false, None, None},
};
}

TEST(PageTextMatcher, FindsTheFirstAndTheLastMatch)
{
    for (const MatchRow& row : Rows) {
        const TPageTextMatcher matcher(row.text, row.matchCase, row.whole, AsciiLetters());
        const std::string_view page = row.page;
        EXPECT_EQ(matcher.Find(page, 0, page.size()), row.first) << row.page << " / " << row.text;
        EXPECT_EQ(matcher.FindLast(page, page.size()), row.last) << row.page << " / " << row.text;
        // MayHold may say yes where Find finds nothing, as the line-break case further down shows.
        // On these rows, though, it must equal whether Find found something.
        EXPECT_EQ(matcher.MayHold(page), row.first != None) << row.page << " / " << row.text;
    }
}

TEST(PageTextMatcher, KeepsToTheRangeItIsGiven)
{
    const TPageTextMatcher matcher("or", false, true, AsciiLetters());
    const std::string_view page = "or or or";
    // A match must lie wholly inside [start, end): the "or" at 3 ends at 5, so the range 3..4
    // misses it.
    EXPECT_EQ(matcher.Find(page, 1, page.size()), 3u);
    EXPECT_EQ(matcher.Find(page, 3, 4), None);
    EXPECT_EQ(matcher.Find(page, 9, page.size()), None);
    // The "or" at 6 ends at 8, past the limit 7, so FindLast gives 3. A limit of 100 is past the
    // page's 8 bytes and still finds 6.
    EXPECT_EQ(matcher.FindLast(page, 7), 3u);
    EXPECT_EQ(matcher.FindLast(page, 1), None);
    EXPECT_EQ(matcher.FindLast(page, 100), 6u);
    // A line break in the text may meet the page's line ends in another form.
    EXPECT_TRUE(TPageTextMatcher("a\r\nb", false, false, AsciiLetters()).MayHold("x"));
}

TEST(PageTextMatcher, TheCodePagesLettersFoldAndMakeWords)
{
    // Both tables start as identity maps, so every byte is its own case apart from the pairs set
    // just below.
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
    for (size_t c = 0; c < 256; ++c)
        upper[c] = lower[c] = static_cast<unsigned char>(c);
    upper[0xE9] = 0xC9;
    lower[0xC9] = 0xE9;
    // A dotless letter whose capital is an ASCII one links to both cases.
    upper[0xB9] = 'I';
    TCodePageLetters letters = AsciiLetters();
    letters.fold = CaseFoldOf(upper, lower);
    letters.wordCharacters[0xE9] = letters.wordCharacters[0xC9] = true;
    EXPECT_EQ(letters.fold[0xE9], letters.fold[0xC9]);
    EXPECT_EQ(letters.fold[0xB9], letters.fold['i']);
    EXPECT_EQ(letters.fold['a'], letters.fold['A']);
    EXPECT_NE(letters.fold['a'], letters.fold['b']);
    // The page is 12 bytes long, and "page 5 ..." starts at 2 once both cases fold to the same
    // value.
    EXPECT_EQ(TPageTextMatcher("PAGE 5 \xC9T\xC9", false, true, letters).Find("x page 5 \xE9t\xE9", 0, 12), 2u);
    // With case matched there is no folding, so 0xC9 never equals 0xE9.
    EXPECT_EQ(TPageTextMatcher("\xC9T\xC9", true, false, letters).Find("x \xE9t\xE9", 0, 5), None);
    EXPECT_EQ(TPageTextMatcher("\xC9T", false, true, letters).Find("\xE9t\xE9", 0, 3), None);
    EXPECT_TRUE(TPageTextMatcher("Win", false, false, letters).MayHold("w\xB9n"));
}
