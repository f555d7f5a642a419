#include "CreateKeyStore.h"

#include "cert/CertManager.h"
#include "cert/KeyStore.h"
#include "cert/KeyStoreException.h"
#include "messagebox/ErrorStatus.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/ui/DialogAnswer.h"
#include "util/LogCategories.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::cert::ui {

namespace {

QFrame *keyStoreSeparator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

CreateKeyStore::CreateKeyStore(QWidget *parentShell) : DialogBase(parentShell), parentShell(parentShell)
{
    setWindowTitle(QStringLiteral("Create New Keystore"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *outer = new QVBoxLayout(dialogArea());
    outer->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("status"));
    label->setAutoFillBackground(true);
    QPalette white = label->palette();
    white.setColor(QPalette::Window, Qt::white);
    label->setPalette(white);
    label->setMargin(6);
    outer->addWidget(label);
    outer->addWidget(keyStoreSeparator(this));

    auto *grid = new QGridLayout;
    const auto field = [&](const QString &caption, int row, bool masked) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        auto *edit = new QLineEdit(this);
        if (masked)
            edit->setEchoMode(QLineEdit::Password);
        grid->addWidget(edit, row, 1, 1, 2);
        return edit;
    };
    keystoreName = field(QStringLiteral("Keystore Name:*"), 0, false);
    grid->addWidget(new QLabel(QStringLiteral("Keystore Type:*"), this), 1, 0);
    keystoreType = new QComboBox(this);
    keystoreType->setEditable(false);
    keystoreType->addItems(CertManager::keyList);
    if (!CertManager::keyList.isEmpty())
        keystoreType->setCurrentIndex(0);
    grid->addWidget(keystoreType, 1, 1, 1, 2);
    keystorePassword = field(QStringLiteral("Keystore Password:*"), 2, true);
    retypePassword = field(QStringLiteral("Retype Password:*"), 3, true);
    grid->addWidget(new QLabel(QStringLiteral("Keystore Location:*"), this), 4, 0);
    keystoreLocation = new QLineEdit(this);
    auto *completer = new QCompleter(CertManager::getFileLocationList(), keystoreLocation);
    keystoreLocation->setCompleter(completer);
    grid->addWidget(keystoreLocation, 4, 1);
    auto *browseButton = new QPushButton(QStringLiteral("Browse.."), this);
    browseButton->setAutoDefault(false);
    grid->addWidget(browseButton, 4, 2);
    overwriteIfExistsButton = new QCheckBox(QStringLiteral("Overwrite if exists"), this);
    grid->addWidget(overwriteIfExistsButton, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    outer->addWidget(keyStoreSeparator(this));

    okButton = createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    connect(browseButton, &QPushButton::clicked, this, &CreateKeyStore::browse);
    for (QLineEdit *edit : {keystoreName, keystorePassword, retypePassword, keystoreLocation})
        connect(edit, &QLineEdit::textChanged, this, &CreateKeyStore::dialogChanged);
    dialogChanged();
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
}

void CreateKeyStore::dialogChanged()
{
    QString status = QStringLiteral("Click OK to create the keystore");
    bool mismatch = false;
    if (keystoreName->text().isEmpty())
        status = QStringLiteral("Please enter the keystore name");
    else if (keystorePassword->text().isEmpty())
        status = QStringLiteral("Please enter the keystore password");
    else if (retypePassword->text().isEmpty())
        status = QStringLiteral("Please retype password");
    else if (keystorePassword->text() != retypePassword->text()) {
        status = QStringLiteral("keystorePassword and retypePassword must match");
        mismatch = true;
    } else if (keystoreLocation->text().isEmpty())
        status = QStringLiteral("Please enter the keystore location");
    label->setText(status);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, mismatch ? QColor(Qt::red) : this->palette().color(QPalette::WindowText));
    label->setPalette(palette);
    okButton->setEnabled(status == QLatin1String("Click OK to create the keystore"));
}

void CreateKeyStore::browse()
{
    QFileDialog chooser(parentShell ? parentShell : this, QStringLiteral("Select a Directory"));
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly, true);
    if (messagebox::ui::execConfirmed(chooser) && !chooser.selectedFiles().isEmpty())
        keystoreLocation->setText(QDir::toNativeSeparators(chooser.selectedFiles().constFirst()));
}

bool CreateKeyStore::askYesNo(int icon, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Icon(icon), title, text, QMessageBox::Yes | QMessageBox::No, this);
    return box.exec() == QMessageBox::Yes;
}

void CreateKeyStore::accept()
{
    buttonPressed(OK);
}

void CreateKeyStore::buttonPressed(int id)
{
    if (id != OK) {
        DialogBase::buttonPressed(id);
        return;
    }
    if (!okButton->isEnabled())
        return;
    try {
        createKeyStore();
        CertManager::recordFileLocation(keystoreLocation->text());
    } catch (const KeyStoreException &e) {
        displayError(e, errorHeading, errorMessage);
        return;
    }
    DialogBase::buttonPressed(OK);
}

void CreateKeyStore::createKeyStore()
{
    const QString folder = keystoreLocation->text();
    const QString file = folder + QDir::separator() + keystoreName->text();
    errorHeading = QStringLiteral("Error occured while creating keystore");
    errorMessage = QStringLiteral("Error occured while creating keystore ") + file;

    KeyStore store = KeyStore::getInstance(keystoreType->currentText());
    store.loadEmpty();
    if (!QFileInfo::exists(folder)) {
        if (!askYesNo(QMessageBox::Question, QStringLiteral("Confirm Create Directory"),
                      QStringLiteral("Location does not exist, do you want to create it")))
            return;
        QDir().mkpath(folder);  // a folder that cannot be made fails the write below
    }
    if (QFileInfo::exists(file) && !overwriteIfExistsButton->isChecked()) {
        if (!askYesNo(QMessageBox::Warning, QStringLiteral("overwrite?"),
                      QStringLiteral("Keystore exists, do you want to overwrite?")))
            return;
    }
    store.store(file, keystorePassword->text());
    QMessageBox done(QMessageBox::Information, QStringLiteral("Keystore Created"), QStringLiteral("Keystore Created"),
                     QMessageBox::Ok, this);
    done.exec();
}

void CreateKeyStore::displayError(const KeyStoreException &failure, const QString &heading, const QString &message)
{
    qCWarning(util::lcShown).noquote().nospace() << heading << ": " << failure.toString();
    // Shown over this dialog (the active modal window); the window that opened it keeps its
    // state, edits not yet saved included.
    messagebox::ErrorReport::current()->showError(
        heading, message, messagebox::ErrorStatus::create(failure.getMessage(), failure.toString()));
}

} // namespace ombrel::cert::ui
