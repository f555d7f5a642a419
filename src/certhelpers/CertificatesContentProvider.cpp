#include "certhelpers/CertificatesContentProvider.h"

namespace ombrel::certhelpers {

CertificatesContentProvider::CertificatesContentProvider(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void CertificatesContentProvider::setInput(const QList<CertificateDO> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int CertificatesContentProvider::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CertificatesContentProvider::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant CertificatesContentProvider::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole)
        return QVariant();
    return m_rows.at(index.row()).name;
}

QVariant CertificatesContentProvider::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != 0)
        return QVariant();
    return QStringLiteral("Certificates");
}

} // namespace ombrel::certhelpers
