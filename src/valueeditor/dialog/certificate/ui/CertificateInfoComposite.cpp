#include "valueeditor/dialog/certificate/ui/CertificateInfoComposite.h"

#include "certhelpers/CertDetails.h"
#include "valueeditor/dialog/certificate/CertificateTexts.h"
#include "valueeditor/dialog/certificate/Messages.h"
#include "util/ui/PlainTextEdit.h"

#include <QCryptographicHash>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ombrel::valueeditor::dialog::certificate::ui {

using certhelpers::X509Certificate;

namespace {

// The text under "CertificateInfoComposite." + name in the certificate dialogs' catalogue.
QString certificateText(const char *name)
{
    return Messages::getString(QStringLiteral("CertificateInfoComposite.") + QLatin1String(name));
}

constexpr int kValueRole = Qt::UserRole + 1;

QGroupBox *group(QWidget *parent, const QString &title, const QList<std::pair<QString, QString>> &rows)
{
    auto *box = new QGroupBox(title, parent);
    auto *form = new QFormLayout(box);
    for (const auto &[label, name] : rows) {
        auto *text = new QLineEdit(box);
        text->setObjectName(name);
        text->setReadOnly(true);
        form->addRow(label, text);
    }
    return box;
}

QString dateText(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("ddd MMM dd HH:mm:ss t yyyy"));
}

} // namespace

CertificateInfoComposite::CertificateInfoComposite(QWidget *parent)
    : QWidget(parent)
    , m_tabFolder(new QTabWidget(this))
    , m_hierarchy(new QTreeWidget(this))
    , m_fields(new QTreeWidget(this))
    , m_value(new util::ui::PlainTextEdit(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabFolder);

    auto *general = new QWidget(m_tabFolder);
    auto *g = new QVBoxLayout(general);
    g->addWidget(group(general, certificateText("IssuedToLabel"),
                       {{certificateText("CommonNameLabel"), QStringLiteral("issuedToCN")},
                        {certificateText("OrganizationLabel"), QStringLiteral("issuedToO")},
                        {QStringLiteral("Organizational unit (OU):"), QStringLiteral("issuedToOU")},
                        {certificateText("SerialNumberLabel"), QStringLiteral("serialNumber")}}));
    g->addWidget(group(general, certificateText("IssuedByLabel"),
                       {{certificateText("CommonNameLabel"), QStringLiteral("issuedByCN")},
                        {certificateText("OrganizationLabel"), QStringLiteral("issuedByO")},
                        {QStringLiteral("Organizational unit (OU):"), QStringLiteral("issuedByOU")}}));
    g->addWidget(group(general, certificateText("ValidityLabel"),
                       {{certificateText("IssuedOnLabel"), QStringLiteral("issuesOn")},
                        {certificateText("ExpiresOnLabel"), QStringLiteral("expiresOn")}}));
    g->addWidget(group(general, certificateText("FingerprintsLabel"),
                       {{certificateText("SHA1FingerprintLabel"), QStringLiteral("fingerprintSHA1")},
                        {certificateText("MD5FingerprintLabel"), QStringLiteral("fingerprintMD5")}}));
    g->addStretch(1);
    m_tabFolder->addTab(general, certificateText("General"));

    auto *details = new QSplitter(Qt::Vertical, m_tabFolder);
    auto pane = [details](const QString &label, QWidget *control) {
        auto *box = new QGroupBox(label, details);
        auto *l = new QVBoxLayout(box);
        control->setParent(box);
        l->addWidget(control);
        details->addWidget(box);
    };
    m_hierarchy->setHeaderHidden(true);
    m_hierarchy->setObjectName(QStringLiteral("hierarchyTreeViewer"));
    m_fields->setHeaderHidden(true);
    m_fields->setObjectName(QStringLiteral("certificateTree"));
    m_value->setReadOnly(true);
    m_value->setObjectName(QStringLiteral("valueText"));
    m_value->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    pane(certificateText("CertificateHierarchyLabel"), m_hierarchy);
    pane(certificateText("CertificateFieldsLabel"), m_fields);
    pane(certificateText("FieldValuesLabel"), m_value);
    details->setStretchFactor(0, 1);
    details->setStretchFactor(1, 2);
    details->setStretchFactor(2, 1);
    m_tabFolder->addTab(details, certificateText("Details"));

    connect(m_hierarchy, &QTreeWidget::itemSelectionChanged, this, &CertificateInfoComposite::populateCertificateTree);
    connect(m_fields, &QTreeWidget::itemSelectionChanged, this, [this] {
        const auto items = m_fields->selectedItems();
        m_value->setPlainText(items.size() == 1 ? items.first()->data(0, kValueRole).toString() : QString());
    });
}

