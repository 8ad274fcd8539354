/*
 * Tests the split between KM's mirror globals (aBtn, paleName, paleAlias, paleWinTitle, numRows,
 * numColumns) and the palette records in DP: activation, switching, saving back, creating palettes
 * and lookups. The fixture's makeStore builds slot 0 with the alias "Original" followed by one
 * slot per alias given, and its second argument picks the current slot. The view records calls on
 * the palette view, and logLines and messages capture logged exceptions and dialogs.
 */
#include "store/StoreFixture.h"

using CurrentPaletteTest = StoreTest;

TEST_F(CurrentPaletteTest, ActivationSharesTheRecordsButtonArray) {
  makeStore({"Second"});
  // aBtn is the very shared array held by DP[0], not a copy, which is why the edit at button 23
  // shows in the record.
  EXPECT_EQ(KM::aBtn, KM::DP[0].a_Btn);
  KM::aBtn->at(23).Tip = "Open mail";  // an edit through the mirror is in the record at once
  EXPECT_EQ(KM::DP[0].a_Btn->at(23).Tip, "Open mail");

  // Breaking the link leaves aBtn on an empty array while the record keeps its 100 buttons and the
  // edit.
  KM::BreakBtnLinkToDP();
  EXPECT_TRUE(KM::aBtn->empty());
  EXPECT_EQ(KM::DP[0].a_Btn->size(), 100u);
  EXPECT_EQ(KM::DP[0].a_Btn->at(23).Tip, "Open mail");

  KM::ActivatePalette(1);
  EXPECT_EQ(KM::aBtn, KM::DP[1].a_Btn);
  // Slot 1's name and default title come from its index, P01 and "KM P01".
  EXPECT_EQ(KM::paleName, "P01");
  EXPECT_EQ(KM::paleAlias, "Second");
  EXPECT_EQ(KM::paleWinTitle, "KM P01");
  // Activation alone sets neither change flag and makes no view call; refreshing belongs to
  // ChangeToPalette.
  EXPECT_FALSE(KM::paletteActiveChange || KM::paletteContentChange);
  EXPECT_TRUE(view.calls.isEmpty());
}

TEST_F(CurrentPaletteTest, FailedActivationKeepsTheCurrentPalette) {
  makeStore({"Second", "Broken"}, 1);
  // Slot 2 is left with 99 buttons, so activating it fails just as the out-of-range indexes -1 and
  // 3 do. Each failure is logged and keeps idxCP, aBtn, the alias and numRows unchanged.
  KM::DP[2].a_Btn->pop_back();
  KM::numRows = 3;  // an unsaved mirror edit survives as well
  const BtnArrayRef linked = KM::aBtn;

  for (qint64 index : {qint64(-1), qint64(3), qint64(2)}) {
    logLines.clear();
    KM::ActivatePalette(index);
    EXPECT_EQ(logLines, QStringList{"Exception - KM.ActivatePalette"}) << index;
    EXPECT_EQ(KM::idxCP, 1);
    EXPECT_EQ(KM::aBtn, linked);
    EXPECT_EQ(KM::paleAlias, "Second");
    EXPECT_EQ(KM::numRows, 3);
  }
}

TEST_F(CurrentPaletteTest, SwitchToTheCurrentPaletteOnlyTellsSo) {
  makeStore({"Second"});
  KM::paletteContentChange = true;
  KM::paleWinTitle = "Unsaved";
  // Switching to the current slot only shows a message; even with the content flag set, the
  // "Unsaved" title is not written into DP[0].
  KM::ChangeToPalette(0);
  EXPECT_EQ(messages,
            QStringList{"You are trying to change to the currently active palette. There is nothing to do."});
  EXPECT_FALSE(KM::paletteActiveChange);
  EXPECT_EQ(KM::DP[0].s_WinTitle, "KM Palette");
  EXPECT_TRUE(view.calls.isEmpty());
}

