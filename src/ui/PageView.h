#pragma once

// The contract between the main window and the device pages (buttons, DPI and
// performance, macros, lighting, device information, settings). A page view is a thin
// widget over its controller in src/pages: it forwards widget events to the controller
// and hands the returned effects to the window, which shows message boxes, the save
// indicator and the DPI notice the same way for every page.

#include <QWidget>

#include "pages/PageEffects.h"

namespace quillora::ui {

// Shows what a page action asked for: its messages (the skinned message box), the save
// indicator and the DPI notice. The main window implements it; tests record.
class PageEffectsSink {
  public:
    virtual ~PageEffectsSink() = default;
    virtual void Apply(const PageEffects& effects) = 0;
};

class PageView : public QWidget {
    Q_OBJECT

  public:
    using QWidget::QWidget;

    // Shows the page afresh from the store and the session (after a read of the mouse,
    // a profile switch, a model opened).
    virtual void Refresh() = 0;
    // Every caption and tooltip of the page, looked up again in the current language.
    virtual void SetAllTexts() = 0;
    // The mouse went away: ends what the page was in the middle of (a macro recording,
    // a DPI level being typed). Most pages have nothing of the kind.
    virtual void EndTransientWork() {}
};

}  // namespace quillora::ui
