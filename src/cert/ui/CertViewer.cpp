/*
 * Shows one certificate in three tabs and can save it to a file. The raw bytes are parsed before
 * the dialog is built, so a certificate that does not parse ends in an error report and no window.
 * The General and Certification Path tabs take their texts straight from the certificate,
 * splitting its subject and issuer names into attributes. The Details tab runs its rows through a
 * filtering and sorting proxy, which the Show list controls, and a selected row fills the text
 * area below. Saving settles the file name first, then asks about overwriting, then writes.
 */
#include "CertViewer.h"

#include "EvaluateCertGUI.h"
#include "RowImageDelegate.h"
#include "messagebox/ui/DialogAnswer.h"

#include "browser/maintable/ui/ColumnViewerSorter.h"
#include "certhelpers/CertDetails.h"
#include "certhelpers/CertificateDetailsContentProvider.h"
#include "certhelpers/CertificateException.h"
#include "certhelpers/QorvSecurity.h"
#include "messagebox/ErrorStatus.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/ui/DialogImages.h"
#include "util/AtomicFileWriter.h"
#include "util/LogCategories.h"
#include "util/ui/PlainTextEdit.h"

#include <ldap.h>

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace ombrel::cert::ui {

using browser::maintable::ui::ColumnViewerSorter;
using messagebox::ui::DialogImages;

namespace {

// Sorts the Field or the Value column by its text, ignoring case.
class TextSorter : public ColumnViewerSorter
{
public:
    using ColumnViewerSorter::ColumnViewerSorter;

protected:
    // Moves both indexes to this sorter's own column before comparing, so the result does not
    // depend on which cell of the row was passed in. Texts that differ only in case compare as
    // equal.
    int doCompare(QTableView *, const QModelIndex &e1, const QModelIndex &e2) const override
    {
        const QModelIndex a = e1.siblingAtColumn(getColumn());
        const QModelIndex b = e2.siblingAtColumn(getColumn());
        return a.data().toString().compare(b.data().toString(), Qt::CaseInsensitive);
    }
};

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Rows of a type without an image of its own, such as VERSION1_ONLY, fall through to the general
// certificate image.
QString rowImage(const QString &type)
{
    if (type == CertViewer::CRITICAL_EXTENSIONS_ONLY)
        return QStringLiteral("images/Critical_Extensions_16x16.gif");
    if (type == CertViewer::EXTENSIONS_ONLY)
        return QStringLiteral("images/Extensions_Only_16x16.gif");
    if (type == CertViewer::PROPERTIES_ONLY)
        return QStringLiteral("images/Properties_Only_16x16.gif");
    return QStringLiteral("images/Certificates_Details_16x16.gif");
}

// Takes the length from the berval and does not look for a terminator, so zero bytes inside the
// value are kept. The bytes 04 01 41 become "#040141".
QString hexValue(const berval &value)
{
    return QLatin1Char('#')
           + QString::fromLatin1(QByteArray(value.bv_val, qsizetype(value.bv_len)).toHex());
}

} // namespace

// The tab builders read ATTRIBUTES, showOptions and cert, so these are initialised before the body
// runs. createDetailsTab also creates the model behind rows, which is why the input can be set
// only after the tabs have been built.
CertViewer::CertViewer(QWidget *shell, const certhelpers::X509Certificate &cert, const QString &certName)
    : DialogBase(shell)
    , ATTRIBUTES{QStringLiteral("CN"), QStringLiteral("L"), QStringLiteral("ST"), QStringLiteral("O"),
                 QStringLiteral("OU"), QStringLiteral("C"), QStringLiteral("STREET"), QStringLiteral("DC"),
                 QStringLiteral("UID")}
    , showOptions{ALL_OPTIONS, VERSION1_ONLY, EXTENSIONS_ONLY, CRITICAL_EXTENSIONS_ONLY, PROPERTIES_ONLY}
    , shell(shell)
    , cert(cert)
    , certName(certName)
{
    setWindowTitle(QStringLiteral("Certificate"));
    setWindowIcon(DialogImages::icon(QStringLiteral("images/Certificate_16x16.gif")));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *outer = new QVBoxLayout(dialogArea());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *tabs = new QTabWidget(dialogArea());
    tabs->addTab(createGeneralTab(), QStringLiteral("General"));
    tabs->addTab(createDetailsTab(), QStringLiteral("Details"));
    tabs->addTab(createPathTab(), QStringLiteral("Certification Path"));
    outer->addWidget(tabs, 1);

    createButton(COPY_TO_FILE, QStringLiteral("Copy to File"), false);
    createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);

    // The table's rows come last, once the buttons exist.
    rows->setInput(certhelpers::CertDetails().returnCertDetailsList(cert));
    resize(509, 583);
}

