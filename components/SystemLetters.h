#pragma once
// The letters of the system's ANSI code page as searching needs them.

#include "PageTextMatcher.h"

// The system's own case mapping, the one CharUpperBuff and CharLowerBuff
// (and so Change Case) use, with its letters and digits; made once.
const TCodePageLetters& SystemLetters();
// Whether the ANSI code page has one byte a character, so that a control's
// character positions are the positions of the bytes of its text.
bool SingleByteCodePage();
