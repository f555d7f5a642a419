#include "certhelpers/CertificateDetailsContentProvider.h"

namespace ombrel::certhelpers {

CertificateDetailsContentProvider::CertificateDetailsContentProvider(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void CertificateDetailsContentProvider::setInput(const QList<CertificateDetailsDO> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int CertificateDetailsContentProvider::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CertificateDetailsContentProvider::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CertificateDetailsContentProvider::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const CertificateDetailsDO &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? row.name : row.value;
    if (role == Qt::UserRole)
        return row.type;
    if (role == DetailsRole)
        return row.details;
    return QVariant();
}

QVariant CertificateDetailsContentProvider::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return section == 0 ? QStringLiteral("Field") : QStringLiteral("Value");
}

} // namespace ombrel::certhelpers
