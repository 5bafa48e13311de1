#pragma once
// Whether the system can draw HTML pages in a window, as the help viewer
// does. Windows always can. Wine can only with its HTML engine, a download
// of its own that many Linux systems lack; without it the help window opens
// and stays empty.

// True under Wine when its HTML engine is missing or switched off.
bool HtmlEngineMissing();