// Parsing is kept apart from the dialog so that the viewer's constructor can rely on a usable
// certificate. On failure the reason is logged and reported and the method returns; otherwise it
// blocks until the dialog is closed.
void CertViewer::view(QWidget *parent, const QByteArray &certificate, const QString &name)
{
    certhelpers::X509Certificate x509;
    try {
        x509 = certhelpers::X509Certificate::fromData(certificate);
    } catch (const certhelpers::CertificateException &e) {
        const QString heading = QStringLiteral("Certificate Error");
        qCWarning(util::lcShown).noquote().nospace() << heading << ": " << e.getMessage();
        messagebox::ErrorReport::current()->showError(
            heading, e.getMessage(),
            messagebox::ErrorStatus::create(e.getMessage(), QStringLiteral("CertificateException: ") + e.getMessage()));
        return;
    }
    CertViewer viewer(parent, x509, name);
    viewer.exec();
}

// Hands view() to the certificate prompt as a callback, so the prompt can open this viewer without
// depending on the class. It has to run before the prompt needs the viewer.
void CertViewer::registerWithPrompt()
{
    EvaluateCertGUI::setCertificateViewer(&CertViewer::view);
}

// The purpose text is fixed and is not read from the certificate's extensions. The names below it
// are the CN entries of getAttributeMap, so a name without a CN shows "-", and one that cannot be
// parsed shows the error text in its place.
QWidget *CertViewer::createGeneralTab()
{
    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    auto *layout = new QVBoxLayout(panel);

    auto *header = new QHBoxLayout;
    auto *image = new QLabel(panel);
    image->setPixmap(DialogImages::icon(QStringLiteral("images/Certificate_32x24.gif")).pixmap(32, 24));
    header->addWidget(image);
    auto *information = boldLabel(QStringLiteral("Certificate Information"), panel);
    QFont tenPoint = information->font();
    tenPoint.setPointSize(10);
    information->setFont(tenPoint);
    header->addWidget(information, 1);
    layout->addLayout(header);
    layout->addWidget(separator(panel));

    layout->addWidget(boldLabel(QStringLiteral("This certificate is intended for the following purpose(s):"), panel));
    intend = new QLineEdit(panel);
    intend->setObjectName(QStringLiteral("intend"));
    intend->setReadOnly(true);
    intend->setText(QStringLiteral("1) Ensures the identity of a remote computer"));
    layout->addWidget(intend);
    layout->addWidget(new QLabel(QStringLiteral("* Refer to the certification authority's statement for details."), panel));
    layout->addWidget(separator(panel));

    auto *grid = new QGridLayout;
    // Each call appends one row. An empty QGridLayout already reports one row, so the three
    // entries land in rows 1, 2 and 3 and row 0 stays empty without taking up space.
    const auto addRow = [&](const QString &caption, const QString &value, const char *name) {
        const int row = grid->rowCount();
        grid->addWidget(boldLabel(caption, panel), row, 0, Qt::AlignTop);
        auto *label = new QLabel(value, panel);
        label->setObjectName(QLatin1String(name));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, row, 1);
    };
    addRow(QStringLiteral("Issued to:"), getAttributeMap(cert.getSubjectX500Principal()).value(QStringLiteral("CN")),
           "issuedTo");
    addRow(QStringLiteral("Issued by:"), getAttributeMap(cert.getIssuerX500Principal()).value(QStringLiteral("CN")),
           "issuedBy");
    addRow(QStringLiteral("Valid From:"), validityText(), "validFrom");
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    return panel;
}

