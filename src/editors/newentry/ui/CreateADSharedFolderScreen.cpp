#include "CreateADSharedFolderScreen.h"

#include "NewEntry.h"

#include <QLineEdit>

namespace ombrel::editors::newentry::ui {

CreateADSharedFolderScreen::CreateADSharedFolderScreen(NewEntry *newEntry, QLabel *topLabel_1,
                                                       QPushButton *finishButton, QLabel *topLabel, QWidget *parent,
                                                       bool backFlag)
    : AdScreen(newEntry, topLabel_1, finishButton, topLabel, backFlag)
{
    if (const std::optional<QString> cn = lastRowText(QStringLiteral("cn")))
        m_nameString = cn;
    build(parent);
}

void CreateADSharedFolderScreen::build(QWidget *parent)
{
    QWidget *composite = contentArea(parent, QStringLiteral("sharedFolderComposite"));
    QVBoxLayout *column = fieldColumn(composite);
    m_name = addColumnField(column, QStringLiteral("Name:"), QStringLiteral("sharedFolderText"));
    m_name->setEnabled(false);
    m_path = addColumnField(column, QStringLiteral("Network path (\\\\server\\share):"),
                            QStringLiteral("networkPathText"));
    closeColumn(column);
    askForAttributes();
    restoreText(m_name, m_nameString);
    restoreText(m_path, m_pathString);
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
