/*
 * Runs the open, save and font dialogs for the properties of their components. Execute first hands
 * the call to an installed handler, if there is one; otherwise it builds the system record from
 * the properties, shows the dialog and copies the choice back. Open and save share one path, where
 * kind_ picks the system call and ShowWatched keeps a TFileDialogWindow watching the thread while
 * the dialog is up. The handlers sit in one process-wide record that the Set functions at the end
 * fill.
 */
#include "FileDialogs.h"

#include "AnsiStrings.h"
#include "Application.h"
#include "FileDialogWindow.h"
#include "Form.h"

#include <cderr.h>

#include <algorithm>
#include <vector>

namespace {
// Long enough for any path the system dialogs return.
constexpr size_t FileNameCapacity = 4096;

struct DialogHandlers {
    TOpenDialogHandler open;
    TOpenDialogHandler save;
    TFontDialogHandler font;
};

DialogHandlers& Handlers()
{
    static auto* handlers = new DialogHandlers;
    return *handlers;
}

// The active window owns the dialog; failing that, the main form does. With neither, the owner is
// null.
HWND DialogOwner()
{
    if (HWND active = GetActiveWindow())
        return active;
    TForm* mainForm = Application.MainForm();
    return mainForm ? mainForm->Handle() : nullptr;
}

// Example: " *.txt ; *.log ;" gives "*.txt;*.log". The loop runs while start <= size, so the empty
// field after a trailing ';' is visited and dropped, and empty input gives an empty string.
std::string CleanPatterns(const std::string& patterns)
{
    std::string cleaned;
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos)
            end = patterns.size();
        const std::string pattern = Trim(patterns.substr(start, end - start));
        if (!pattern.empty()) {
            if (!cleaned.empty())
                cleaned += ';';
            cleaned += pattern;
        }
        start = end + 1;
    }
    return cleaned;
}

const char* NullIfEmpty(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }
}

std::string ConvertFileFilter(const std::string& filter)
{
    std::string converted;
    size_t start = 0;
    bool description = true;
    // Fields alternate between description and patterns. Example: "Text(*.txt)|*.txt" gives
    // "Text(*.txt)\0*.txt\0\0". A trailing '|' opens no further field.
    while (start < filter.size()) {
        size_t end = filter.find('|', start);
        if (end == std::string::npos)
            end = filter.size();
        const std::string field = filter.substr(start, end - start);
        converted += description ? field : CleanPatterns(field);
        converted += '\0';
        description = !description;
        start = end + 1;
    }
    // A description without patterns gets empty ones.
    if (!description)
        converted += '\0';
    converted += '\0';
    return converted;
}

// --- Open and save -----------------------------------------------------------

TOpenDialog::TOpenDialog(TComponent* owner) : TOpenDialog(owner, TFileDialogKind::fdOpen) {}

TOpenDialog::TOpenDialog(TComponent* owner, TFileDialogKind kind) : TComponent(owner), kind_(kind) {}

TSaveDialog::TSaveDialog(TComponent* owner) : TOpenDialog(owner, TFileDialogKind::fdSave) {}

DWORD TOpenDialog::SystemFlags() const
{
    DWORD flags = OFN_EXPLORER;
    if (Options & ofHideReadOnly)
        flags |= OFN_HIDEREADONLY;
    if (Options & ofNoChangeDir)
        flags |= OFN_NOCHANGEDIR;
    if (Options & ofFileMustExist)
        flags |= OFN_FILEMUSTEXIST;
    if (Options & ofPathMustExist)
        flags |= OFN_PATHMUSTEXIST;
    if (Options & ofOverwritePrompt)
        flags |= OFN_OVERWRITEPROMPT;
    if (Options & ofEnableSizing)
        flags |= OFN_ENABLESIZING;
    return flags;
}

