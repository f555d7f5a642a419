#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ombrel::messagebox {

// How code below the windows asks or tells the user something. The interactive program
// registers an implementation that opens dialogs on the UI thread; the unattended run keeps
// the default, which never prompts (it writes the message to the error output and takes the
// refusing answer); tests register scripted answers. Later features add their own questions
// here as virtual functions with a safe default.
class Interaction
{
public:
    enum class Severity { Information, Warning, Error };

    virtual ~Interaction() = default;

    // Tells the user something; returns when the user has seen it (or at once without UI).
    virtual void notify(Severity severity, const QString &title, const QString &text);

    // Asks a question with the given button texts. Returns the index of the chosen button,
    // or -1 when nobody can answer (no UI, dialog closed). The default never prompts.
    virtual int ask(const QString &title, const QString &text, const QStringList &buttons);

    // Whether a person can answer questions (false for the unattended run and by default).
    virtual bool canPrompt() const { return false; }

    // ---- certificates and key stores ----
    // A server certificate that the trusted key store does not vouch for.
    struct CertificateQuestion
    {
        QByteArray certificate;   // DER: the last certificate of the chain, the one offered for trust
        QList<QByteArray> chain;  // DER, leaf first, as the server sent it
        QString host;
        int port = 0;
        QString reason;           // why the chain is not trusted, in words
    };
    // Asks what to do with the certificate: 1037 accept for this session only, 1038 accept
    // always, 1039 end the connection; any other value refuses. The default never prompts
    // and refuses.
    virtual int evaluateCertificate(const CertificateQuestion &question);

    // A key store that did not open with the password at hand.
    struct KeystorePasswordQuestion
    {
        bool passwordWasWrong = false;  // a password typed before was wrong
        bool trustedStore = true;       // the trusted store (else the client store)
        QString storePath;
    };
    // Asks for the store's password; nothing when the user cancels or nobody can answer (the
    // default).
    virtual std::optional<QString> keystorePassword(const KeystorePasswordQuestion &question);

    // The registered implementation (the non-prompting default when none is registered).
    static Interaction &current();
    // Registers an implementation; passing nullptr restores the default.
    static void setCurrent(std::shared_ptr<Interaction> interaction);
};

} // namespace ombrel::messagebox
