#pragma once

#include "PreferencePage.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace ombrel::preferences::ui {

// "Test Connections": host and port of the two test servers the Welcome tab offers. The one
// page that checks its input: an empty host name is reported in red on the page and nothing
// is stored. Ports are stored as typed.
class TestConnectionsPage : public PreferencePage
{
    Q_OBJECT
public:
    static inline const QString description =
        QStringLiteral("Here you can configure the test connections options displayed on the welcome page");

    explicit TestConnectionsPage(QWidget *parent = nullptr);

    QString id() const override { return QStringLiteral("createTestConnectionElement"); }
    bool apply() override;
    // Puts the shipped test server and the ports "389" and "636" into the fields.
    void restoreDefaults() override;

    QLabel *descriptionLine() const { return m_description; }
    QLineEdit *host1() const { return m_host1; }
    QComboBox *port1() const { return m_port1; }
    QLineEdit *host2() const { return m_host2; }
    QComboBox *port2() const { return m_port2; }

private:
    QLabel *m_description = nullptr;
    QLineEdit *m_host1 = nullptr;
    QComboBox *m_port1 = nullptr;
    QLineEdit *m_host2 = nullptr;
    QComboBox *m_port2 = nullptr;
};

} // namespace ombrel::preferences::ui
