#pragma once
// For benchmarks that show, in a child process of their own, an input that
// makes a system control fault: the fault ends the child at once with its
// code, instead of starting the debugger, which waits for a person.

#include <windows.h>

inline LONG WINAPI EndOnFault(EXCEPTION_POINTERS* fault)
{
    TerminateProcess(GetCurrentProcess(), fault->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

inline void EndThisProcessOnFault()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(EndOnFault);
}
