// The macro shown on the macro editor's screenshot: a click and a pause, the pause
// open in the event editor.

#include <QPushButton>

#include "pages/MacroPage.h"
#include "ui/EventListView.h"
#include "ui/MacroPageView.h"

using namespace quillora;

void ShowSampleMacro(ui::MacroPageView& page) {
    const int answers[] = {kInsertLeftClick, kInsertDelay};
    int next = 0;
    page.chooseFromMenu = [&](const std::vector<MenuItem>&, QPoint) -> std::optional<int> {
        return answers[next++ % 2];
    };
    for (const char* button : {"newMacroButton", "insertEventButton", "insertEventButton"})
        page.findChild<QPushButton*>(QLatin1String(button))->click();
    page.chooseFromMenu = nullptr;
    page.findChild<ui::EventListView*>()->Select(1);
}