QWidget *CertViewer::createDetailsTab()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    auto *showRow = new QHBoxLayout;
    showRow->addWidget(new QLabel(QStringLiteral("Show: "), panel));
    combo_1 = new QComboBox(panel);
    combo_1->addItems(showOptions);
    combo_1->setCurrentIndex(0);
    showRow->addWidget(combo_1, 1);
    layout->addLayout(showRow);

    // The table sees the proxy and not the rows themselves. Filtering looks at the user role of
    // column 0, which holds the row's type and also selects its image, so the model must supply
    // that role for each row or the Show list cannot find it.
    rows = new certhelpers::CertificateDetailsContentProvider(this);
    auto *proxy = new ColumnViewerSorter::Proxy(this);
    proxy->setSourceModel(rows);
    proxy->setFilterRole(Qt::UserRole);
    proxy->setFilterKeyColumn(0);
    tableViewer = new QTableView(panel);
    tableViewer->setModel(proxy);
    tableViewer->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableViewer->setSelectionMode(QAbstractItemView::SingleSelection);
    tableViewer->setShowGrid(false);
    tableViewer->setWordWrap(false);
    tableViewer->verticalHeader()->hide();
    tableViewer->horizontalHeader()->setSectionsMovable(true);
    // The two columns share the table's width.
    tableViewer->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tableViewer->setItemDelegateForColumn(0, new RowImageDelegate(
                                                 [](const QModelIndex &index) {
                                                     return DialogImages::icon(rowImage(index.data(Qt::UserRole).toString()));
                                                 },
                                                 tableViewer));
    new TextSorter(tableViewer, 0);
    new TextSorter(tableViewer, 1);
    layout->addWidget(tableViewer, 3);

    layout->addWidget(separator(panel));
    text_1 = new util::ui::PlainTextEdit(panel);
    text_1->setReadOnly(true);
    text_1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(text_1, 1);

    // The selection model is created by setModel, so this connection has to come after it. Giving
    // the table another model later would bring a new selection model, and rowSelected would no
    // longer be called.
    connect(combo_1, &QComboBox::textActivated, this, &CertViewer::showChanged);
    connect(tableViewer->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CertViewer::rowSelected);
    return panel;
}

// The path is drawn from the certificate's own two names: the issuer as the root and the subject
// below it. No further certificates are looked up, so the tree has two levels however long the
// real chain is. The root shows the bare CN value, the child the first part of the subject with
// its type, such as "CN=server".
QWidget *CertViewer::createPathTab()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    auto *group = new QGroupBox(QStringLiteral("Certification Path"), panel);
    auto *groupLayout = new QVBoxLayout(group);
    tree = new QTreeWidget(group);
    tree->setHeaderHidden(true);
    const QIcon image = DialogImages::icon(QStringLiteral("images/Certificate_16x16.gif"));
    auto *root = new QTreeWidgetItem(tree, {getAttributeMap(cert.getIssuerX500Principal()).value(QStringLiteral("CN"))});
    root->setIcon(0, image);
    auto *child = new QTreeWidgetItem(root, {getMostSignificantName(cert.getSubjectX500Principal())
                                                 .value_or(QStringLiteral("-"))});
    child->setIcon(0, image);
    root->setExpanded(true);
    groupLayout->addWidget(tree);
    layout->addWidget(group, 1);

    layout->addWidget(new QLabel(QStringLiteral("Certificate Status:"), panel));
    certStatus = new QLineEdit(panel);
    certStatus->setObjectName(QStringLiteral("certStatus"));
    certStatus->setReadOnly(true);
    certStatus->setText(statusText());
    layout->addWidget(certStatus);
    return panel;
}

