#pragma once

// What the worker shows on the DPI page: the slider's scale, the number of DPI levels and
// the selected level. The DPI page view implements it and is handed to the main window,
// which forwards the worker's calls to it on the window thread.

#include <QString>

namespace quillora::ui {

class DpiPageDisplay {
  public:
    virtual ~DpiPageDisplay() = default;
    virtual void ConfigureSlider(int positions, int stepMode, const QString& minText,
                                 const QString& maxText) = 0;
    virtual void ShowLevelCount(int count) = 0;
    virtual void SelectLevel(int level, int sliderPosition) = 0;
};

}  // namespace quillora::ui
