#include "ManageCertificate.h"

#include "CertNameDialog.h"
#include "CertViewer.h"
#include "KeystorePasswordDialog.h"
#include "RowImageDelegate.h"
#include "messagebox/ui/DialogAnswer.h"

#include "browser/maintable/ui/ColumnViewerSorter.h"
#include "cert/CertManager.h"
#include "cert/KeyStoreException.h"
#include "cert/RSAKeyFactory.h"
#include "certhelpers/CertUtil.h"
#include "certhelpers/CertificateException.h"
#include "certhelpers/CertificatesContentProvider.h"
#include "certhelpers/QorvSecurity.h"
#include "messagebox/ErrorStatus.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/ui/DialogImages.h"
#include "shell/StaticVersion.h"
#include "util/AtomicFileWriter.h"
#include "util/LogCategories.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <stdexcept>

namespace ombrel::cert::ui {

using browser::maintable::ui::ColumnViewerSorter;
using certhelpers::CertificateDO;
using certhelpers::QorvSecurity;
using messagebox::ui::DialogImages;

namespace {

// Aliases sort by their text, ignoring case.
class AliasSorter : public ColumnViewerSorter
{
public:
    using ColumnViewerSorter::ColumnViewerSorter;

protected:
    int doCompare(QTableView *, const QModelIndex &e1, const QModelIndex &e2) const override
    {
        return e1.data().toString().compare(e2.data().toString(), Qt::CaseInsensitive);
    }
};

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error((path + QStringLiteral(" (") + file.errorString() + QLatin1Char(')')).toStdString());
    return file.readAll();
}

} // namespace

ManageCertificate::ManageCertificate(QWidget *parentShell, const std::optional<QString> &location,
                                     const QString &type, bool serverCert, const std::optional<QString> &password)
    : DialogBase(parentShell), parentShell(parentShell), password(password)
{
    cacertLocation = location;
    cacertType = type;
    ManageCertificate::serverCert = serverCert;
    getCacertLocation();

    setWindowTitle(QStringLiteral("Manage Trusted Server Certificate"));
    setWindowIcon(DialogImages::icon(QStringLiteral("images/Certificate_16x16.gif")));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::ApplicationModal);

    auto *outer = new QVBoxLayout(dialogArea());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *columns = new QHBoxLayout;
    rows = new certhelpers::CertificatesContentProvider(this);
    auto *proxy = new ColumnViewerSorter::Proxy(this);
    proxy->setSourceModel(rows);
    table = new QTableView(this);
    table->setModel(proxy);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setShowGrid(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionsMovable(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setItemDelegate(new RowImageDelegate(
        [](const QModelIndex &) { return DialogImages::icon(QStringLiteral("images/Certificate_16x16.gif")); },
        table));
    new AliasSorter(table, 0);
    columns->addWidget(table, 1);

    auto *actions = new QVBoxLayout;
    const auto addAction = [&](const QString &text, const QString &image, void (ManageCertificate::*slot)()) {
        auto *button = new QPushButton(DialogImages::icon(image), text, this);
        button->setIconSize(QSize(32, 32));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        actions->addWidget(button);
    };
    addAction(QStringLiteral("View Certificate       "), QStringLiteral("images/Add_Certificate_32x32.gif"),
              &ManageCertificate::viewCertificate);
    addAction(QStringLiteral("Add Certificate       "), QStringLiteral("images/Cert_Add_32x32.gif"),
              &ManageCertificate::addCertificate);
    addAction(QStringLiteral("Delete Certificate    "), QStringLiteral("images/Cert_Delete_32x32.gif"),
              &ManageCertificate::deleteCertificate);
    addAction(QStringLiteral("Set Private Key     "), QStringLiteral("images/SetPrivateKey_32x32.gif"),
              &ManageCertificate::setPrivateKey);
    addAction(QStringLiteral("Export Private Key"), QStringLiteral("images/Export_Key_32x32.gif"),
              &ManageCertificate::exportPrivateKey);
    actions->addStretch(1);
    columns->addLayout(actions);
    outer->addLayout(columns, 1);

    createButton(OK, QStringLiteral("OK"), true);
    resize(445, 420);
}

bool ManageCertificate::getCacertLocation()
{
    if (cacertLocation)
        return true;
    try {
        const QStringList lines = CertManager::readListFile(shell::StaticVersion::propFileName());
        const int locationLine = serverCert ? 0 : 1;
        const int typeLine = serverCert ? 2 : 3;
        if (locationLine < lines.size())
            cacertLocation = lines[locationLine];
        if (typeLine < lines.size())
            cacertType = lines[typeLine];
        return true;
    } catch (const KeyStoreException &) {
        return false;
    }
}

bool ManageCertificate::loadStore(const std::optional<QString> &given)
{
    std::optional<QString> attempt = given;
    for (;;) {
        finalPassword = attempt;
        if (!cacertLocation || !QFileInfo::exists(*cacertLocation)) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Invalid Keystore"),
                            QStringLiteral("Keystore does not exist"), QMessageBox::Ok, parentShell);
            box.exec();
            return true;
        }
        std::optional<KeyStore> store;
        try {
            store = KeyStore::getInstance(cacertType);
        } catch (const KeyStoreException &) {
            cancelPressed = true;
            return true;
        }
        if (!attempt)
            return true;
        try {
            store->load(*cacertLocation, *attempt);
            ks = store;
            return cancelPressed;
        } catch (const KeyStoreException &e) {
            if (!e.isInputOutput()) {
                cancelPressed = true;
                return true;
            }
        }
        // A wrong password or a damaged file: ask for the password, again and again.
        finalPassword.reset();
        KeystorePasswordDialog prompt(parentShell, passwordWasWrong, serverCert);
        prompt.setPasswordCheck([](const QString &p) { return KeyStore::opensWith(*cacertLocation, cacertType, p); });
        passwordWasWrong = true;
        prompt.exec();
        if (prompt.result() != QDialog::Accepted) {
            noPassword = true;
            cancelPressed = true;
            return true;
        }
        attempt = prompt.password();
    }
}

