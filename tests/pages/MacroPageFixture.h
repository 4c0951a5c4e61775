#pragma once

// The macro editor page on the page fixture, with time that moves only when a test says
// so, and helpers to seed and read a macro's rows.

#include <optional>
#include <string>
#include <vector>

#include "pages/KeyNames.h"
#include "pages/MacroPage.h"
#include "pages/PageFixture.h"

namespace quillora::testing {

class MacroPageTest : public PageTest {
  protected:
    void SetUp() override {
        PageTest::SetUp();
        page.emplace(pages, 1033, time);
    }

    static KeyEvent Key(int code, bool released = false) {
        return {InputDevice::Keyboard, released ? 1 : 0, code, KeyName(code)};
    }

    // A new macro holding `rows`, selected and shown.
    int NewMacroWithRows(const std::vector<MacroRow>& rows) {
        const int id = store.CreateMacro(u"Rows");
        EXPECT_GT(id, 0);
        EXPECT_TRUE(store.ReplaceMacroEvents(id, EventsFromRows(id, rows)));
        page->Refresh();
        page->SelectMacro(page->IndexOf(id));
        return id;
    }

    std::vector<MacroRow> RowsOf(int macroId) {
        std::vector<MacroEventRecord> events;
        store.ListMacroEvents(macroId, events);
        return RowsFromEvents(events);
    }
    // The stored rows of the macro the page shows.
    std::vector<MacroRow> StoredRows() {
        const MacroListItem* selected = page->State().Selected();
        return selected != nullptr ? RowsOf(selected->macroId) : std::vector<MacroRow>{};
    }

    MacroRecord Header(int macroId) {
        MacroRecord header;
        store.GetMacro(macroId, header);
        return header;
    }

    // A button of the current profile bound to the macro.
    KeyRecord BindButton(int macroId, std::u16string desc, int keyCode = 1) {
        KeyRecord key;
        key.profile = CurrentProfile(pages);
        key.key_code = keyCode;
        key.macro_type = 4;
        key.macro_value = macroId;
        key.macro_desc = std::move(desc);
        EXPECT_GT(store.SaveKey(key), 0);
        return key;
    }
    std::u16string KeyDescription(int keyCode) {
        KeyRecord key;
        store.GetKey(CurrentProfile(pages), keyCode, key);
        return key.macro_desc;
    }

    // Milliseconds since the page was made.
    int Elapsed() { return static_cast<int>(time.Now().count()); }

    static std::string ReferenceFile(const std::string& name) {
        return TempDir::ReadFile(std::string(QUILLORA_SOURCE_DIR) + "/tests/data/exchange/" + name);
    }

    ManualClock time;
    std::optional<MacroPage> page;
};

}  // namespace quillora::testing
