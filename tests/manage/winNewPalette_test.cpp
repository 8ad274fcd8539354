/*
 * Tests the New Palette window on a StoreTest with a data folder in the test HOME. The window
 * opens with a random six-letter lowercase alias, selected so that typing replaces it. OK cleans
 * the typed alias, makes it unique among the stored aliases, creates and activates the palette and
 * sends its tooltip to the view. Cancel, the close box, Return, Enter and Escape change nothing. A
 * failed creation is logged and keeps the window open.
 */
#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include "WindowDriving.h"
#include "app/App.h"
#include "help/HelpData.h"
#include "manage/winNewPalette.h"
#include "store/StoreFixture.h"

namespace {

// The exact text expected in labInfo, line breaks included.
const QString kInfo = QStringLiteral(
    "When a new palette is created, you are only asked to provide the Name/Alias. This is the "
    "human-friendly name of the palette that is displayed in many locations and makes the palette "
    "recognizable in text.\n"
    "Once the new palette has been accepted, it is then expected that the user will proceed to use "
    "Grid Construct under the Configure menu to create the basic design of the new palette by "
    "providing its various properties.");

// A data folder in the test HOME, where no picture folder stands yet.
class NewPaletteWindowTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // The data folder is created and set as appSupportFolder. TearDown clears the folder setting
    // so that later tests start without one.
    QDir().mkpath(homePath() + "/data");
    App::current().appSupportFolder = FolderItem(homePath() + "/data");
  }
  void TearDown() override {
    App::current().appSupportFolder = FolderItem();
    StoreTest::TearDown();
  }
  // Returns whether the window is still open after the drive callback has run.
  static bool open(const std::function<void(winNewPalette&)>& drive) { return openAndDrive(drive); }
  // Replaces the selected proposal by typing, as a user does.
  static void type(winNewPalette& w, const QString& text) {
    // An empty text becomes one Backspace, which deletes the selected proposal. Any other text
    // replaces the selection with its first key.
    if (text.isEmpty()) QTest::keyClick(w.tfAlias, Qt::Key_Backspace);
    else QTest::keyClicks(w.tfAlias, text);
  }
};

}  // namespace

TEST_F(NewPaletteWindowTest, OpensWithASelectedRandomProposalReadyToBeTypedOver) {
  makeStore({"Work"});
  QStringList proposals;
  for (int opening = 0; opening < 2; ++opening) {
    open([&](winNewPalette& w) {
      EXPECT_EQ(w.windowTitle(), "New Palette");
      EXPECT_EQ(w.size(), QSize(500, 400));
      // Equal minimum and maximum sizes fix the window at 500 by 400.
      EXPECT_EQ(w.minimumSize(), w.maximumSize());
      EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
      EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
      EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
      EXPECT_EQ(w.labInfo->text(), kInfo);
      // Placed as designed, and tall enough for all its lines in whatever font the platform has.
      EXPECT_EQ(w.labInfo->geometry().topLeft(), QPoint(20, 47));
      EXPECT_EQ(w.labInfo->width(), 460);
      // The label must be at least 123 pixels tall and no shorter than Qt needs for its text at a
      // width of 460.
      EXPECT_GE(w.labInfo->height(), 123);
      EXPECT_GE(w.labInfo->height(), w.labInfo->heightForWidth(460));
      EXPECT_EQ(w.labNmAls->text(), "Name/Alias");
      EXPECT_EQ(w.tfAlias->geometry(), QRect(112, 222, 182, 22));
      EXPECT_EQ(w.pbOK->geometry(), QRect(400, 360, 80, 20));
      EXPECT_EQ(w.pbHelpNewPal->text(), "");
      proposals << w.tfAlias->text();
      EXPECT_EQ(w.tfAlias->selectedText(), w.tfAlias->text());
      EXPECT_EQ(w.focusWidget(), w.tfAlias);
      w.pbCancel->click();
    });
  }
  // Each proposal must be exactly six lowercase letters, and the proposals of the two openings
  // must differ.
  for (const QString& proposal : proposals)
    EXPECT_TRUE(QRegularExpression("^[a-z]{6}$").match(proposal).hasMatch()) << proposal.toStdString();
  EXPECT_NE(proposals[0], proposals[1]);
}

