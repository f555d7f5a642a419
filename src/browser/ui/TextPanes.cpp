#include "TextPanes.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>

namespace ombrel::browser::ui::TextPanes {

namespace {

// The Messages pane's Ctrl+A and the editor's drops. The filter watches one widget (the pane
// itself, or the editor's viewport), held from the moment it is installed: the viewport still
// receives events while the editor is being destroyed, when the editor can no longer be asked
// for its viewport. So what arrives is matched against that pointer alone, and the editor is
// used only for a key press or a drop, which never reach a widget on its way out.
class TextPaneFilter final : public QObject
{
public:
    enum class Kind { SelectAll, Drop };

    static void install(QPlainTextEdit *editor, Kind kind)
    {
        QWidget *watched = kind == Kind::Drop ? editor->viewport() : editor;
        watched->installEventFilter(new TextPaneFilter(editor, watched, kind));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        const bool ours = watched == m_watched.data();
        if (ours && m_kind == Kind::SelectAll && type == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
                m_editor->selectAll();
                return true;
            }
        }
        if (ours && m_kind == Kind::Drop) {
            if (type == QEvent::DragEnter || type == QEvent::DragMove) {
                auto *drag = static_cast<QDropEvent *>(event);
                if (drag->mimeData()->hasText()) {
                    drag->setDropAction(Qt::CopyAction);
                    drag->accept();
                    return true;
                }
            } else if (type == QEvent::Drop) {
                if (dropOnStyledText(m_editor, static_cast<QDropEvent *>(event)))
                    return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A child of the editor: it never outlives it.
    TextPaneFilter(QPlainTextEdit *editor, QObject *watched, Kind kind)
        : QObject(editor), m_editor(editor), m_watched(watched), m_kind(kind)
    {
    }

    QPlainTextEdit *m_editor;
    QPointer<QObject> m_watched;
    Kind m_kind;
};

} // namespace

void setTextViewer(QPlainTextEdit *viewer, std::function<QString()> logFileName)
{
    auto *menu = new QMenu(viewer);
    menu->setObjectName(QStringLiteral("messagesMenu"));
    QAction *cut = menu->addAction(QStringLiteral("Cut"), viewer, &QPlainTextEdit::cut);
    QAction *copy = menu->addAction(QStringLiteral("Copy"), viewer, &QPlainTextEdit::copy);
    QAction *paste = menu->addAction(QStringLiteral("Paste"), viewer, &QPlainTextEdit::paste);
    menu->addSeparator();
    QAction *selectAll = menu->addAction(QStringLiteral("Select All"), viewer, &QPlainTextEdit::selectAll);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Copy Log Filename"), viewer, [logFileName] {
        if (logFileName)
            QGuiApplication::clipboard()->setText(logFileName());
    });
    // Enabled as the pane and the clipboard stand when the menu opens.
    QObject::connect(menu, &QMenu::aboutToShow, viewer, [=] {
        const bool selected = viewer->textCursor().hasSelection();
        cut->setEnabled(selected);
        copy->setEnabled(selected);
        selectAll->setEnabled(!viewer->document()->isEmpty());
        paste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    });
    viewer->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(viewer, &QWidget::customContextMenuRequested, menu,
                     [viewer, menu](const QPoint &at) { menu->popup(viewer->mapToGlobal(at)); });
    TextPaneFilter::install(viewer, TextPaneFilter::Kind::SelectAll);
}

void setTextOnStyleText(const QString &text, QPlainTextEdit *editor)
{
    QTextCursor cursor = editor->textCursor();
    cursor.insertText(editor->document()->isEmpty() ? text : QLatin1Char(' ') + text);
    editor->setTextCursor(cursor);
}

void setDropTargetOnStyledText(QPlainTextEdit *editor)
{
    editor->setAcceptDrops(true);
    editor->viewport()->setAcceptDrops(true);
    TextPaneFilter::install(editor, TextPaneFilter::Kind::Drop);
}

bool dropOnStyledText(QPlainTextEdit *editor, QDropEvent *drop)
{
    if (!drop->mimeData()->hasText())
        return false;
    // A copy whatever the gesture: the source is never changed.
    drop->setDropAction(Qt::CopyAction);
    setTextOnStyleText(drop->mimeData()->text(), editor);
    drop->accept();
    return true;
}

} // namespace ombrel::browser::ui::TextPanes
