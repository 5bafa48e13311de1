#pragma once
// Hands a file, folder or address to the shell's "open" verb. Tests replace
// the shell with a recorder so that nothing is really opened.

#include <functional>
#include <string>

// Returns whether the shell accepted the request; most callers need not look.
bool OpenWithShell(const std::string& target);

// Opens an HTML file in the system's web browser, whatever program its name's
// extension is registered for (a Wine prefix made without Wine's HTML
// library has none). False also when the shell's launcher found no browser.
bool OpenWebPageWithShell(const std::string& file);

// Both functions above refuse (false) a target longer than the shell can
// take, and go to the handler when there is one.
using ShellOpenHandler = std::function<bool(const std::string& target)>;
// An empty handler restores the real shell.
void SetShellOpenHandler(ShellOpenHandler handler);
