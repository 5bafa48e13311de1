// The rich edit control under Wine: selection, modes, lines and streaming,
// and the notifications the page editor handles.
#include "Application.h"
#include "Exceptions.h"
#include "Form.h"
#include "LongLines.h"
#include "RichEdit.h"
#include "Streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
// Each test gets a fresh form and a rich edit control that the form owns and parents. TearDown
// destroys the control before the form.
class RichEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        TForm::CreateParams params;
        params.caption = "Rich edit test";
        params.width = 400;
        params.height = 300;
        form = std::make_unique<TForm>(params);
        edit = std::make_unique<TQRichEdit>(form.get(), form.get());
        edit->SetBounds(0, 0, 380, 250);
    }
    void TearDown() override
    {
        edit.reset();
        form.reset();
    }

    std::unique_ptr<TForm> form;
    std::unique_ptr<TQRichEdit> edit;
};

// A stream that refuses every write.
class FullStream : public TMemoryStream {
public:
    // Every write reports 0 bytes, so any save into this stream makes no progress.
    std::int64_t Write(const void*, std::int64_t) override { return 0; }
};

// A converter that fails the way a broken disk would.
class ThrowingConversion : public TConversion {
public:
    // Every read throws EReadError, as a converter on a failing disk would.
    int ConvertReadStream(TStream&, char*, int) override { throw EReadError("broken"); }
};
}

