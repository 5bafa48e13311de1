#pragma once
// The application object: title, help file, main form, the message loop, the
// one funnel every message box goes through, and the exception display.

#include <windows.h>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class TForm;

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    UINT flags = 0;
};

// Answers a message box instead of the user. Tests install one; the default
// (an empty function) shows the real box.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

class TApplication {
public:
    TApplication() = default;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    ~TApplication();

    void Initialize();

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    // The hint of whatever is under the mouse or highlighted in a menu.
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    std::function<void()> OnHint;

    const std::string& HelpFile() const { return helpFile_; }
    void SetHelpFile(const std::string& path) { helpFile_ = path; }

    // The application owns forms made here; the first one becomes the main form.
    template <class Form, class... Args>
    Form* CreateForm(Args&&... args)
    {
        auto form = std::make_unique<Form>(std::forward<Args>(args)...);
        Form* created = form.get();
        AdoptForm(std::move(form));
        return created;
    }
    TForm* MainForm() const { return mainForm_; }
    // The forms the application owns, in the order they were made.
    std::vector<TForm*> Forms() const;

    // Runs the message loop until Terminate is called (the main form's close).
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles every message waiting now, then returns.
    void ProcessMessages();
    // Handles one message, waiting for one when none is there. Modal loops
    // run on it.
    void HandleMessage();

    // Long work holds the keyboard and the mouse off the program while it
    // runs (see TInputHold). Holds nest; the outermost release ends it.
    void HoldInput();
    void ReleaseInput();
    // While above zero, the outermost release leaves the queued clicks alone
    // too.
    void KeepQueuedInput(bool keep) { inputKept_ += keep ? 1 : -1; }

    // The main form goes to and comes back from the task bar (or the tray,
    // where OnMinimize hides it). Both events also fire when the user does it.
    void Minimize();
    void Restore();
    bool Minimized() const { return minimized_; }
    std::function<void()> OnMinimize;
    std::function<void()> OnRestore;
    // Brings the program's current window (the innermost modal form, else the
    // last active form) to the front and activates it.
    void BringToFront();
    // The form last activated, or null.
    TForm* ActiveForm() const { return activeForm_; }
    // The innermost modal form, or null.
    TForm* ModalForm() const { return modalForms_.empty() ? nullptr : modalForms_.back(); }

    // Frees the forms the application owns. Called only after the end-of-run
    // handshake, because the watcher looks for the main window until then.
    void DestroyForms();
    // Frees a form that a handler further up the stack may still be running
    // in (a modeless window whose message box is open while the program
    // closes): it raises no events and is hidden at once, and is freed once
    // the message being handled is done, at once when none is.
    void ReleaseForm(std::unique_ptr<TForm> form);

    // Modeless windows whose keys (Tab, Enter, Esc) the loop hands to them.
    void AddModelessWindow(HWND window);
    void RemoveModelessWindow(HWND window);

    // A question or message is showing: the keys still waiting for the
    // program (typed ahead, or during the work before it) were meant for
    // what the person saw then, not for this, and the destructive answer is
    // often the default one. They are dropped; keys pressed from now on are
    // kept. Message boxes, modal forms and the system dialogs all call it,
    // once the question is drawn: a person cannot answer what they do not
    // see. A key typed before that which reaches the program only later
    // (after the drop, or within the reaction time below) is dropped when it
    // is taken, for as long as the question given is up.
    void DropKeysTypedAhead(HWND question = nullptr);
    // Nobody answers a question sooner than this after it shows: the keys
    // pressed before were on their way already (a Delete and the Enter
    // after it, say, where the box comes up between the two).
    static constexpr DWORD PersonReactionTime = 100;
    void SetReactionTime(DWORD milliseconds) { reactionTime_ = milliseconds; }
    DWORD ReactionTime() const { return reactionTime_; }
    // Whether a key typed so far still waits for the program.
    bool KeysWaiting() const;

    int MessageBox(const std::string& text, const std::string& caption, UINT flags);
    // A modal form or a message box is up: the user is in the middle of
    // answering something.
    bool InModalState() const { return !modalForms_.empty() || messageBoxesShown_ > 0; }
    void SetMessageBoxHandler(MessageBoxHandler handler) { messageBoxHandler_ = std::move(handler); }
    const MessageBoxHandler& GetMessageBoxHandler() const { return messageBoxHandler_; }

    // Shows an error that escaped an operation; the silent abort shows nothing.
    void HandleException(const std::exception& error);
    void HandleUnknownException();
    void ShowException(const std::exception& error);

private:
    friend class TForm;
    // Kept up to date by the forms.
    void FormActivated(TForm* form);
    void FormDestroying(TForm* form);
    void ModalStarted(TForm* form);
    void ModalEnded(TForm* form);
    void MainFormMinimized(bool minimized);

