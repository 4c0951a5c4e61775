#pragma once

// The questions and dialogs a page action asks for while it runs: two-button message
// boxes, the open and save file dialogs of the exchange files, the palette window and
// the key window. The desktop window answers with real dialogs; the command line
// answers from its arguments; tests answer from a script.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "pages/KeyCapture.h"

namespace quillora {

// Which file an open or save dialog is asked for; the type description it shows
// ("Profile (*.xml)", "MouseKey (*.xml)", "Macro (*.xml)") follows from it.
enum class ExchangeFileKind {
    ProfileExport,
    ProfileImport,
    Macro,
    MacroCollection,
};

class PageDialogs {
  public:
    virtual ~PageDialogs() = default;

    // A two-button message box (type 4) with title and message by text number: true
    // for OK, false for cancel.
    virtual bool Ask(int titleText, int messageText) = 0;

    // The save dialog: the full path chosen, or nothing when cancelled.
    virtual std::optional<std::filesystem::path> ChooseSaveFile(ExchangeFileKind kind) = 0;
    // The open dialog: the full path of an existing file, or nothing.
    virtual std::optional<std::filesystem::path> ChooseOpenFile(ExchangeFileKind kind) = 0;

    // The palette window started at `colour` (0x00BBGGRR): the colour chosen with OK,
    // or 0 when it was closed (0, black, therefore means cancel).
    virtual std::uint32_t ChooseColour(std::uint32_t colour) = 0;

    // The key window of the macro editor: the key pressed and confirmed, or nothing.
    virtual std::optional<KeyEvent> ChooseKey() = 0;
};

}  // namespace quillora
