#pragma once
// What Wine's rich edit control holds for a plain text, measured
// (page_memory_bench) and rounded up: about 50 bytes per byte of text, 2.7 KB
// per line, and some 850 bytes more wherever letters, digits and punctuation
// take turns, since the control keeps every stretch of one kind of character
// as a run of its own with its glyphs and their positions. Prose thus costs
// it about 100 MB per MB, while base64 or minified JSON, where the kinds
// change every few characters, costs 300-400 MB per MB: a page of a few
// megabytes of them would take more than a 32-bit process has. Blanks, the
// wrap and the cut of long lines do not change it.

#include <cstddef>
#include <string_view>

// What the control is allowed to hold for one text: room is left for the
// rest of the program, even where the process has only 2 GB.
inline constexpr std::size_t RichEditMemoryBudget = std::size_t{900} * 1024 * 1024;

// The bytes the control would hold for the text, its long lines cut as they
// go in (LongLines.h).
std::size_t RichEditHeldBytes(std::string_view text);

// The length of the longest start of text that the control holds within
// budget bytes: up to the end of a line where one ends in it, else (one line
// longer than the budget holds) up to a single-byte character. The whole
// length when the whole text fits.
std::size_t RichEditPartWithin(std::string_view text, std::size_t budget);
