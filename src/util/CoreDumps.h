#pragma once

namespace ombrel::util {

// Core dumps of this process would hold bind and key-store passwords in clear. The program
// turns them off first thing at start: no core file (RLIMIT_CORE 0) and a process that is
// not dumpable (which also keeps other processes of the same user from attaching to it).
class CoreDumps
{
public:
    // True when both took effect; a failure leaves the process as it was and is reported on
    // the log, never fatal.
    static bool disable();
    // Whether the process may write no core file and is not dumpable.
    static bool areDisabled();
};

} // namespace ombrel::util
