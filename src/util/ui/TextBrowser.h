#pragma once

#include <QTextBrowser>

class QMimeData;

namespace ombrel::util::ui {

// The text browser the program makes for a text with links: a QTextBrowser that, when a
// menu's Paste or a drop reaches it, takes whatever another program's clipboard or drag
// holds, its HTML or plain text when it has either and nothing otherwise.
// Every way text comes in ends in insertFromMimeData, which hands the toolkit only the data
// pastedData() makes of it.
class TextBrowser : public QTextBrowser
{
public:
    explicit TextBrowser(QWidget *parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace ombrel::util::ui
