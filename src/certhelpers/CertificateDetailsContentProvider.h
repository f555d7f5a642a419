#pragma once

#include "certhelpers/CertificateDetailsDO.h"

#include <QAbstractTableModel>
#include <QList>

namespace ombrel::certhelpers {

// The rows of the certificate viewer's Details table: columns "Field" (name) and "Value";
// Qt::UserRole of any cell gives the row's group, DetailsRole the row's whole value.
class CertificateDetailsContentProvider : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int DetailsRole = Qt::UserRole + 1;

    explicit CertificateDetailsContentProvider(QObject *parent = nullptr);

    // The rows given as input, in their order.
    void setInput(const QList<CertificateDetailsDO> &rows);
    QList<CertificateDetailsDO> getElements() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<CertificateDetailsDO> m_rows;
};

} // namespace ombrel::certhelpers
