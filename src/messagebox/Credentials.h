#pragma once

#include "messagebox/Port.h"

#include <QString>

#include <functional>
#include <optional>

namespace ombrel::messagebox {

// Secrets that only the user knows, asked for when the one at hand does not work.
class Credentials : public Port<Credentials>
{
public:
    // A key store that did not open with the password at hand.
    struct KeystorePasswordQuestion
    {
        bool passwordWasWrong = false;  // a password typed before was wrong
        bool trustedStore = true;       // the trusted store (else the client store)
        QString storePath;
        // Whether a candidate password opens the store. "Save Password" keeps a password
        // only once this said yes, so one typo never replaces a working saved password.
        std::function<bool(const QString &password)> opens;
    };

    Credentials() = default;
    virtual ~Credentials() = default;

    // Asks for the store's password; nothing when the user cancels or nobody can answer.
    // The default tells the question through Messages and answers nothing.
    virtual std::optional<QString> keystorePassword(const KeystorePasswordQuestion &question);
};

} // namespace ombrel::messagebox
