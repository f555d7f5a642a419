#pragma once

#include "util/OmbrelException.h"

#include <QString>

namespace ombrel::samples::connection {

// The peer closed the TCP connection where more bytes were due. Like the stream error it
// stands for, it carries no message.
class EOFException : public util::OmbrelException
{
public:
    EOFException() : util::OmbrelException(QString(), QStringLiteral("EOFException")) { }
};

} // namespace ombrel::samples::connection
