// A seeded random session of what a person does, posted through the message
// loop: typing with web addresses and long words, selections by keys and
// double-clicks, Undo often, paste, page commands and saves. Quillo must
// never end, and every saved outline must read back as the tree holds it.
// QUILLO_SESSION_SEED and QUILLO_SESSION_EVENTS choose the session; a long
// one is run by hand (QUILLO_SESSION_EVENTS=20000, say).
#include "ClipboardText.h"
#include "Menus.h"
#include "OutlineOnDiskTest.h"
#include "PressKey.h"
#include "ShellOpen.h"

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {
// Returns otherwise when the variable is unset or empty, or else its base-10 value, for example
// "20000" gives 20000.
unsigned long FromEnvironment(const char* name, unsigned long otherwise)
{
    const char* value = std::getenv(name);
    return value && *value ? std::strtoul(value, nullptr, 10) : otherwise;
}

// Carriage returns are removed on both sides so that a body stored with \r\n and one with \n
// compare equal.
std::string WithoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

class RandomSession : public OutlineOnDiskTest {
protected:
    // Seeded in the test, and every random choice below draws from it, so one seed replays the
    // same session.
    std::mt19937 random_;

    // A clicked page link that names no page is told with a box, which a
    // person closes; any other box fails the session at its end.
    std::vector<std::string> boxTexts_;
    // The handler in place before SetUp, put back in TearDown.
    MessageBoxHandler boxesBefore_;

    void SetUp() override
    {
        OutlineOnDiskTest::SetUp();
        // Links clicked in the session open nothing outside it.
        SetShellOpenHandler([](const std::string&) { return true; });
        boxesBefore_ = Application.GetMessageBoxHandler();
        // Each box is recorded and answered with OK, so a box never stops the session.
        Application.SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            boxTexts_.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        Application.SetMessageBoxHandler(boxesBefore_);
        SetShellOpenHandler(nullptr);
        OutlineOnDiskTest::TearDown();
    }

    // Uniform in 0 to count−1, so count must be at least 1; Below(2) is a coin toss.
    int Below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    HWND EditorWindow() { return Editor().Handle(); }
    // Finds the menu item by its component name and returns its command id, so Command can post
    // WM_COMMAND as a menu click does.
    UINT CommandOf(const char* item) { return dynamic_cast<TMenuItem*>(Main->FindComponent(item))->Command(); }
    void Command(const char* item)
    {
        PostMessageA(Main->Handle(), WM_COMMAND, CommandOf(item), 0);
        // The posted command runs before Command returns, so the next event sees its result.
        Application.ProcessMessages();
    }

    // Long words come mostly by paste: typed, each letter is a trip through
    // the message loop.
    std::string SomeText(int longestWord = 400)
    {
        static const std::vector<std::string> pieces = {
            "word ", "two words ", " http://example.com/x ", " www.example.net ", "see http://example.com/abcdef now",
            "mailto:someone@example.com ", "file::Root\\Page ", "https://example.org/a?b=c", "end.", "\r",
        };
        // One draw in twelve gives a run of one letter, 50 to 449 long by default, or up to 10049
        // long when pasted.
        if (Below(12) == 0)
            return std::string(static_cast<std::size_t>(50 + Below(longestWord)), static_cast<char>('a' + Below(26)));
        return pieces[static_cast<std::size_t>(Below(static_cast<int>(pieces.size())))];
    }

    void FocusEditor()
    {
        // A page title being edited is committed with Return before the editor takes the focus.
        if (Tree().IsEditing())
            PressKey(Tree().EditHandle(), VK_RETURN, 0);
        if (GetFocus() != EditorWindow())
            Editor().SetFocus();
    }

    void DoubleClickOrClick()
    {
        RECT client{};
        GetClientRect(EditorWindow(), &client);
        // The max with 1 keeps Below's range non-empty when the client area has no width or
        // height.
        const int x = Below(std::max<int>(1, client.right));
        const int y = Below(std::max<int>(1, client.bottom));
        const LPARAM at = MAKELPARAM(x, y);
        PostMessageA(EditorWindow(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(EditorWindow(), WM_LBUTTONUP, 0, at);
        const bool twice = Below(2) != 0;
        if (std::getenv("QUILLO_SESSION_TRACE"))
            std::fprintf(stderr, "  %s at %d,%d\n", twice ? "double-click" : "click", x, y);
        if (twice) {
            PostMessageA(EditorWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            PostMessageA(EditorWindow(), WM_LBUTTONUP, 0, at);
        }
        Application.ProcessMessages();
    }

    void MoveOrSelectByKeys()
    {
        static const WORD keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END};
        static const TShiftState shifts[] = {0, ssShift, ssCtrl, ssCtrl | ssShift};
        const WORD key = keys[Below(6)];
        const TShiftState shift = shifts[Below(4)];
        // Presses the same key with the same modifiers from 1 to 8 times.
        for (int times = 1 + Below(8); times > 0; --times) {
            if (std::getenv("QUILLO_SESSION_TRACE"))
                std::fprintf(stderr, "  key %d shift %d at %ld\n", key, static_cast<int>(shift), static_cast<long>(Editor().GetSelection().cpMax));
            PressKey(EditorWindow(), key, shift);
        }
    }

    void EditByKeys()
    {
        static const WORD keys[] = {VK_RETURN, VK_BACK, VK_DELETE};
        const WORD key = keys[Below(3)];
        // Return is sent with Ctrl one time in three.
        PressKey(EditorWindow(), key, key == VK_RETURN && Below(3) == 0 ? ssCtrl : 0);
    }

    void WorkOnPages()
    {
        switch (Below(5)) {
        case 0:
            // Pages are added only while the tree has fewer than 40 nodes.
            if (Tree().Items().Count() < 40) {
                Command(Below(2) ? "mAddnew" : "mAddPage");
                if (Tree().IsEditing())
                    PressKey(Tree().EditHandle(), VK_RETURN, 0);
            }
            break;
        case 1:
            Tree().SetFocus();
            PressKey(Tree().Handle(), Below(2) ? VK_UP : VK_DOWN, 0);
            break;
        case 2:
            Command(Below(2) ? "mMoveUp" : "mMoveDown");
            break;
        case 3:
            Command(Below(2) ? "mMoveLeft" : "mMoveRight");
            break;
        default:
            Command(Below(2) ? "mExpandAll" : "mCollapseAll");
            break;
        }
    }

    // What the tree holds, page by page in the order the file stores them.
    void ExpectSavedAsShown(const std::string& path)
    {
        KbfOutline outline;
        KbfReadResult result{};
        ASSERT_TRUE(ReadOutlineFile(path, outline, result));
        ASSERT_EQ(result, KbfReadResult::Ok);
        // The page count must match first, so each node reached by GetNext has its page at the
        // same index.
        ASSERT_EQ(outline.pages.size(), static_cast<std::size_t>(Tree().Items().Count()));
        std::size_t index = 0;
        for (TTreeNode* node = Root(); node; node = node->GetNext(), ++index) {
            const KbfPage& page = outline.pages[index];
            ASSERT_EQ(page.title, node->Text()) << "page " << index;
            ASSERT_EQ(WithoutCarriageReturns(page.body), WithoutCarriageReturns(PageDataOf(node)->BodyText()))
                << "page " << index;
        }
    }
};
} // namespace

TEST_F(RandomSession, NeverEndsQuilloAndEverySaveReadsBack)
{
    // Without the variables, the session runs with seed 53 for 300 events.
    const unsigned long seed = FromEnvironment("QUILLO_SESSION_SEED", 53);
    const unsigned long events = FromEnvironment("QUILLO_SESSION_EVENTS", 300);
    random_.seed(static_cast<std::mt19937::result_type>(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string path = SavedOutline("Session.kbf", "Root");
    const bool trace = std::getenv("QUILLO_SESSION_TRACE") != nullptr;
    int saves = 0;
    for (unsigned long event = 0; event < events; ++event) {
        // Kinds 0–4 type, 5–7 move or select, 8–9 edit by keys, 10–11 undo, 12–13 click, 14
        // pastes, 15–18 work on pages and 19 saves.
        const int kind = Below(20);
        if (trace) {
            const CHARRANGE selection = Editor().GetSelection();
            std::fprintf(stderr, "event %lu kind %d: %d characters, selection %ld-%ld\n", event, kind,
                         Editor().TextLength(), static_cast<long>(selection.cpMin), static_cast<long>(selection.cpMax));
            std::fprintf(stderr, "  text %.80s\n", Editor().GetTextRange(0, 80).c_str());
        }
        // Only editor events take the focus back; page work and saves act wherever the focus is.
        if (kind < 15)
            FocusEditor();
        // Past 30000 characters everything is selected, so the next typing or paste replaces the
        // text and keeps it bounded.
        if (Editor().TextLength() > 30000)
            Command("mSelectall");
        if (kind < 5) {
            const std::string typed = SomeText();
            if (std::getenv("QUILLO_SESSION_TRACE"))
                std::fprintf(stderr, "  type %.40s (%zu)\n", typed.c_str(), typed.size());
            TypeText(EditorWindow(), typed);
        } else if (kind < 8) {
            MoveOrSelectByKeys();
        } else if (kind < 10) {
            EditByKeys();
        } else if (kind < 12) {
            PressKey(EditorWindow(), 'Z', ssCtrl);
        } else if (kind < 14) {
            DoubleClickOrClick();
            if (Below(2))
                TypeText(EditorWindow(), "x");
        } else if (kind < 15) {
            SetClipboardText(SomeText(10000));
            PressKey(EditorWindow(), 'V', ssCtrl);
        } else if (kind < 19) {
            WorkOnPages();
        } else {
            Command("mSave");
            ++saves;
            ExpectSavedAsShown(path);
        }
        // An ASSERT that fails inside a helper returns only from that helper, so this stops the
        // session at the event that failed.
        ASSERT_FALSE(HasFatalFailure()) << "event " << event;
    }
    // The session always ends with one more save, which is checked like the others.
    FocusEditor();
    Command("mSave");
    ExpectSavedAsShown(path);
    for (const std::string& text : boxTexts_)
        EXPECT_EQ(text, "Cannot resolve link!\nPage moved or deleted?");
    // saves + 1 counts the final save.
    std::printf("random session: seed %lu, %lu events, %d saves, %d pages\n", seed, events, saves + 1,
                Tree().Items().Count());
}
