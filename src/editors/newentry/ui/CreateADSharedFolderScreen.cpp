#include "CreateADSharedFolderScreen.h"

#include "NewEntry.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ombrel::editors::newentry::ui {

CreateADSharedFolderScreen::CreateADSharedFolderScreen(NewEntry *newEntry, QLabel *topLabel_1,
                                                       QPushButton *finishButton, QLabel *topLabel, QWidget *parent,
                                                       bool backFlag)
    : AdScreen(newEntry, topLabel_1, finishButton, topLabel, backFlag)
{
    for (const browser::OmbrelAttribute &row : rows()) {
        if (row.attribute.compare(QLatin1String("cn"), Qt::CaseInsensitive) == 0)
            m_nameString = row.value.value_or(QString());
    }
    build(parent);
}

void CreateADSharedFolderScreen::build(QWidget *parent)
{
    auto *composite = new QWidget(parent);
    composite->setObjectName(QStringLiteral("sharedFolderComposite"));
    if (parent->layout())
        parent->layout()->addWidget(composite);
    auto *column = new QVBoxLayout(composite);
    column->setContentsMargins(10, 5, 10, 5);
    column->setSpacing(7);
    column->addWidget(new QLabel(QStringLiteral("Name:"), composite));
    m_name = new QLineEdit(composite);
    m_name->setObjectName(QStringLiteral("sharedFolderText"));
    m_name->setEnabled(false);
    column->addWidget(m_name);
    column->addWidget(new QLabel(QStringLiteral("Network path (\\\\server\\share):"), composite));
    m_path = new QLineEdit(composite);
    m_path->setObjectName(QStringLiteral("networkPathText"));
    column->addWidget(m_path);
    column->addWidget(new QLabel(composite));
    column->addStretch(1);
    if (m_topLabel_1)
        m_topLabel_1->setText(
            QStringLiteral("Please provide value for the attributes. Enter at least the required fields marked with *"));
    if (m_nameString)
        m_name->setText(*m_nameString);
    if (m_pathString)
        m_path->setText(*m_pathString);
    QObject::connect(m_path, &QLineEdit::textChanged, composite, [this] { userDialogChanged(); });
    userDialogChanged();
}

void CreateADSharedFolderScreen::userDialogChanged()
{
    if (!m_path)
        return;
    if (m_path->text().isEmpty())
        updateStatus(QStringLiteral("Please provide network path in \\\\server\\share format"), true);
    else
        updateStatus(QStringLiteral("Click Finish to create an entry"), false);
}

void CreateADSharedFolderScreen::setUserFields()
{
    if (m_name)
        m_nameString = m_name->text();
    if (m_path)
        m_pathString = m_path->text();
}

void CreateADSharedFolderScreen::copyUserAttributeToLatestAttribute()
{
    if (!m_path)
        return;
    if (!hasRow(QStringLiteral("uNCName")))
        appendRow(QStringLiteral("uNCName"));
    setRowValue(QStringLiteral("uNCName"), m_path->text());
}

} // namespace ombrel::editors::newentry::ui
