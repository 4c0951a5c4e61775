#pragma once

// What the worker shows on the DPI page: the slider's scale, the number of DPI levels and
// the selected level. The DPI page view implements it and is handed to the main window,
// which forwards the worker's calls to it on the window thread.

#include <string>

namespace quillora::ui {

class DpiPageDisplay {
  public:
    virtual ~DpiPageDisplay() = default;
    virtual void ConfigureDpiSlider(int positions, int stepMode, const std::u16string& minText,
                                    const std::u16string& maxText) = 0;
    virtual void ShowDpiLevelCount(int count) = 0;
    virtual void SelectDpiLevel(int level, int sliderPosition) = 0;
};

}  // namespace quillora::ui
