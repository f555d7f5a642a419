#include "UiThreadGuard.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace ombrel::ldap {

namespace {

enum class GuardMode { Off, Warn, Record, Fatal };

thread_local int t_allowedDepth = 0;
QMutex g_uiGuardMutex;
QByteArrayList g_uiGuardFaults;  // guarded by g_uiGuardMutex

GuardMode guardMode()
{
    static const GuardMode mode = [] {
        const QByteArray value = qgetenv("OMBREL_UI_THREAD_GUARD");
        if (value.isEmpty())
            return GuardMode::Off;
        if (value == "fatal")
            return GuardMode::Fatal;
        if (value == "record")
            return GuardMode::Record;
        return GuardMode::Warn;
    }();
    return mode;
}

// The thread of a widget application's event loop. A QGuiApplication without widgets (the
// unattended export) has no window to freeze; a QCoreApplication neither.
bool onWidgetUiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread() && app->inherits("QApplication");
}

// One frame as "function (object file)", the function's name demangled when the object file
// exports it.
QByteArray describeFrame(void *address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0)
        return QByteArray::number(quintptr(address), 16).prepend("0x");
    QByteArray object = info.dli_fname ? QByteArray(info.dli_fname) : QByteArray("?");
    object = object.mid(object.lastIndexOf('/') + 1);
    QByteArray function;
    if (info.dli_sname) {
        int status = 0;
        char *demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        function = status == 0 && demangled ? QByteArray(demangled) : QByteArray(info.dli_sname);
        std::free(demangled);
    } else {
        const quintptr offset = quintptr(address) - quintptr(info.dli_fbase);
        function = "(not exported) +0x" + QByteArray::number(offset, 16);
    }
    return function + " (" + object + ')';
}

// Where a frame's code lies: the test or program executable itself, the program's libraries
// of non-widget code, the widget library, or anything else (Qt, whose event loop and signals
// lead back to widgets; the system's libraries count with the core).
enum class FrameOwner { Executable, Core, Widgets, Other };

FrameOwner ownerOf(const Dl_info &info)
{
    static const void *const executableBase = [] {
        Dl_info self{};
        const auto programHeaders = reinterpret_cast<void *>(getauxval(AT_PHDR));
        return dladdr(programHeaders, &self) != 0 ? self.dli_fbase : nullptr;
    }();
    if (info.dli_fbase == executableBase)
        return FrameOwner::Executable;
    const QByteArray file = info.dli_fname ? QByteArray(info.dli_fname) : QByteArray();
    if (file.contains("libombrel_ui."))
        return FrameOwner::Widgets;
    if (file.contains("libombrel_core.") || file.contains("libstdc++") || file.contains("libc.so"))
        return FrameOwner::Core;
    return FrameOwner::Other;
}

struct CallerFrames
{
    void *frames[48];
    int count = 0;
};

// True when the call comes from the executable's own code through nothing but non-widget code:
// a test's own set-up or read-back (program code has no such frames: its executable only
// starts the event loop). A call reached through the widget library or Qt's event loop is
// program code reached from widgets.
bool madeByExecutableItself(const CallerFrames &stack)
{
    for (int i = 1; i < stack.count; ++i) {
        Dl_info info{};
        if (dladdr(stack.frames[i], &info) == 0)
            return false;
        switch (ownerOf(info)) {
        case FrameOwner::Executable:
            return true;
        case FrameOwner::Core:
            continue;
        case FrameOwner::Widgets:
        case FrameOwner::Other:
            return false;
        }
    }
    return false;
}

// The callers of the session operation, nearest first: the frames of this file and of the
// session's own files are left out, so the first line is the code that made the call.
QByteArray callerChain(const CallerFrames &stack)
{
    QByteArray chain;
    int shown = 0;
    bool pastSession = false;
    for (int i = 1; i < stack.count && shown < 24; ++i) {
        const QByteArray frame = describeFrame(stack.frames[i]);
        if (!pastSession) {
            if (frame.startsWith("ombrel::ldap::UiThreadGuard") || frame.startsWith("ombrel::ldap::LDAPConnection")
                || frame.startsWith("ombrel::ldap::LDAPSearchResults"))
                continue;
            pastSession = true;
        }
        chain += "    " + frame + '\n';
        ++shown;
    }
    return chain;
}

void failRecordedRun()
{
    qsizetype faults = 0;
    {
        QMutexLocker lock(&g_uiGuardMutex);
        faults = g_uiGuardFaults.size();
    }
    if (faults == 0)
        return;
    std::fprintf(stderr, "FAIL: %lld directory call(s) on the UI thread (reported above)\n",
                 static_cast<long long>(faults));
    std::fflush(stderr);
    std::fflush(stdout);
    _exit(1);
}

} // namespace

void UiThreadGuard::check(const char *operation)
{
    const GuardMode mode = guardMode();
    if (mode == GuardMode::Off || t_allowedDepth > 0 || !onWidgetUiThread())
        return;
    CallerFrames stack;
    stack.count = backtrace(stack.frames, 48);
    if (madeByExecutableItself(stack))
        return;
    const QByteArray chain = callerChain(stack);
    const QByteArray report = QByteArray("Directory call ") + operation + " on the UI thread; called from:\n" + chain;
    {
        static bool exitCheckRegistered = false;
        QMutexLocker lock(&g_uiGuardMutex);
        // One report per chain of callers: a search on the UI thread would otherwise be
        // reported again for every entry read, and a read again for the search it makes.
        for (const QByteArray &earlier : std::as_const(g_uiGuardFaults)) {
            if (earlier.endsWith(chain))
                return;
        }
        g_uiGuardFaults.append(report);
        if (mode == GuardMode::Record && !exitCheckRegistered) {
            exitCheckRegistered = true;
            std::atexit(failRecordedRun);
        }
    }
    switch (mode) {
    case GuardMode::Fatal:
        qFatal("%s", report.constData());
        break;
    case GuardMode::Record:
        qCritical("%s", report.constData());
        break;
    default:
        qWarning("%s", report.constData());
        break;
    }
}

qsizetype UiThreadGuard::faultCount()
{
    QMutexLocker lock(&g_uiGuardMutex);
    return g_uiGuardFaults.size();
}

QByteArrayList UiThreadGuard::takeFaultsFrom(qsizetype first)
{
    QMutexLocker lock(&g_uiGuardMutex);
    first = qBound(qsizetype(0), first, g_uiGuardFaults.size());
    const QByteArrayList taken = g_uiGuardFaults.mid(first);
    g_uiGuardFaults.remove(first, g_uiGuardFaults.size() - first);
    return taken;
}

AllowDirectoryCallsOnThisThread::AllowDirectoryCallsOnThisThread()
{
    ++t_allowedDepth;
}

AllowDirectoryCallsOnThisThread::~AllowDirectoryCallsOnThisThread()
{
    --t_allowedDepth;
}

} // namespace ombrel::ldap
