#pragma once

#include "certhelpers/X509Certificate.h"
#include "messagebox/ui/DialogBase.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QTreeWidget;

namespace ombrel::browser::maintable::ui {
class ColumnViewerSorter;
}
namespace ombrel::certhelpers {
class CertificateDetailsContentProvider;
}

namespace ombrel::cert::ui {

// "Certificate": one X.509 certificate in three tabs. "General" names whom it was issued to
// and by and when it is valid; "Details" lists its fields and extensions (filtered by kind
// with "Show:", sorted by a header click) with the selected row's value below; "Certification
// Path" shows issuer and subject and whether the certificate is valid now. "Copy to File"
// writes it in DER or PEM form and leaves the dialog open; OK and Cancel close it with the
// return codes of DialogBase (OK 0, Cancel 1).
class CertViewer : public messagebox::ui::DialogBase
{
    Q_OBJECT

public:
    // The choices of "Show:"; all but the first are also the row kinds of the details list.
    static inline const QString ALL_OPTIONS = QStringLiteral("<All>");
    static inline const QString VERSION1_ONLY = QStringLiteral("Version 1 Fields Only");
    static inline const QString EXTENSIONS_ONLY = QStringLiteral("Extensions Only");
    static inline const QString CRITICAL_EXTENSIONS_ONLY = QStringLiteral("Critical Extensions Only");
    static inline const QString PROPERTIES_ONLY = QStringLiteral("Properties Only");
    static constexpr int COPY_TO_FILE = 11017;

    // certName: proposed as the file name by "Copy to File".
    CertViewer(QWidget *shell, const certhelpers::X509Certificate &cert, const QString &certName);

    // Opens the viewer modally on a certificate (DER); a certificate that cannot be read is
    // reported in the error dialog instead.
    static void view(QWidget *parent, const QByteArray &certificate, const QString &name);
    // Makes "View Certificate" of the "Certificate Warning" prompt open this viewer.
    static void registerWithPrompt();

    // Attribute type (upper case) to value for a name in RFC 2253 text. CN, L, ST, O, OU, C,
    // STREET, DC and UID are always there ("-" when the name has none); a type that occurs
    // twice keeps its leftmost value. A name that cannot be parsed gives the parser's message
    // as CN.
    QMap<QString, QString> getAttributeMap(const QString &principal) const;
    // The first component of a name ("CN=Alice" of "CN=Alice,O=Example"), nothing for an
    // empty name. Escaped commas belong to their value.
    static std::optional<QString> getMostSignificantName(const QString &name);

    // "Copy to File" with the proposed file name.
    void saveFile(const QString &name);
    // COPY_TO_FILE saves and leaves the dialog open; OK and CANCEL close it.
    void buttonPressed(int id) override;
    void displayError(const QString &fullText, const QString &heading, const QString &message);

    const QStringList ATTRIBUTES;
    const QStringList showOptions;

private:
    QWidget *createGeneralTab();
    QWidget *createDetailsTab();
    QWidget *createPathTab();
    void showChanged(const QString &choice);
    void rowSelected();
    QString validityText() const;
    QString statusText() const;

    QWidget *shell;
    certhelpers::X509Certificate cert;
    QString certName;
    QLineEdit *intend = nullptr;
    QComboBox *combo_1 = nullptr;
    QTableView *tableViewer = nullptr;
    certhelpers::CertificateDetailsContentProvider *rows = nullptr;
    std::optional<QString> currentFilter;
    QPlainTextEdit *text_1 = nullptr;
    QTreeWidget *tree = nullptr;
    QLineEdit *certStatus = nullptr;
};

} // namespace ombrel::cert::ui