void ManageCertificate::showEvent(QShowEvent *event)
{
    if (!tableFilled) {
        tableFilled = true;
        setTable();
    }
    DialogBase::showEvent(event);
}

void ManageCertificate::setTable()
{
    if (noPassword || !ks)
        return;
    try {
        QList<CertificateDO> list;
        for (const QString &alias : ks->aliases())
            list << CertificateDO(alias);
        rows->setInput(list);
    } catch (const KeyStoreException &e) {
        qCWarning(util::lcCert).noquote().nospace() << e.toString();
    }
}

std::optional<QString> ManageCertificate::selectedAlias(const QString &request)
{
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        information(QStringLiteral("Select a Certificate"), request);
        return std::nullopt;
    }
    return selected.first().data().toString();
}

void ManageCertificate::viewCertificate()
{
    const auto alias = selectedAlias(QStringLiteral("Please select a certificate to view"));
    if (!alias)
        return;
    try {
        const auto cert = certhelpers::X509Certificate::fromData(ks->getCertificate(*alias));
        CertViewer viewer(this, cert, *alias);
        viewer.exec();
    } catch (const certhelpers::CertificateException &e) {
        displayError(QStringLiteral("CertificateException: ") + e.getMessage(), QStringLiteral("Certificate Error"),
                     e.getMessage());
    } catch (const KeyStoreException &e) {
        displayError(e.toString(), QStringLiteral("Certificate Error"), e.getMessage());
    }
}

