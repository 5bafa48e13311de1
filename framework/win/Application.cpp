#include "Application.h"

#include "Exceptions.h"
#include "Form.h"
#include "KeyboardState.h"

#include <algorithm>
#include <commctrl.h>
#include <iterator>
#include <string_view>
#include <utility>

TApplication Application;

namespace {
// Forms held in other static objects may be freed after the application
// object; by then they must leave it alone.
bool applicationGone = false;

// The messages the keyboard and the mouse send, client and frame.
struct MessageRange {
    UINT first;
    UINT last;
};
constexpr MessageRange KeyMessages{WM_KEYFIRST, WM_KEYLAST};
constexpr MessageRange MouseMessages[] = {
    {WM_MOUSEFIRST, WM_MOUSELAST},
    {WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK},
};

bool InRange(UINT message, const MessageRange& range) { return message >= range.first && message <= range.last; }

bool IsMouseMessage(UINT message)
{
    return std::any_of(std::begin(MouseMessages), std::end(MouseMessages),
                       [message](const MessageRange& range) { return InRange(message, range); });
}

bool IsInputMessage(UINT message) { return InRange(message, KeyMessages) || IsMouseMessage(message); }

// Message boxes and the system's common dialogs are of the dialog class.
bool IsSystemDialog(HWND window)
{
    char name[8] = {};
    return GetClassNameA(window, name, sizeof name) == 6 && std::string_view(name) == "#32770";
}

void DropQueuedClicks()
{
    MSG message{};
    for (const MessageRange& range : MouseMessages) {
        while (PeekMessageA(&message, nullptr, range.first, range.last, PM_REMOVE)) {
        }
    }
}
}

TApplication::~TApplication()
{
    // Before the members go: a form's destructor still reports to them.
    DestroyForms();
    applicationGone = true;
}

void TApplication::Initialize()
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    terminated_ = false;
    WatchSystemDialogs();
}

void TApplication::WatchSystemDialogs()
{
    if (!systemDialogHook_)
        systemDialogHook_.reset(SetWindowsHookExA(WH_CBT, &TApplication::SystemDialogHook, nullptr,
                                                  GetCurrentThreadId()));
    if (!takenMessageHook_)
        takenMessageHook_.reset(SetWindowsHookExA(WH_GETMESSAGE, &TApplication::TakenMessageHook, nullptr,
                                                  GetCurrentThreadId()));
}

