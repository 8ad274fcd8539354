/*
 * Tests the Delete Palette window on the current palette P05, with picture 00.png present. The
 * window shows the palette's name, alias, title and pictures. Delete is offered only when the
 * current palette is not slot 0. Confirmations are answered through ConfirmationAnswer. A
 * confirmed delete moves the pictures to DeletedPalettePictures/P05 on the Desktop, frees the slot
 * and makes slot 0 current. A refused delete is reported as a message and changes nothing. The
 * help test sets the key-modifier probe and the Mac key mapping, which TearDown resets.
 */
#include <QFileInfo>
#include <QTest>
#include <functional>

#include "ManageFixture.h"
#include "manage/winDeletePalette.h"
#include "platform/KeyModifiers.h"

namespace {

class DeletePaletteTest : public ManageTest {
 protected:
  void TearDown() override {
    // Drops the test's modifier probe and Mac mapping before the base teardown, so later tests
    // read the real keys.
    KeyModifiers::setProbe({});
    KeyModifiers::setMacMapping(std::nullopt);
    ManageTest::TearDown();
  }
};

}  // namespace

TEST_F(DeletePaletteTest, ShowsWhatIsAboutToGoAndOffersDeleteOnlyWhereAllowed) {
  // A red 00.png is written into the palette's pictures, so myPict00 loads while myPict01 stays
  // null.
  picture(pictures() + "/00.png", Qt::red);
  openAndDrive<winDeletePalette>([](winDeletePalette& w) {
    EXPECT_EQ(w.windowTitle(), "Delete Palette");
    EXPECT_EQ(w.labNameID->text(), "P05");
    EXPECT_EQ(w.labNameAlias->text(), "Rubus");
    EXPECT_EQ(w.labWindowTitle->text(), "My Palette");
    EXPECT_FALSE(w.myPict00.isNull());
    EXPECT_TRUE(w.myPict01.isNull());
    EXPECT_TRUE(w.pbDelete->isEnabled());
    EXPECT_FALSE(w.labInfo->isEnabled());
    EXPECT_TRUE(w.labInfo->text().startsWith("When a palette is deleted, as a precaution,"));
    EXPECT_TRUE(w.labInfo->text().contains("future palettes.\n\nThe macros in Keyboard Maestro"));
  });
  // With slot 0 ("Original") current, the window opens with Delete disabled.
  KM::ActivatePalette(0);
  openAndDrive<winDeletePalette>([](winDeletePalette& w) {
    EXPECT_FALSE(w.pbDelete->isEnabled());
    EXPECT_EQ(w.labNameAlias->text(), "Original");
  });
}

TEST_F(DeletePaletteTest, DeclinedStaysOpenConfirmedDeletesAndCloses) {
  picture(pictures() + "/00.png", Qt::red);
  {
    // Answers every confirmation with no and counts the questions. Two clicks give two questions,
    // and the window stays open with P05 still current.
    ConfirmationAnswer cancel(false);
    EXPECT_TRUE(openAndDrive<winDeletePalette>([](winDeletePalette& w) {
      w.pbDelete->click();
      w.pbDelete->click();
    }));
    EXPECT_EQ(cancel.asked, 2);
    EXPECT_EQ(KM::idxCP, 5);
    EXPECT_TRUE(view.calls.isEmpty());
  }
  ConfirmationAnswer ok(true);
  // A yes closes the window, makes slot 0 current, marks slot 5 with noneMark and moves 00.png
  // under the Desktop folder, with nothing logged.
  EXPECT_FALSE(openAndDrive<winDeletePalette>([](winDeletePalette& w) { w.pbDelete->click(); }));
  EXPECT_EQ(KM::idxCP, 0);
  EXPECT_EQ(KM::DP.at(5).s_Alias, KM::noneMark);
  EXPECT_TRUE(QFileInfo::exists(desktop + "/DeletedPalettePictures/P05/00.png"));
  EXPECT_TRUE(logLines.isEmpty());
}

// A refusal is told as such, not as a fault of the program's.
TEST_F(DeletePaletteTest, ARefusedDeleteIsToldAndLeavesThePaletteAndTheWindow) {
  picture(pictures() + "/00.png", Qt::red);
  // A plain file stands where the Desktop folder would go. The delete stops, tells the user why,
  // leaves the window open and keeps the palette and its picture.
  writeFile(desktop + "/DeletedPalettePictures", "in the way");
  ConfirmationAnswer ok(true);
  EXPECT_TRUE(openAndDrive<winDeletePalette>([](winDeletePalette& w) { w.pbDelete->click(); }));
  EXPECT_EQ(messages, QStringList{"The palette P05 is not deleted, and nothing has changed. " + desktop +
                                  "/DeletedPalettePictures is not a folder."});
  EXPECT_TRUE(logLines.isEmpty());
  EXPECT_EQ(KM::idxCP, 5);
  EXPECT_EQ(KM::DP.at(5).s_Alias, "Rubus");
  EXPECT_TRUE(QFileInfo::exists(pictures() + "/00.png"));
}

// Control as Qt reports it (Meta on macOS, where Qt's Control is Command) keeps the help
// closed; Command does not.
TEST_F(DeletePaletteTest, HelpShowsItsPageUnlessControlIsHeld) {
  Qt::KeyboardModifiers held;
  // The probe reports whatever is held, so each case sets the modifiers before the help button is
  // clicked.
  KeyModifiers::setProbe([&] { return held; });
  for (bool mac : {true, false}) {
    SCOPED_TRACE(mac ? "macOS keys" : "other keys");
    KeyModifiers::setMacMapping(mac);
    // With the Mac mapping, the Control key reaches Qt as Meta and Command reaches it as Control.
    // Without it, each key keeps its own modifier.
    const Qt::KeyboardModifier control = mac ? Qt::MetaModifier : Qt::ControlModifier;
    const Qt::KeyboardModifier command = mac ? Qt::ControlModifier : Qt::MetaModifier;
    EXPECT_TRUE(openAndDrive<winDeletePalette>([&](winDeletePalette& w) {
      const std::pair<Qt::KeyboardModifiers, QString> cases[] = {
          {control, ""}, {control | Qt::ShiftModifier, ""}, {command, "Help: Delete Palette"}, {{}, "Help: Delete Palette"}};
      for (const auto& [keys, shown] : cases) {
        held = keys;
        // Events are let through inside, so nothing is left waiting for a help window.
        EXPECT_EQ(helpTitleOpenedBy([&] {
                    w.pbHelpDelPal->click();
                    QCoreApplication::processEvents();
                  }),
                  shown);
      }
    }));
  }
}
