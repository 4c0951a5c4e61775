#pragma once

// The device information page (tab item 7): the mouse's and the receiver's firmware rows
// with their version lines, status texts and upgrade buttons, restore defaults and the
// button-response-time edit. A thin widget over DeviceInfoPage (and DpiPage for the
// response time, which that page handles).

#include <array>

#include "lang/LanguageFile.h"
#include "pages/DeviceInfoPage.h"
#include "pages/DpiPage.h"
#include "ui/PageView.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillora::ui {

class DeviceInfoPageView : public PageView {
    Q_OBJECT

  public:
    DeviceInfoPageView(PageContext& pages, PageEffectsSink& sink, const InterfaceTexts& texts,
                       QWidget* parent = nullptr);

    void Refresh() override;
    void SetAllTexts() override;
    // The firmware check's line for the mouse's row and whether it may be upgraded.
    void SetFirmwareStatus(const QString& status, bool upgradeEnabled);

    QLabel* Caption(int row) const { return rows_[row].caption; }
    QLabel* Status(int row) const { return rows_[row].status; }
    QPushButton* UpgradeButton(int row) const { return rows_[row].upgrade; }
    QPushButton* RestoreButton() const { return restore_; }
    QLineEdit* ResponseTime() const { return responseTime_; }

  private:
    struct Row {
        QLabel* caption = nullptr;
        QLabel* status = nullptr;
        QPushButton* upgrade = nullptr;
    };
    void ShowRows(const DeviceInfoView& view);

    PageContext& pages_;
    PageEffectsSink& sink_;
    const InterfaceTexts& texts_;
    DeviceInfoPage page_;
    DpiPage dpi_;
    DeviceInfoView shown_;
    std::array<Row, 2> rows_;
    QPushButton* restore_;
    QLabel* responseLabel_;
    QLineEdit* responseTime_;
};

}  // namespace quillora::ui
