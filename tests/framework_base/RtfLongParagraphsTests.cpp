// An RTF paragraph far longer than a line of text is cut into paragraphs of
// about a text line, where its words allow, as plain text is; nothing the
// document does not show as text is touched.
#include "LongLines.h"
#include "RtfLongParagraphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::string Repeated(const std::string& piece, std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += piece;
    return text;
}

// The pieces between the marks put in, and whether taking the marks out gives
// the input back.
std::vector<std::string> Pieces(const std::string& cut, const std::string& in, const std::string& out)
{
    std::vector<std::string> pieces;
    std::string rest = out;
    std::string joined;
    for (std::size_t at; (at = rest.find(cut)) != std::string::npos; rest.erase(0, at + cut.size())) {
        pieces.push_back(rest.substr(0, at));
        joined += pieces.back();
    }
    pieces.push_back(rest);
    EXPECT_EQ(in, joined + rest);
    return pieces;
}
} // namespace

TEST(RtfLongParagraphs, ALongParagraphIsCutIntoPiecesOfALineAtItsBlanks)
{
    const std::string words = Repeated("tree page of a outline between ", 40 * 1024);
    const std::string rtf = "{\\rtf1\\ansi {\\b " + words + "}}";
    const std::vector<std::string> pieces = Pieces("\\par ", rtf, WithLongRtfParagraphsCut(rtf));
    ASSERT_GT(pieces.size(), words.size() / LinePieceLength);
    for (std::size_t k = 1; k + 1 < pieces.size(); ++k) {
        EXPECT_LE(pieces[k].size(), LinePieceLength);
        EXPECT_EQ(pieces[k].back(), ' ');
    }
}

TEST(RtfLongParagraphs, WithoutBlanksPiecesEndAfterPlainCharactersOnly)
{
    const std::string letters(20 * 1024, 'a');
    const std::string cut = WithLongRtfParagraphsCut("{\\rtf1 " + letters + "}");
    EXPECT_EQ(cut.substr(0, 7 + 80 + 5), "{\\rtf1 " + std::string(80, 'a') + "\\par ");

    // Halves of double-byte characters and a "\u" character's stand-in are
    // never parted from what belongs to them.
    struct Case {
        const char* name;
        std::string unit;
    };
    const Case uncut[] = {
        {"hex characters", "\\'82\\'a0"},
        {"unicode with its stand-in", "\\u8212-"},
        {"unicode with two stand-ins", "\\uc2\\u8212--"},
    };
    for (const Case& c : uncut) {
        SCOPED_TRACE(c.name);
        const std::string rtf = "{\\rtf1 " + Repeated(c.unit, 100 * 1024) + "}";
        EXPECT_EQ(WithLongRtfParagraphsCut(rtf), rtf);
    }
}

TEST(RtfLongParagraphs, WhatTheDocumentDoesNotShowAndShortParagraphsStayAsTheyAre)
{
    const std::string longText = Repeated("word ", 20 * 1024);
    const std::string shortParagraphs = Repeated("a short paragraph of words\\par ", 100 * 1024);
    const std::string kept[] = {
        "{\\rtf1 " + shortParagraphs + "}",
        "{\\rtf1{\\fonttbl{\\f0 " + longText + ";}} a\\par b}",
        "{\\rtf1{\\*\\generator " + longText + "} a}",
        "{\\rtf1{\\pict\\pngblip " + longText + "} a}",
        "{\\rtf1{\\field{\\*\\fldinst HYPERLINK " + longText + "}{\\fldrslt link}} a}",
        "{\\rtf1 \\bin30000 " + longText + "}",
        "not rtf " + longText,
    };
    for (const std::string& rtf : kept)
        EXPECT_TRUE(WithLongRtfParagraphsCut(rtf) == rtf) << rtf.substr(0, 40);
}

TEST(RtfShownText, IsTheDocumentsTextWithoutWhatItDoesNotShow)
{
    EXPECT_EQ("one\r\ntwo", RtfShownText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\gen 12ab}{\\pict 0a1b2c}one\\par two}"));
}
