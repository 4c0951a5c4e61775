/*
 * Answers the page actions' requests with desktop dialogs parented to the main window. Each call
 * opens a modal dialog, waits for it and turns the answer into the plain value the pages use. When
 * the user backs out, it gives an empty optional, or 0 for a colour. The exchange-file kind only
 * chooses the file-type filter shown.
 */
#include "ui/QtPageDialogs.h"

#include <QColor>
#include <QFileDialog>

#include "ui/KeyWindow.h"
#include "ui/PaletteDialog.h"
#include "ui/SkinnedMessageBox.h"

namespace quillora::ui {

// Macro and MacroCollection break out of the switch to share the filter after it, and that filter
// also covers any value outside the named kinds.
QString ExchangeFileFilter(ExchangeFileKind kind) {
    switch (kind) {
        case ExchangeFileKind::ProfileExport:
            return QStringLiteral("Profile (*.xml)");
        case ExchangeFileKind::ProfileImport:
            return QStringLiteral("MouseKey (*.xml)");
        case ExchangeFileKind::Macro:
        case ExchangeFileKind::MacroCollection:
            break;
    }
    return QStringLiteral("Macro (*.xml)");
}

QtPageDialogs::QtPageDialogs(QWidget& window, const InterfaceTexts& texts)
    : window_(&window), texts_(texts) {}

bool QtPageDialogs::Ask(int titleText, int messageText) {
    return SkinnedMessageBox::Show(window_, texts_, titleText, messageText, kMessageBoxOkCancel) ==
           kMessageBoxResultOk;
}

std::optional<std::filesystem::path> QtPageDialogs::ChooseSaveFile(ExchangeFileKind kind) {
    const QString path =
        QFileDialog::getSaveFileName(window_, QString(), QString(), ExchangeFileFilter(kind));
    // The file dialogs give an empty path when the user cancels, which becomes an empty optional
    // here.
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(path.toStdString());
}

std::optional<std::filesystem::path> QtPageDialogs::ChooseOpenFile(ExchangeFileKind kind) {
    const QString path =
        QFileDialog::getOpenFileName(window_, QString(), QString(), ExchangeFileFilter(kind));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(path.toStdString());
}

// For 0x00FF8000 the initial colour is red 0x00, green 0x80 and blue 0xFF. A chosen colour is
// packed back the same way, and a palette closed without a choice gives 0.
std::uint32_t QtPageDialogs::ChooseColour(std::uint32_t colour) {
    // 0x00BBGGRR, as the pages keep colours.
    const QColor initial(int(colour & 0xff), int((colour >> 8) & 0xff), int((colour >> 16) & 0xff));
    const std::optional<QColor> chosen = PaletteDialog::ChooseColour(window_, initial, QString());
    if (!chosen) {
        return 0;
    }
    return std::uint32_t(chosen->red()) | (std::uint32_t(chosen->green()) << 8) |
           (std::uint32_t(chosen->blue()) << 16);
}

std::optional<KeyEvent> QtPageDialogs::ChooseKey() {
    return KeyWindow::ChooseKey(texts_, window_);
}

}  // namespace quillora::ui
