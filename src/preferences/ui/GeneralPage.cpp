#include "GeneralPage.h"

#include "browser/ui/AttributeTable.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "preferences/Preferences.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/GTTimestamp.h"
#include "util/JavaDateFormat.h"
#include "util/LogCategories.h"
#include "util/ui/SWTResourceManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ombrel::preferences::ui {

using singletons::ReadWriteFileSingleton;

const QStringList GeneralPage::dateFormats{
    QStringLiteral("EEE MMM dd yyyy HH:mm:ss 'GMT'Z"), QStringLiteral("MM/dd/yy hh:mm:ss"),
    QStringLiteral("dd/MM/yy hh:mm:ss"),               QStringLiteral("MM/dd/yyyy hh:mm:ss"),
    QStringLiteral("dd/MM/yy"),                        QStringLiteral("MM-dd-yy hh:mm:ss"),
    QStringLiteral("dd-MM-yy"),                        QStringLiteral("MM-dd-yy")};

void showOpenTablesAgain()
{
    for (QWidget *w : QApplication::allWidgets()) {
        auto *view = qobject_cast<browser::ui::OmbrelBrowserView *>(w);
        if (!view || !view->entryShown() || !view->attributeTable())
            continue;
        const QString dn = view->attributeTable()->entryDn();
        if (!dn.isEmpty())
            view->setInputToCurrentTable(dn);
    }
}

namespace {

QSpinBox *generalPageSpinner(int minimum, int maximum, QWidget *parent)
{
    auto *spinner = new QSpinBox(parent);
    spinner->setRange(minimum, maximum);
    spinner->setSingleStep(1);
    return spinner;
}

} // namespace

GeneralPage::GeneralPage(Options options, QWidget *parent)
    : PreferencePage(QStringLiteral("General"), paddedApply, parent), m_options(options)
{
    setObjectName(id());
    const Preferences &p = ReadWriteFileSingleton::preferences();
    const auto box = [this](const QString &text) {
        auto *b = new QCheckBox(text, this);
        body()->addWidget(b);
        return b;
    };
    m_dragNDrop = box(QStringLiteral("Enable Drag N Drop (Requires restart or reconnect)"));
    m_confirmExit = box(QStringLiteral("Show Confirm Exit Dialog"));
    m_sslTip = box(QStringLiteral("Show SSL port check tip"));
    m_ldifTip = box(QStringLiteral("Show Ldif Import tip"));
    m_defaultConnection = box(QStringLiteral("Show Default Connection Dialog"));
    if (!m_options.standAlone)
        m_noFullScreen = box(QStringLiteral("Don't Start in Full Screen Mode"));
    body()->addWidget(separatorLine(this));

    m_formatDates = box(QStringLiteral("Format Dates (Table View)"));
    auto *formatRow = new QHBoxLayout;
    formatRow->addWidget(new QLabel(QStringLiteral("Date Format (Export and Table View):"), this));
    m_dateFormat = new QComboBox(this);
    m_dateFormat->setEditable(true);
    m_dateFormat->addItems(dateFormats);
    m_dateFormat->setMinimumWidth(260);
    formatRow->addWidget(m_dateFormat);
    formatRow->addStretch(1);
    body()->addLayout(formatRow);
    m_formatWhileExporting = box(QStringLiteral("Format Dates while exporting data (Excel and Csv)"));
    body()->addWidget(separatorLine(this));

    m_paged = box(QStringLiteral("Enable Ldap Paged Result Control"));
    auto *pageRow = new QHBoxLayout;
    pageRow->addWidget(new QLabel(QStringLiteral("Max Page Size:"), this));
    m_pageSize = generalPageSpinner(500, 1000, this);
    pageRow->addWidget(m_pageSize);
    pageRow->addStretch(1);
    body()->addLayout(pageRow);
    body()->addWidget(separatorLine(this));

    auto *groupRow = new QHBoxLayout;
    groupRow->addWidget(new QLabel(QStringLiteral("Group Search Time Limit:"), this));
    m_groupLimit = generalPageSpinner(30, 1000, this);
    groupRow->addWidget(m_groupLimit);
    groupRow->addWidget(new QLabel(QStringLiteral("secs"), this));
    groupRow->addStretch(1);
    body()->addLayout(groupRow);

    // Where a refused date pattern is reported.
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("generalMessage"));
    m_message->setWordWrap(true);
    QPalette red = m_message->palette();
    red.setColor(QPalette::WindowText, util::ui::SWTResourceManager::getColor(255, 0, 0));
    m_message->setPalette(red);
    m_message->hide();
    body()->addWidget(m_message);

    // Filling.
    m_dragNDrop->setChecked(p.enableDragNDrop);
    m_confirmExit->setChecked(p.showConfirmExit);
    m_sslTip->setChecked(p.showSSLTip);
    m_ldifTip->setChecked(p.showLdifTip);
    if (!m_options.standAlone) {
        m_defaultConnection->setChecked(p.variable_6);
        m_noFullScreen->setChecked(p.string_variable_8.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    }
    m_formatDates->setChecked(p.variable_2);
    m_dateFormat->setEditText(p.string_variable_2);
    m_formatWhileExporting->setChecked(p.variable_4);
    m_paged->setChecked(p.variable_5);
    if (m_options.standAlone) {
        // One guarded step, page size first: a page size that is no number leaves both
        // spinners at their minimums.
        bool pageOk = false;
        const int page = p.string_variable_4.toInt(&pageOk);
        if (!pageOk) {
            qCWarning(util::lcSettings).noquote() << "The stored page size is no number:" << p.string_variable_4;
        } else {
            m_pageSize->setValue(page);
            bool limitOk = false;
            const int limit = p.string_variable_5.toInt(&limitOk);
            if (limitOk)
                m_groupLimit->setValue(limit);
            else
                qCWarning(util::lcSettings).noquote()
                    << "The stored group search time limit is no number:" << p.string_variable_5;
        }
    } else {
        m_pageSize->setValue(ReadWriteFileSingleton::getPageSizeLimit());
        m_groupLimit->setValue(ReadWriteFileSingleton::getGroupSearchTimeLimit());
    }

    connect(m_formatDates, &QCheckBox::toggled, this, &GeneralPage::updateEnabling);
    connect(m_formatWhileExporting, &QCheckBox::toggled, this, &GeneralPage::updateEnabling);
    connect(m_paged, &QCheckBox::toggled, this, &GeneralPage::updateEnabling);
    updateEnabling();
    finish();
}

