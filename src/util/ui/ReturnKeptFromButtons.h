#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QDialog;
class QPushButton;

namespace ombrel::util::ui {

// Keeps Return and Enter that a field of a dialog left unused (a line edit, a spin box, an
// editable combo) from pressing `kept` buttons, the ones whose press saves, sends or writes.
// QDialog presses its default button with such a key; when that button is one of `kept` (a
// wizard makes Finish the default on its last page), or when no button is default, the key
// ends at the dialog. Other default buttons (a wizard's Next) keep their Return. The kept
// buttons lose their default and auto-default marks. The filter lives as long as the dialog.
class ReturnKeptFromButtons : public QObject
{
public:
    static void install(QDialog *dialog, const QList<QPushButton *> &kept);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ReturnKeptFromButtons(QDialog *dialog, const QList<QPushButton *> &kept);
    QDialog *m_dialog;
    QList<QPointer<QPushButton>> m_kept;
};

} // namespace ombrel::util::ui
