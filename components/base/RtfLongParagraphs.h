#pragma once
// The rich edit control lays out an RTF paragraph, as it does a line of plain
// text, in time growing with the square of its length, wrapping or not: a
// paragraph of 256 KB kept the hidden converter busy for 18 s, one of 1 MB
// for minutes. As with plain text (LongLines.h), a paragraph of the
// document's text longer than LongestKeptLine is cut into paragraphs of
// about LinePieceLength characters before the control reads it, every
// character kept in order.

#include <string>
#include <string_view>

// The RTF with a paragraph mark ("\par ") put after every piece of about
// LinePieceLength characters of the paragraphs whose text is longer than
// LongestKeptLine: after the last blank in the second half of the piece,
// else after its last plain ASCII character. Text that the document does not
// show (a destination such as the font table, a picture, "{\*...}") is
// neither counted nor cut, and neither is a character written as
// "\'xx" (half of a double-byte character, maybe) or a "\u" character's
// stand-in. Bytes with no such paragraph come back as they are.
std::string WithLongRtfParagraphsCut(std::string_view rtf);

// The text the document shows, each paragraph ending in CR LF, as the same
// walk over it finds it; a character written as markup ("\'e9", "\u233?",
// "\tab") stands as the last byte of its markup.
std::string RtfShownText(std::string_view rtf);
