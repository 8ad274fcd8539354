/*
 * Checks the shared menu bar: its 31 entries, the handlers each window registers, the enable
 * refresh that runs before a menu opens or a shortcut fires, Quit and the Edit commands, and how
 * handler errors are reported. builtRows flattens each entry into a Row so that the whole bar can
 * be compared with one table. BarWindow puts the shared bar on a main window the way the palette
 * window does. Most tests then wait in activate, because the bar sends a choice to the active
 * window's handler and only to that one. Handlers are registered against a window and an entry
 * name.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QTextBrowser>

#include "common/winReportError.h"
#include "files/RuntimeException.h"
#include "help/winHelp.h"
#include "palette/MainMenuBar.h"
#include "support/TestEnvironment.h"

namespace {

// One bar entry reduced to what the tests compare. The defaulted operator== compares all five
// fields, so a row differs if any one of them changes.
struct Row {
  QString name;
  QString caption;  // "-" for a separator
  QString shortcut;  // portable text; Cmd is Qt's Ctrl
  bool enabled;
  bool visible;
  bool operator==(const Row&) const = default;
};

// Lets gtest print a mismatching Row as readable text instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << r.name.toStdString() << " \"" << r.caption.toStdString() << "\" "
            << r.shortcut.toStdString() << " enabled=" << r.enabled << " visible=" << r.visible;
}

// Walks bar.entries() in bar order, menu titles included. Separators get the caption "-" so they
// compare without their empty text. Shortcuts are turned into PortableText, so Qt's Ctrl reads
// "Ctrl+Q" on every platform.
QList<Row> builtRows(const MainMenuBar& bar) {
  QList<Row> rows;
  for (QAction* a : bar.entries())
    rows << Row{a->objectName(), a->isSeparator() ? QStringLiteral("-") : a->text(),
                a->shortcut().toString(QKeySequence::PortableText), a->isEnabled(),
                a->isVisible()};
  return rows;
}

// A window that carries the shared bar, shown and active, as the palette window is.
class BarWindow : public QMainWindow {
 public:
  // The window attaches the shared bar before it is shown. Activation is asynchronous, so the
  // tests still call activate to wait for it.
  BarWindow() {
    MainMenuBar::showIn(*this);
    resize(200, 100);
    show();
    activateWindow();
  }
};

// Returns whether the window became active within QTest's wait. Callers assert on it because
// shortcuts and handler dispatch follow the active window.
bool activate(QWidget& w) {
  w.show();
  w.activateWindow();
  return QTest::qWaitForWindowActive(&w);
}

}  // namespace

using MainMenuBarTest = TavelinTest;

// In the table, the File menu title is hidden and therefore disabled. P00 to P08 start disabled
// while P09 starts enabled, which is the bar as built.
TEST_F(MainMenuBarTest, BarHoldsTheThirtyOneEntriesAsBuilt) {
  const QList<Row> expected = {
      {"FileMenu", "&File", "", false, false},  // Qt disables what it hides
      {"FileQuit", "&Quit", "Ctrl+Q", true, true},
      {"EditMenu", "&Edit", "", true, true},
      {"EditUndo", "&Undo", "Ctrl+Z", true, true},
      {"EditSeparator1", "-", "", true, true},
      {"EditCut", "Cu&t", "Ctrl+X", true, true},
      {"EditCopy", "&Copy", "Ctrl+C", true, true},
      {"EditPaste", "&Paste", "Ctrl+V", true, true},
      {"EditClear", "&Delete", "", true, true},
      {"EditSeparator2", "-", "", true, true},
      {"EditSelectAll", "Select &All", "Ctrl+A", true, true},
      {"miPalette", "Palette", "", true, true},
      {"miSwitchPalette", "Switch Palette", "Ctrl+P", true, true},
      {"miSepLine", "-", "", true, true},
      {"miPalette00", "P00", "Ctrl+0", false, true},
      {"miPalette01", "P01", "Ctrl+1", false, true},
      {"miPalette02", "P02", "Ctrl+2", false, true},
      {"miPalette03", "P03", "Ctrl+3", false, true},
      {"miPalette04", "P04", "Ctrl+4", false, true},
      {"miPalette05", "P05", "Ctrl+5", false, true},
      {"miPalette06", "P06", "Ctrl+6", false, true},
      {"miPalette07", "P07", "Ctrl+7", false, true},
      {"miPalette08", "P08", "Ctrl+8", false, true},
      {"miPalette09", "P09", "Ctrl+9", true, true},
      {"mbConfigure", "Configure", "", true, true},
      {"miConstruct", "Grid Construct", "", true, true},
      {"miButPic", "Button Pictures", "", true, true},
      {"miSepLineConfigure", "-", "", true, true},
      {"miNewPalette", QString::fromUtf8("New Palette\u2026"), "", true, true},
      {"miRenamePalette", QString::fromUtf8("Rename Palette Alias\u2026"), "", true, true},
      {"miDeletePalette", QString::fromUtf8("Delete Palette\u2026"), "", true, true},
  };
  MainMenuBar& bar = MainMenuBar::shared();
  // Each call to shared() yields the same instance.
  EXPECT_EQ(&bar, &MainMenuBar::shared());
  const QList<Row> rows = builtRows(bar);
  ASSERT_EQ(rows.size(), 31);
  // Streaming the index makes a failure name the row that differs.
  for (qsizetype i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i;

  // Four menus in order; the items belong to the menu above them.
  const QList<QAction*> menus = bar.actions();
  // The four menus hold 1 + 8 + 12 + 6 = 27 items; with their four titles that gives the 31 rows
  // above.
  ASSERT_EQ(menus.size(), 4);
  EXPECT_EQ(menus[0]->menu()->actions().size(), 1);
  EXPECT_EQ(menus[1]->menu()->actions().size(), 8);
  EXPECT_EQ(menus[2]->menu()->actions().size(), 12);
  EXPECT_EQ(menus[3]->menu()->actions().size(), 6);

  // QuitRole is the Qt role the platform uses to place a Quit item.
  EXPECT_EQ(bar.entry("FileQuit")->menuRole(), QAction::QuitRole);
  // A name the bar lacks gives nullptr, not some other entry.
  EXPECT_EQ(bar.entry("miModifyPalette"), nullptr);
  // "New Palette" is 11 QChars and the ellipsis is one more, so the text is 12.
  EXPECT_EQ(bar.entry("miNewPalette")->text().size(), 12);  // "…" is one character
}

TEST_F(MainMenuBarTest, EntryAccessorsFindEveryEntryByName) {
  // Deriving from MainMenuEntries is enough to get the named accessors, and each accessor returns
  // the action that entry(name) finds.
  struct Accessors : MainMenuEntries {};
  const Accessors w;
  EXPECT_EQ(w.miPalette05(), MainMenuBar::shared().entry("miPalette05"));
  EXPECT_EQ(w.FileQuit()->menuRole(), QAction::QuitRole);
  EXPECT_TRUE(w.EditSeparator2()->isSeparator());
  EXPECT_EQ(w.mbConfigure()->menu()->actions().last(), w.miDeletePalette());
}

TEST_F(MainMenuBarTest, ChoiceRunsTheActiveWindowsHandlerOnly) {
  BarWindow palette;
  ASSERT_TRUE(activate(palette));
  QMainWindow other;
  MainMenuBar& bar = MainMenuBar::shared();
  int paletteRuns = 0;
  int otherRuns = 0;
  // The same entry name registered for two windows keeps a separate handler for each window.
  bar.AddMenuHandler(&palette, "miSwitchPalette", [&] { return ++paletteRuns > 0; });
  bar.AddMenuHandler(&other, "miSwitchPalette", [&] { return ++otherRuns > 0; });
  // A handler under a name the bar lacks is accepted but never runs. paletteRuns therefore ends at
  // the two miSwitchPalette runs.
  bar.AddMenuHandler(&palette, "miModifyPalette", [&] { return ++paletteRuns > 0; });

  bar.entry("miSwitchPalette")->trigger();
  // Ctrl+P is the shortcut of miSwitchPalette, so the key press reaches the same handler as the
  // trigger above.
  QTest::keyClick(&palette, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(paletteRuns, 2);
  EXPECT_EQ(otherRuns, 0);

  // Another window active: the palette window's handler is not reached.
  ASSERT_TRUE(activate(other));
  bar.entry("miSwitchPalette")->trigger();
  EXPECT_EQ(paletteRuns, 2);
  EXPECT_EQ(otherRuns, 1);
}

TEST_F(MainMenuBarTest, EnableHandlerRunsBeforeMenuOpensAndBeforeCmdShortcut) {
  BarWindow palette;
  ASSERT_TRUE(activate(palette));
  MainMenuBar& bar = MainMenuBar::shared();
  QAction* p03 = bar.entry("miPalette03");
  bool allow = false;
  int enables = 0;
  int runs = 0;
  // Each time it runs, the handler counts the refresh and sets P03 from allow. The test can then
  // see whether a refresh came before the key press.
  bar.SetEnableHandler(&palette, [&] {
    ++enables;
    p03->setEnabled(allow);
  });
  bar.AddMenuHandler(&palette, "miPalette03", [&] { return ++runs > 0; });

  // The stale state says enabled; the refresh before the shortcut disables it.
  p03->setEnabled(true);
  // P03 is enabled before the press, but allow is false, so the refresh disables it before the
  // shortcut acts and the handler does not run.
  QTest::keyClick(&palette, Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(runs, 0);
  EXPECT_GE(enables, 1);

  // And the other way round: enabled by the refresh, carried out by the same key press.
  allow = true;
  p03->setEnabled(false);
  QTest::keyClick(&palette, Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(runs, 1);

  enables = 0;
  allow = false;
  // Emitting aboutToShow stands in for opening the Palette menu. It must cause exactly one
  // refresh.
  emit bar.entry("miPalette")->menu()->aboutToShow();
  EXPECT_EQ(enables, 1);
  EXPECT_FALSE(p03->isEnabled());
}

TEST_F(MainMenuBarTest, CmdQQuitsThroughTheHiddenFileMenu) {
  struct ClosingWindow : BarWindow {
    int closes = 0;
    void closeEvent(QCloseEvent* e) override {
      ++closes;
      QMainWindow::closeEvent(e);
    }
  } palette;
  ASSERT_TRUE(activate(palette));
  // A second top-level window without the bar. The palette is activated again so that Ctrl+Q goes
  // through the bar's hidden File menu.
  QWidget report;
  report.show();
  ASSERT_TRUE(activate(palette));

  QTest::keyClick(&palette, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(palette.closes, 1);
  EXPECT_FALSE(palette.isVisible());
  // Quit closes the palette once and takes the other top-level window with it.
  EXPECT_FALSE(report.isVisible());
}

TEST_F(MainMenuBarTest, EditEntriesActOnFocusedTextControlOrOnTheWindowsOwnHandler) {
  BarWindow palette;
  auto* field = new QLineEdit("hello world", &palette);
  palette.setCentralWidget(field);
  ASSERT_TRUE(activate(palette));
  field->setFocus();
  MainMenuBar& bar = MainMenuBar::shared();

  bar.entry("EditSelectAll")->trigger();
  EXPECT_EQ(field->selectedText(), "hello world");
  bar.entry("EditCopy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "hello world");
  bar.entry("EditClear")->trigger();
  EXPECT_EQ(field->text(), "");
  // With nothing selected after the first Delete, a second one leaves the empty field as it is.
  bar.entry("EditClear")->trigger();  // nothing selected: nothing to delete, no error
  bar.entry("EditPaste")->trigger();
  bar.entry("EditPaste")->trigger();
  // The clipboard still holds "hello world": "" → "hello world" → "hello worldhello world". Undo
  // then removes only the last paste.
  EXPECT_EQ(field->text(), "hello worldhello world");
  bar.entry("EditUndo")->trigger();
  EXPECT_EQ(field->text(), "hello world");

  // A read-only control copies but does not change.
  field->setReadOnly(true);
  // Everything is selected, yet Cut and Delete leave a read-only field's text unchanged.
  field->selectAll();
  bar.entry("EditCut")->trigger();
  bar.entry("EditClear")->trigger();
  EXPECT_EQ(field->text(), "hello world");

  // A window that binds its own edit commands (the help page) gets them while active.
  QStringList helpCommands;
  // A handler the window registers for EditCopy takes precedence over the focused field. The
  // clipboard is cleared first so that an untouched clipboard shows the field's copy never ran.
  bar.AddMenuHandler(&palette, "EditCopy", [&] {
    helpCommands << "EditCopy";
    return true;
  });
  QApplication::clipboard()->clear();
  bar.entry("EditCopy")->trigger();
  EXPECT_EQ(helpCommands, QStringList{"EditCopy"});
  EXPECT_EQ(QApplication::clipboard()->text(), "");
}

TEST_F(MainMenuBarTest, BarIsBuiltAnewAfterItsWindowDeletedIt) {
  struct Probe : MainMenuEntries {};
  // The palette window deleted the bar; the accessors still reach a complete one.
  delete &MainMenuBar::shared();
  const Probe probe;
  EXPECT_NE(probe.miPalette00(), nullptr);
  EXPECT_EQ(probe.miPalette00()->text(), "P00");
}

TEST_F(MainMenuBarTest, HandlerErrorGivesOneReportAndOneLogLine) {
  int before = 0;
  // The guard catches the exception, so the call returns false after the body ran once.
  const bool done = guardedMenuHandler("winMain", "miPalette05", [&] {
    ++before;
    throw OutOfBoundsException("slot 5", 5);
  });
  EXPECT_FALSE(done);
  EXPECT_EQ(before, 1);
  // One log line of the form "Exception - <window>.<entry>".
  EXPECT_EQ(logLines, QStringList{"Exception - winMain.miPalette05"});
  QStringList reports;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* r = qobject_cast<winReportError*>(w); r && r->isVisible()) reports << r->labMessage->text();
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].startsWith("OutOfBoundsException in winMain.miPalette05\n\nAPP:  miPalette05\n"))
      << reports[0].toStdString();

  // A body that returns normally gives true and adds no log line, so logLines stays at the one
  // above.
  EXPECT_TRUE(guardedMenuHandler("winMain", "miConstruct", [] {}));
  EXPECT_EQ(logLines.size(), 1);
}

TEST_F(MainMenuBarTest, EditEntriesActOnTheHelpPageWhileTheHelpWindowIsActive) {
  winHelp help;
  help.HV_Help->setPlainText("Switch palettes with Cmd+0 to Cmd+9.");
  ASSERT_TRUE(activate(help));
  // The Edit commands reach the help page through the help window even while the Done button has
  // focus.
  help.pbDone->setFocus();  // the page itself need not have the focus
  MainMenuBar& bar = MainMenuBar::shared();
  bar.entry("EditSelectAll")->trigger();
  bar.entry("EditCopy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "Switch palettes with Cmd+0 to Cmd+9.");
  // The page is read-only: Delete, Cut and Paste leave it as it is.
  bar.entry("EditClear")->trigger();
  bar.entry("EditCut")->trigger();
  bar.entry("EditPaste")->trigger();
  EXPECT_EQ(help.HV_Help->toPlainText(), "Switch palettes with Cmd+0 to Cmd+9.");
}
