#pragma once

#include <QWidget>

#include <functional>

class QMouseEvent;
class QTextEdit;

namespace ombrel::samples::ui {

// Link-styled ranges in styled text: "link" (offset 27) and "here" (offset 52) underlined as
// links; a Ctrl-click on one of them writes "Click on a Link". 600 x 400.
class Snippet250 : public QWidget
{
    Q_OBJECT
public:
    static inline const QString sampleText =
        QStringLiteral("This is sample text with a link and some other link here.");

    explicit Snippet250(QWidget *parent = nullptr);
    QTextEdit *text() const { return m_text; }
    // Where "Click on a Link" goes (standard output unless a test replaces it).
    void setOutput(std::function<void(const QString &line)> output) { m_output = std::move(output); }
    // Whether the character at a text offset belongs to one of the link ranges.
    static bool isLinkOffset(int offset);
    static int main();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextEdit *m_text = nullptr;
    std::function<void(const QString &)> m_output;
};

} // namespace ombrel::samples::ui
