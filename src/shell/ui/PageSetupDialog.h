#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace ombrel::shell::ui {

// "Page Setup": the print settings of the program-wide settings record (orientation, scale,
// paper, margins, the three-part header and footer, whether they repeat on every page).
// Every control writes its setting the moment it changes, so the window's own "Print...."
// and "Print Preview" buttons print exactly what it shows. OK keeps the values; Cancel, the
// close box and Escape put back the values in force when the dialog was made.
// Not modal; one dialog object serves one opening.
class PageSetupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PageSetupDialog(QWidget *parent = nullptr);
    ~PageSetupDialog() override;

    // The papers offered, in order.
    static const QStringList &paperNames();
    // The header and footer placeholders, in order: connection name, tab name, date, page.
    static const QStringList &placeholders();
    // The paper in centimetres, upright; the printing layer's table decides (an unknown name
    // prints on A4).
    static double getPaperWidthInCm(const QString &paperName);
    static double getPaperHeightInCm(const QString &paperName);

    // Copies every control into the settings record (memory only; the settings store writes
    // it with its next save).
    void saveSettings();
    // Puts back the print settings captured when the dialog was made.
    void restoreInitialSettings();

    void done(int result) override;

Q_SIGNALS:
    // "Print...." (true) or "Print Preview" (false) on any tab.
    void printRequested(bool printNow);

private:
    // The print settings as they were when the dialog was made (the header and footer
    // heights are kept too, though no control changes them).
    struct Snapshot
    {
        bool print_portrait = true;
        bool print_landscape = false;
        int print_scaling = 0;
        QString pageSize;
        int print_margin_top = 0;
        int print_margin_right = 0;
        int print_margin_bottom = 0;
        int print_margin_left = 0;
        int print_header = 0;
        int print_footer = 0;
        QString print_header_left, print_header_middle, print_header_right;
        QString print_footer_left, print_footer_middle, before_footer_right;
        bool header_on_all_pages = false;
        bool footer_on_all_pages = false;
    };

    QWidget *createPageTab();
    QWidget *createMarginsTab();
    QWidget *createHeaderFooterTab();
    QWidget *printButtonColumn(const QString &suffix, QPushButton *extra = nullptr);
    QDoubleSpinBox *marginSpinner(const QString &name, int hundredths, int maxHundredths, int *setting);
    QLineEdit *textField(const QString &name, QString *setting);
    void restoreDefaults();

    Snapshot m_snapshot;

    QRadioButton *portraitButton = nullptr;
    QRadioButton *landscapeButton = nullptr;
    QSpinBox *scalingSpinner = nullptr;
    QComboBox *paperSizeCombo = nullptr;
    QDoubleSpinBox *topMargin = nullptr;
    QDoubleSpinBox *rightMargin = nullptr;
    QDoubleSpinBox *bottomMargin = nullptr;
    QDoubleSpinBox *leftMargin = nullptr;
    QLineEdit *leftHeader = nullptr;
    QLineEdit *middleHeader = nullptr;
    QLineEdit *rightHeader = nullptr;
    QLineEdit *leftFooter = nullptr;
    QLineEdit *middleFooter = nullptr;
    QLineEdit *rightFooter = nullptr;
    QCheckBox *headerOnAllPages = nullptr;
    QCheckBox *footerOnAllPages = nullptr;
};

} // namespace ombrel::shell::ui
