#pragma once

class QTextStream;

namespace ombrel::samples::wizards {

// Prints the instant of 20 February 2008, 00:00:00 local time, in milliseconds since the
// start of 1970 (UTC).
class TestDate
{
public:
    static int main(QTextStream &out);
};

} // namespace ombrel::samples::wizards
