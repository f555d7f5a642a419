/*
 * Lets the user set the search base of one connection, either for reports or for predefined
 * queries. The fromReport flag picks the wording and, on opening and again on OK, which of the two
 * fields of the connection's preferences is used. The field starts from the stored preferences,
 * can be typed in or handed to a tree picker, and is written back only by OK. After the first edit
 * the message line and the OK button follow the text.
 */
#include "PrequeryBaseDNDialog.h"

#include "BrowseSearchBase.h"

#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/connectionpreferences/ConnectionPreferences2.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrel::search::ui {

using singletons::ReadWriteFileSingleton;
using singletons::connectionpreferences::ConnectionPreferences2;

PrequeryBaseDNDialog::PrequeryBaseDNDialog(QWidget *parent, const QString &connectionName, bool fromReport)
    : QDialog(parent)
    , m_connectionName(connectionName)
    , m_fromReport(fromReport)
{
    setWindowTitle(fromReport ? QStringLiteral("Reports Search Base") : QStringLiteral("Predefined Queries Search Base"));
    resize(500, 255);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(fromReport ? QStringLiteral("Search Base For Reports")
                                        : QStringLiteral("Search Base For Predefined Queries"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    m_message = new QLabel(fromReport ? QStringLiteral("By default Report queries search the rootDSE for objects and "
                                                       "entries, you can define a different search base here")
                                      : QStringLiteral("By default Predefined queries search the rootDSE for objects "
                                                       "and entries, you can define a different search base here"));
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Search Base:")));
    m_combo = new QComboBox;
    // Editable, so any DN can be shown and typed although the list itself holds only "RootDSE".
    m_combo->setEditable(true);
    m_combo->addItem(QStringLiteral("RootDSE"));
    const auto &map = ReadWriteFileSingleton::getNewConnectionsMap();
    // value() gives a null record for an unknown connection and adds nothing to the map, so
    // opening the dialog and cancelling leaves the preferences as they were.
    const auto record = map.value(connectionName);
    // The choice of field has to match the one made in the OK handler, or a base saved for reports
    // would turn up under the predefined queries.
    m_combo->setCurrentText(!record ? QStringLiteral("RootDSE")
                                    : fromReport ? record->reportsSearchBase : record->predefinedQuerySearchBase);
    row->addWidget(m_combo, 1);
    auto *browse = new QToolButton;
    browse->setIcon(QIcon(QStringLiteral(":/images/Search_16x16.gif")));
    browse->setToolTip(QStringLiteral("Browse Directory Tree"));
    connect(browse, &QToolButton::clicked, this, [this] {
        // The picker is given the combo box itself and runs modally on the stack, so it is gone
        // before this handler returns.
        BrowseSearchBase picker(m_combo, this, shell::OmbrelMainApp::currentOmbrelBrowser());
        picker.exec();
    });
    row->addWidget(browse);
    layout->addLayout(row);
    layout->addStretch();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setDefault(true);
    layout->addWidget(buttons);
    // Only the Cancel side of the button box is connected. OK has its own handler below, which
    // stores the base before it closes the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        auto &records = ReadWriteFileSingleton::getNewConnectionsMap();
        // Unlike the lookup on opening, operator[] adds an entry when the connection has none.
        // That entry starts as a null pointer and is filled here. Being a reference, it puts the
        // new record straight into the map.
        auto &stored = records[m_connectionName];
        if (!stored)
            stored = std::make_shared<ConnectionPreferences2>();
        // Blanks typed around the base are no part of it ("RootDSE" with blanks round it is
        // still the whole directory, a DN with them the same DN).
        (m_fromReport ? stored->reportsSearchBase : stored->predefinedQuerySearchBase) =
            m_combo->currentText().trimmed();
        accept();
    });
    // Connected after the stored base has been filled in, so the explanation set above stays until
    // the user changes something.
    connect(m_combo, &QComboBox::currentTextChanged, this, &PrequeryBaseDNDialog::userDialogChanged);
}

// Runs on each change of the text, whether typed or set by code. An empty field blocks OK, because
// an empty text names no search base.
void PrequeryBaseDNDialog::userDialogChanged()
{
    if (m_combo->currentText().isEmpty()) {
        m_message->setText(QStringLiteral("Please enter search base for queries"));
        m_ok->setEnabled(false);
    } else {
        m_message->setText(QStringLiteral("Please click 'OK' to set search base for queries"));
        m_ok->setEnabled(true);
    }
}

} // namespace ombrel::search::ui
