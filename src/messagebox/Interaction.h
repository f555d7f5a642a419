#pragma once

#include <QString>
#include <QStringList>

#include <memory>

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

    // The registered implementation (the non-prompting default when none is registered).
    static Interaction &current();
    // Registers an implementation; passing nullptr restores the default.
    static void setCurrent(std::shared_ptr<Interaction> interaction);
};

} // namespace ombrel::messagebox
