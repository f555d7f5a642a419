#include "AttributesPage.h"

#include "util/ui/ColorSelector.h"
#include "preferences/Preferences.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace ombrel::preferences::ui {

using singletons::ReadWriteFileSingleton;

namespace {

// The bold and italic switches of the six row kinds, in colour-array order.
struct AttributesPageRowKind
{
    bool Preferences::*bold;
    bool Preferences::*italic;
};

const AttributesPageRowKind attributesPageRowKinds[] = {
    {&Preferences::objectClassAttributeBold, &Preferences::objectClassAttributeItalic},
    {&Preferences::requiredAttributeBold, &Preferences::requiredAttributeItalic},
    {&Preferences::optionalAttributeBold, &Preferences::optionalAttributeItalic},
    {&Preferences::operationalAttributeBold, &Preferences::operationalAttributeItalic},
    {&Preferences::newAttributeBold, &Preferences::newAttributeItalic},
    {&Preferences::errorSizeLimitBold, &Preferences::errorSizeLimitItalic},
};
constexpr int attributesPageNewValueKind = 4;

} // namespace

const QStringList AttributesPage::rowLabels{
    QStringLiteral("Objectclass attributes:"), QStringLiteral("Required attributes:"),
    QStringLiteral("Optional attributes:"),    QStringLiteral("Operational attributes:"),
    QStringLiteral("New attribute value:"),    QStringLiteral("Size Limit Error")};

AttributesPage::AttributesPage(QWidget *parent)
    : PreferencePage(QStringLiteral("Attributes"), QStringLiteral("Apply"), parent)
{
    setObjectName(id());
    const Preferences &p = ReadWriteFileSingleton::preferences();

    auto *colours = new QGroupBox(QStringLiteral("Colors and Fonts"), this);
    auto *grid = new QGridLayout(colours);
    const QList<QColor> stored = ReadWriteFileSingleton::getAttributeColorArray();
    for (int kind = 0; kind < rowLabels.size(); ++kind) {
        grid->addWidget(new QLabel(rowLabels.at(kind), colours), kind, 0);
        auto *selector = new util::ui::ColorSelector(colours);
        // An empty stored colour shows black.
        const QColor colour = kind < stored.size() ? stored.at(kind) : QColor();
        selector->setColorValue(colour.isValid() ? colour : QColor(Qt::black));
        grid->addWidget(selector->getButton(), kind, 1);
        auto *bold = new QCheckBox(QStringLiteral("Bold"), colours);
        bold->setChecked(p.*attributesPageRowKinds[kind].bold);
        grid->addWidget(bold, kind, 2);
        auto *italic = new QCheckBox(QStringLiteral("Italic"), colours);
        italic->setChecked(p.*attributesPageRowKinds[kind].italic);
        grid->addWidget(italic, kind, 3);
        m_colors << selector;
        m_bold << bold;
        m_italic << italic;
    }
    grid->setColumnStretch(4, 1);
    body()->addWidget(colours);

    auto *columns = new QGroupBox(QStringLiteral("Show Columns (Requires restart or reconnect)"), this);
    auto *column = new QVBoxLayout(columns);
    m_size = new QCheckBox(QStringLiteral("Show Size Column"), columns);
    m_type = new QCheckBox(QStringLiteral("Show Type Column"), columns);
    m_required = new QCheckBox(QStringLiteral("Show Required Column"), columns);
    m_size->setChecked(p.showSizeColumn);
    m_type->setChecked(p.showTypeColumn);
    m_required->setChecked(p.showRequiredColumn);
    column->addWidget(m_size);
    column->addWidget(m_type);
    column->addWidget(m_required);
    body()->addWidget(columns);

    m_grid = new QCheckBox(QStringLiteral("Show Attribute Table Grid Lines (Requires restart or reconnect)"), this);
    m_grid->setChecked(p.showAttributeTableGridLines);
    body()->addWidget(m_grid);
    finish();
}

bool AttributesPage::apply()
{
    Preferences &p = ReadWriteFileSingleton::preferences();
    QList<QColor> colours;
    for (int kind = 0; kind < rowLabels.size(); ++kind) {
        p.*attributesPageRowKinds[kind].bold = m_bold.at(kind)->isChecked();
        p.*attributesPageRowKinds[kind].italic = m_italic.at(kind)->isChecked();
        colours << m_colors.at(kind)->getColorValue().value_or(QColor(Qt::black));
    }
    p.showSizeColumn = m_size->isChecked();
    p.showTypeColumn = m_type->isChecked();
    p.showRequiredColumn = m_required->isChecked();
    p.showAttributeTableGridLines = m_grid->isChecked();
    ReadWriteFileSingleton::instance().setAttributeColorArray(colours);
    return true;
}

void AttributesPage::restoreDefaults()
{
    for (util::ui::ColorSelector *selector : std::as_const(m_colors))
        selector->setColorValue(QColor(0, 0, 0));
    m_colors.at(3)->setColorValue(QColor(128, 128, 128));
    m_colors.at(attributesPageNewValueKind)->setColorValue(QColor(0, 0, 255));
    // Bold and italic of object class, required, optional, operational and size-limit rows;
    // the new-attribute-value boxes keep their state.
    const bool bold[] = {true, true, false, true, false, false};
    const bool italic[] = {false, false, false, true, false, false};
    for (int kind = 0; kind < rowLabels.size(); ++kind) {
        if (kind == attributesPageNewValueKind)
            continue;
        m_bold.at(kind)->setChecked(bold[kind]);
        m_italic.at(kind)->setChecked(italic[kind]);
    }
    m_size->setChecked(true);
    m_type->setChecked(true);
    // Off, although a new settings record has it on.
    m_required->setChecked(false);
    m_grid->setChecked(true);
}

} // namespace ombrel::preferences::ui
