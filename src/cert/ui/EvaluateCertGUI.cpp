#include "EvaluateCertGUI.h"

#include "cert/CertificateSummary.h"
#include "messagebox/ui/DialogImages.h"
#include "util/JavaDateFormat.h"
#include "util/LogCategories.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <stdexcept>

namespace ombrel::cert::ui {

namespace {

QMutex viewerMutex;
EvaluateCertGUI::CertificateViewer certificateViewer;

QString sentence(const QString &reason)
{
    if (reason.isEmpty())
        return reason;
    QString text = reason;
    text[0] = text[0].toUpper();
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

} // namespace

void EvaluateCertGUI::setCertificateViewer(CertificateViewer viewer)
{
    QMutexLocker lock(&viewerMutex);
    certificateViewer = std::move(viewer);
}

EvaluateCertGUI::EvaluateCertGUI(QWidget *shell, const QByteArray &cert, const QString &reason,
                                 const QString &alwaysNote)
    : QDialog(shell), m_cert(cert), m_shell(shell), m_reason(reason), m_alwaysNote(alwaysNote)
{
    setWindowTitle(QStringLiteral("Certificate Warning"));
    setWindowIcon(messagebox::ui::DialogImages::icon(QStringLiteral("images/Certificate_16x16.gif")));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags((windowFlags() | Qt::WindowCloseButtonHint) & ~Qt::WindowContextHelpButtonHint);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // Title area: title line and message with the warning icon, above the content.
    auto *banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("titleArea"));
    banner->setAutoFillBackground(true);
    QPalette bannerPalette = banner->palette();
    bannerPalette.setColor(QPalette::Window, palette().color(QPalette::Base));
    banner->setPalette(bannerPalette);
    auto *bannerLayout = new QGridLayout(banner);
    auto *title = new QLabel(banner);
    title->setObjectName(QStringLiteral("title"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *icon = new QLabel(banner);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    auto *message = new QLabel(banner);
    message->setObjectName(QStringLiteral("message"));
    message->setWordWrap(true);
    bannerLayout->addWidget(title, 0, 0, 1, 2);
    bannerLayout->addWidget(icon, 1, 0, Qt::AlignTop);
    bannerLayout->addWidget(message, 1, 1);
    bannerLayout->setColumnStretch(1, 1);
    outer->addWidget(banner);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(11, 11, 11, 11);
    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *panelLayout = new QVBoxLayout(panel);
    auto *grid = new QGridLayout;
    panelLayout->addLayout(grid);
    auto *viewRow = new QHBoxLayout;
    viewRow->addStretch(1);
    auto *view = new QPushButton(QStringLiteral("View Certificate"), panel);
    view->setAutoDefault(false);
    viewRow->addWidget(view);
    panelLayout->addLayout(viewRow);
    panelLayout->addStretch(1);
    body->addWidget(panel, 1);

    // Button bar: Always, This Session Only (default), End Connection.
    auto *buttons = new QDialogButtonBox(this);
    auto addAnswer = [&](const QString &text, int code) {
        auto *b = new QPushButton(text, buttons);
        b->setAutoDefault(false);
        buttons->addButton(b, QDialogButtonBox::ActionRole);
        connect(b, &QPushButton::clicked, this, [this, code] { done(code); });
        return b;
    };
    addAnswer(QStringLiteral("Always"), ACCEPT_ALWAYS);
    QPushButton *once = addAnswer(QStringLiteral("This Session Only"), ACCEPT_ONCE);
    addAnswer(QStringLiteral("End Connection"), REJECT);
    once->setDefault(true);
    buttons->setCenterButtons(false);
    body->addWidget(buttons);
    outer->addLayout(body);
    connect(view, &QPushButton::clicked, this, &EvaluateCertGUI::viewCertificate);

    // What is built before a failure stays; title and message come last.
    try {
        buildContent(grid);
        title->setText(QStringLiteral("Unknown Certificate"));
        message->setText(QStringLiteral(
            "The Ldap Server you are connecting to is using an unkown security certificate"));
    } catch (const std::exception &e) {
        qCWarning(util::lcCert).noquote().nospace() << "Certificate Warning: " << e.what();
    }
    setFixedSize(491, 376);
}

void EvaluateCertGUI::buildContent(QGridLayout *grid)
{
    const CertificateSummary summary(m_cert);
    if (!summary.isValid())
        throw std::runtime_error("the certificate cannot be read");
    int row = 0;
    const auto addRow = [&](const QString &label, const QString &value, const char *name) {
        grid->addWidget(new QLabel(label, this), row, 0, Qt::AlignTop);
        auto *v = new QLabel(value, this);
        v->setObjectName(QLatin1String(name));
        v->setWordWrap(true);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(v, row, 1);
        ++row;
    };
    addRow(QStringLiteral("Subject:"), summary.subjectDN(), "subject");
    const util::JavaDateFormat format(QStringLiteral("EEE, MMM d, yyyy"));
    addRow(QStringLiteral("Valid From:"), format.format(summary.notBefore()), "validFrom");
    addRow(QStringLiteral("Valid To:"), format.format(summary.notAfter()), "validTo");
    if (!m_reason.isEmpty())
        addRow(QStringLiteral("Reason:"), sentence(m_reason), "reason");
    if (!m_alwaysNote.isEmpty()) {
        auto *note = new QLabel(m_alwaysNote, this);
        note->setObjectName(QStringLiteral("alwaysNote"));
        note->setWordWrap(true);
        grid->addWidget(note, row++, 0, 1, 2);
    }
    auto *question = new QLabel(QStringLiteral("Would you like to continue anyway?"), this);
    question->setObjectName(QStringLiteral("question"));
    grid->addWidget(question, row, 0, 1, 2);
    grid->setColumnStretch(1, 1);
}

void EvaluateCertGUI::viewCertificate()
{
    CertificateViewer viewer;
    {
        QMutexLocker lock(&viewerMutex);
        viewer = certificateViewer;
    }
    if (!viewer)
        return;
    viewer(m_shell ? m_shell : this, m_cert, CertificateSummary(m_cert).alias());
}

} // namespace ombrel::cert::ui
