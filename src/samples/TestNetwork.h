#pragma once

class QTextStream;

namespace ombrel::samples {

// Lists the machine's network interfaces: name, index and flags on one line, then each
// address on a line of its own. Ends with status 1 when the system reports none.
class TestNetwork
{
public:
    static int main(QTextStream &out);
};

} // namespace ombrel::samples
