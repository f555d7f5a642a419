/*
 * Marks two character ranges of a text as links by formatting alone and finds out for itself when
 * one is clicked. The constructor formats the ranges and filters the events of the text's
 * viewport; a Ctrl-click is mapped to a character, and that offset is checked against the same
 * ranges. The message leaves through a replaceable function.
 */
#include "Snippet250.h"
#include "util/ui/RichTextEdit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cstdio>

namespace ombrel::samples::ui {

namespace {

// The two link ranges: offset and length.
constexpr int kLinkRanges[2][2] = {{27, 4}, {52, 4}};

} // namespace

Snippet250::Snippet250(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    m_text = new util::ui::RichTextEdit(this);
    m_text->setPlainText(sampleText);
    QTextCharFormat link;
    link.setFontUnderline(true);
    link.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    link.setForeground(QColor(0, 0, 238));
    for (const auto &range : kLinkRanges) {
        QTextCursor cursor(m_text->document());
        cursor.setPosition(range[0]);
        // KeepAnchor leaves the selection's start where it was, so the first range selects from 27
        // up to 31, which is four characters.
        cursor.setPosition(range[0] + range[1], QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(link);
    }
    // Mouse events over the text arrive at the viewport and not at the text edit itself.
    m_text->viewport()->installEventFilter(this);
    layout->addWidget(m_text);
    m_output = [](const QString &line) {
        std::puts(line.toLocal8Bit().constData());
        std::fflush(stdout);
    };
    resize(600, 400);
}

// The end is exclusive: for the range 27, 4 the offsets 27 to 30 match and 31 does not.
bool Snippet250::isLinkOffset(int offset)
{
    for (const auto &range : kLinkRanges)
        if (offset >= range[0] && offset < range[0] + range[1])
            return true;
    return false;
}

bool Snippet250::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->modifiers() & Qt::ControlModifier) {
            // Only a click over a character counts: the character's box must hold the point.
            const QTextCursor cursor = m_text->cursorForPosition(mouse->position().toPoint());
            const int offset = cursor.position();
            // The cursor position is a gap between characters, the one nearest to the click. A
            // click on the right half of character 27 gives 28, so the character before the gap is
            // tried as well as the one after it.
            for (int candidate : {offset - 1, offset}) {
                if (candidate < 0 || candidate >= int(sampleText.size()))
                    continue;
                QTextCursor c(m_text->document());
                c.setPosition(candidate);
                const QRect left = m_text->cursorRect(c);
                c.setPosition(candidate + 1);
                const QRect right = m_text->cursorRect(c);
                const QRect box(left.topLeft(), QPoint(right.left(), left.bottom()));
                if (box.contains(mouse->position().toPoint()) && isLinkOffset(candidate)) {
                    if (m_output)
                        m_output(QStringLiteral("Click on a Link"));
                    break;
                }
            }
        }
    }
    // The event is passed on in any case, so a click still places the text cursor.
    return QWidget::eventFilter(watched, event);
}

int Snippet250::main()
{
    Snippet250 window;
    window.show();
    return QApplication::exec();
}

} // namespace ombrel::samples::ui
