#pragma once

#include "Status.h"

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
//
// Threads: every function may be called from any thread. What needs no answer (notifyLater,
// showError and showReconnect from a worker) is posted to the UI thread and returns at once;
// what needs an answer waits for it.
class Interaction
{
public:
    enum class Severity { Information, Warning, Error };

    // Answers of the overwrite question (askOverwrite), the ids of its buttons.
    struct OverwriteAnswer
    {
        static constexpr int Yes = 9998;
        static constexpr int No = 9996;
        static constexpr int YesToAll = 9997;
        static constexpr int NoToAll = 9995;
        static constexpr int Cancel = 1;
    };

    // Answers of the name-conflict question (askNewName).
    struct NewNameAnswer
    {
        static constexpr int Ok = 0;         // go on with the new DN
        static constexpr int Cancel = 1;     // skip this entry
        static constexpr int CancelAll = 7;  // stop the whole operation
    };

    // The name-conflict question: an entry would land on a DN that is taken. The caller fills
    // the fields; the answer leaves the value typed in `textString` and the resulting DN
    // (value escaped) in `newDn`.
    struct NewNameQuestion
    {
        QString labelText;              // the message at the top
        QString textString;             // the RDN value offered, then the value entered
        QString firstPart;              // the RDN attribute
        QString parentDn;               // the parent the entry goes under
        QString beforeDn;               // the DN that is taken
        QString cancelAllButtonString;  // "Cancel Copy", "Cancel Move"
        QString newDn;                  // set by the answer
    };

    virtual ~Interaction() = default;

    // Tells the user something; returns when the user has seen it (or at once without UI).
    virtual void notify(Severity severity, const QString &title, const QString &text);

    // Tells the user something without waiting for them (shown later on the UI thread), for
    // callers that must not stop, such as a log write that failed.
    virtual void notifyLater(Severity severity, const QString &title, const QString &text);

    // Asks a question with the given button texts. Returns the index of the chosen button,
    // or -1 when nobody can answer (no UI, dialog closed). The default never prompts.
    virtual int ask(const QString &title, const QString &text, const QStringList &buttons);

    // Shows a failure in the error dialog. On the UI thread it returns when the dialog is
    // closed; from a worker it is posted and returns at once. A missing message shows the
    // status's message alone.
    virtual void showError(const QString &title, const std::optional<QString> &message, const Status &status);

    // The error dialog with "Abort" for an operation that can go on after a failure. Returns
    // the dialog's code: 7 "Abort" (stop), 0 "OK" or nothing shown, 1 closed (both go on).
    // Waits for the answer, also from a worker. The default goes on (0).
    virtual int askErrorOrAbort(const QString &title, const std::optional<QString> &message,
                                const Status &status);

    // The lost-connection prompt, which offers to re-establish the current tab's session.
    // Nobody waits for its answer: from a worker it is posted and returns at once.
    virtual void showReconnect();

    // Whether an entry that exists at the target DN is overwritten: one of OverwriteAnswer.
    // The default answers Cancel, which callers treat like No.
    virtual int askOverwrite(const QString &question);

    // Asks for a new RDN value when an entry would land on a taken DN: one of NewNameAnswer.
    // The default answers Cancel (skip the entry).
    virtual int askNewName(NewNameQuestion &question);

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