TEST_F(CurrentPaletteTest, SwitchSavesMirrorsOnlyWithContentFlagAndRefreshesInOrder) {
  makeStore({"Second"});
  KM::paleWinTitle = "Not flagged";
  // Without the content flag the mirror is not saved back, so DP[0] keeps "KM Palette". The view
  // is refreshed as erase, redraw, title, tip from the alias, then number from the name.
  KM::ChangeToPalette(1);
  EXPECT_EQ(KM::DP[0].s_WinTitle, "KM Palette");
  EXPECT_EQ(view.calls, (QStringList{"erase", "redraw", "title:KM P01", "tip:Second", "number:P01"}));
  EXPECT_TRUE(KM::paletteActiveChange);
  EXPECT_FALSE(KM::paletteContentChange);
  EXPECT_TRUE(messages.isEmpty());

  // A title changed on palette B (as the Grid Construct window does) survives B -> A -> B.
  KM::paleWinTitle = "Mail tools";
  KM::numRows = 4;
  KM::paletteContentChange = true;
  KM::ChangeToPalette(0);
  KM::ChangeToPalette(1);
  EXPECT_EQ(KM::paleWinTitle, "Mail tools");
  EXPECT_EQ(KM::numRows, 4);
  // Calls 0 to 4 come from the first switch and 5 to 9 from the switch to 0, so 10 to 12 open the
  // switch back to 1 and show the title that was saved.
  EXPECT_EQ(view.calls.mid(10, 3), (QStringList{"erase", "redraw", "title:Mail tools"}));
  EXPECT_EQ(KM::DP[0].s_WinTitle, "KM Palette");

  // Without a window the switch happens and is reported.
  KM::paletteView = nullptr;
  // With paletteView null the switch still moves idxCP to 0, but the failed refresh is logged.
  KM::ChangeToPalette(0);
  EXPECT_EQ(KM::idxCP, 0);
  EXPECT_EQ(logLines, QStringList{"Exception - KM.ChangeToPalette"});
}

TEST_F(CurrentPaletteTest, SaveBackWithoutContentFlagStillMarksActiveChange) {
  makeStore({});
  KM::paleAlias = "Changed";
  // Without the content flag the save only marks an active change, and the alias stays "Original".
  // With the flag, the alias is copied and the record shares aBtn.
  KM::SavePaletteToDP();
  EXPECT_EQ(KM::DP[0].s_Alias, "Original");
  EXPECT_TRUE(KM::paletteActiveChange);
  KM::paletteContentChange = true;
  KM::SavePaletteToDP();
  EXPECT_EQ(KM::DP[0].s_Alias, "Changed");
  EXPECT_EQ(KM::DP[0].a_Btn, KM::aBtn);
}

TEST_F(CurrentPaletteTest, NewPaletteReusesFirstFreedSlot) {
  // Slots 1 and 3 carry the freed alias, and the new palette takes the lowest of them, 1, so DP
  // keeps 4 slots and the new palette gets a 10 by 10 grid and a name from its index.
  makeStore({"\u2400", "Used", "\u2400"});
  KM::CreateNewPalette("Fresh");
  EXPECT_EQ(KM::DP.size(), 4u);
  EXPECT_EQ(KM::idxCP, 1);
  EXPECT_EQ(KM::paleName, "P01");
  EXPECT_EQ(KM::paleAlias, "Fresh");
  EXPECT_EQ(KM::paleWinTitle, "KM P01");
  EXPECT_EQ(KM::numRows, 10);
  EXPECT_EQ(KM::numColumns, 10);
  EXPECT_EQ(KM::DP[1].s_Alias, "Fresh");
  EXPECT_TRUE(KM::aBtn->empty());  // the New Palette window links it
  EXPECT_EQ(KM::DP[1].a_Btn->size(), 100u);
  EXPECT_TRUE(KM::paletteContentChange && KM::paletteActiveChange);
  EXPECT_TRUE(view.calls.isEmpty());
}

