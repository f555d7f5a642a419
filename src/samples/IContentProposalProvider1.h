#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ombrel::samples {

// A sample provider of completion proposals for a text field: five fixed words, each with a
// French description, whatever was typed.
class IContentProposalProvider1
{
public:
    struct Proposal
    {
        QString content;
        int cursorPosition = 0;
        QString description;
        std::optional<QString> label;  // none

        QString getContent() const { return content; }
        int getCursorPosition() const { return cursorPosition; }
        QString getDescription() const { return description; }
        std::optional<QString> getLabel() const { return label; }
    };

    IContentProposalProvider1();
    QList<Proposal> getProposals(const QString &contents, int position) const;

private:
    QStringList m_values;
};

} // namespace ombrel::samples