TEST_F(RichEdit, StartsWithTheLibraryLoadedAndAReadableFont)
{
    // Rich edit 2 or later must be loaded. A new control starts in rich text mode, empty, with a
    // default face other than "System".
    EXPECT_GE(RichEditVersion, 2);
    EXPECT_FALSE(edit->PlainText());
    EXPECT_EQ(edit->Lines().Count(), 0);
    CHARFORMAT2A format{};
    format.cbSize = sizeof(format);
    SendMessageA(edit->Handle(), EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    EXPECT_STRNE(format.szFaceName, "System");
    // Bold only counts when the mask says the bold effect is valid.
    EXPECT_FALSE((format.dwMask & CFM_BOLD) && (format.dwEffects & CFE_BOLD));
}

TEST_F(RichEdit, SelTextWithLineBreaksLeavesExactlyTheInsertedTextSelected)
{
    edit->SetPlainText(true);
    edit->SetText("startend");
    edit->SetSelStart(5);
    edit->SetSelText("one\r\ntwo\r\nthree");
    // Two breaks count one character each: 3 + 1 + 3 + 1 + 5.
    EXPECT_EQ(edit->SelStart(), 5);
    EXPECT_EQ(edit->SelLength(), 13);
    EXPECT_EQ(edit->SelText(), "one\rtwo\rthree");
    EXPECT_EQ(edit->Lines().Get(2), "threeend");

    // After the selection from 2 to 4 is emptied, the caret stays at its start with nothing
    // selected.
    edit->SetSelection(2, 4, false);
    edit->SetSelText("");
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(edit->SelLength(), 0);
}

TEST_F(RichEdit, GetTextRangeIsClampedAndSafelySized)
{
    edit->SetText("Hello world");
    // The second argument is an end offset: -1 means the end of the text and 1000 is clamped to
    // it. An end before the start, or a start past the text, gives an empty string. A negative
    // start is clamped to 0.
    EXPECT_EQ(edit->GetTextRange(6, -1), "world");
    EXPECT_EQ(edit->GetTextRange(6, 1000), "world");
    EXPECT_EQ(edit->GetTextRange(5, 2), "");
    EXPECT_EQ(edit->GetTextRange(-3, 5), "Hello");
    EXPECT_EQ(edit->GetTextRange(50, 60), "");
    EXPECT_EQ(edit->GetTextRange(0, 0), "");
}

TEST_F(RichEdit, PlainRichSwitchKeepsTextModifiedFlagAndCaret)
{
    edit->SetPlainText(true);
    edit->SetText("first line\r\nsecond line");
    edit->SetModified(true);
    edit->SetSelection(13, 17, false);
    edit->SetPlainText(false);
    EXPECT_FALSE(edit->PlainText());
    // Switching mode keeps the modified flag and the selection at 13 to 17.
    EXPECT_TRUE(edit->Modified());
    EXPECT_EQ(edit->SelStart(), 13);
    EXPECT_EQ(edit->SelLength(), 4);
    EXPECT_EQ(edit->Lines().GetText(), "first line\r\nsecond line\r\n");

    edit->SetModified(false);
    edit->SetPlainText(true);
    EXPECT_TRUE(edit->PlainText());
    EXPECT_FALSE(edit->Modified());
    EXPECT_EQ(edit->SelStart(), 13);
    EXPECT_EQ(edit->SelLength(), 4);
    EXPECT_EQ(edit->Text(), "first line\r\nsecond line");

    edit->Clear();
    edit->SetPlainText(false);
    // Switching mode on an empty control leaves it empty.
    EXPECT_EQ(edit->Text(), "");
}

TEST_F(RichEdit, ModifiedReadOnlyUndoAndWordWrap)
{
    edit->SetPlainText(true);
    edit->SetText("abc");
    // Setting the text does not mark the control modified; an edit through the selection does.
    EXPECT_FALSE(edit->Modified());
    edit->SetSelStart(3);
    edit->SetSelText("d");
    EXPECT_TRUE(edit->Modified());
    EXPECT_TRUE(edit->CanUndo());
    edit->Undo();
    EXPECT_EQ(edit->Text(), "abc");
    edit->SetReadOnly(true);
    EXPECT_TRUE(edit->ReadOnly());
    edit->SetReadOnly(false);
    EXPECT_FALSE(edit->ReadOnly());
    edit->SetUndoLimit(1);
    EXPECT_EQ(edit->UndoLimit(), 1);

    edit->SetWordWrap(true);
    // A 2000-character word cannot fit the 380-pixel width, so wrapping makes more than one line
    // and turning it off brings back one.
    edit->SetText(std::string(2000, 'w') + " tail");
    EXPECT_GT(edit->Lines().Count(), 1);
    edit->SetWordWrap(false);
    EXPECT_EQ(edit->Lines().Count(), 1);
}

TEST_F(RichEdit, LinesReadAndEditTheControl)
{
    edit->SetPlainText(true);
    edit->SetWordWrap(false);
    EXPECT_EQ(edit->Lines().Count(), 0);
    edit->Lines().SetText("x");
    EXPECT_EQ(edit->Lines().Count(), 1);
    // LF, CR and CR LF each end one line, giving 4.
    edit->Lines().SetText("a\nb\rc\r\nd");
    ASSERT_EQ(edit->Lines().Count(), 4);
    EXPECT_EQ(edit->Lines().Get(3), "d");
    edit->Lines().Put(1, "B");
    edit->Lines().Insert(0, "top");
    edit->Lines().Delete(2);
    edit->Lines().Insert(9, "ignored");
    edit->Lines().Add("end");
    // After Put, Insert at 0 and Delete(2), the lines are top, a, c, d. Insert at 9 is past the
    // end and is ignored, then Add appends "end". Get out of range returns an empty string.
    EXPECT_EQ(edit->Lines().GetText(), "top\r\na\r\nc\r\nd\r\nend\r\n");
    EXPECT_EQ(edit->Lines().Get(99), "");
}

TEST_F(RichEdit, ALineOfTenThousandCharactersReadsWhole)
{
    edit->SetPlainText(true);
    edit->SetWordWrap(false);
    std::string longLine;
    for (int i = 0; i < 10000; ++i)
        longLine += static_cast<char>('a' + i % 26);
    edit->Lines().SetText("before\r\n" + longLine + "\r\nafter");
    ASSERT_EQ(edit->Lines().Count(), 3);
    EXPECT_EQ(edit->Lines().Get(1), longLine);
    EXPECT_EQ(edit->Lines().Get(2), "after");

    // The longest line a load keeps whole.
    TStringStream stream(std::string(LongestKeptLine, 'q'));
    // A line of exactly LongestKeptLine characters must survive a stream load unsplit.
    edit->Lines().LoadFromStream(stream);
    EXPECT_EQ(edit->Lines().Get(0), std::string(LongestKeptLine, 'q'));
}

TEST_F(RichEdit, TwelveThousandLinesSetAtOnceReadBackTheSame)
{
    edit->SetPlainText(true);
    edit->SetWordWrap(false);
    std::string text;
    for (int i = 0; i < 12000; ++i)
        text += "Line number " + std::to_string(i) + "\r\n";
    int changes = 0;
    edit->OnChange = [&] { ++changes; };
    edit->Lines().SetText(text);
    // Twelve thousand lines set at once raise a single change notification.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit->Lines().Count(), 12000);
    EXPECT_EQ(edit->Lines().GetText(), text);
    EXPECT_EQ(edit->Lines().Get(11999), "Line number 11999");

    TStringList copy;
    copy.SetText(text);
    TQRichEdit other(form.get(), form.get());
    other.SetPlainText(true);
    other.SetWordWrap(false);
    // Assigning from a TStringList must give back the same text as setting it directly.
    other.Lines().Assign(copy);
    EXPECT_EQ(other.Lines().GetText(), text);
}

TEST_F(RichEdit, ChunkEdgesOnLineBreaksMergeNoLines)
{
    edit->SetPlainText(true);
    edit->SetWordWrap(false);
    // Chunks of 3 bytes end in a lone CR, split a CR LF pair, and end the stream on CR.
    const std::string source = "ab\rcd\r\nef\rgh\nij\r";
    for (int chunk = 1; chunk <= 5; ++chunk) {
        SCOPED_TRACE(chunk);
        edit->Lines().ReadChunkSize = chunk;
        TStringStream stream(source);
        edit->Lines().LoadFromStream(stream);
        EXPECT_EQ(edit->Lines().GetText(), "ab\r\ncd\r\nef\r\ngh\r\nij\r\n");
    }
}

TEST_F(RichEdit, PlainLoadNormalisesBreaksAndRtfIsLeftAlone)
{
    edit->SetPlainText(true);
    edit->SetWordWrap(false);
    TStringStream plain("a\nb\rc\r\nd");
    edit->Lines().LoadFromStream(plain);
    EXPECT_EQ(edit->Lines().Count(), 4);
    // A load leaves the caret at the start.
    EXPECT_EQ(edit->SelStart(), 0);

    TStringStream out;
    edit->Lines().SaveToStream(out);
    // Saving writes CR LF between lines but no break after the last one.
    EXPECT_EQ(out.DataString(), "a\r\nb\r\nc\r\nd");

    // A bare CR inside an RTF control word would become CR LF if normalised;
    // the reader ignores bare breaks either way, so the text is unchanged.
    edit->SetPlainText(false);
    // The RTF reader ignores bare breaks; only \par makes lines here.
    TStringStream rtf("{\\rtf1\\ansi one\r\\par\ntwo\\par\r\nthree}");
    edit->Lines().LoadFromStream(rtf);
    EXPECT_EQ(edit->Lines().GetText(), "one\r\ntwo\r\nthree\r\n");

    // Binary runs in RTF count their bytes, so RTF reaches the control
    // byte for byte; plain text arrives with CR LF breaks.
    std::string received;
    // OnStreamInBlock is given the bytes exactly as handed to the control. That lets the test tell
    // untouched RTF from plain text with normalised breaks.
    edit->Lines().OnStreamInBlock = [&](const char* bytes, int count) { received.append(bytes, count); };
    const std::string source = "{\\rtf1\\ansi a\rb\nc\\par}";
    TStringStream rtfBytes(source);
    edit->Lines().LoadFromStream(rtfBytes);
    EXPECT_EQ(received, source);
    edit->SetPlainText(true);
    received.clear();
    TStringStream plainBytes("a\rb\nc");
    edit->Lines().LoadFromStream(plainBytes);
    EXPECT_EQ(received, "a\r\nb\r\nc");
    edit->Lines().OnStreamInBlock = nullptr;
}

TEST_F(RichEdit, ALongPlainTextGoesInAPieceAtATimeAsTheWholeWouldHave)
{
    edit->SetPlainText(true);
    edit->SetWordWrap(false);
    // Lines that begin as RTF does, with bare line feeds: some piece starts
    // with one.
    std::string text;
    // What the control must hold afterwards: each line with a CR LF break and nothing from after
    // the NUL.
    std::string expected;
    for (int i = 0; i < 6000; ++i) {
        const std::string line = "{\\rtf1 line " + std::to_string(i) + " of a long page";
        text += line + "\n";
        expected += line + "\r\n";
    }
    // More than two pieces' worth of bytes guarantees at least three pieces, so at least one piece
    // boundary falls mid-text.
    ASSERT_GT(text.size(), 2 * TRichEditStrings::PlainTextPieceBytes);
    int changes = 0;
    edit->OnChange = [&] { ++changes; };
    edit->SetText("a short text");
    // The change count a short SetText produces, taken so the long load can be compared against
    // it.
    const int shortChanges = std::exchange(changes, 0);
    // The rows laid out each time the load says how far it has come.
    std::vector<LRESULT> rows;
    // Records the control's line count each time a block is handed over, to show layout happening
    // during the load.
    edit->Lines().OnStreamInBlock = [&](const char*, int) {
        rows.push_back(SendMessageA(edit->Handle(), EM_GETLINECOUNT, 0, 0));
    };
    edit->SetText(text + std::string(1, '\0') + "after the NUL");
    edit->Lines().OnStreamInBlock = nullptr;

    EXPECT_TRUE(edit->Text() == expected);
    EXPECT_EQ(edit->Lines().Count(), 6000);
    EXPECT_FALSE(edit->Modified());
    EXPECT_FALSE(edit->CanUndo());
    // The control reports the load as it reports a short one.
    EXPECT_EQ(changes, shortChanges);
    // The control lays the text out as it goes, not all at the end.
    ASSERT_FALSE(rows.empty());
    // The last block leaves 6001 rows: 6000 lines plus the empty row after the final break.
    EXPECT_EQ(rows.back(), 6001);
    const auto midway = std::count_if(rows.begin(), rows.end(), [](LRESULT count) { return count > 1 && count < 6001; });
    EXPECT_GE(midway, 1);
}

TEST_F(RichEdit, ManyEmptyLinesGoInPiecesOfAThousandLinesAtMost)
{
    edit->SetPlainText(true);
    // Twice (PlainTextPieceBytes / 2 + 1000) line feeds, each one break, followed by "end".
    const std::string text = std::string(2 * (TRichEditStrings::PlainTextPieceBytes / 2 + 1000), '\n') + "end";
    std::size_t mostBreaks = 0;
    edit->Lines().OnStreamInBlock = [&](const char* bytes, int count) {
        mostBreaks = std::max<std::size_t>(mostBreaks, std::count(bytes, bytes + count, '\n'));
    };
    edit->SetText(text);
    edit->Lines().OnStreamInBlock = nullptr;
    // No block handed to the control may hold more than PlainTextPieceLines breaks, however few
    // bytes the lines take.
    EXPECT_LE(mostBreaks, TRichEditStrings::PlainTextPieceLines);
    // One line per line feed plus the final "end": text.size() - 3 + 1.
    EXPECT_EQ(edit->Lines().Count(), static_cast<int>(text.size() - 3 + 1));
    EXPECT_EQ(edit->Lines().Get(edit->Lines().Count() - 1), "end");
}

// RTF cut short or with a brace too many comes in as its text; RTF the
// control cannot read is refused, never shown as its markup.
TEST_F(RichEdit, TruncatedOrUnbalancedRtfComesInAsItsTextOrIsRefused)
{
    struct Case {
        const char* name;
        const char* bytes;
        // A null text marks a case that must be refused with an exception. Any other value is the
        // text the load must give.
        const char* text; // null: refused
    };
    edit->SetWordWrap(false);
    const Case cases[] = {
        {"whole", "{\\rtf1\\ansi {\\b bold} text\\par next}", "bold text\r\nnext\r\n"},
        {"without its closing brace", "{\\rtf1\\ansi {\\b bold} text\\par next", "bold text\r\nnext\r\n"},
        {"a stray closing brace first", "}\r\n{\\rtf1\\ansi {\\b bold} text\\par next}", "bold text\r\nnext\r\n"},
        {"the document closed early", "{\\rtf1\\ansi }{\\b bold} text\\par next}", "bold text\r\nnext\r\n"},
        {"text after the end", "{\\rtf1\\ansi text}\r\nafter", "text\r\n"},
        {"nothing but the header", "{\\rtf1", ""},
        {"beyond the reader's limits", "{\\rtf1 {{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{x", nullptr},
        {"plain text", "no markup at all", "no markup at all\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetPlainText(false);
        // Every case starts in rich text mode with an empty control, so one case cannot leak into
        // the next.
        edit->SetText("");
        TStringStream stream(c.bytes);
        try {
            edit->Lines().LoadFromStream(stream);
            // Reaching here on a refused case is a failure, and the message shows what was loaded.
            ASSERT_NE(c.text, nullptr) << "loaded: " << edit->Lines().GetText();
            EXPECT_EQ(edit->Lines().GetText(), c.text);
        } catch (const EOutOfResources& error) {
            EXPECT_EQ(c.text, nullptr);
            EXPECT_STREQ(error.what(), "Failed to Load Stream");
            EXPECT_EQ(edit->Text().find("rtf"), std::string::npos);
        }
    }
}

TEST_F(RichEdit, RtfLoadOfPlainTextRetriesAsPlainText)
{
    edit->SetPlainText(false);
    TStringStream stream("just words, no markup");
    // A rich text load of bytes without markup falls back to loading them as plain text.
    edit->Lines().LoadFromStream(stream);
    EXPECT_EQ(edit->Text(), "just words, no markup");

    // The retry keeps loading into the selection only (the control honours
    // a selection-only load in rich-text mode).
    edit->SetText("Hello world!");
    // Selects "world" (6 to 11), so the selection-only load replaces just that word.
    edit->SetSelection(6, 11, false);
    edit->SetStreamFormat(sfRichText);
    edit->SetStreamMode(smSelection);
    TStringStream replacement("there");
    edit->Lines().LoadFromStream(replacement);
    EXPECT_EQ(edit->Text(), "Hello there!");
    // Puts the stream mode and format back to their defaults.
    edit->SetStreamMode(0);
    edit->SetStreamFormat(sfDefault);
}

TEST_F(RichEdit, StreamFailuresRaiseTheirTexts)
{
    edit->SetPlainText(true);
    edit->SetText("text");
    FullStream full;
    try {
        // The stream accepts nothing, so the save must fail with EOutOfResources and "Failed to
        // Save Stream".
        edit->Lines().SaveToStream(full);
        FAIL() << "no error";
    } catch (const EOutOfResources& error) {
        EXPECT_STREQ(error.what(), "Failed to Save Stream");
    }
    edit->Lines().SetConverter(std::make_unique<ThrowingConversion>());
    TStringStream source("abc");
    try {
        // The converter's EReadError must reach the caller as EOutOfResources with "Failed to Load
        // Stream".
        edit->Lines().LoadFromStream(source);
        FAIL() << "no error";
    } catch (const EOutOfResources& error) {
        EXPECT_STREQ(error.what(), "Failed to Load Stream");
    }
    // Removes the throwing converter so later loads read the stream directly.
    edit->Lines().SetConverter(nullptr);
}

TEST_F(RichEdit, FilesLoadAndSaveByExtension)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string rtfPath = std::string(folder) + "quillo_rich_test.rtf";
    const std::string txtPath = std::string(folder) + "quillo_rich_test.txt";
    edit->SetPlainText(true);
    edit->SetText("Some text");
    // The extension picks the format: a .rtf file gets RTF even from a plain text control.
    edit->Lines().SaveToFile(rtfPath);
    TMemoryStream saved;
    saved.LoadFromFile(rtfPath);
    EXPECT_EQ(std::string(static_cast<const char*>(saved.Memory()), 5), "{\\rtf");

    edit->SetPlainText(false);
    TStringStream rtfSource("{\\rtf1 shown literally}");
    rtfSource.SaveToFile(txtPath);
    edit->Lines().LoadFromFile(txtPath);
    EXPECT_EQ(edit->Text(), "{\\rtf1 shown literally}");
    edit->Lines().LoadFromFile(rtfPath);
    EXPECT_EQ(edit->Text(), "Some text");
    DeleteFileA(rtfPath.c_str());
    DeleteFileA(txtPath.c_str());
}

TEST_F(RichEdit, OemConversionRoundTrips)
{
    // e acute is 0xE9 in code page 1252 and 0x82 in OEM 437.
    TOEMConversion conversion;
    // ConvertWriteStream and ConvertReadStream each report the 4 bytes they handled.
    TMemoryStream stream;
    EXPECT_EQ(conversion.ConvertWriteStream(stream, "caf\xE9", 4), 4);
    EXPECT_EQ(std::string(static_cast<const char*>(stream.Memory()), 4), "caf\x82");
    stream.SetPosition(0);
    char back[4] = {};
    EXPECT_EQ(conversion.ConvertReadStream(stream, back, 4), 4);
    EXPECT_EQ(std::string(back, 4), "caf\xE9");

    edit->SetPlainText(true);
    edit->Lines().SetConverter(std::make_unique<TOEMConversion>());
    stream.SetPosition(0);
    // A converter installed on the line list applies to stream loads, turning the OEM bytes back
    // into code page 1252 text.
    edit->Lines().LoadFromStream(stream);
    EXPECT_EQ(edit->Text(), "caf\xE9");
}

TEST_F(RichEdit, ChangeAndSelectionChangeFire)
{
    edit->SetPlainText(true);
    int changes = 0;
    int selections = 0;
    edit->OnChange = [&] { ++changes; };
    edit->OnSelectionChange = [&] { ++selections; };
    // Typing through the selection raises at least one change; moving the selection raises a
    // selection change.
    edit->SetSelText("typed");
    EXPECT_GE(changes, 1);
    const int before = selections;
    edit->SetSelection(1, 3, false);
    EXPECT_GT(selections, before);

    TStringList other;
    other.Add("one");
    selections = 0;
    edit->Lines().Assign(other);
    // Assigning a new line list raises no selection change.
    EXPECT_EQ(selections, 0);
}

TEST_F(RichEdit, UrlClickFollowsTheClickRuleForWebMailAndPageLinks)
{
    edit->SetPlainText(true);
    // A web link, a mail link and a page link, each placed after "see " at offset 4.
    for (const std::string link : {"http://example.com/page", "mailto:someone@example.com", "file::Ideas"}) {
        SCOPED_TRACE(link);
        edit->SetText("see " + link + " now");
        const LONG start = 4;
        const LONG end = start + static_cast<LONG>(link.size());
        std::vector<std::pair<std::string, TMouseButton>> clicks;
        edit->OnURLClick = [&](const std::string& text, TMouseButton button) { clicks.emplace_back(text, button); };
        // Builds the EN_LINK notification the control would send and delivers it to the form. That
        // exercises the path by which the form passes the notification back to the control.
        auto send = [&](UINT message, LONG from, LONG to) {
            ENLINK notification{};
            notification.nmhdr.hwndFrom = edit->Handle();
            notification.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(edit->Handle()));
            notification.nmhdr.code = EN_LINK;
            notification.msg = message;
            notification.chrg = CHARRANGE{from, to};
            SendMessageA(form->Handle(), WM_NOTIFY, notification.nmhdr.idFrom,
                         reinterpret_cast<LPARAM>(&notification));
        };
        // A press and release of the same button over the same link range make one click, reported
        // with the link text and button.
        send(WM_LBUTTONDOWN, start, end);
        send(WM_LBUTTONUP, start, end);
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].first, link);
        EXPECT_EQ(clicks[0].second, TMouseButton::mbLeft);

        send(WM_RBUTTONDOWN, start, end);
        send(WM_RBUTTONUP, start, end);
        ASSERT_EQ(clicks.size(), 2u);
        EXPECT_EQ(clicks[1].second, TMouseButton::mbRight);

        // Another button, or a release elsewhere, is no click.
        send(WM_LBUTTONDOWN, start, end);
        // A left press released with the right button is no click. A left press followed by a move
        // and a release off the link is none either. The last left release on the link has no
        // pending press, so it is none too.
        send(WM_RBUTTONUP, start, end);
        send(WM_LBUTTONDOWN, start, end);
        send(WM_MOUSEMOVE, 0, 3);
        send(WM_LBUTTONUP, 0, 3);
        send(WM_LBUTTONUP, start, end);
        EXPECT_EQ(clicks.size(), 2u);
        edit->OnURLClick = nullptr;
    }
}

