#include "valueeditor/ui/SidGuidHexDialogs.h"

#include "valueeditor/common/BinaryValueTexts.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace ombrel::valueeditor::ui {

namespace {

QLineEdit *addRow(QWidget *area, QGridLayout *grid, const QString &label, const QString &name)
{
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(label, area), row, 0);
    auto *field = new QLineEdit(area);
    field->setObjectName(name);
    grid->addWidget(field, row, 1);
    return field;
}

} // namespace

SidHexDialog::SidHexDialog(QWidget *parent, const std::optional<QByteArray> &data)
    : HexDialog(parent, data, DIALOG_TITLE)
{
    auto *grid = new QGridLayout(formsArea());
    m_text = addRow(formsArea(), grid, QStringLiteral("SDDL:"), QStringLiteral("text"));
    formsArea()->show();
    setDataValues(data);
}

void SidHexDialog::setDataValues(const std::optional<QByteArray> &data)
{
    // No bytes (after Clear): no text form either.
    m_text->setText(data && !data->isEmpty() ? common::BinaryValueTexts::sidText(data) : QString());
}

GuidHexDialog::GuidHexDialog(QWidget *parent, const std::optional<QByteArray> &data)
    : HexDialog(parent, data, DIALOG_TITLE)
{
    auto *grid = new QGridLayout(formsArea());
    m_text = addRow(formsArea(), grid, QStringLiteral("COM Style:"), QStringLiteral("text"));
    m_text1 = addRow(formsArea(), grid, QStringLiteral("Octect String:"), QStringLiteral("text_1"));
    m_text2 = addRow(formsArea(), grid, QStringLiteral("LDAP Filter:"), QStringLiteral("text_2"));
    formsArea()->show();
    setDataValues(data);
}

void GuidHexDialog::setDataValues(const std::optional<QByteArray> &data)
{
    if (!data || data->isEmpty()) {
        for (QLineEdit *field : {m_text, m_text1, m_text2})
            field->clear();
        return;
    }
    const common::BinaryValueTexts::GuidForms forms = common::BinaryValueTexts::guidForms(*data);
    m_text->setText(forms.comStyle);
    m_text2->setText(forms.ldapFilter);
    m_text1->setText(forms.octetString);
}

} // namespace ombrel::valueeditor::ui
