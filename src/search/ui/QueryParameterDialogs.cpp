/*
 * Two dialogs that complete a query statement before it runs: one puts in a from and a to
 * timestamp, the other an attribute name. Both build their outer parts with frame(), show the
 * statement in a preview and take the preview's text as the answer when OK is pressed. The
 * timestamp dialog replaces values inside the statement again and again, so it tracks what it last
 * put in. The attribute dialog splits the statement once and rebuilds it from the pieces. The
 * dates and the attribute live in QueryParameters, outside the dialogs, so the next dialog starts
 * from the last choice.
 */
#include "QueryParameterDialogs.h"

#include "ldap/FilterValue.h"
#include "messagebox/ui/DialogAnswer.h"
#include "valueeditor/ui/CDateTimeDialog.h"
#include "util/ui/DesktopOpenerUi.h"
#include "util/ui/LinkLabel.h"
#include "util/ui/PlainTextEdit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace ombrel::search::ui {

namespace {

// Title, message line, body and the OK/Cancel row.
QVBoxLayout *frame(QDialog *dialog, const QString &heading, QLabel **message, QPushButton **ok)
{
    // Returns the layout for the caller's own widgets and hands the message label and OK button
    // back through the pointers. Parts made without a parent get the dialog as owner through the
    // layout.
    auto *layout = new QVBoxLayout(dialog);
    auto *title = new QLabel(heading);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    *message = new QLabel;
    (*message)->setWordWrap(true);
    layout->addWidget(*message);
    auto *body = new QVBoxLayout;
    // The stretch gives spare height to the body, so the preview grows with the window and the
    // button row stays at the bottom.
    layout->addLayout(body, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    *ok = buttons->button(QDialogButtonBox::Ok);
    (*ok)->setDefault(true);
    // Cancel is complete here, but OK is not connected: each dialog has to read its preview before
    // it accepts.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return body;
}

// Shows a message; with `info` the information icon goes before it and OK is disabled.
void updateStatus(QLabel *message, QPushButton *ok, const QString &text, bool info)
{
    message->setText(text);
    message->setProperty("information", info);
    // One flag serves both purposes: a message marked as information is a request for input, and
    // OK stays off as long as it stands.
    ok->setEnabled(!info);
}

// The help page on recording log-off times; a build may name another with a definition.
#ifndef OMBREL_LOGOFF_HELP_URL
#define OMBREL_LOGOFF_HELP_URL "https://www.velmiron.com/help/record-logoff-time.html"
#endif
const char *logOffHelpAddress = OMBREL_LOGOFF_HELP_URL;

} // namespace

// ---- FromToQueryDialog ----------------------------------------------------------------

FromToQueryDialog::FromToQueryDialog(QWidget *parent, bool adTimeStamp, bool adFlag, const QString &statement,
                                     const QString &toPlaceholder, const QString &fromPlaceholder)
    : QDialog(parent)
    , m_adTimeStamp(adTimeStamp)
    , m_adFlag(adFlag)
    , m_queryText(statement)
    , m_beforeFrom(fromPlaceholder)
    , m_beforeTo(toPlaceholder)
{
    setWindowTitle(QStringLiteral("Timestamp Select Query"));
    resize(530, 500);
    // Has to run before anything uses m_message or m_ok, which are set through the pointers passed
    // here.
    QVBoxLayout *body = frame(this, QStringLiteral("Timestamp Select Query"), &m_message, &m_ok);
    m_message->setText(QStringLiteral("Please enter from and To timestamps"));
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("From Timestamp:")), 0, 0);
    m_fromText = new QLineEdit;
    grid->addWidget(m_fromText, 0, 1);
    m_fromButton = new QPushButton(QStringLiteral("..."));
    grid->addWidget(m_fromButton, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("To Timestamp:")), 1, 0);
    m_toText = new QLineEdit;
    grid->addWidget(m_toText, 1, 1);
    m_toButton = new QPushButton(QStringLiteral("..."));
    grid->addWidget(m_toButton, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Query Preview:")), 3, 0);
    body->addLayout(grid);
    m_preview = new util::ui::PlainTextEdit;
    body->addWidget(m_preview, 1);

    // Shared by both buttons; the member function passed in says which end to rewrite. The date is
    // a reference to the one kept in QueryParameters, so a confirmed choice outlives this dialog.
    // A cancelled picker, or one without a date, changes neither date nor statement.
    auto pick = [this](QDateTime &date, void (FromToQueryDialog::*replace)()) {
        valueeditor::ui::CDateTimeDialog picker(this, date, m_adTimeStamp);
        if (messagebox::ui::execConfirmed(picker)) {
            if (const auto chosen = picker.getCdtDateTime()) {
                date = *chosen;
                (this->*replace)();
            }
        }
    };
    // The lambda holds a copy of pick, which is a local of the constructor and gone by the time
    // the button is clicked.
    connect(m_fromButton, &QPushButton::clicked, this,
            [this, pick] { pick(QueryParameters::fromDate(), &FromToQueryDialog::replaceFrom); });
    connect(m_toButton, &QPushButton::clicked, this,
            [this, pick] { pick(QueryParameters::toDate(), &FromToQueryDialog::replaceTo); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // Takes what the preview holds at this moment, not m_queryText.
        m_result = m_preview->toPlainText();
        accept();
    });
    // Fills both fields and swaps the placeholders for the dates kept from before, so the preview
    // starts as a complete statement. The change signals are connected only afterwards, which
    // keeps the opening message in place.
    replaceFrom();
    replaceTo();
    connect(m_fromText, &QLineEdit::textChanged, this, &FromToQueryDialog::userDialogChanged);
    connect(m_toText, &QLineEdit::textChanged, this, &FromToQueryDialog::userDialogChanged);
}

