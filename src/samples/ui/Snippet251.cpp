/*
 * Opens a small date dialog from a button and reports the chosen date as one line of text. The
 * button and outside callers share one method, which builds a fresh dialog per call, so several
 * can be open at once. The line goes through a replaceable function, by default to standard
 * output.
 */
#include "Snippet251.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdio>

namespace ombrel::samples::ui {

Snippet251::Snippet251(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    m_tree = new QTreeWidget(this);
    // An empty tree without columns of its own: no header (Qt would title its one column "1").
    m_tree->setHeaderHidden(true);
    m_open = new QPushButton(QStringLiteral("Open Dialog"), this);
    layout->addWidget(m_tree);
    layout->addWidget(m_open);
    connect(m_open, &QPushButton::clicked, this, [this] { openDialog(); });
    m_output = [](const QString &line) {
        std::puts(line.toLocal8Bit().constData());
        std::fflush(stdout);
    };
    adjustSize();
}

QDialog *Snippet251::openDialog()
{
    auto *dialog = new QDialog(this);
    // The dialog deletes itself when closed, so the pointer returned below is valid only until
    // then.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *grid = new QGridLayout(dialog);
    auto *calendar = new QDateTimeEdit(QDateTime::currentDateTime(), dialog);
    calendar->setCalendarPopup(true);
    grid->addWidget(calendar, 0, 0, 1, 3);
    grid->addWidget(new QLabel(dialog), 1, 0);
    grid->addWidget(new QLabel(dialog), 1, 1);
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setDefault(true);
    grid->addWidget(ok, 1, 2);
    // With the dialog as context the connection ends together with it.
    connect(ok, &QPushButton::clicked, dialog, [this, dialog, calendar] {
        const QDate d = calendar->date();
        // The numbers are not padded: 5 March 2024 is written as 3/5/2024. An empty function
        // silences the line.
        if (m_output)
            m_output(QStringLiteral("Calendar date selected (MM/DD/YYYY) = %1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year()));
        dialog->close();
    });
    dialog->adjustSize();
    dialog->show();
    return dialog;
}

int Snippet251::main()
{
    Snippet251 window;
    window.show();
    return QApplication::exec();
}

} // namespace ombrel::samples::ui
