#include "CreateADContainerScreen.h"

#include "NewEntry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace ombrel::editors::newentry::ui {

CreateADContainerScreen::CreateADContainerScreen(NewEntry *newEntry, QLabel *topLabel_1, QPushButton *finishButton,
                                                 QLabel *topLabel, QWidget *parent, bool backFlag)
    : AdScreen(newEntry, topLabel_1, finishButton, topLabel, backFlag)
{
    // The name: the last cn, dc or ou row with a value.
    for (const browser::OmbrelAttribute &row : rows()) {
        const bool naming = row.attribute.compare(QLatin1String("cn"), Qt::CaseInsensitive) == 0
                            || row.attribute.compare(QLatin1String("dc"), Qt::CaseInsensitive) == 0
                            || row.attribute.compare(QLatin1String("ou"), Qt::CaseInsensitive) == 0;
        if (naming && row.value && !row.value->isEmpty())
            m_nameString = row.value;
    }
    build(parent);
}

void CreateADContainerScreen::build(QWidget *parent)
{
    QWidget *composite = contentArea(parent, QStringLiteral("containerComposite"));
    QGridLayout *grid = fieldGrid(composite);
    grid->addWidget(new QLabel(QStringLiteral("Name:   "), composite), 0, 0);
    m_name = new QLineEdit(composite);
    m_name->setObjectName(QStringLiteral("firstNameText"));
    m_name->setReadOnly(true);
    grid->addWidget(m_name, 0, 1);
    askForAttributes();
    restoreText(m_name, m_nameString);
}

void CreateADContainerScreen::userDialogChanged()
{
    updateStatus(QStringLiteral("Click Finish to create an entry"), false);
}

void CreateADContainerScreen::setUserFields()
{
    if (m_name)
        m_nameString = m_name->text();
}

void CreateADContainerScreen::copyUserAttributeToLatestAttribute()
{
    // The container's name is its RDN; nothing else is asked for.
}

} // namespace ombrel::editors::newentry::ui
