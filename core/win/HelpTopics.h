#pragma once
// Addresses of pages in the help file, and the two ways of opening it.

#include <string>

inline const char* const HelpFileName = "Quillo.chm";
// The help file's pages lie beside it in this folder too, as the help file
// holds them, for a system whose help viewer cannot show them.
inline const char* const HelpPagesFolderName = "Help";

// helpFile + "::/html/" + page + ".htm>Topic": a page in the Topic window.
std::string HelpTopicAddress(const std::string& helpFile, const std::string& page);
// The topic page of a window: its form class name in lower case.
std::string FormHelpTopicAddress(const std::string& helpFile, const std::string& formClassName);
// The tutorial, in the Tcard window.
std::string TutorialHelpAddress(const std::string& helpFile);

// The file beside the help file that holds the page a help address shows
// (the help file's first page for the help file alone).
std::string HelpPageFile(const std::string& address);

// Opens a help address (display-topic command), with no owner window.
void ShowHelpTopic(const std::string& address);
// Opens the help file at its table of contents.
void ShowHelpContents(const std::string& helpFile);
