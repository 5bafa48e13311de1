/*
 * Replaces the form framework's modal-shown hook while alive and restores the old one on
 * destruction. Each modal form shown takes the front step: a class mismatch or an empty queue
 * fails the test and cancels the form. A form the step leaves open gets a thread timer whose id
 * maps to the window handle in a shared static map, so the callback needs no pointer to the script
 * or the form. The destructor also kills leftover timers and reports unused steps.
 */
#include "ModalScript.h"

#include "Application.h"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <windows.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace {
// The form each watchdog timer guards, by window: the form object may be
// gone by the time the timer fires.
std::map<UINT_PTR, HWND>& Guarded()
{
    static std::map<UINT_PTR, HWND> guarded;
    return guarded;
}

// The keys a script sends to a question it has seen stand for a person's
// answer, however soon after it showed they come.
class ScriptsAnswerAtOnce : public ::testing::Environment {
public:
    void SetUp() override { Application.SetReactionTime(0); }
};

const auto* const scriptsAnswerAtOnce = ::testing::AddGlobalTestEnvironment(new ScriptsAnswerAtOnce);
}

std::string ReadableTypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence free as deleter; on any nonzero status the
    // raw mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

ModalScript::ModalScript() : previousHook_(TForm::ModalShownHook)
{
    TForm::ModalShownHook = [this](TForm& form) { Shown(form); };
}

ModalScript::~ModalScript()
{
    TForm::ModalShownHook = previousHook_;
    // Erasing here keeps the static map from holding entries for timers that can no longer fire.
    for (UINT_PTR timer : timers_) {
        KillTimer(nullptr, timer);
        Guarded().erase(timer);
    }
    if (!steps_.empty()) {
        std::string expected;
        for (const Step& step : steps_) {
            expected += ' ';
            expected += ReadableTypeName(step.expected);
        }
        ADD_FAILURE() << steps_.size() << " scripted modal form(s) never shown:" << expected;
    }
}

void ModalScript::Cancel(TForm& form, const std::string& why)
{
    ADD_FAILURE() << why << ": " << ReadableTypeName(typeid(form)) << " \"" << form.Caption()
                  << "\"; it is cancelled";
    form.ModalResult = mrCancel;
}

void ModalScript::Shown(TForm& form)
{
    shown_.push_back(form.Caption());
    if (Application.KeysWaiting())
        ++shownWithKeysWaiting_;
    if (steps_.empty()) {
        Cancel(form, "Unexpected modal form");
        return;
    }
    // Taken off first: the step may open the next (nested) form.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    if (!step.matches(form)) {
        std::string why = "Expected a modal ";
        why += ReadableTypeName(step.expected);
        why += ", got another form";
        Cancel(form, why);
        return;
    }
    step.run(form);
    // Only a form still modal with no result and a real window is guarded; if SetTimer returns 0
    // the form simply goes unguarded.
    if (form.Modal() && form.ModalResult == mrNone && form.Handle()) {
        const UINT_PTR timer = SetTimer(nullptr, 0, WatchdogMilliseconds, &ModalScript::Watchdog);
        if (timer) {
            Guarded()[timer] = form.Handle();
            timers_.push_back(timer);
        }
    }
}

void CALLBACK ModalScript::Watchdog(HWND, UINT, UINT_PTR timer, DWORD)
{
    // Killed first so the watchdog fires at most once per form.
    KillTimer(nullptr, timer);
    const auto found = Guarded().find(timer);
    if (found == Guarded().end())
        return;
    const HWND window = found->second;
    Guarded().erase(found);
    // Resolved from the handle at fire time: if it no longer maps to a modal form awaiting a
    // result, nothing is cancelled.
    auto* form = dynamic_cast<TForm*>(TControl::FromHandle(window));
    if (form && form->Modal() && form->ModalResult == mrNone) {
        std::string why = "Modal form still open ";
        why += std::to_string(WatchdogMilliseconds);
        why += " ms after its step";
        Cancel(*form, why);
    }
}