TEST_F(RichEdit, CaretPositionIsColumnAndLine)
{
    edit->SetPlainText(true);
    edit->SetWordWrap(false);
    edit->SetText("abc\r\ndefgh");
    edit->SetSelStart(6);
    const POINT caret = edit->GetCaretPos();
    EXPECT_EQ(caret.x, 2);
    EXPECT_EQ(caret.y, 1);
    EXPECT_EQ(edit->LineFromChar(1), 0);
}

namespace {
// Each line ends in CR LF, so count lines make a text long enough to force a fresh window.
std::string ManyLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "Line number " + std::to_string(i) + " of a long page\r\n";
    return text;
}

// Another control to take the focus from, so that a change of focus shows.
class RichEditRecreate : public RichEdit {
protected:
    // Sets bounds, mode, undo limit, word selection, hide selection, word wrap and font away from
    // their defaults, so a recreated window can be checked for each.
    void SetUp() override
    {
        RichEdit::SetUp();
        edit->SetBounds(5, 6, 300, 200);
        edit->SetPlainText(true);
        edit->SetUndoLimit(1);
        edit->SetWordSelection(false);
        edit->SetHideSelection(false);
        edit->SetWordWrap(false);
        edit->SetFont(font);
    }
    void TearDown() override
    {
        RichEdit::TearDown();
        // The font is deleted only after the control and form are gone, so the control never holds
        // a deleted font.
        DeleteObject(font);
    }

