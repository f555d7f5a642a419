#pragma once

#include <QIODevice>
#include <QPointer>

class QPlainTextEdit;

namespace ombrel::shell::ui {

// An output device over the console window's text: every write is appended at once at the
// end of the text, on the UI thread, and the writer waits until it has been appended, so the
// text shows in the order it was written. Once the text is gone (the window was closed),
// writes are dropped and the run goes on.
class ConsoleTextStream : public QIODevice
{
    Q_OBJECT
public:
    explicit ConsoleTextStream(QPlainTextEdit *text, QObject *parent = nullptr);

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override;

private:
    QPointer<QPlainTextEdit> m_text;
};

} // namespace ombrel::shell::ui
