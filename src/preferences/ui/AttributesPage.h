#pragma once

#include "PreferencePage.h"

#include <QList>
#include <QStringList>

class QCheckBox;

namespace ombrel::util::ui {
class ColorSelector;
}

namespace ombrel::preferences::ui {


// "Attributes": how the attribute tables draw their rows (a colour, bold and italic for each
// of six kinds of row), which optional columns they have and their grid lines. The colours
// and fonts apply to the rows drawn next; the columns and grid lines to tabs built afterwards.
class AttributesPage : public PreferencePage
{
    Q_OBJECT
public:
    // The row kinds in the order of the colour array.
    static const QStringList rowLabels;

    explicit AttributesPage(QWidget *parent = nullptr);

    QString id() const override { return QStringLiteral("createAttributesPreferences"); }
    bool apply() override;
    void restoreDefaults() override;

    util::ui::ColorSelector *colorSelector(int kind) const { return m_colors.value(kind); }
    QCheckBox *boldBox(int kind) const { return m_bold.value(kind); }
    QCheckBox *italicBox(int kind) const { return m_italic.value(kind); }
    QCheckBox *showSizeColumn() const { return m_size; }
    QCheckBox *showTypeColumn() const { return m_type; }
    QCheckBox *showRequiredColumn() const { return m_required; }
    QCheckBox *gridLines() const { return m_grid; }

private:
    QList<util::ui::ColorSelector *> m_colors;
    QList<QCheckBox *> m_bold;
    QList<QCheckBox *> m_italic;
    QCheckBox *m_size = nullptr;
    QCheckBox *m_type = nullptr;
    QCheckBox *m_required = nullptr;
    QCheckBox *m_grid = nullptr;
};

} // namespace ombrel::preferences::ui
