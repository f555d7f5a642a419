#pragma once

class QTextStream;

namespace ombrel::samples {

// Starts the installed program and ends it again, over and over, counting the cycles: a
// developer's check that the program starts and stops cleanly. It ends only the process it
// started (by its id), never other processes of the same name. The install folder is a setting
// (SampleSettings); without it the utility says so and ends with status 1.
class CountTester
{
public:
    struct Options
    {
        int cycles = 110;
        int startWaitMs = 5000;
        int endWaitMs = 4000;
    };
    static inline int count = 0;

    static int run(QTextStream &out, const Options &options);
    static int main(QTextStream &out) { return run(out, Options{}); }
};

} // namespace ombrel::samples