LRESULT CALLBACK TApplication::SystemDialogHook(int code, WPARAM wParam, LPARAM lParam)
{
    // At its making, not its activation: a modal dialog shows itself only
    // once its queue is empty, and a waiting Enter reaches its default button
    // before that.
    if (code == HCBT_CREATEWND && !applicationGone) {
        const auto* creation = reinterpret_cast<const CBT_CREATEWNDA*>(lParam)->lpcs;
        if (!(creation->style & WS_CHILD) && IsSystemDialog(reinterpret_cast<HWND>(wParam))) {
            Application.DropKeysTypedAhead();
            Application.questionComing_ = reinterpret_cast<HWND>(wParam);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK TApplication::TakenMessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && (wParam & PM_REMOVE) && !applicationGone)
        Application.QuestionMessageTaken(*reinterpret_cast<MSG*>(lParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void TApplication::QuestionMessageTaken(MSG& message)
{
    if (questionComing_ && IsWindowVisible(questionComing_)) {
        // The first message after it showed itself: drawn now, it is what
        // the person sees from here on.
        const HWND question = std::exchange(questionComing_, nullptr);
        UpdateWindow(question);
        DropKeysTypedAhead(question);
    }
    if (InRange(message.message, KeyMessages) && TypedBeforeQuestion(message))
        message.message = WM_NULL;
}

bool TApplication::TypedBeforeQuestion(const MSG& key)
{
    if (questionComing_) {
        if (IsWindow(questionComing_))
            return true;
        questionComing_ = nullptr;
    }
    if (!questionShown_)
        return false;
    if (IsWindow(questionShown_) && static_cast<LONG>(key.time - (questionShownAt_ + reactionTime_)) < 0)
        return true;
    // The display hands keys over in the order pressed: once one typed after
    // the question came, none typed before it can follow.
    questionShown_ = nullptr;
    return false;
}

void TApplication::SetHint(const std::string& hint)
{
    if (hint == hint_)
        return;
    hint_ = hint;
    if (OnHint)
        OnHint();
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form)
{
    if (!mainForm_)
        mainForm_ = form.get();
    forms_.push_back(std::move(form));
}

std::vector<TForm*> TApplication::Forms() const
{
    std::vector<TForm*> forms;
    for (const auto& form : forms_)
        forms.push_back(form.get());
    return forms;
}

void TApplication::DestroyForms()
{
    // Newest first: later forms may refer to the main form.
    while (!forms_.empty())
        forms_.pop_back();
    mainForm_ = nullptr;
    released_.clear();
}

void TApplication::ReleaseForm(std::unique_ptr<TForm> form)
{
    if (!form)
        return;
    form->Destroying();
    if (form->Handle())
        ShowWindow(form->Handle(), SW_HIDE);
    released_.push_back(std::move(form));
    if (handling_ == 0)
        released_.clear();
}

void TApplication::AddModelessWindow(HWND window)
{
    if (std::find(modeless_.begin(), modeless_.end(), window) == modeless_.end())
        modeless_.push_back(window);
}

void TApplication::RemoveModelessWindow(HWND window)
{
    std::erase(modeless_, window);
}

bool TApplication::DispatchDialogKey(MSG& message)
{
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST || !message.hwnd)
        return false;
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    if (auto* form = dynamic_cast<TForm*>(TControl::FromHandle(root))) {
        // The main form is no dialog: Enter, Esc and the arrows belong to its
        // controls, only Tab moves between them.
        if (form == mainForm_ && !form->Modal()) {
            if (message.message != WM_KEYDOWN || message.wParam != VK_TAB ||
                (KeyboardShiftState() & (ssCtrl | ssAlt)))
                return false;
            const HWND focus = GetFocus();
            if (focus && (SendMessageA(focus, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message)) &
                          (DLGC_WANTTAB | DLGC_WANTALLKEYS)))
                return false;
            form->SelectNext((KeyboardShiftState() & ssShift) == 0);
            return true;
        }
        const bool modeless = std::find(modeless_.begin(), modeless_.end(), root) != modeless_.end();
        return (form->Modal() || modeless) && form->IsDialogKey(message);
    }
    for (HWND window : modeless_) {
        if (IsWindow(window) && IsDialogMessageA(window, &message))
            return true;
    }
    return false;
}

bool TApplication::ProcessMessage(MSG& message)
{
    if (!NextMessage(message))
        return false;
    if (message.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    ++handling_;
    // A shortcut's handler runs from here rather than from a window
    // procedure; its error is shown like any other and the loop goes on.
    const bool used = GuardedCall([&] { return PreTranslateKey(message) || DispatchDialogKey(message); }, true);
    if (!used) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (--handling_ == 0)
        released_.clear();
    return true;
}

bool TApplication::NextMessage(MSG& message)
{
    if (inputHolds_ == 0) {
        // The keys held back come as the devices' own would: after what is
        // posted (the characters the key before made, say).
        if (!heldPostedKeys_.empty()) {
            if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_SENDMESSAGE | PM_QS_POSTMESSAGE) ||
                NextHeldPostedKey(message))
                return true;
        }
        return PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != FALSE;
    }
    // Posted messages and timers first, as the system orders them; then the
    // devices' input; then painting. The devices' keys for a disabled window
    // are never taken out, so they keep their order among themselves and
    // the key state the system keeps for each of them.
    for (;;) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_SENDMESSAGE | PM_QS_POSTMESSAGE)) {
            if (!IsHeldInput(message))
                return true;
            if (InRange(message.message, KeyMessages))
                heldPostedKeys_.push_back(message);
            continue;
        }
        if (NextDeviceInput(message))
            return true;
        return PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT) != FALSE;
    }
}

bool TApplication::NextHeldPostedKey(MSG& message)
{
    while (!heldPostedKeys_.empty()) {
        message = heldPostedKeys_.front();
        heldPostedKeys_.pop_front();
        // Like the keyboard's own keys, it acts on the control that has the
        // focus now (a title editor that a key before it opened, say).
        if (const HWND focus = GetFocus()) {
            message.hwnd = focus;
            return true;
        }
        if (IsWindow(message.hwnd))
            return true;
    }
    return false;
}

bool TApplication::NextDeviceInput(MSG& message)
{
    for (const MessageRange& range : MouseMessages) {
        while (PeekMessageA(&message, nullptr, range.first, range.last, PM_REMOVE | PM_QS_INPUT)) {
            if (!IsHeldInput(message))
                return true;
        }
    }
    // A key waits where it is, and so do the keys behind it.
    if (!PeekMessageA(&message, nullptr, KeyMessages.first, KeyMessages.last, PM_NOREMOVE | PM_QS_INPUT) ||
        IsHeldInput(message))
        return false;
    return PeekMessageA(&message, nullptr, KeyMessages.first, KeyMessages.last, PM_REMOVE | PM_QS_INPUT) != FALSE;
}

bool TApplication::IsHeldInput(const MSG& message) const
{
    if (inputHolds_ == 0 || !IsInputMessage(message.message) || !message.hwnd)
        return false;
    return !IsWindowEnabled(GetAncestor(message.hwnd, GA_ROOT));
}

void TApplication::HoldInput() { ++inputHolds_; }

void TApplication::ReleaseInput()
{
    if (inputHolds_ == 0 || --inputHolds_ > 0)
        return;
    if (inputKept_ == 0)
        DropQueuedClicks();
    // Keys posted during work that let no message through wait their turn
    // with those held while messages went through.
    MSG key{};
    while (PeekMessageA(&key, nullptr, KeyMessages.first, KeyMessages.last, PM_REMOVE | PM_QS_POSTMESSAGE))
        heldPostedKeys_.push_back(key);
}

