/*
 * Builds the frame shared by the preference pages: the constructor lays out the heading, the
 * separator and an empty body, the derived page fills the body and then calls finish() to place
 * the Apply button. Pressing that button only emits applyRequested; storing is left to whoever
 * listens.
 */
#include "PreferencePage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::preferences::ui {

QLabel *headingLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(10);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QWidget *separatorLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

PreferencePage::PreferencePage(const QString &heading, const QString &applyCaption, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(headingLabel(heading, this));
    outer->addWidget(separatorLine(this));
    m_body = new QVBoxLayout;
    outer->addLayout(m_body);
    m_apply = new QPushButton(applyCaption, this);
    m_apply->setObjectName(QStringLiteral("pageApplyButton"));
    connect(m_apply, &QPushButton::clicked, this, &PreferencePage::applyRequested);
}

// To be called once, after the body is filled: until then the Apply button sits in no layout. The
// cast holds because the constructor installs a QVBoxLayout.
void PreferencePage::finish(bool bodyTakesSpace)
{
    auto *outer = static_cast<QVBoxLayout *>(layout());
    if (bodyTakesSpace)
        outer->setStretchFactor(m_body, 1);
    else
        outer->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_apply);
    outer->addLayout(row);
}

} // namespace ombrel::preferences::ui