TEST_F(CurrentPaletteTest, NewPaletteIsAppendedWhenNoneIsFreedAndKeepsTheOldTitle) {
  makeStore({"B", "C"});
  KM::paleWinTitle = "Changed on A";
  KM::paletteContentChange = true;
  KM::CreateNewPalette("D");
  // No slot is freed, so the new palette is appended at index 3 with the name P03, and its first
  // default button gets the shortcut "a".
  ASSERT_EQ(KM::DP.size(), 4u);
  EXPECT_EQ(KM::idxCP, 3);
  EXPECT_EQ(KM::DP[3].s_Name, "P03");
  EXPECT_EQ(KM::DP[3].s_WinTitle, "KM P03");
  EXPECT_EQ(KM::DP[3].s_Alias, "D");
  EXPECT_EQ(KM::DP[3].a_Btn->at(0).Shortcut, "a");

  // Once aBtn is linked to the new palette, switching back shows that the title set on A before
  // the creation went into A's record.
  KM::aBtn = KM::DP[3].a_Btn;
  KM::ChangeToPalette(0);
  EXPECT_EQ(KM::paleWinTitle, "Changed on A");
}

TEST_F(CurrentPaletteTest, NewPaletteAndActivateIsOneStepThatCompletesOrChangesNothing) {
  makeStore({"B", "\u2400"});
  // Creation into freed slot 2 and activation happen in one call, so aBtn is linked to the new
  // record at once.
  KM::CreateNewPaletteAndActivate("Fresh", 2);
  ASSERT_EQ(KM::idxCP, 2);
  EXPECT_EQ(KM::aBtn, KM::DP[2].a_Btn);
  KM::aBtn->at(5).Tip = "edited";
  EXPECT_EQ(KM::DP[2].a_Btn->at(5).Tip, "edited");
  EXPECT_EQ(KM::AllAliases(), (QStringList{"Original", "B", "Fresh"}));

  // Default buttons cannot be made without the shortcut alphabet: reported, nothing changed.
  KM::resetToInitialValues();
  KM::MakeAlphabetShortcuts();
  makeStore({"B", "C"});
  const BtnArrayRef linked = KM::aBtn;
  // With the shortcut alphabet emptied, no default buttons can be made. The call returns false and
  // logs, and DP keeps 3 slots, idxCP 0, the same aBtn and alias.
  KM::aAlphabetShortcut.clear();
  EXPECT_FALSE(KM::CreateNewPaletteAndActivate("Fresh", 3));
  EXPECT_EQ(logLines, QStringList{"Exception - KM.CreateNewPalette"});
  EXPECT_EQ(KM::DP.size(), 3u);
  EXPECT_EQ(KM::idxCP, 0);
  EXPECT_EQ(KM::aBtn, linked);
  EXPECT_EQ(KM::paleAlias, "Original");
}

TEST_F(CurrentPaletteTest, Lookups) {
  makeStore({"Mail", "\u2400"});
  // Alias lookup ignores letter case, while an unknown alias gives -1 and a message.
  // CountActivePalette counts 2 of the 3 slots, leaving out the freed one.
  EXPECT_EQ(KM::IndexFromAlias("ORIGINAL"), 0);
  EXPECT_EQ(KM::IndexFromAlias("mail"), 1);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(KM::IndexFromAlias("Nowhere"), -1);
  EXPECT_EQ(messages,
            QStringList{"IndexFromAlias method called and no dictionary in KM.DicPalette found with the alias: Nowhere"});
  EXPECT_EQ(KM::CountActivePalette(), 2);

  // Shortcuts respect letter case; the first button in number order wins; hidden buttons and
  // buttons outside the grid are found all the same.
  KM::aBtn->at(0).Shortcut = "A";
  KM::aBtn->at(26).Shortcut = "a";
  KM::aBtn->at(26).Vis = false;
  // One row would put button 26 outside the grid, and button 26 is also hidden, yet it is still
  // found.
  KM::numRows = 1;
  EXPECT_EQ(KM::sID_FromShortcut("a"), "26");
  EXPECT_EQ(KM::sID_FromShortcut("A"), "00");
  // Button 16 holds q by default; once its shortcut is noneMark, no button answers q.
  KM::aBtn->at(16).Shortcut = KM::noneMark;
  EXPECT_EQ(KM::sID_FromShortcut("q"), "");

  KM::BreakBtnLinkToDP();
  // With the link broken there are no buttons to search, so the lookup answers empty and logs.
  EXPECT_EQ(KM::sID_FromShortcut("a"), "");
  EXPECT_EQ(logLines, QStringList{"Exception - KM.sID_FromShortcut"});
}
