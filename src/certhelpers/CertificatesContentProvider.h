#pragma once

#include "certhelpers/CertificateDO.h"

#include <QAbstractTableModel>
#include <QList>

namespace ombrel::certhelpers {

// The rows of a key store's certificate list: one column "Certificates" with the aliases.
class CertificatesContentProvider : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CertificatesContentProvider(QObject *parent = nullptr);

    // The rows given as input, in their order.
    void setInput(const QList<CertificateDO> &rows);
    QList<CertificateDO> getElements() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<CertificateDO> m_rows;
};

} // namespace ombrel::certhelpers
