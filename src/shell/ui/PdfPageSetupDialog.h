#pragma once

#include "preferences/PdfExportPreferences.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace ombrel::shell::ui {

// "PDF Page Setup": the page set-up that every PDF export reads (paper and orientation,
// margins in points, text and heading sizes, the header and footer texts and whether they
// are printed). The window edits a copy of the stored record; OK checks the two sizes and,
// only when both are valid, stores the whole record at once, so an export running meanwhile
// never reads a half-edited record. Cancel, the close box and Escape store nothing.
// Not modal; one dialog object serves one opening.
class PdfPageSetupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PdfPageSetupDialog(QWidget *parent = nullptr);
    ~PdfPageSetupDialog() override;

    // The font sizes offered; any whole number from 1 to 72 may be typed.
    static const QStringList &sizeNames();
    // The five header and footer texts "Restore Defaults" puts back, in order: left header,
    // right header, left footer, middle footer, right footer.
    static const QStringList &defaultTexts();
    // A size as typed: decimal digits with an optional leading minus sign, within 1 to 72.
    static std::optional<int> parseSize(const QString &text);

    // Copies the controls into the record and stores it. When a size is not valid, tells the
    // user which field is wrong, stores nothing and returns false.
    bool saveSettings();

    void accept() override;

private:
    QWidget *createPageTab();
    QWidget *createMarginsTab();
    QWidget *createHeaderFooterTab();
    QSpinBox *marginSpinner(const QString &name, int *field);
    QLineEdit *textField(const QString &name, QString *field, bool editable);
    void restoreDefaults();

    // The copy the controls edit; the stored record is replaced by it on OK.
    std::shared_ptr<preferences::PdfExportPreferences> m_edit;

    QRadioButton *portraitButton = nullptr;
    QRadioButton *landscapeButton = nullptr;
    QComboBox *textSizeCombo = nullptr;
    QComboBox *headingSizeCombo = nullptr;
    QComboBox *paperSizeCombo = nullptr;
    QSpinBox *topMargin = nullptr;
    QSpinBox *rightMargin = nullptr;
    QSpinBox *bottomMargin = nullptr;
    QSpinBox *leftMargin = nullptr;
    QLineEdit *leftHeader = nullptr;
    QLineEdit *middleHeader = nullptr;
    QLineEdit *rightHeader = nullptr;
    QLineEdit *leftFooter = nullptr;
    QLineEdit *middleFooter = nullptr;
    QLineEdit *rightFooter = nullptr;
    QCheckBox *showHeaderButton = nullptr;
    QCheckBox *showFooterButton = nullptr;
};

} // namespace ombrel::shell::ui
