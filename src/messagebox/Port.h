#pragma once

#include <QMutex>

#include <memory>

namespace ombrel::messagebox {

// The registration of one port through which code below the windows asks or tells the user
// something (CRTP: `class Messages : public Port<Messages>`). The interactive program
// registers implementations that open dialogs; the unattended run keeps the defaults, which
// never prompt; tests register scripted answers. Until something is registered, current()
// gives an instance of the port class itself, whose virtual functions are the
// non-prompting defaults.
//
// current() hands out a shared pointer, so an implementation replaced while a worker is in
// the middle of a question stays alive until that question is answered.
template <class Derived>
class Port
{
public:
    static std::shared_ptr<Derived> current()
    {
        QMutexLocker lock(&s_mutex);
        if (s_registered)
            return s_registered;
        static const std::shared_ptr<Derived> fallback = std::make_shared<Derived>();
        return fallback;
    }

    // Registers an implementation; nullptr restores the default.
    static void setCurrent(std::shared_ptr<Derived> implementation)
    {
        QMutexLocker lock(&s_mutex);
        s_registered = std::move(implementation);
    }

protected:
    Port() = default;
    ~Port() = default;

private:
    static inline QMutex s_mutex;
    static inline std::shared_ptr<Derived> s_registered;
};

} // namespace ombrel::messagebox
