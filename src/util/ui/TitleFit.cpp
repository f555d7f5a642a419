/*
 * Measures a title in a bold title-bar font, caps the width by the screen, and forces a message
 * box to that width through an invisible row in its grid layout.
 */
#include "TitleFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QString>

#include <algorithm>

namespace ombrel::util::ui {

int widthForTitle(const QWidget *window, const QString &title)
{
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title) + titleBarRoom;
    const QScreen *shownOn = window ? window->screen() : QApplication::primaryScreen();
    // On a screen 1920 wide the cap is 1728.
    const int widest = shownOn ? shownOn->availableGeometry().width() * 9 / 10 : titleWidth;
    return std::min(titleWidth, widest);
}

void fitTitle(QMessageBox *box)
{
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    // The title is read now, so it must be set before this call. The layout adds its margins
    // again: 520 with margins of 11 leaves 498.
    const int inner = widthForTitle(box, box->windowTitle()) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(std::max(0, inner), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                  0, 1, std::max(1, grid->columnCount()));
}

} // namespace ombrel::util::ui
