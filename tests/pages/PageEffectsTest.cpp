// What every page action shares: the queued task reaches the worker and the mouse, and
// the save indicator and DPI notice follow the model's description.

#include "pages/PageFixture.h"

namespace quillora::testing {
namespace {

TEST_F(PageTest, QueuedChangeReachesTheMouseAndShowsTheSaveIndicator) {
    ASSERT_TRUE(StoreNumber(pages, "report_rate", 2));
    PageEffects effects;
    QueueChange(pages, effects, kTaskWriteReportRate);
    ASSERT_TRUE(Drain());

    EXPECT_EQ(effects.queuedTasks, std::vector<int>{kTaskWriteReportRate});
    EXPECT_TRUE(effects.saveIndicator);
    EXPECT_FALSE(effects.refused);
    EXPECT_EQ(Mouse().report_rate, 2);
}

TEST_F(PageTest, DescriptionFlagsTurnTheSaveIndicatorAndDpiNoticeOff) {
    struct Case {
        bool saveTips, dpiTips;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        description.Update([&](DeviceDescription& d) {
            d.showSaveTips = c.saveTips;
            d.showDpiTips = c.dpiTips;
        });
        PageEffects effects;
        ShowSaveIndicator(pages, effects);
        ShowDpiNotice(pages, effects, 1600);
        EXPECT_EQ(effects.saveIndicator, c.saveTips);
        EXPECT_EQ(effects.dpiNotice.has_value(), c.dpiTips);
    }
}

}  // namespace
}  // namespace quillora::testing
