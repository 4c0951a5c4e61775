// Renders the four device page views to PNG files, in English and Chinese, without a
// display: each over the simulated mouse, at the size the main window gives its pages
// (1300 wide, 788 less the title bar, state panel and tab bar).
//
//   QT_QPA_PLATFORM=offscreen ui_page_screenshots OUT_DIR

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <cstdio>
#include <memory>

#include "PageViewFixture.h"
#include "ui/ButtonPageView.h"
#include "ui/DeviceMainDlg.h"
#include "ui/DpiPageView.h"
#include "ui/LightingPageView.h"
#include "ui/MacroPageView.h"

using namespace quillora;
using namespace quillora::testing;

namespace {

constexpr QSize kPageSize{1300, 788 - 64 - 48 - 56};

}  // namespace

// PageScreenshotsMacro.cpp (the macro controller's header cannot share a file with the
// button page's).
void ShowSampleMacro(ui::MacroPageView& page);

namespace {

bool Save(ui::PageView& page, const QDir& out, const QString& name, int language) {
    page.setAttribute(Qt::WA_StyledBackground);
    // The window's background, which the page shows through.
    page.setStyleSheet(page.styleSheet() +
                       QStringLiteral("#%1 { background-color: #141518; }").arg(page.objectName()));
    page.resize(kPageSize);
    page.show();
    QApplication::processEvents();
    const QString path = out.filePath(QStringLiteral("page-%1-%2.png").arg(name).arg(language));
    if (!page.grab().save(path))
        return false;
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: ui_page_screenshots OUT_DIR\n");
        return 2;
    }
    QDir out(app.arguments()[1]);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(app.arguments()[1]));
        return 1;
    }
    ui::ApplyDarkTheme();
    QFont body = QApplication::font();
    body.setPixelSize(14);
    QApplication::setFont(body);

    int failures = 0;
    for (const int language : {1033, 2052}) {
        PageViewWorld world(language);
        if (!world.Ready()) {
            std::fprintf(stderr, "the simulated mouse could not be opened\n");
            return 1;
        }
        auto* pages = &world.pages;

        ui::ButtonPageView buttons(*pages, world.sink, world.texts, world.skin);
        buttons.Refresh();
        failures += !Save(buttons, out, QStringLiteral("buttons"), language);

        ui::DpiPageView dpi(*pages, world.sink, world.texts, world.skin);
        dpi.Refresh();
        failures += !Save(dpi, out, QStringLiteral("dpi"), language);

        ui::MacroPageView macros(*pages, world.sink, world.texts, world.skin);
        macros.Refresh();
        ShowSampleMacro(macros);
        failures += !Save(macros, out, QStringLiteral("macros"), language);

        ui::LightingPageView lighting(*pages, world.sink, world.texts, world.skin);
        lighting.Refresh();
        failures += !Save(lighting, out, QStringLiteral("lighting"), language);
        // Breathing: the colour slots and the colour section.
        auto* modes = lighting.findChild<QComboBox*>(QStringLiteral("lightModeCombo"));
        const int breathing = modes->findData(2);
        modes->setCurrentIndex(breathing);
        emit modes->activated(breathing);
        failures += !Save(lighting, out, QStringLiteral("lighting-colours"), language);
    }
    return failures == 0 ? 0 : 1;
}