void GeneralPage::updateEnabling()
{
    m_dateFormat->setEnabled(m_formatDates->isChecked() || m_formatWhileExporting->isChecked());
    m_pageSize->setEnabled(m_paged->isChecked());
}

bool GeneralPage::apply()
{
    const QString pattern = m_dateFormat->currentText();
    const QString refused = util::JavaDateFormat::checkPattern(pattern);
    if (!refused.isEmpty()) {
        m_message->setText(QStringLiteral("The date format \"%1\" cannot be used (%2). The previous format stays in use.")
                               .arg(pattern, refused));
        m_message->show();
        return false;
    }
    m_message->hide();
    Preferences &p = ReadWriteFileSingleton::preferences();
    const bool displayChanged = p.string_variable_2 != pattern || p.variable_2 != m_formatDates->isChecked();
    p.showSSLTip = m_sslTip->isChecked();
    p.showLdifTip = m_ldifTip->isChecked();
    p.showConfirmExit = m_confirmExit->isChecked();
    p.enableDragNDrop = m_dragNDrop->isChecked();
    if (!m_options.standAlone) {
        p.variable_6 = m_defaultConnection->isChecked();
        p.string_variable_8 = m_noFullScreen->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    }
    p.variable_2 = m_formatDates->isChecked();
    p.string_variable_2 = pattern;
    p.string_variable_4 = m_pageSize->text();
    p.variable_4 = m_formatWhileExporting->isChecked();
    p.variable_5 = m_paged->isChecked();
    p.string_variable_5 = m_groupLimit->text();
    util::GTTimestamp::setFastOutDateFormat(util::JavaDateFormat(pattern));
    if (displayChanged)
        showOpenTablesAgain();
    return true;
}

void GeneralPage::restoreDefaults()
{
    for (QCheckBox *b : {m_sslTip, m_ldifTip, m_confirmExit, m_dragNDrop, m_formatDates, m_formatWhileExporting, m_paged})
        b->setChecked(true);
    m_dateFormat->setCurrentIndex(0);
    m_dateFormat->setEditText(dateFormats.first());
    m_groupLimit->setValue(300);
    if (m_options.standAlone) {
        m_pageSize->setValue(500);
        // The stored pattern is put back in force (the combo shows the first one).
        const QString stored = ReadWriteFileSingleton::preferences().string_variable_2;
        if (util::JavaDateFormat::checkPattern(stored).isEmpty())
            util::GTTimestamp::setFastOutDateFormat(util::JavaDateFormat(stored));
    } else {
        m_defaultConnection->setChecked(true);
        m_pageSize->setValue(1000);
        // This one setting is stored at once, even when the window is then cancelled.
        m_noFullScreen->setChecked(false);
        ReadWriteFileSingleton::preferences().string_variable_8 = QStringLiteral("false");
    }
    updateEnabling();
}

} // namespace ombrel::preferences::ui
