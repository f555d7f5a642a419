#pragma once

// The part of the program that shows windows: the interactive program, the console window of a
// saved task's run and the sample windows. It is a module of its own beside the program,
// loaded only when a window is to be shown: the unattended run of a saved task never loads the
// widget libraries, their relocations and static initialisers, nor the images compiled into
// them.

namespace ombrel::app {

// What the windowed part is asked to start.
enum class WindowedRoad : int {
    Interactive = 0, // the splash and the main window
    Console = 1,     // "EXPORT <task>" run with the small console window
    Sample = 2       // "--sample [<name> [arguments]]"
};

// The module's file name (found in the program's own folder) and its entry, a C function so
// that the program finds it by this name.
inline constexpr char windowedModuleFileName[] = "libombrel_windows.so";
inline constexpr char windowedEntryName[] = "ombrelRunWindowed";
using WindowedEntry = int (*)(int argc, char **argv, int road);

} // namespace ombrel::app

// Runs the windowed road with the program's command line (argv[1…] as main() received them)
// and returns the program's exit status.
extern "C" __attribute__((visibility("default"))) int ombrelRunWindowed(int argc, char **argv, int road);