// Splits a distinguished name into its attributes, keyed by type in capitals. The types in
// ATTRIBUTES start as "-", so callers can show a missing one directly. For
// "CN=web,DC=example,DC=org" the map holds CN "web", DC "example" and "-" for O and the other
// absent types. Types outside ATTRIBUTES are added when the name contains them.
QMap<QString, QString> CertViewer::getAttributeMap(const QString &principal) const
{
    QMap<QString, QString> map;
    for (const QString &type : ATTRIBUTES)
        map.insert(type, QStringLiteral("-"));
    const QByteArray text = principal.toUtf8();
    LDAPDN dn = nullptr;
    const int rc = ldap_str2dn(text.constData(), &dn, LDAP_DN_FORMAT_LDAPV3);
    // A name that cannot be parsed is shown whole under CN, the entry the tabs display, so the
    // user still sees what the certificate contains.
    if (rc != LDAP_SUCCESS) {
        map.insert(QStringLiteral("CN"), QStringLiteral("Invalid name: ") + principal);
        return map;
    }
    // A name without any parts parses successfully but leaves no structure behind. Counting its
    // parts would then read through a null pointer, so the placeholders are returned as they are.
    if (!dn)
        return map;
    // The parsed name is an array of parts that ends with a null pointer and carries no count. The
    // length is needed because the loop below starts at the far end.
    qsizetype count = 0;
    while (dn[count])
        ++count;
    // Rightmost first, so that the leftmost of a repeated type wins.
    for (qsizetype i = count - 1; i >= 0; --i) {
        // One part can hold several attributes joined by a plus sign: "CN=a+UID=b" fills both CN
        // and UID. This inner array also ends with a null pointer.
        for (LDAPRDN rdn = dn[i]; *rdn; ++rdn) {
            const LDAPAVA *ava = *rdn;
            // Attribute types ignore case, so "cn" and "CN" must reach the same entry; without the
            // conversion a lower-case type would leave the "-" under CN.
            const QString type = QString::fromUtf8(ava->la_attr.bv_val, qsizetype(ava->la_attr.bv_len)).toUpper();
            // A value flagged as binary is not text, and decoding it as UTF-8 could lose bytes, so
            // it is shown in hexadecimal.
            const QString value = (ava->la_flags & LDAP_AVA_BINARY)
                                      ? hexValue(ava->la_value)
                                      : QString::fromUtf8(ava->la_value.bv_val, qsizetype(ava->la_value.bv_len));
            map.insert(type, value);
        }
    }
    // The map holds its own copies of the strings by now, so the parsed structure can be released.
    // Nothing may read dn after this.
    ldap_dnfree(dn);
    return map;
}

// Returns the text before the first comma that is not escaped, with type and escapes left in:
// "CN=a\\,b,OU=c" gives "CN=a\\,b". Empty pieces are skipped, so ",CN=x" gives "CN=x". A name that
// is empty or consists of commas gives no value, and the caller shows "-" for it.
std::optional<QString> CertViewer::getMostSignificantName(const QString &name)
{
    QString piece;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // The backslash and the character after it are taken together, so an escaped comma never
        // reaches the separator test. A backslash at the very end has no partner and is added like
        // any other character.
        if (c == QLatin1Char('\\') && i + 1 < name.size()) {
            piece += c;
            piece += name[++i];
        } else if (c == QLatin1Char(',')) {
            if (!piece.isEmpty())
                return piece;
        } else {
            piece += c;
        }
    }
    if (!piece.isEmpty())
        return piece;
    return std::nullopt;
}

QString CertViewer::validityText() const
{
    // The same form as the dates of the Details tab.
    using certhelpers::CertDetails;
    return CertDetails::formatDate(cert.getNotBefore()) + QStringLiteral("   To   ")
           + CertDetails::formatDate(cert.getNotAfter());
}

// Looks at the validity period alone. Both ends belong to it: at exactly the start or the end time
// neither comparison holds and the text is the last one. The times are compared as moments, so the
// UTC clock value does not depend on the local zone.
QString CertViewer::statusText() const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (now > cert.getNotAfter())
        return QStringLiteral("This certificate is expired");
    if (now < cert.getNotBefore())
        return QStringLiteral("This certificate is not yet valid");
    return QStringLiteral("This certificate is OK");
}

// Called when the user picks an entry of the Show list. The cast relies on createDetailsTab having
// given the table this type of proxy. An empty expression matches every row, which is how the
// entry for all rows removes the filter.
void CertViewer::showChanged(const QString &choice)
{
    auto *proxy = static_cast<ColumnViewerSorter::Proxy *>(tableViewer->model());
    if (choice == ALL_OPTIONS) {
        proxy->setFilterRegularExpression(QRegularExpression());
        currentFilter.reset();
        return;
    }
    // The choice is compared as a whole, literal text. Escaping stops its characters from acting
    // as pattern signs, and anchoring prevents a type whose name merely contains the choice from
    // matching.
    proxy->setFilterRegularExpression(
        QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(choice))));
    currentFilter = choice;
}