// Gives the form that goes into the statement. With m_adTimeStamp set it is the AD number text and
// m_adFlag plays no part; otherwise it is generalized time, which takes the flag into account.
QString FromToQueryDialog::valueOf(const QDateTime &date) const
{
    return m_adTimeStamp ? QueryParameters::adNanoText(date) : QueryParameters::generalizedTimeText(date, m_adFlag);
}

// Takes the output of valueOf(), not a date, so the field shows the very value that stands in the
// statement, only in readable form. Both functions have to branch on the same flag.
QString FromToQueryDialog::displayOf(const QString &value) const
{
    return m_adTimeStamp ? QueryParameters::adDisplayText(value) : QueryParameters::gtDisplayText(value);
}

void FromToQueryDialog::replaceFrom()
{
    const QString value = valueOf(QueryParameters::fromDate());
    // Set before the check below, so the field shows the date even when there is no statement to
    // complete.
    m_fromText->setText(displayOf(value));
    if (m_queryText.isEmpty())
        return;
    // The first call looks for the placeholder, later ones for the value put in before. With
    // placeholder F and dates A and then B, F becomes A, and the next call replaces A with B. The
    // last argument names the side, true for from and false for to; the text alone could not tell
    // them apart once both ends hold the same value.
    m_queryText = QueryParameters::replaceAroundLastAnd(m_queryText, m_beforeFrom, value, true);
    // This has to be the raw value, as it stands in the statement. The display text from the field
    // would not be found the next time.
    m_beforeFrom = value;
    m_preview->setPlainText(m_queryText);
}

// The counterpart of replaceFrom() for the other end. It works on the same m_queryText, so each
// call keeps what the other has put in.
void FromToQueryDialog::replaceTo()
{
    const QString value = valueOf(QueryParameters::toDate());
    m_toText->setText(displayOf(value));
    if (m_queryText.isEmpty())
        return;
    m_queryText = QueryParameters::replaceAroundLastAnd(m_queryText, m_beforeTo, value, false);
    // Tracked apart from m_beforeFrom, so that either date can be changed alone and in any order.
    m_beforeTo = value;
    m_preview->setPlainText(m_queryText);
}

// The from field is checked first, so with both empty the user is asked for the from timestamp.
// The statement is not touched here; only replaceFrom() and replaceTo() rewrite it.
void FromToQueryDialog::userDialogChanged()
{
    if (m_fromText->text().isEmpty()) {
        updateStatus(m_message, m_ok, QStringLiteral("Please enter from timestamp"), true);
    } else if (m_toText->text().isEmpty()) {
        updateStatus(m_message, m_ok, QStringLiteral("Please enter to timestamp"), true);
    } else if (m_firstTime) {
        m_firstTime = false;
    } else {
        updateStatus(m_message, m_ok, QStringLiteral("Please click 'OK' to search"), false);
    }
}

// ---- NullValueQueryDialog -------------------------------------------------------------

const QStringList NullValueQueryDialog::logOffAttributes = {
    QStringLiteral("info"), QStringLiteral("telephoneNumber"), QStringLiteral("url"), QStringLiteral("wWWHomePage"),
    QStringLiteral("streetAddress"), QStringLiteral("postOfficeBox"), QStringLiteral("l"), QStringLiteral("st"),
    QStringLiteral("postalCode"), QStringLiteral("homePhone"), QStringLiteral("otherHomePhone"), QStringLiteral("pager"),
    QStringLiteral("otherPager"), QStringLiteral("mobile"), QStringLiteral("otherMobile"),
    QStringLiteral("otherFacsimileTelephoneNumber"), QStringLiteral("ipPhone"), QStringLiteral("otherIpPhone")};

