#include "HelpTopics.h"

#include "HtmlHelp.h"
#include "MessageBoxes.h"
#include "ShellOpen.h"
#include "WindowUtils.h"

#include <algorithm>

namespace {
// What the help file opens at: its table of contents.
const char* const FirstPage = "html/contents.htm";

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of("\\/") + 1); }

// A help window already open stays behind the program's unless brought up.
void BringToFront(std::intptr_t viewerWindow)
{
    const HWND window = reinterpret_cast<HWND>(viewerWindow);
    if (viewerWindow > 0 && IsWindow(window))
        SwitchToWindow(window, IsIconic(window) != FALSE);
}

// Where the viewer shows nothing, the page goes to the web browser; where no
// browser takes it, the person learns where to find the pages.
void ShowHelpPage(const std::string& address)
{
    const std::string page = HelpPageFile(address);
    if (!OpenWebPageWithShell(page))
        ShowInfoMessage("No web browser could show the help. Its pages are in the folder\r\n" + FolderOf(page) +
                        "\r\nOpen contents.htm there with a web browser.");
}
} // namespace

std::string HelpTopicAddress(const std::string& helpFile, const std::string& page)
{
    return helpFile + "::/html/" + page + ".htm>Topic";
}

std::string FormHelpTopicAddress(const std::string& helpFile, const std::string& formClassName)
{
    std::string page = formClassName;
    std::transform(page.begin(), page.end(), page.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return HelpTopicAddress(helpFile, page);
}

std::string TutorialHelpAddress(const std::string& helpFile) { return helpFile + "::/html/tutorial.htm>Tcard"; }

std::string HelpPageFile(const std::string& address)
{
    const std::size_t inside = address.find("::/");
    const std::string helpFile = address.substr(0, inside);
    std::string page = inside == std::string::npos ? FirstPage : address.substr(inside + 3);
    // What follows ">" names the viewer's window.
    page = page.substr(0, page.find('>'));
    std::replace(page.begin(), page.end(), '/', '\\');
    return FolderOf(helpFile) + HelpPagesFolderName + "\\" + page;
}

void ShowHelpTopic(const std::string& address)
{
    if (HtmlHelpShowsPages())
        BringToFront(HtmlHelp(nullptr, address, HelpDisplayTopic, 0));
    else
        ShowHelpPage(address);
}

void ShowHelpContents(const std::string& helpFile)
{
    if (HtmlHelpShowsPages())
        BringToFront(HtmlHelp(nullptr, helpFile, HelpDisplayContents, 0));
    else
        ShowHelpPage(helpFile);
}