    // Reads the control's default character format for comparing face and size across windows.
    static CHARFORMAT2A DefaultFormat(HWND window)
    {
        CHARFORMAT2A format{};
        format.cbSize = sizeof format;
        SendMessageA(window, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
        return format;
    }

    // A negative height asks for a character height of 17 logical units.
    HFONT font = CreateFontA(-17, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Courier New");
};
}

TEST_F(RichEditRecreate, ClearOnALongTextGivesAFreshWindowSetUpTheSame)
{
    form->Show();
    // The form must be in the foreground for SetFocus to give the control real focus.
    SetForegroundWindow(form->Handle());
    edit->SetFocus();
    ASSERT_TRUE(edit->Focused());
    int enters = 0;
    int exits = 0;
    edit->OnEnter = [&] { ++enters; };
    edit->OnExit = [&] { ++exits; };
    // A 3000-line text is long enough that Clear replaces the window rather than emptying it.
    edit->Lines().SetText(ManyLines(3000));
    ASSERT_EQ(edit->Lines().Count(), 3000);
    // An update bracket of the line list leaves the control hidden under Wine.
    edit->SetVisible(true);
    ASSERT_TRUE(edit->Visible());
    // Set before the state is captured, so the new window must carry read-only over.
    edit->SetReadOnly(true);
    const HWND old = edit->Handle();
    const LRESULT modeBefore = SendMessageA(old, EM_GETTEXTMODE, 0, 0);
    const CHARFORMAT2A fontBefore = DefaultFormat(old);
    const DWORD maskBefore = static_cast<DWORD>(SendMessageA(old, EM_GETEVENTMASK, 0, 0));
    const LRESULT optionsBefore = SendMessageA(old, EM_GETOPTIONS, 0, 0);
    const LONG_PTR exStyleBefore = GetWindowLongPtrA(old, GWL_EXSTYLE);

    edit->Clear();

    const HWND now = edit->Handle();
    // Clear destroyed the old window and made a new one, and the lines below check every captured
    // setting against it.
    EXPECT_NE(now, old);
    EXPECT_FALSE(IsWindow(old));
    ASSERT_TRUE(IsWindow(now));
    // The new window maps back to the same control object and keeps the form as its parent.
    EXPECT_EQ(TControl::FromHandle(now), edit.get());
    EXPECT_EQ(GetParent(now), form->Handle());
    EXPECT_EQ(edit->TextLength(), 0);
    EXPECT_EQ(edit->Lines().Count(), 0);
    EXPECT_FALSE(edit->Modified());
    EXPECT_TRUE(edit->PlainText());
    EXPECT_EQ(SendMessageA(now, EM_GETTEXTMODE, 0, 0), modeBefore);
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_FALSE(edit->WordSelection());
    EXPECT_EQ(SendMessageA(now, EM_GETOPTIONS, 0, 0), optionsBefore);
    EXPECT_EQ(GetWindowLongPtrA(now, GWL_EXSTYLE), exStyleBefore);
    EXPECT_EQ(SendMessageA(now, EM_GETEVENTMASK, 0, 0), static_cast<LRESULT>(maskBefore));
    EXPECT_EQ(edit->UndoLimit(), 1);
    // EM_SETUNDOLIMIT returns the limit it set, confirming the new window accepts the limit of 1.
    EXPECT_EQ(SendMessageA(now, EM_SETUNDOLIMIT, 1, 0), 1);
    const CHARFORMAT2A fontAfter = DefaultFormat(now);
    EXPECT_STREQ(fontAfter.szFaceName, fontBefore.szFaceName);
    EXPECT_EQ(fontAfter.yHeight, fontBefore.yHeight);
    EXPECT_EQ(edit->Left(), 5);
    EXPECT_EQ(edit->Top(), 6);
    EXPECT_EQ(edit->Width(), 300);
    EXPECT_EQ(edit->Height(), 200);
    EXPECT_TRUE(edit->Visible());
    EXPECT_TRUE(IsWindowVisible(now));
    EXPECT_TRUE(GetWindowLongPtrA(now, GWL_STYLE) & WS_TABSTOP);
    // Focus moves to the new window without raising OnEnter or OnExit.
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(enters, 0);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(form->ActiveControl(), edit.get());

    // Later edits still report through the same object.
    edit->SetReadOnly(false);
    EXPECT_FALSE(edit->ReadOnly());
    int changes = 0;
    int selections = 0;
    edit->OnChange = [&] { ++changes; };
    edit->OnSelectionChange = [&] { ++selections; };
    edit->SetSelText("typed");
    EXPECT_GE(changes, 1);
    EXPECT_EQ(edit->Text(), "typed");
    const int before = selections;
    edit->SetSelection(1, 3, false);
    EXPECT_GT(selections, before);

    // Leaving the control is reported once, as ever.
    TQRichEdit other(form.get(), form.get());
    // Giving focus to another control must raise OnExit once on the recreated control.
    other.SetBounds(5, 210, 100, 40);
    other.SetFocus();
    EXPECT_EQ(exits, 1);
}

TEST_F(RichEditRecreate, ReplacingALongTextKeepsTheControlUsable)
{
    const HWND first = edit->Handle();
    // With 2500 lines in place, setting a short text through Lines() replaces the window and
    // raises one change.
    edit->Lines().SetText(ManyLines(2500));
    int changes = 0;
    edit->OnChange = [&] { ++changes; };
    edit->Lines().SetText("one\r\ntwo\r\n");
    EXPECT_EQ(changes, 1);
    EXPECT_NE(edit->Handle(), first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(edit->Lines().GetText(), "one\r\ntwo\r\n");
    EXPECT_TRUE(edit->PlainText());

    // SetText, a load over the whole text and the mode switch as well.
    edit->Lines().SetText(ManyLines(2500));
    // SetText, a stream load and a mode switch over a long text each replace the window as well.
    HWND before = edit->Handle();
    edit->SetText("short");
    EXPECT_NE(edit->Handle(), before);
    EXPECT_EQ(edit->Text(), "short");

    edit->Lines().SetText(ManyLines(2500));
    before = edit->Handle();
    TMemoryStream stream;
    stream.Write("loaded\r\n", 8);
    stream.SetPosition(0);
    edit->Lines().LoadFromStream(stream);
    EXPECT_NE(edit->Handle(), before);
    EXPECT_EQ(edit->Lines().GetText(), "loaded\r\n");

    const std::string many = ManyLines(2500);
    edit->Lines().SetText(many);
    edit->SetModified(true);
    edit->SetSelection(4, 9, false);
    before = edit->Handle();
    edit->SetPlainText(false);
    EXPECT_NE(edit->Handle(), before);
    EXPECT_FALSE(edit->PlainText());
    // After the switch the new window is in rich text mode, and the lines, modified flag and
    // selection 4 to 9 survive.
    EXPECT_EQ(SendMessageA(edit->Handle(), EM_GETTEXTMODE, 0, 0) & TM_RICHTEXT, TM_RICHTEXT);
    EXPECT_EQ(edit->Lines().Count(), 2500);
    EXPECT_TRUE(edit->Modified());
    EXPECT_EQ(edit->SelStart(), 4);
    EXPECT_EQ(edit->SelLength(), 5);

    // A short text is emptied in place.
    edit->SetText("a few words");
    // A short text is emptied in the same window.
    before = edit->Handle();
    edit->Clear();
    EXPECT_EQ(edit->Handle(), before);
    EXPECT_EQ(edit->TextLength(), 0);
}

TEST_F(RichEditRecreate, AHiddenControlStaysHidden)
{
    // Hidden before the long text goes in, so both the recreating Clear and later replacements
    // must keep it hidden.
    edit->SetVisible(false);
    edit->Lines().SetText(ManyLines(2500));
    const HWND before = edit->Handle();
    edit->Clear();
    EXPECT_NE(edit->Handle(), before);
    EXPECT_FALSE(edit->Visible());
    edit->Lines().SetText(ManyLines(2500));
    edit->Lines().SetText("x\r\n");
    EXPECT_FALSE(edit->Visible());
}

TEST_F(RichEditRecreate, AShownControlStaysShownThroughUpdates)
{
    // A shown control must stay shown through a short set, a long set and the recreating Clear.
    edit->SetVisible(true);
    edit->Lines().SetText("a\r\nb\r\n");
    EXPECT_TRUE(edit->Visible());
    edit->Lines().SetText(ManyLines(2500));
    EXPECT_TRUE(edit->Visible());
    edit->Clear();
    EXPECT_TRUE(edit->Visible());
}