    void AdoptForm(std::unique_ptr<TForm> form);
    // Dialog keys of modal and modeless forms, Tab on the main form.
    bool DispatchDialogKey(MSG& message);
    bool ProcessMessage(MSG& message);
    // Takes the next message the loop may handle now. While the input is
    // held, a key meant for a disabled window, and every key after it, waits
    // for the end of the hold; a click meant for one is dropped.
    bool NextMessage(MSG& message);
    // The next keyboard or mouse message from the devices that the loop may
    // handle now.
    bool NextDeviceInput(MSG& message);
    // The oldest key posted during a hold that ended, if any is left.
    bool NextHeldPostedKey(MSG& message);
    // Key preview and shortcuts of the form the key was meant for.
    bool PreTranslateKey(const MSG& message);
    // Keyboard or mouse input for a window that the work holding the input
    // has disabled.
    bool IsHeldInput(const MSG& message) const;
    // A key-down with Alt held that the form used up: the Alt press it was
    // part of must not call the menu bar when Alt is let go.
    static void NoteKeyWithAlt(const MSG& message);
    // The system's own dialogs come from inside calls the program makes (the
    // overwrite question of a file dialog, say); a hook catches them as they
    // are made and drops the keys typed before them too.
    static LRESULT CALLBACK SystemDialogHook(int code, WPARAM wParam, LPARAM lParam);
    // Sees every message taken out of the queue, in the system's modal loops
    // too, and turns a key typed before the question showed into none.
    static LRESULT CALLBACK TakenMessageHook(int code, WPARAM wParam, LPARAM lParam);
    void WatchSystemDialogs();
    void QuestionMessageTaken(MSG& message);
    bool TypedBeforeQuestion(const MSG& key);

    std::string title_;
    std::string helpFile_;
    std::string hint_;
    TForm* mainForm_ = nullptr;
    std::vector<std::unique_ptr<TForm>> forms_;
    std::vector<std::unique_ptr<TForm>> released_;
    // Messages being handled, nested modal loops included.
    int handling_ = 0;
    std::vector<HWND> modeless_;
    std::vector<TForm*> modalForms_;
    int messageBoxesShown_ = 0;
    int inputHolds_ = 0;
    int inputKept_ = 0;
    // Keys posted to disabled windows during holds, in order, handled one
    // at a time once no hold is left: unlike the devices' keys, a posted one
    // cannot wait in the queue without holding up every message behind it.
    std::deque<MSG> heldPostedKeys_;
    TForm* activeForm_ = nullptr;
    bool terminated_ = false;
    bool minimized_ = false;
    MessageBoxHandler messageBoxHandler_;
    struct HookRelease {
        void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
    };
    std::unique_ptr<std::remove_pointer_t<HHOOK>, HookRelease> systemDialogHook_;
    std::unique_ptr<std::remove_pointer_t<HHOOK>, HookRelease> takenMessageHook_;
    // A system dialog made but not yet shown: it shows itself once its
    // queue is empty, and every key taken before that was typed ahead of it.
    HWND questionComing_ = nullptr;
    // The question up and the moment it was drawn.
    HWND questionShown_ = nullptr;
    DWORD questionShownAt_ = 0;
    DWORD reactionTime_ = PersonReactionTime;
};

extern TApplication Application;

// Holds the input off for as long as it lives, while a long piece of work
// disables the program's windows and lets messages through to repaint them.
// A disabled window takes no mouse input, but its focused control still gets
// the keys, and the loop would run their shortcuts: the tree, the editor and
// the commands would change the outline under the work. So the keys meant
// for a disabled window stay queued, in the order pressed, and act once the
// outermost hold ends, as if the work had taken no time: letters go to the
// control that has the focus then, shortcuts run then. Clicks and the wheel
// aim at what the screen showed during the work, so the loop drops those,
// and the outermost release drops what is still queued of them. A window
// the work leaves enabled (a message box) gets its own input meanwhile.
class TInputHold {
public:
    TInputHold() { Application.HoldInput(); }
    ~TInputHold() { Application.ReleaseInput(); }
    TInputHold(const TInputHold&) = delete;
    TInputHold& operator=(const TInputHold&) = delete;
};

// Keeps the clicks queued during holds inside it for after them too: for
// work that lets no message through and that the person did not ask for.
class TQueuedInputKept {
public:
    TQueuedInputKept() { Application.KeepQueuedInput(true); }
    ~TQueuedInputKept() { Application.KeepQueuedInput(false); }
    TQueuedInputKept(const TQueuedInputKept&) = delete;
    TQueuedInputKept& operator=(const TQueuedInputKept&) = delete;
};

// Runs a body that Win32 called into. A C++ exception must never unwind through
// a system frame (the process would end), so it stops here and is shown.
template <class Body, class Result>
Result GuardedCall(Body&& body, Result resultOnError)
{
    try {
        return body();
    } catch (const std::exception& error) {
        Application.HandleException(error);
    } catch (...) {
        Application.HandleUnknownException();
    }
    return resultOnError;
}
