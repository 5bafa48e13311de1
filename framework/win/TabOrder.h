#pragma once
// The order Tab walks the controls of a window in: its children in reading
// order (ReadingOrder.h) by where they stand, each container
// (WS_EX_CONTROLPARENT) entered where it stands. The order follows the
// layout, not the order the controls were made in, so a dialog laid out anew
// is walked as it is seen. Unlike the dialog manager's walk, a container that
// is a tab stop itself (a page control's tab strip) is visited before what it
// holds, so that the keyboard can reach it. Hidden and disabled windows, and
// what they hold, are skipped.

#include <windows.h>

// The tab stop after (or before) from, going round; from may be any window
// inside container, tab stop or not, or null for the first (or last) stop.
// Null when container holds no tab stop.
HWND NextTabStop(HWND container, HWND from, bool forward);

// The first tab stop inside container, or null.
inline HWND FirstTabStopIn(HWND container) { return NextTabStop(container, nullptr, true); }
