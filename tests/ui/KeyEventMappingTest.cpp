// Qt key events in Windows terms: the codes and names the key capture and the macro
// recorder receive for each kind of key, the sides of the modifiers, the keypad, and
// the events that give nothing.

#include <QKeyEvent>
#include <QtTest>

#include "ui/KeyEventMapping.h"

using namespace quillora;
using namespace quillora::ui;

namespace {

// X11 keysyms of the modifiers.
constexpr quint32 kShiftL = 0xFFE1, kShiftR = 0xFFE2, kControlR = 0xFFE4, kAltL = 0xFFE9;

// Passes the scan code and keysym as the native scan code and native virtual key, with no native
// modifiers and no text, so the mapping has only these fields and the Qt key to go by.
QKeyEvent Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, quint32 scanCode,
              quint32 keysym, bool autoRepeat = false) {
    return QKeyEvent(type, key, modifiers, scanCode, keysym, 0, QString(), autoRepeat);
}

}  // namespace

class KeyEventMappingTest : public QObject {
    Q_OBJECT

  private slots:
    void pressesBecomeWindowsCodes_data();
    void pressesBecomeWindowsCodes();
    void keysWithoutAWindowsCodeGiveNothing_data();
    void keysWithoutAWindowsCodeGiveNothing();
    void releasesKeepTheSideOfTheirModifier();
    void heldKeyRepeatsAreNotNewEvents();
};

// Each row gives a Qt key, its modifiers and native codes, and the Windows code and name expected
// for the press.
void KeyEventMappingTest::pressesBecomeWindowsCodes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<quint32>("keysym");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");  // empty: the name is not checked

    const int none = Qt::NoModifier;
    const int keypad = Qt::KeypadModifier;
    // Held modifiers do not change the code or name of the letter pressed.
    QTest::newRow("letter") << int(Qt::Key_B) << int(Qt::ControlModifier | Qt::ShiftModifier) << 56u
                            << 0x42u << 0x42 << "B";
    QTest::newRow("digit") << int(Qt::Key_7) << none << 16u << 0x37u << 0x37 << "7";
    // Shift turns the 1 key's event into Key_Exclam, yet the code and name are those of the
    // unshifted key.
    QTest::newRow("shifted digit gives its key")
        << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << 10u << 0x21u << 0x31 << "1";
    QTest::newRow("shifted symbol")
        << int(Qt::Key_Colon) << int(Qt::ShiftModifier) << 47u << 0x3Au << 0xBA << ";";
    QTest::newRow("main block minus") << int(Qt::Key_Minus) << none << 20u << 0x2Du << 0xBD << "-";
    QTest::newRow("function key") << int(Qt::Key_F5) << none << 71u << 0xFFC2u << 0x74 << "F5";
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << 9u << 0xFF1Bu << 27 << "Esc";
    // A letter key of a non-Latin layout still maps to A, the Latin letter at the same place on
    // the keyboard, scan code 38.
    QTest::newRow("letter of another layout, by its place")
        << 0x0424 << none << 38u << 0x6C6u << 0x41 << "A";

    // Modifiers keep their side: shift gives 160 on the left and 161 on the right, and the rows
    // with keysym 0 show that the scan code alone tells the side.
    QTest::newRow("left shift") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << 50u << kShiftL
                                << 160 << "Shift";
    QTest::newRow("right shift") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << 62u << kShiftR
                                 << 161 << "RShift";
    QTest::newRow("right shift by scan code alone")
        << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << 62u << 0u << 161 << "RShift";
    QTest::newRow("left ctrl") << int(Qt::Key_Control) << int(Qt::ControlModifier) << 37u << 0u
                               << 162 << "Ctrl";
    QTest::newRow("right ctrl") << int(Qt::Key_Control) << int(Qt::ControlModifier) << 105u
                                << kControlR << 163 << "RCtrl";
    QTest::newRow("left alt") << int(Qt::Key_Alt) << int(Qt::AltModifier) << 64u << kAltL << 164
                              << "Alt";
    QTest::newRow("right alt") << int(Qt::Key_Alt) << int(Qt::AltModifier) << 108u << 0u << 165
                               << "RAlt";
    // AltGr maps to the right alt's code and name, like a right alt reported with scan code 108.
    QTest::newRow("alt gr") << int(Qt::Key_AltGr) << none << 108u << 0xFE03u << 165 << "RAlt";
    QTest::newRow("left super") << int(Qt::Key_Super_L) << none << 133u << 0xFFEBu << 91
                                << "Windows";
    QTest::newRow("right super") << int(Qt::Key_Meta) << none << 134u << 0u << 92 << "RWindows";

    QTest::newRow("home") << int(Qt::Key_Home) << none << 110u << 0xFF50u << 36 << "Home";
    // With the keypad modifier, keypad 7 gives 103 whether num lock is on or off, though Qt
    // reports Key_Home when it is off; Delete likewise gives 110 from the keypad and 46 from the
    // main block.
    QTest::newRow("keypad 7, num lock off")
        << int(Qt::Key_Home) << keypad << 79u << 0xFF95u << 103 << "";
    QTest::newRow("keypad 7, num lock on")
        << int(Qt::Key_7) << keypad << 79u << 0xFFB7u << 103 << "Num 7";
    QTest::newRow("keypad delete") << int(Qt::Key_Delete) << keypad << 91u << 0u << 110 << "";
    QTest::newRow("delete") << int(Qt::Key_Delete) << none << 119u << 0u << 46 << "Delete";
    QTest::newRow("keypad star") << int(Qt::Key_Asterisk) << keypad << 63u << 0u << 106 << "Num *";
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << keypad << 104u << 0u << 108
                                  << "Num Enter";
    QTest::newRow("return") << int(Qt::Key_Return) << none << 36u << 0u << 13 << "Enter";
    // The expected name here is a single character rather than a spelled-out word.
    QTest::newRow("yen") << int(Qt::Key_yen) << none << 132u << 0u << 137 << QString(QChar(0xFFE5));
}

