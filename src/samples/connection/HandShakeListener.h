#pragma once

namespace ombrel::samples::connection {

// Told when a TLS socket has completed its handshake.
class HandShakeListener
{
public:
    virtual ~HandShakeListener() = default;
    virtual void messageReceieved() = 0;
};

} // namespace ombrel::samples::connection