void TApplication::DropKeysTypedAhead(HWND question)
{
    // Every key the hold kept was pressed before now.
    heldPostedKeys_.clear();
    // Keys the display has sent but the queue has not taken in yet were
    // pressed before now too: a wait that does not wait takes them in.
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
    // The queue gives posted keys before the devices' ones, so a key pressed
    // later than now (it cannot be yet, but a slow caller may come late) ends
    // the drop only after the posted ones: none is taken out of order.
    const DWORD shownAt = GetTickCount();
    if (question) {
        questionShown_ = question;
        questionShownAt_ = shownAt;
    }
    MSG key{};
    while (PeekMessageA(&key, nullptr, KeyMessages.first, KeyMessages.last, PM_NOREMOVE) &&
           static_cast<LONG>(key.time - shownAt) <= 0)
        PeekMessageA(&key, nullptr, KeyMessages.first, KeyMessages.last, PM_REMOVE);
}

bool TApplication::KeysWaiting() const
{
    MSG key{};
    return !heldPostedKeys_.empty() ||
           PeekMessageA(&key, nullptr, KeyMessages.first, KeyMessages.last, PM_NOREMOVE) != FALSE;
}

bool TApplication::PreTranslateKey(const MSG& message)
{
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST || !message.hwnd)
        return false;
    auto* form = dynamic_cast<TForm*>(TControl::FromHandle(GetAncestor(message.hwnd, GA_ROOT)));
    if (!form || !form->PreTranslateKey(message))
        return false;
    if (message.message == WM_SYSKEYDOWN && (HIWORD(message.lParam) & KF_ALTDOWN))
        NoteKeyWithAlt(message);
    return true;
}

void TApplication::NoteKeyWithAlt(const MSG& message)
{
    // Alt let go with no key pressed while it was down calls the menu bar.
    // Under Wine the default processing tells that from the key-downs it
    // sees, and a shortcut's never reaches it: it is shown one with no key,
    // which it counts as a key and does nothing else with.
    DefWindowProcA(message.hwnd, WM_SYSKEYDOWN, 0, message.lParam);
}

void TApplication::Run()
{
    while (!terminated_)
        HandleMessage();
}

void TApplication::HandleMessage()
{
    MSG message{};
    if (!ProcessMessage(message) && !terminated_)
        WaitMessage();
}

void TApplication::Terminate()
{
    if (!terminated_)
        PostQuitMessage(0);
}

void TApplication::ProcessMessages()
{
    MSG message{};
    while (!terminated_ && ProcessMessage(message)) {
    }
}

void TApplication::Minimize()
{
    if (mainForm_ && mainForm_->Handle() && !IsIconic(mainForm_->Handle()))
        ShowWindow(mainForm_->Handle(), SW_MINIMIZE);
    MainFormMinimized(true);
}

void TApplication::Restore()
{
    if (mainForm_ && mainForm_->Handle()) {
        const HWND window = mainForm_->Handle();
        if (IsIconic(window))
            ShowWindow(window, SW_RESTORE);
        else if (!IsWindowVisible(window))
            ShowWindow(window, SW_SHOW);
    }
    MainFormMinimized(false);
    BringToFront();
}

void TApplication::MainFormMinimized(bool minimized)
{
    if (minimized == minimized_)
        return;
    minimized_ = minimized;
    const auto& event = minimized ? OnMinimize : OnRestore;
    if (event)
        event();
}

void TApplication::BringToFront()
{
    TForm* form = ModalForm();
    if (!form)
        form = activeForm_ && activeForm_->Visible() ? activeForm_ : mainForm_;
    if (!form || !form->Handle() || !IsWindowVisible(form->Handle()))
        return;
    SetForegroundWindow(form->Handle());
    SetActiveWindow(form->Handle());
}

void TApplication::FormActivated(TForm* form) { activeForm_ = form; }

void TApplication::FormDestroying(TForm* form)
{
    if (applicationGone)
        return;
    if (activeForm_ == form)
        activeForm_ = nullptr;
    std::erase(modalForms_, form);
    if (form->Handle())
        RemoveModelessWindow(form->Handle());
}

void TApplication::ModalStarted(TForm* form) { modalForms_.push_back(form); }

void TApplication::ModalEnded(TForm* form) { std::erase(modalForms_, form); }

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags)
{
    ++messageBoxesShown_;
    struct Shown {
        int& count;
        ~Shown() { --count; }
    } shown{messageBoxesShown_};
    DropKeysTypedAhead();
    if (messageBoxHandler_)
        return messageBoxHandler_(MessageBoxRequest{text, caption, flags});
    HWND owner = GetActiveWindow();
    if (!owner && mainForm_)
        owner = mainForm_->Handle();
    return ::MessageBoxA(owner, text.c_str(), caption.c_str(), flags);
}

void TApplication::HandleException(const std::exception& error)
{
    if (dynamic_cast<const EAbort*>(&error))
        return;
    ShowException(error);
}

void TApplication::HandleUnknownException()
{
    ShowException(Exception("An unexpected error occurred."));
}

void TApplication::ShowException(const std::exception& error)
{
    MessageBox(error.what(), title_, MB_OK | MB_ICONSTOP);
}