void KeyEventMappingTest::pressesBecomeWindowsCodes() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(quint32, scanCode);
    QFETCH(quint32, keysym);
    QFETCH(int, code);
    QFETCH(QString, name);

    // The word carries the held modifiers from event to event; a fresh one means none are held.
    ModifierWord word;
    const QKeyEvent event =
        Key(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), scanCode, keysym);
    const std::optional<KeyEvent> parsed = ParseKeyEvent(event, word);
    QVERIFY(parsed.has_value());
    QCOMPARE(int(parsed->device), int(InputDevice::Keyboard));
    // Presses have direction 0, and every press has a name, even in rows where the name is not
    // compared.
    QCOMPARE(parsed->direction, 0);
    QCOMPARE(parsed->code, code);
    QVERIFY(!parsed->name.empty());
    if (!name.isEmpty())
        QCOMPARE(QString::fromStdU16String(parsed->name), name);
}

void KeyEventMappingTest::keysWithoutAWindowsCodeGiveNothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<quint32>("scanCode");
    // None of these rows has a keysym; the launcher key, an unknown key without a scan code and a
    // dead key at scan code 200 all map to no Windows code.
    QTest::newRow("launcher key") << int(Qt::Key_Launch0) << 156u;
    QTest::newRow("unknown key, no scan code") << int(Qt::Key_unknown) << 0u;
    QTest::newRow("dead key outside the main block") << int(Qt::Key_Dead_Grave) << 200u;
}

void KeyEventMappingTest::keysWithoutAWindowsCodeGiveNothing() {
    QFETCH(int, key);
    QFETCH(quint32, scanCode);
    ModifierWord word;
    const QKeyEvent event = Key(QEvent::KeyPress, key, Qt::NoModifier, scanCode, 0);
    QVERIFY(!ParseKeyEvent(event, word).has_value());
}

void KeyEventMappingTest::releasesKeepTheSideOfTheirModifier() {
    ModifierWord word;
    // The same word is used for all four events, so its bits follow the presses and releases in
    // order.
    const auto parse = [&](QEvent::Type type, quint32 scanCode) {
        return ParseKeyEvent(Key(type, Qt::Key_Shift, Qt::ShiftModifier, scanCode, 0), word);
    };
    QCOMPARE(parse(QEvent::KeyPress, 62)->code, 161);
    QCOMPARE(parse(QEvent::KeyPress, 50)->code, 160);
    // Both shifts held: the right shift sets bit 32 and the left shift bit 2.
    QCOMPARE(int(word.Bits()), 2 | 32);
    // Releasing the right shift gives direction 1 with the right code 161 and clears only bit 32,
    // leaving 2; releasing the left one then leaves 0.
    const std::optional<KeyEvent> right = parse(QEvent::KeyRelease, 62);
    QCOMPARE(right->direction, 1);
    QCOMPARE(right->code, 161);
    QCOMPARE(int(word.Bits()), 2);
    QCOMPARE(parse(QEvent::KeyRelease, 50)->code, 160);
    QCOMPARE(int(word.Bits()), 0);
}

void KeyEventMappingTest::heldKeyRepeatsAreNotNewEvents() {
    ModifierWord word;
    // An auto-repeated press of a held key gives nothing, while its release still maps to 0x41.
    const QKeyEvent repeat = Key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0x61, true);
    QVERIFY(!ParseKeyEvent(repeat, word).has_value());
    const QKeyEvent release = Key(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38, 0x61, false);
    QCOMPARE(ParseKeyEvent(release, word)->code, 0x41);
}

// Key events are built and parsed without any window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(KeyEventMappingTest)
#include "KeyEventMappingTest.moc"