NullValueQueryDialog::NullValueQueryDialog(QWidget *parent, const QString &statement, Mode mode,
                                           const QStringList &attributes)
    : QDialog(parent)
{
    // The three modes share one layout. These two flags choose texts, list and placeholder, and
    // with both false the mode is the not null query.
    const bool logOff = mode == Mode::LogOff;
    const bool forNull = mode == Mode::Null;
    setWindowTitle(logOff ? QStringLiteral("Please Select a LogOff Attribute")
                          : forNull ? QStringLiteral("Attribute is Null") : QStringLiteral("Attribute is Not Null"));
    resize(502, 479);
    QVBoxLayout *body = frame(this,
                              logOff ? QStringLiteral("LogOff Attribute")
                                     : forNull ? QStringLiteral("Attribute is null") : QStringLiteral("Attribute is not null"),
                              &m_message, &m_ok);
    if (logOff) {
        m_message->setText(QStringLiteral("Please select the attribute you have uncommented in the logoff script. For "
                                          "more information visit ")
                           + QString::fromLatin1(logOffHelpAddress));
        // The address goes to the desktop's URL handling, never to a shell.
        auto *link = util::ui::makeLinkLabel(QStringLiteral("How to record users logoff  time"), [this] {
            util::ui::DesktopOpenerUi::open(this, QUrl(QString::fromLatin1(logOffHelpAddress)),
                                            util::DesktopOpener::Target::WebPage);
        });
        body->addWidget(link);
    } else {
        m_message->setText(forNull ? QStringLiteral("Please select the attribute you want to query for null value or not present")
                                   : QStringLiteral("Please select the attribute you want to query for not null value or present"));
    }
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Attribute:")), 0, 0);
    m_combo = new QComboBox;
    m_combo->setEditable(true);
    // The log-off mode offers its own fixed list and leaves the caller's attributes unused.
    m_combo->addItems(logOff ? logOffAttributes : attributes);
    // Starts from the attribute confirmed last, in whichever mode that was. The box is editable,
    // so the name shows even if this list lacks it.
    m_combo->setCurrentText(QueryParameters::queryAttribute());
    grid->addWidget(m_combo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Query Preview:")), 2, 0, 1, 2);
    body->addLayout(grid);
    m_preview = new util::ui::PlainTextEdit;
    body->addWidget(m_preview, 1);

    // The kind has to follow the mode: the placeholder it yields is the one looked for in the
    // statement just below.
    const QString placeholder = QueryParameters::attributePlaceholder(
        logOff ? QueryParameters::Kind::LogOff : forNull ? QueryParameters::Kind::AttributeNull
                                                         : QueryParameters::Kind::AttributeNotNull);
    // Split once, with the pieces kept. Each preview is built from them afresh, so no earlier
    // attribute has to be found and replaced as in the timestamp dialog.
    m_split = QueryParameters::splitAt(statement, placeholder);
    // Connected only after the list and the remembered name are in place. The two calls at the end
    // of the constructor do the same work for the opening state.
    connect(m_combo, &QComboBox::currentTextChanged, this, [this] {
        userDialogChanged();
        setQueryPreview();
    });
    // The attribute is remembered only here, so Cancel leaves the earlier choice for the next
    // dialog.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_queryText = m_preview->toPlainText();
        QueryParameters::queryAttribute() = m_combo->currentText();
        accept();
    });
    userDialogChanged();
    setQueryPreview();
}

// Replaces the whole preview with the statement for the attribute now in the box. It runs on each
// change of the name, even while OK is disabled.
void NullValueQueryDialog::setQueryPreview()
{
    m_queryText = QueryParameters::attributeStatement(m_split, m_combo->currentText());
    m_preview->setPlainText(m_queryText);
}

// An empty name and one that is no attribute description get the same request and disable OK. The
// check covers typed text, since the editable box accepts more than its list.
void NullValueQueryDialog::userDialogChanged()
{
    const QString attribute = m_combo->currentText();
    if (attribute.isEmpty()) {
        updateStatus(m_message, m_ok, QStringLiteral("Please Select an attribute from the list"), true);
    } else if (!ldap::FilterValue::isAttributeDescription(attribute)) {
        // Only an attribute description may become part of the statement.
        updateStatus(m_message, m_ok, QStringLiteral("Please Select an attribute from the list"), true);
    } else if (m_firstTime) {
        m_firstTime = false;
    } else {
        updateStatus(m_message, m_ok, QStringLiteral("Please click 'OK' to search"), false);
    }
}

} // namespace ombrel::search::ui