bool TOpenDialog::Execute()
{
    // Keys typed ahead are dropped before a handler runs too, so a handler sees the same keyboard
    // state as the real dialog would.
    const TOpenDialogHandler& handler = kind_ == TFileDialogKind::fdOpen ? Handlers().open : Handlers().save;
    Application.DropKeysTypedAhead();
    if (handler)
        return handler(*this);

    const std::string filter = ConvertFileFilter(Filter);
    std::vector<char> fileName(FileNameCapacity, '\0');
    // At most 4095 characters are copied, so the 4096-byte buffer always keeps a closing NUL.
    FileName.copy(fileName.data(), std::min(FileName.size(), fileName.size() - 1));

    OPENFILENAMEA record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = DialogOwner();
    record.lpstrFilter = Filter.empty() ? nullptr : filter.c_str();
    // A FilterIndex of zero or below starts on the first filter.
    record.nFilterIndex = static_cast<DWORD>(FilterIndex > 0 ? FilterIndex : 1);
    record.lpstrFile = fileName.data();
    record.nMaxFile = static_cast<DWORD>(fileName.size());
    record.lpstrInitialDir = NullIfEmpty(InitialDir);
    record.lpstrTitle = NullIfEmpty(Title);
    record.lpstrDefExt = NullIfEmpty(DefaultExt);
    record.Flags = SystemFlags();
    bool chosen = ShowWatched(record);
    // The dialog refuses to open with a proposed name it cannot use (a stray
    // character, a name too long); it opens with no name instead.
    if (!chosen && CommDlgExtendedError() == FNERR_INVALIDFILENAME) {
        // The record still points at this buffer, so clearing it makes the second showing propose
        // no name.
        fileName.assign(fileName.size(), '\0');
        chosen = ShowWatched(record);
    }
    if (!chosen)
        return false;
    // lpstrFile is the buffer the dialog wrote the chosen path into.
    FileName = record.lpstrFile;
    FilterIndex = static_cast<int>(record.nFilterIndex);
    return true;
}

bool TOpenDialog::ShowWatched(OPENFILENAMEA& record)
{
    // Every kind of file dialog comes this way, whatever it adds to the
    // record: each is placed, and kept from names it cannot take, alike.
    const TFileDialogWindow window(DefaultExt);
    return ShowSystemDialog(record);
}

bool TOpenDialog::ShowSystemDialog(OPENFILENAMEA& record)
{
    // FALSE covers both a cancel and a failure; Execute tells them apart through
    // CommDlgExtendedError.
    return (kind_ == TFileDialogKind::fdOpen ? GetOpenFileNameA(&record) : GetSaveFileNameA(&record)) != FALSE;
}

// --- Font --------------------------------------------------------------------

TFontDialog::TFontDialog(TComponent* owner) : TComponent(owner) {}

DWORD TFontDialog::SystemFlags() const
{
    DWORD flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    if (Options & fdAnsiOnly)
        flags |= CF_ANSIONLY;
    if (Options & fdLimitSize)
        flags |= CF_LIMITSIZE;
    if (Options & fdEffects)
        flags |= CF_EFFECTS;
    if (Options & fdForceFontExist)
        flags |= CF_FORCEFONTEXIST;
    return flags;
}

bool TFontDialog::Execute()
{
    Application.DropKeysTypedAhead();
    if (Handlers().font)
        return Handlers().font(*this);

    HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    LOGFONTA font{};
    // Points become a negative pixel height, which asks for the character height. Example: 8 pt at
    // 96 dpi gives -MulDiv(8, 96, 72) = -11.
    font.lfHeight = -MulDiv(FontSize, pixelsPerInch, 72);
    font.lfWeight = (FontStyle & fsBold) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (FontStyle & fsItalic) ? TRUE : FALSE;
    font.lfUnderline = (FontStyle & fsUnderline) ? TRUE : FALSE;
    font.lfStrikeOut = (FontStyle & fsStrikeOut) ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, FontName.c_str(), LF_FACESIZE);

    CHOOSEFONTA record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = DialogOwner();
    record.lpLogFont = &font;
    record.Flags = SystemFlags();
    record.rgbColors = FontColor;
    record.nSizeMin = MinFontSize;
    record.nSizeMax = MaxFontSize;
    if (!ChooseFontA(&record))
        return false;

    FontName = font.lfFaceName;
    // iPointSize is in tenths of a point, so 120 gives 12. When it is zero, the size comes from
    // the height: an lfHeight of -16 at 96 dpi gives MulDiv(16, 72, 96) = 12.
    FontSize = record.iPointSize > 0 ? record.iPointSize / 10 : MulDiv(-font.lfHeight, 72, pixelsPerInch);
    // Only a weight of FW_BOLD (700) or more reads back as bold; a weight of 600 does not.
    FontStyle = (font.lfWeight >= FW_BOLD ? fsBold : 0) | (font.lfItalic ? fsItalic : 0) |
                (font.lfUnderline ? fsUnderline : 0) | (font.lfStrikeOut ? fsStrikeOut : 0);
    FontColor = record.rgbColors;
    return true;
}

// An empty function brings back the real dialog, because Execute tests the handler before using
// it.
void SetOpenDialogHandler(TOpenDialogHandler handler) { Handlers().open = std::move(handler); }
void SetSaveDialogHandler(TOpenDialogHandler handler) { Handlers().save = std::move(handler); }
void SetFontDialogHandler(TFontDialogHandler handler) { Handlers().font = std::move(handler); }
