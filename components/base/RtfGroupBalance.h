#pragma once
// RTF written by a program that stopped half-way lacks its closing braces,
// and a stray closing brace ends the document early: the rich edit control
// then reads the text up to the end and reports a failure, or reads nothing
// past the early end, and a retry as plain text showed the markup itself.
// The control reads such RTF whole once its groups are balanced.

#include <string>
#include <string_view>

// The bytes with blanks and closing braces before the RTF's first group
// left out, a closing brace that would end that group while markup still
// follows left out, and the groups still open at the end closed. Bytes that
// do not begin as RTF after such blanks and braces come back as they are.
std::string BalancedRtf(std::string_view bytes);