// Asks for column 1, the Value cell of the selected row, whichever cell was clicked. When nothing
// is selected the area keeps its previous text.
void CertViewer::rowSelected()
{
    // The table shows an extension's first line; the area below shows all of it.
    using certhelpers::CertificateDetailsContentProvider;
    const QModelIndexList selected = tableViewer->selectionModel()->selectedRows(1);
    if (!selected.isEmpty())
        text_1->setPlainText(selected.first().data(CertificateDetailsContentProvider::DetailsRole).toString());
}

// Copying is handled here and does not reach the base class, so the viewer stays open after a
// save. The other buttons keep the base dialog's behaviour.
void CertViewer::buttonPressed(int id)
{
    if (id == COPY_TO_FILE)
        saveFile(certName);
    else
        DialogBase::buttonPressed(id);
}

// The typed file name decides the format, not the filter chosen in the dialog. Failures inside the
// try block, from encoding to writing, end in one error report, while cancelling the chooser or
// declining to overwrite returns without a message.
void CertViewer::saveFile(const QString &name)
{
    QFileDialog chooser(shell ? shell : this, QStringLiteral("Save"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    // The question about an existing file comes once the extension is settled.
    chooser.setOption(QFileDialog::DontConfirmOverwrite, true);
    chooser.setNameFilters({QStringLiteral("Certificate File(*.der)"), QStringLiteral("Certificate File(*.pem)"),
                            QStringLiteral("All Files (*.*)")});
    if (!name.isEmpty())
        chooser.selectFile(name);
    if (!messagebox::ui::execConfirmed(chooser) || chooser.selectedFiles().isEmpty())
        return;
    QString path = chooser.selectedFiles().constFirst();

    try {
        QByteArray bytes = cert.getEncoded();
        // Stops before any file is touched, so an empty result can neither create an empty file
        // nor replace an existing one.
        if (bytes.isEmpty())
            throw std::runtime_error("the certificate has no encoding");
        // The extension is compared without case. "a.PEM" is written as PEM text and "a.der" as
        // the raw bytes, while "a" becomes "a.der" and "a.cer" becomes "a.cer.der", both raw.
        if (path.toLower().endsWith(QLatin1String(".pem"))) {
            bytes = certhelpers::QorvSecurity::convertToPEM(bytes, certhelpers::QorvSecurity::PEM_CERT_HEADER,
                                                            certhelpers::QorvSecurity::PEM_CERT_FOOTER);
        } else if (!path.toLower().endsWith(QLatin1String(".der"))) {
            path += QStringLiteral(".der");
        }
        // Tests the final path: a user who typed "a" has to be asked about an existing "a.der",
        // which the chooser could not have known.
        if (QFileInfo::exists(path)) {
            QMessageBox question(QMessageBox::Warning, QStringLiteral("overwrite?"),
                                 QStringLiteral("File exists, do you want to overwrite?"),
                                 QMessageBox::Yes | QMessageBox::No, this);
            if (question.exec() != QMessageBox::Yes)
                return;
        }
        // The old file stays whole until the new content is complete.
        QString cause;
        // The writer reports failure by its return value. Throwing here brings the path and the
        // cause to the same handler as the encoding errors, as UTF-8 in both directions so that
        // file names survive.
        if (!util::AtomicFileWriter::write(path, bytes, &cause))
            throw std::runtime_error((path + QStringLiteral(" (") + cause + QLatin1Char(')')).toStdString());
        QMessageBox done(QMessageBox::Information, QStringLiteral("Save File"),
                         QStringLiteral("Certificate saved successfully"), QMessageBox::Ok, this);
        done.exec();
    } catch (const std::exception &e) {
        const QString message = QString::fromUtf8(e.what());
        displayError(QStringLiteral("IOException: ") + message, QStringLiteral("Error occured while saving certificate"),
                     message);
    }
}

// The log receives the full text with the exception's kind, the user sees the shorter message, and
// the full text travels along as the details of the error status.
void CertViewer::displayError(const QString &fullText, const QString &heading, const QString &message)
{
    qCWarning(util::lcShown).noquote().nospace() << heading << ": " << fullText;
    messagebox::ErrorReport::current()->showError(heading, message, messagebox::ErrorStatus::create(message, fullText));
}

} // namespace ombrel::cert::ui
