// One program for the device page views: each view's QtTest class runs in turn.

#include <QApplication>

int RunButtonPageViewTest(int argc, char** argv);
int RunDpiPageViewTest(int argc, char** argv);
int RunLightingPageViewTest(int argc, char** argv);
int RunMacroPageViewTest(int argc, char** argv);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failures = 0;
    for (auto* run :
         {RunButtonPageViewTest, RunDpiPageViewTest, RunLightingPageViewTest, RunMacroPageViewTest})
        failures += run(argc, argv);
    return failures == 0 ? 0 : 1;
}
