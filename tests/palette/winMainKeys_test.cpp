/*
 * Checks that a typed character fires the button whose shortcut it is, but only when that button
 * is usable in the current grid, and beeps otherwise. It also checks that a script failing behind
 * a key is logged rather than beeped. The fixture records fired buttons as palette and key pairs
 * in `fired`, and counts beeps and log lines.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "files/RuntimeException.h"
#include "palette/PaletteFixture.h"

using PaletteKeysTest = PaletteWindowTest;

TEST_F(PaletteKeysTest, TypedLetterFiresAUsableButtonElseBeeps) {
  // Shortcuts: button 3 "a" (button 0 gives it up), 26 "A" removed, 7 "h", 45 "T",
  // 1 "b" hidden, 2 "c" hidden and 5 also "c", 4 "e" hidden after the last redraw.
  button(0).Shortcut = KM::noneMark;
  button(3).Shortcut = "a";
  button(26).Shortcut = KM::noneMark;
  button(5).Shortcut = "c";
  button(1).Vis = false;
  button(2).Vis = false;
  // The grid is cut to 3 rows and 6 columns, so a button counts only if its first digit is below 3
  // and its second below 6. Button 45 fails on its row and 07 on its column, so both beep.
  KM::numRows = 3;
  KM::numColumns = 6;
  winMain& w = open();
  // Hiding button 4 after open takes effect only at the next redraw, so "e" still fires button 04.
  button(4).Vis = false;

  struct Case {
    const char* name;
    std::function<void()> type;
    QList<QStringList> fires;
    int beeps;
  };
  const Case cases[] = {
      {"a fires button 03", [&] { QTest::keyClick(&w, 'a'); }, {{"P05", "03"}}, 0},
      {"A is not a", [&] { QTest::keyClick(&w, 'A', Qt::ShiftModifier); }, {}, 1},
      {"T on button 45, below 3 rows", [&] { QTest::keyClick(&w, 'T', Qt::ShiftModifier); }, {}, 1},
      {"h on button 07, right of 6 columns", [&] { QTest::keyClick(&w, 'h'); }, {}, 1},
      {"b on hidden button 01", [&] { QTest::keyClick(&w, 'b'); }, {}, 1},
      {"c: the lower of two buttons is hidden", [&] { QTest::keyClick(&w, 'c'); }, {}, 1},
      {"e: hidden, but not redrawn yet", [&] { QTest::keyClick(&w, 'e'); }, {{"P05", "04"}}, 0},
      {"a digit", [&] { QTest::keyClick(&w, '1'); }, {}, 1},
      {"a space", [&] { QTest::keyClick(&w, Qt::Key_Space); }, {}, 1},
      {"Return", [&] { QTest::keyClick(&w, Qt::Key_Return); }, {}, 1},
      {"an arrow", [&] { QTest::keyClick(&w, Qt::Key_Left); }, {}, 1},
      {"a letter outside a-z", [&] {
         // QTest::keyClick takes only a char, so the event is built by hand with its text given as
         // UTF-8 bytes, a letter outside a-z.
         QKeyEvent press(QEvent::KeyPress, Qt::Key_Adiaeresis, Qt::NoModifier, QString::fromUtf8("\xC3\xA4"));
         QApplication::sendEvent(&w, &press);
       }, {}, 1},
      {"Shift on its own", [&] { QTest::keyClick(&w, Qt::Key_Shift); }, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both records are cleared before each case, so each expectation covers only that case's key.
    fired.clear();
    beeps = 0;
    c.type();
    EXPECT_EQ(fired, c.fires);
    EXPECT_EQ(beeps, c.beeps);
  }
  EXPECT_TRUE(logLines.isEmpty());
}

TEST_F(PaletteKeysTest, FailingScriptIsReportedAtTheKey) {
  winMain& w = open();
  // Every script run throws. The key is then refused, logged once under winMain.KeyDown, and no
  // beep is added.
  ScriptRunner::setHandler([](const FolderItem&, const QStringList&) {
    throw IOException("The script did not finish within 5 seconds and was stopped.");
  });
  EXPECT_FALSE(w.Event_KeyDown("a"));
  EXPECT_EQ(logLines, QStringList{"Exception - winMain.KeyDown"});
  EXPECT_EQ(beeps, 0);
}
