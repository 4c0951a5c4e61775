#pragma once

// What the device pages share beyond the window's theme: visible check box and radio
// indicators, the section titles, roomier list rows and the combo arrow, and two small
// helpers every page view uses. The rows' style carries a background so that their
// padding holds on every row, not only the selected one.

#include <QString>
#include <QToolButton>
#include <string>

#include "ui/SkinImages.h"

namespace quillora::ui {

// Text of the engine (UTF-16) as Qt shows it.
inline QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// A flat button showing one of the skin's button images at 24 px.
inline QToolButton* ImageButton(const SkinImages& skin, const QString& image, const QString& name,
                                QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(skin.ButtonIcon(image));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    return button;
}

inline QString PageStyleSheet(const SkinImages& skin) {
    return QStringLiteral("QComboBox::down-arrow { image: url(%1icon/icon_combo_arrow.png); }")
               .arg(skin.Folder()) +
           QStringLiteral(
               "QCheckBox::indicator, QRadioButton::indicator {"
               "  width: 14px; height: 14px; border: 1px solid #6b7078; background: #1d1f23; }"
               "QCheckBox::indicator { border-radius: 3px; }"
               "QRadioButton::indicator { border-radius: 8px; }"
               "QCheckBox::indicator:checked, QRadioButton::indicator:checked {"
               "  background: #22cce2; border-color: #22cce2; }"
               "QCheckBox::indicator:disabled, QRadioButton::indicator:disabled {"
               "  border-color: #3a3d43; }"
               "QCheckBox, QRadioButton { spacing: 8px; }"
               "#pageSectionTitle { color: #22cce2; font-weight: bold; }"
               "QTreeWidget, QListWidget { background-color: #1f1f1f; border: 1px solid #34373d;"
               "  outline: 0; }"
               "QTreeWidget::item { padding: 7px 10px; background: transparent; }"
               "QListWidget::item { padding: 5px 8px; background: transparent; }"
               "QTreeWidget::item:selected, QListWidget::item:selected {"
               "  background: #22cce2; color: #0e0f11; }"
               "QComboBox { padding-right: 22px; }"
               "QComboBox::drop-down { width: 20px; border: none; }"
               "#lightPanel, #buttonFunctionPanel {"
               "  background: #1a1b1e; border: 1px solid #2a2d33; border-radius: 6px; }"
               "#lightPanel QLabel, #buttonFunctionPanel QLabel { background: transparent; }");
}

}  // namespace quillora::ui