TEST_F(NewPaletteWindowTest, TypedAliasIsCleanedMadeUniqueAndShown) {
  // "Sixty" repeated 12 times gives 60 characters, which is kept whole.
  const QString sixty = QString("Sixty").repeated(12);
  struct Case {
    const char* name;
    QStringList stored;  // besides "Original"
    QString typed;
    QString alias;  // a pattern when it begins with "^"
  };
  // Clashes ignore letter case, and each counter is added after the earlier ones. "work" against
  // "Work" becomes "work01". With "work01" also stored, it becomes "work0102". An empty field gets
  // two random capitals, and a slot marked noneMark does not count as a clash.
  const Case cases[] = {
      {"same alias in another case", {"Work"}, "work", "work01"},
      {"counters accumulate", {"Work", "work01"}, "work", "work0102"},
      {"empty field", {}, "", "^[A-Z]{2}$"},
      {"& and * are kept, the rest goes", {}, " (Red) & Blue*. ", "Red & Blue*"},
      {"no cut", {}, sixty, sixty},
      {"a freed slot is no clash", {KM::noneMark}, "Garden", "Garden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store is rebuilt for each case, so the aliases of one case never reach the next.
    KM::resetToInitialValues();
    KM::MakeAlphabetShortcuts();
    makeStore(c.stored);
    view.calls.clear();
    const bool stillOpen = open([&](winNewPalette& w) {
      type(w, c.typed);
      w.pbOK->click();
    });
    // OK closes the window, and the new current slot holds the stored alias.
    EXPECT_FALSE(stillOpen);
    if (c.alias.startsWith('^')) EXPECT_TRUE(QRegularExpression(c.alias).match(KM::paleAlias).hasMatch());
    else EXPECT_EQ(KM::paleAlias, c.alias);
    EXPECT_EQ(KM::DP.at(static_cast<size_t>(KM::idxCP)).s_Alias, KM::paleAlias);
    // The fourth recorded view call is the tooltip carrying the new alias.
    EXPECT_EQ(view.calls.value(3), "tip:" + KM::paleAlias);
  }

  // The proposal accepted as it stands.
  QString proposal;
  open([&](winNewPalette& w) {
    proposal = w.tfAlias->text();
    w.pbOK->click();
  });
  EXPECT_EQ(KM::paleAlias, proposal);
  EXPECT_TRUE(logLines.isEmpty());
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(NewPaletteWindowTest, EveryWayOutButOKChangesNothing) {
  // The store holds "Original", "Work" and a freed slot, with slot 1 current.
  makeStore({"Work", KM::noneMark}, 1);
  const std::pair<const char*, std::function<void(winNewPalette&)>> ways[] = {
      {"Cancel", [](winNewPalette& w) { w.pbCancel->click(); }},
      {"close box", [](winNewPalette& w) { w.close(); }},
      {"Return and Escape",
       [](winNewPalette& w) {
         // Return, Enter and Escape in the alias field neither accept nor close the window, which
         // is why it is closed directly after them.
         QTest::keyClick(w.tfAlias, Qt::Key_Return);
         QTest::keyClick(w.tfAlias, Qt::Key_Enter);
         QTest::keyClick(w.tfAlias, Qt::Key_Escape);
         EXPECT_TRUE(w.isVisible());
         w.close();
       }},
  };
  for (const auto& [name, way] : ways) {
    SCOPED_TRACE(name);
    open(way);
    // After each way out, the aliases, the current slot and its button data are as before, and
    // nothing reached the view.
    EXPECT_EQ(KM::AllAliases(), (QStringList{"Original", "Work", KM::noneMark}));
    EXPECT_EQ(KM::idxCP, 1);
    EXPECT_EQ(KM::aBtn, KM::DP[1].a_Btn);
    EXPECT_FALSE(KM::paletteActiveChange);
    EXPECT_TRUE(view.calls.isEmpty());
  }
}

TEST_F(NewPaletteWindowTest, HelpShowsItsPageAndAFailedCreationKeepsTheWindowOpen) {
  makeStore({});
  HelpData::FillDictionaryFromHELP_TEXT();
  QString helpTitle;
  const bool stillOpen = open([&](winNewPalette& w) {
    helpTitle = helpTitleOpenedBy([&] { w.pbHelpNewPal->click(); });
    EXPECT_TRUE(w.isVisible());

    // No palette window to show it in: reported under the button, nothing created.
    KM::paletteView = nullptr;
    w.pbOK->click();
  });
  EXPECT_EQ(helpTitle, "Help: New Palette");
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(logLines, QStringList{"Exception - winNewPalette.pbOK.Action"});
  EXPECT_EQ(KM::DP.size(), 1u);
  EXPECT_EQ(KM::idxCP, 0);
  // Empties the help dictionary filled above, so that later tests start without it.
  HelpData::helpDict.reset();
}