QLineEdit *CertificateInfoComposite::field(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

void CertificateInfoComposite::setInput(const QList<X509Certificate> &chain)
{
    if (chain.isEmpty())
        return;
    m_chain = chain;
    const X509Certificate &cert = chain.first();
    const auto subject = CertificateTexts::getAttributeMap(cert.getSubjectX500Principal());
    const auto issuer = CertificateTexts::getAttributeMap(cert.getIssuerX500Principal());
    field(QStringLiteral("issuedToCN"))->setText(subject.value(QStringLiteral("CN")));
    field(QStringLiteral("issuedToO"))->setText(subject.value(QStringLiteral("O")));
    field(QStringLiteral("issuedToOU"))->setText(subject.value(QStringLiteral("OU")));
    field(QStringLiteral("serialNumber"))->setText(CertificateTexts::serialHex(cert.getSerialNumber()));
    field(QStringLiteral("issuedByCN"))->setText(issuer.value(QStringLiteral("CN")));
    field(QStringLiteral("issuedByO"))->setText(issuer.value(QStringLiteral("O")));
    field(QStringLiteral("issuedByOU"))->setText(issuer.value(QStringLiteral("OU")));
    field(QStringLiteral("issuesOn"))->setText(certhelpers::CertDetails::formatDate(cert.getNotBefore()));
    field(QStringLiteral("expiresOn"))->setText(certhelpers::CertDetails::formatDate(cert.getNotAfter()));
    const QByteArray der = cert.getEncoded();
    field(QStringLiteral("fingerprintSHA1"))
        ->setText(CertificateTexts::getHexString(QCryptographicHash::hash(der, QCryptographicHash::Sha1)));
    field(QStringLiteral("fingerprintMD5"))
        ->setText(CertificateTexts::getHexString(QCryptographicHash::hash(der, QCryptographicHash::Md5)));

    // The chain top-down: the last element first, the certificate itself deepest.
    m_hierarchy->clear();
    QTreeWidgetItem *parent = nullptr;
    QTreeWidgetItem *shown = nullptr;
    for (qsizetype i = chain.size() - 1; i >= 0; --i) {
        const QString label = CertificateTexts::getAttributeMap(chain.at(i).getSubjectX500Principal()).value(QStringLiteral("CN"));
        auto *item = parent ? new QTreeWidgetItem(parent, {label}) : new QTreeWidgetItem(m_hierarchy, {label});
        item->setData(0, Qt::UserRole, int(i));
        parent = item;
        shown = item;
    }
    m_hierarchy->expandAll();
    m_hierarchy->setCurrentItem(shown);
    shown->setSelected(true);
    populateCertificateTree();
}

QTreeWidgetItem *CertificateInfoComposite::createTreeItem(QTreeWidgetItem *parent, const QString &text,
                                                          const std::optional<QString> &value)
{
    auto *item = new QTreeWidgetItem(parent, {text});
    if (value)
        item->setData(0, kValueRole, *value);
    return item;
}

void CertificateInfoComposite::populateCertificateTree()
{
    m_fields->clear();
    m_value->clear();
    const auto selected = m_hierarchy->selectedItems();
    if (selected.size() != 1)
        return;
    const X509Certificate &cert = m_chain.at(selected.first()->data(0, Qt::UserRole).toInt());
    const QByteArray der = cert.getEncoded();
    auto *root = new QTreeWidgetItem(m_fields, {CertificateTexts::getAttributeMap(cert.getSubjectX500Principal())
                                                    .value(QStringLiteral("CN"))});
    auto *certificate = createTreeItem(root, certificateText("Certificate"), QString());
    createTreeItem(certificate, certificateText("Version"), QString::number(cert.getVersion()));
    createTreeItem(certificate, certificateText("SerialNumber"), CertificateTexts::serialHex(cert.getSerialNumber()));
    createTreeItem(certificate, certificateText("Signature"), cert.getSigAlgName());
    createTreeItem(certificate, certificateText("Issuer"), cert.getIssuerX500Principal());
    auto *validity = createTreeItem(certificate, certificateText("Validity"), QString());
    createTreeItem(validity, certificateText("NotBefore"), dateText(cert.getNotBefore()));
    createTreeItem(validity, certificateText("NotAfter"), dateText(cert.getNotAfter()));
    createTreeItem(certificate, certificateText("Subject"), cert.getSubjectX500Principal());
    auto *keyInfo = createTreeItem(certificate, certificateText("SubjectPublicKeyInfo"), QString());
    createTreeItem(keyInfo, QStringLiteral("Subject Public Key Algorithm"), cert.getPublicKeyAlgorithm());
    createTreeItem(keyInfo, certificateText("SubjectPublicKey"),
                   QString::fromLatin1(CertificateTexts::subjectPublicKeyInfo(der).toHex()));
    auto *extensions = createTreeItem(certificate, certificateText("Extensions"), QString());
    populateExtensions(cert, extensions, true);
    populateExtensions(cert, extensions, false);
    createTreeItem(root, certificateText("SignatureAlgorithm"), cert.getSigAlgName());
    createTreeItem(root, certificateText("Signature"), QString::fromLatin1(CertificateTexts::signatureBits(der).toHex()));
    for (QTreeWidgetItem *item : {root, certificate, validity, keyInfo, extensions})
        item->setExpanded(true);
}

void CertificateInfoComposite::populateExtensions(const X509Certificate &cert, QTreeWidgetItem *parent, bool critical)
{
    const QStringList oids = critical ? cert.getCriticalExtensionOIDs() : cert.getNonCriticalExtensionOIDs();
    for (const QString &oid : oids) {
        const QString hex = QString::fromLatin1(cert.getExtensionValue(oid).toHex());
        const QString flag = critical ? QStringLiteral("true") : QStringLiteral("false");
        auto *item = createTreeItem(parent, oid, CertificateTexts::extensionSummary(oid, critical, hex));
        createTreeItem(item, certificateText("ExtensionOID"), oid);
        createTreeItem(item, certificateText("Critical"), flag);
        createTreeItem(item, certificateText("ExtensionValue"), hex);
    }
}

} // namespace ombrel::valueeditor::dialog::certificate::ui
