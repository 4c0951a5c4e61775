#pragma once

// The page actions' questions and dialogs as the desktop window answers them: the
// skinned two-button message box, the file dialogs of the exchange files, the palette
// window and the key window.

#include <QPointer>
#include <QWidget>

#include "lang/LanguageFile.h"
#include "pages/PageDialogs.h"

namespace quillora::ui {

// The type description the file dialogs show for each kind of exchange file.
QString ExchangeFileFilter(ExchangeFileKind kind);

class QtPageDialogs final : public PageDialogs {
  public:
    QtPageDialogs(QWidget& window, const InterfaceTexts& texts);

    bool Ask(int titleText, int messageText) override;
    std::optional<std::filesystem::path> ChooseSaveFile(ExchangeFileKind kind) override;
    std::optional<std::filesystem::path> ChooseOpenFile(ExchangeFileKind kind) override;
    std::uint32_t ChooseColour(std::uint32_t colour) override;
    std::optional<KeyEvent> ChooseKey() override;

  private:
    QPointer<QWidget> window_;
    const InterfaceTexts& texts_;
};

}  // namespace quillora::ui
