#pragma once

#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace ombrel::util::ui {

// The one way the program makes a link label: `text` (plain text, shown as it is) drawn as a
// link that runs `action` when pressed with the mouse, or with Enter once it has the keyboard
// focus. The anchor always has an address: Qt draws an anchor with no address, or an empty
// one, like a link but never reports a press on it. While the label is disabled (by itself
// or with its window) the text is drawn as disabled text, without the link's colour and
// underline; enabled again it is a live link.
QLabel *makeLinkLabel(const QString &text, std::function<void()> action, QWidget *parent = nullptr);

// Shows another text on a label made by makeLinkLabel; the action stays.
void setLinkText(QLabel *label, const QString &text);

} // namespace ombrel::util::ui