QString ManageCertificate::proposeAlias(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        return QStringLiteral("default");
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

void ManageCertificate::getKeyStoreName(const QString &proposal, bool nameExists)
{
    bool taken = nameExists;
    for (;;) {
        CertNameDialog dialog(this, taken, proposal);
        if (!messagebox::ui::execConfirmed(dialog)) {
            certificateAlias.reset();
            return;
        }
        const QString name = dialog.certNameString();
        if (!ks->containsAlias(name)) {
            certificateAlias = name;
            return;
        }
        taken = true;
    }
}

void ManageCertificate::addCertificate()
{
    const auto file = openFileDialog();
    if (!file)
        return;
    getKeyStoreName(proposeAlias(*file), false);
    if (!certificateAlias)
        return;
    try {
        const auto cert = certhelpers::CertUtil::loadX509Certificate(*file);
        KeyStore changed = *ks;
        changed.setCertificateEntry(*certificateAlias, cert.getEncoded());
        commit(changed);
        QList<CertificateDO> list = rows->getElements();
        list << CertificateDO(*certificateAlias);
        rows->setInput(list);
    } catch (const KeyStoreException &e) {
        displayError(e.toString(), QStringLiteral("Error Occured while adding the certificate to the keystore"),
                     e.toString());
    } catch (const certhelpers::CertificateException &e) {
        const QString text = QStringLiteral("CertificateException: ") + e.getMessage();
        displayError(text, QStringLiteral("Error Occured while adding the certificate to the keystore"), text);
    } catch (const std::exception &e) {
        const QString text = QStringLiteral("IOException: ") + QString::fromUtf8(e.what());
        displayError(text, QStringLiteral("Error Occured while adding the certificate to the keystore"), text);
    }
}

void ManageCertificate::deleteCertificate()
{
    const auto alias = selectedAlias(QStringLiteral("Please select a certificate to Delete"));
    if (!alias)
        return;
    QMessageBox question(QMessageBox::Question, QStringLiteral("Confirm Delete"),
                         QStringLiteral("Are you sure you want to delete ") + *alias + QLatin1Char('?'),
                         QMessageBox::Yes | QMessageBox::No, this);
    if (question.exec() != QMessageBox::Yes)
        return;
    try {
        KeyStore changed = *ks;
        changed.deleteEntry(*alias);
        commit(changed);
        QList<CertificateDO> list = rows->getElements();
        list.removeAll(CertificateDO(*alias));
        rows->setInput(list);
    } catch (const KeyStoreException &e) {
        displayError(e.toString(), QStringLiteral("Error Occured while deleting the certificate"), e.toString());
    }
}

void ManageCertificate::setPrivateKey()
{
    const auto alias = selectedAlias(QStringLiteral("Please select a certificate to match with a key"));
    if (!alias)
        return;
    const auto file = openFileDialog();
    if (!file)
        return;
    try {
        QByteArray key = readWholeFile(*file);
        if (QorvSecurity::isPEM(key)) {
            key = QorvSecurity::convertFromPEM(key, QorvSecurity::PEM_KEY_HEADER, QorvSecurity::PEM_END);
            if (key.isNull()) {
                error(QStringLiteral("Unable to load key"),
                      QStringLiteral("Unable to load key: does not begin with ")
                          + QString::fromLatin1(QorvSecurity::PEM_KEY_HEADER));
                return;
            }
        }
        QList<QByteArray> chain = ks->getCertificateChain(*alias);
        const QByteArray rsaKey = RSAKeyFactory::generatePrivate(key);
        if (chain.isEmpty())
            chain = {ks->getCertificate(*alias)};
        // A key of another key pair would make an entry that no server accepts.
        if (!RSAKeyFactory::matchesCertificate(rsaKey, chain.constFirst())) {
            error(QStringLiteral("Unable to load key"),
                  QStringLiteral("The private key does not belong to the certificate \"%1\": "
                                 "their public keys differ. The key was not set.")
                      .arg(*alias));
            return;
        }
        KeyStore changed = *ks;
        changed.setKeyEntry(*alias, rsaKey, chain);
        if (finalPassword)
            commit(changed);
        else
            ks = changed;
    } catch (const KeyStoreException &e) {
        displayError(e.toString(), QStringLiteral("Certificate Error"), e.getMessage());
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        displayError(QStringLiteral("IOException: ") + text, QStringLiteral("Certificate Error"), text);
    }
}

void ManageCertificate::exportPrivateKey()
{
    const auto alias = selectedAlias(QStringLiteral("Please select a certificate to export key"));
    if (!alias)
        return;
    try {
        QByteArray key = ks->getKey(*alias);
        if (key.isEmpty()) {
            error(QStringLiteral("No Key"), QStringLiteral("No Key to Export"));
            return;
        }
        const auto file = openFileDialog(QStringLiteral("Save"));
        if (!file)
            return;
        if (file->toLower().endsWith(QLatin1String(".pem")))
            key = QorvSecurity::convertToPEM(key, QorvSecurity::PEM_KEY_HEADER, QorvSecurity::PEM_KEY_FOOTER);
        if (QFileInfo::exists(*file)) {
            QMessageBox question(QMessageBox::Warning, QStringLiteral("overwrite?"),
                                 QStringLiteral("File exists, do you want to overwrite?"),
                                 QMessageBox::Yes | QMessageBox::No, this);
            if (question.exec() != QMessageBox::Yes)
                return;
        }
        // Only the owner may read the key; the old file stays whole until the new one is.
        QString cause;
        if (!util::AtomicFileWriter::write(*file, key, &cause,
                                           {.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner}))
            throw std::runtime_error((*file + QStringLiteral(" (") + cause + QLatin1Char(')')).toStdString());
        information(QStringLiteral("Export Private Key"), QStringLiteral("Private key exported successfully"));
    } catch (const KeyStoreException &e) {
        displayError(e.toString(), QStringLiteral("Certificate Error"), e.getMessage());
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        displayError(QStringLiteral("IOException: ") + text, QStringLiteral("Certificate Error"), text);
    }
}

void ManageCertificate::commit(const KeyStore &changed)
{
    if (!finalPassword)
        throw KeyStoreException(QStringLiteral("the key store has no password"));
    changed.store(*cacertLocation, *finalPassword);
    ks = changed;
}

std::optional<QString> ManageCertificate::openFileDialog(const QString &title)
{
    QFileDialog chooser(this, title);
    if (title == QLatin1String("Save")) {
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        chooser.setOption(QFileDialog::DontConfirmOverwrite, true);  // asked once the name is final
        chooser.setFileMode(QFileDialog::AnyFile);
    } else {
        chooser.setAcceptMode(QFileDialog::AcceptOpen);
        chooser.setFileMode(QFileDialog::ExistingFile);
    }
    chooser.setNameFilters({QStringLiteral("Certificate File(*.der)"), QStringLiteral("Certificate File(*.pem)"),
                            QStringLiteral("All Files (*.*)")});
    if (!messagebox::ui::execConfirmed(chooser) || chooser.selectedFiles().isEmpty())
        return std::nullopt;
    return chooser.selectedFiles().constFirst();
}

void ManageCertificate::information(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, this);
    box.exec();
}

void ManageCertificate::error(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, this);
    box.exec();
}

void ManageCertificate::displayError(const QString &fullText, const QString &heading, const QString &message)
{
    qCWarning(util::lcShown).noquote().nospace() << heading << ": " << fullText;
    messagebox::ErrorReport::current()->showError(heading, message, messagebox::ErrorStatus::create(message, fullText));
}

} // namespace ombrel::cert::ui
