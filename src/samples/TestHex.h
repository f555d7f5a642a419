#pragma once

class QTextStream;

namespace ombrel::samples {

// A developer's try-out of reading a base-16 number. Its fixed text "h00000004" is not one
// (its first character is no hexadecimal digit): the program says so and ends with status 1.
class TestHex
{
public:
    static int main(QTextStream &out);
};

} // namespace ombrel::samples
