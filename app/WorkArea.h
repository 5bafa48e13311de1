#pragma once
// Which part of the screen a window may be placed on: the work area of a
// monitor that is present, which leaves out the task bar.

#include "SettingsInForce.h"

#include <windows.h>

// The work area of the monitor that holds most of the placement, or of the
// primary monitor when the placement lies on none (a monitor that is gone).
// The placement and the result are in workspace coordinates, which a
// window's normal bounds use: screen coordinates less the origin of the
// primary monitor's work area.
PixelRect WorkAreaFor(const WindowPlacement& placement);

class TForm;

// Moves a dialog to the left and top its last use left it at, as far onto a
// monitor's work area as it takes for its caption to be reached: a dialog
// restored beyond every screen looks like a program that hangs. The dialog
// then keeps that place when it is first shown, instead of being centred.
void PlaceRestoredDialog(TForm& dialog, int left, int top);

// The work area of the monitor a window is on, in screen coordinates, less
// the strip of a shell task bar along one of its edges that the system has
// not taken off it: Wine keeps the work area a program saw at its start for
// the whole run, and its desktop shows the task bar only when the first tray
// icon comes, which may well be the program's own.
RECT WorkAreaOf(HWND window);

// Where a maximised window goes: the system's place and size, brought onto
// that work area when the system's own idea of it is out of date.
void FitMaximizedPlace(HWND window, MINMAXINFO& info);

// A maximised window laid again over that work area, after a task bar came
// or went; any other window is left as it is.
void RefitMaximizedWindow(HWND window);
