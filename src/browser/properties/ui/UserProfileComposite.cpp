/*
 * Edits the profile paths and the home folder of a user. The two profile paths are plain bound
 * fields handled by the base class, while the home folder is kept in three optional strings here,
 * because homeDirectory has two possible fields. The radio buttons decide which field counts:
 * "Local path:" sends the first field and no drive, "Connect" sends the drive and the second
 * field. Each override calls the base version too, without which the profile paths would not be
 * loaded or saved.
 */
#include "UserProfileComposite.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

UserProfileComposite::UserProfileComposite(PropertyTabContext context, QWidget *parent)
    : PropertiesSuper(std::move(context), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *profile = new QGroupBox(QStringLiteral("User profile"));
    auto *profileGrid = new QGridLayout(profile);
    QLineEdit *profilePath = textField(QStringLiteral("profilePathText"));
    QLineEdit *scriptPath = textField(QStringLiteral("scriptPathText"));
    profileGrid->addWidget(new QLabel(QStringLiteral("Profile path:")), 0, 0);
    profileGrid->addWidget(profilePath, 0, 1);
    profileGrid->addWidget(new QLabel(QStringLiteral("Logon script:")), 1, 0);
    profileGrid->addWidget(scriptPath, 1, 1);
    bindLineEdit(QStringLiteral("profilePath"), profilePath);
    bindLineEdit(QStringLiteral("scriptPath"), scriptPath);
    layout->addWidget(profile);

    auto *home = new QGroupBox(QStringLiteral("Home folder"));
    auto *homeGrid = new QGridLayout(home);
    m_localPathButton = new QRadioButton(QStringLiteral("Local path:"));
    m_localPathButton->setObjectName(QStringLiteral("localPathButton"));
    m_homeDirectoryText = textField(QStringLiteral("homeDirectoryText"));
    m_connectButton = new QRadioButton(QStringLiteral("Connect"));
    m_connectButton->setObjectName(QStringLiteral("connectButton"));
    m_homeDirectoryCombo = new QComboBox;
    m_homeDirectoryCombo->setObjectName(QStringLiteral("homeDirectoryCombo"));
    m_homeDirectoryCombo->setEditable(true);
    m_homeDirectoryCombo->setInsertPolicy(QComboBox::NoInsert);
    // The empty first entry lets the user pick no drive; with A: to Z: the list has 27 entries.
    QStringList drives{QString()};
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        drives.append(QString(QLatin1Char(letter)) + QLatin1Char(':'));
    m_homeDirectoryCombo->addItems(drives);
    // Starts with no selection, so the combo shows nothing until a homeDrive value is filled in.
    m_homeDirectoryCombo->setCurrentIndex(-1);
    m_homeDirectoryText2 = textField(QStringLiteral("homeDirectoryText2"));
    homeGrid->addWidget(m_localPathButton, 0, 0);
    homeGrid->addWidget(m_homeDirectoryText, 0, 1);
    homeGrid->addWidget(m_connectButton, 1, 0);
    auto *connectLine = new QHBoxLayout;
    connectLine->addWidget(m_homeDirectoryCombo);
    connectLine->addWidget(new QLabel(QStringLiteral("   To:   ")));
    connectLine->addWidget(m_homeDirectoryText2, 1);
    homeGrid->addLayout(connectLine, 1, 1);
    layout->addWidget(home);
    layout->addStretch(1);
    addApplyButton(layout);

    SetValues(m_attributeArray);
    setFieldValues();
}

void UserProfileComposite::SetValues(const QList<OmbrelAttribute> &rows)
{
    PropertiesSuper::SetValues(rows);
    for (const OmbrelAttribute &row : rows) {
        if (named(row, QStringLiteral("homeDirectory"))) {
            m_homeDirectoryString = row.getValue();
        } else if (named(row, QStringLiteral("homeDrive"))) {
            m_homeDriveString = row.getValue();
            // After a reading this string only marks that a homeDrive row exists; setFieldValues
            // tests it but shows homeDirectory in its place. setStringValues later replaces it
            // with the real text of the second field, so do not use it as a path before that.
            m_homeDirectoryString2 = row.getValue();
        }
    }
}

void UserProfileComposite::setFieldValues()
{
    PropertiesSuper::setFieldValues();
    // A field that already shows its text is left alone: the user may be typing in it.
    if (m_homeDirectoryString && m_homeDirectoryText->text() != *m_homeDirectoryString)
        m_homeDirectoryText->setText(*m_homeDirectoryString);
    // Set as text, so a stored drive that is not in the list is shown as well.
    if (m_homeDriveString && m_homeDirectoryCombo->currentText() != *m_homeDriveString)
        m_homeDirectoryCombo->setEditText(*m_homeDriveString);
    // An entry with a homeDrive row shows its home folder as the network path too.
    if (m_homeDirectoryString2 && m_homeDirectoryText2->text() != textOrEmpty(m_homeDirectoryString))
        m_homeDirectoryText2->setText(textOrEmpty(m_homeDirectoryString));
    // The stored drive alone picks the mode: "H:" selects "Connect", while an empty or missing
    // homeDrive selects "Local path:", whatever the folder looks like.
    const bool connected = m_homeDriveString && !m_homeDriveString->isEmpty();
    // The buttons exclude each other, and the one set to true clears the other.
    m_connectButton->setChecked(connected);
    m_localPathButton->setChecked(!connected);
}

void UserProfileComposite::setStringValues()
{
    PropertiesSuper::setStringValues();
    // All three fields are read in either mode; newValueOf later picks the ones that apply.
    m_homeDirectoryString = m_homeDirectoryText->text();
    m_homeDriveString = m_homeDirectoryCombo->currentText();
    m_homeDirectoryString2 = m_homeDirectoryText2->text();
    // In local mode the drive is dropped, so the next setFieldValues empties the combo and stays
    // on "Local path:".
    if (!m_connectButton->isChecked())
        m_homeDriveString = QString();
}

bool UserProfileComposite::newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const
{
    const bool connected = m_connectButton->isChecked();
    if (named(row, QStringLiteral("homeDirectory"))) {
        // With "Connect", drive "H:" and "\\server\home" in the second field, homeDirectory gets
        // "\\server\home" and the first field is ignored. With "Local path:" and "C:\home" in the
        // first field, it gets "C:\home".
        newValue = connected ? m_homeDirectoryString2 : m_homeDirectoryString;
        return true;
    }
    if (named(row, QStringLiteral("homeDrive"))) {
        // In local mode the result is an empty text and not none, so a stored "H:" counts as
        // changed to empty instead of being left alone.
        newValue = connected ? m_homeDriveString : QString();
        return true;
    }
    return PropertiesSuper::newValueOf(row, newValue);
}

} // namespace ombrel::browser::properties::ui
