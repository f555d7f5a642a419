#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QPushButton;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::search::ui {

class FilterBuilder;

// The export wizards' filter window: only the filter builder. "   OK   " writes the composed
// filter into the wizard's filter field and remembers it (and the builder table) for the
// connection; " Cancel " changes nothing.
class FilterDialog : public QDialog
{
    Q_OBJECT
public:
    FilterDialog(const std::shared_ptr<browser::OmbrelBrowser> &browser, QWidget *parent, QComboBox *filterText);

    FilterBuilder *builder() const { return m_builder; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void ok();

    QString m_connectionName;
    QComboBox *m_filterText;
    FilterBuilder *m_builder = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace ombrel::search::ui
