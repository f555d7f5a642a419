#include "IContentProposalProvider1.h"

namespace ombrel::samples {

IContentProposalProvider1::IContentProposalProvider1()
    : m_values{QStringLiteral("abc"), QStringLiteral("toto"), QStringLiteral("titi"), QStringLiteral("tata"),
               QStringLiteral("tutu")}
{
}

QList<IContentProposalProvider1::Proposal> IContentProposalProvider1::getProposals(const QString &contents,
                                                                                   int position) const
{
    Q_UNUSED(contents);
    Q_UNUSED(position);
    QList<Proposal> proposals;
    for (const QString &value : m_values)
        proposals.append({value, int(value.size()), QStringLiteral("%1 est un excellent choix.").arg(value), std::nullopt});
    return proposals;
}

} // namespace ombrel::samples
