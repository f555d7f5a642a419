#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace ombrel::search::ui {

// The search base that the built-in predefined queries (or reports) of one connection run
// under; "RootDSE" until one is set. OK stores the text as it stands.
class PrequeryBaseDNDialog : public QDialog
{
    Q_OBJECT
public:
    PrequeryBaseDNDialog(QWidget *parent, const QString &connectionName, bool fromReport);

    QComboBox *searchBaseCombo() const { return m_combo; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *okButton() const { return m_ok; }

private:
    void userDialogChanged();

    QString m_connectionName;
    bool m_fromReport;
    QComboBox *m_combo = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace ombrel::search::ui
