/*
 * Tests the Button Pictures window's review pane, its Done button, its help button and its tab
 * order, each on a real winButtonPics run through the fixture's withWindow. The checks read the
 * window's labels, the preview backdrop and the calls recorded on the palette view. The fixture
 * supplies the picture folder, clickRow, the file chosen for an add, the held modifiers, and the
 * logged exceptions in logLines. The SetUp here saves two pictures of known sizes, and row 0 lists
 * 05.png.
 */
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "ButtonPicturesFixture.h"
#include "help/HelpData.h"
#include "help/winHelp.h"
#include "manage/WindowDriving.h"
#include "support/FocusChain.h"

namespace {

class ReviewAndDoneTest : public ButtonPicturesTest {
 protected:
  // Sizes are given width first: 05.png is 60 wide and 55 high, and the review labels below show
  // exactly those values.
  void SetUp() override {
    ButtonPicturesTest::SetUp();
    savePicture(folder() + "/05.png", {60, 55});
    savePicture(folder() + "/06.png", {64, 64});
  }
};

}  // namespace

TEST_F(ReviewAndDoneTest, AClickedRowIsReviewedUnlessAnAddIsPending) {
  withWindow([&](winButtonPics& w) {
    // The review labels stay hidden until a row is reviewed.
    EXPECT_TRUE(w.labRevHt->isHidden());
    clickRow(w, 0);
    EXPECT_EQ(w.labSelect->text(), "05.png");
    EXPECT_EQ(w.labID->text(), "05");
    EXPECT_FALSE(w.labRevHt->isHidden());
    EXPECT_FALSE(w.labRevWth->isHidden());
    // The height label reads 55 and the width label 60, from the {60, 55} saved in SetUp, and the
    // preview backdrop has the same size.
    EXPECT_EQ(w.labRevHtValue->text(), "55");
    EXPECT_EQ(w.labRevWthValue->text(), "60");
    EXPECT_EQ(w.cnShow->backdrop().size(), QSize(60, 55));
    EXPECT_TRUE(w.pbToDesktop->isEnabled());
    EXPECT_EQ(w.lbButPic->currentRow(), 0);

    // A pending add: the list still selects, the review stays empty.
    chosen = FolderItem(folder() + "/06.png");
    w.pbSelectPicToAdd->click();
    clickRow(w, 1);
    EXPECT_EQ(w.lbButPic->currentRow(), 1);
    // With the add pending, the click still moves the list's current row to 1, but the name, ID
    // and preview stay empty and To Desktop stays disabled.
    EXPECT_EQ(w.labSelect->text(), "");
    EXPECT_EQ(w.labID->text(), "");
    EXPECT_TRUE(w.cnShow->backdrop().isNull());
    EXPECT_FALSE(w.pbToDesktop->isEnabled());
  });
  // Neither click, reviewed or blocked, logged an exception.
  EXPECT_TRUE(logLines.isEmpty());
}

// A file that is no picture since the check is reported, and the review shows its row alone:
// nothing of the row reviewed before, for Remove to take instead.
TEST_F(ReviewAndDoneTest, AReviewedFileThatNoLongerOpensIsReported) {
  withWindow([&](winButtonPics& w) {
    clickRow(w, 1);
    // Once row 1 has been reviewed, 05.png is overwritten with text so that it can no longer be
    // opened as an image before its row is clicked.
    writeFile(folder() + "/05.png", "no longer a picture");
    clickRow(w, 0);
    EXPECT_EQ(w.labSelect->text(), "05.png");
    EXPECT_EQ(w.labID->text(), "05");
    // The size labels are emptied and hidden rather than left holding row 1's values.
    EXPECT_EQ(w.labRevHtValue->text(), "");
    EXPECT_TRUE(w.labRevHt->isHidden());
    EXPECT_TRUE(w.cnShow->backdrop().isNull());
    EXPECT_FALSE(w.pbToDesktop->isEnabled());
  });
  EXPECT_TRUE(QFileInfo::exists(folder() + "/06.png"));
  // The failure is logged once, under the list's cell-click handler.
  EXPECT_EQ(logLines, QStringList{"Exception - winButtonPics.lbButPic.CellClick"});
}

TEST_F(ReviewAndDoneTest, DoneRefreshesThePaletteWindowTheCloseBoxDoesNot) {
  KM::paleWinTitle = "Tools [*]";  // the palette window shows it as written
  withWindow([&](winButtonPics& w) {
    // No button answers Return or Escape.
    clickRow(w, 0);
    QTest::keyClick(w.lbButPic, Qt::Key_Return);
    QTest::keyClick(w.lbButPic, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(QFile::exists(folder() + "/05.png"));
    // Before Done, the palette view has received no call at all.
    EXPECT_TRUE(view.calls.isEmpty());
    w.pbDone->click();
    EXPECT_FALSE(w.isVisible());
  });
  // Done erases the palette view, redraws it, then sets its title, in that order and with the
  // stored title unchanged.
  EXPECT_EQ(view.calls, (QStringList{"erase", "redraw", "title:Tools [*]"}));

  view.calls.clear();
  // Closing the window through close(), which is what the close box does, leaves the palette view
  // untouched.
  withWindow([&](winButtonPics& w) { w.close(); });
  EXPECT_TRUE(view.calls.isEmpty());
  EXPECT_TRUE(logLines.isEmpty());
}

// Control as Qt reports it (Meta on macOS, where Qt's Control is Command) keeps the help
// closed; Command does not.
TEST_F(ReviewAndDoneTest, HelpShowsPageSixUnlessControlIsHeld) {
  HelpData::FillDictionaryFromHELP_TEXT();
  // The same four presses run with the macOS key mapping on and then off, and control and command
  // swap their Qt flags to match.
  for (bool mac : {true, false}) {
    SCOPED_TRACE(mac ? "macOS" : "elsewhere");
    KeyModifiers::setMacMapping(mac);
    const Qt::KeyboardModifiers control = mac ? Qt::MetaModifier : Qt::ControlModifier;
    const Qt::KeyboardModifiers command = mac ? Qt::ControlModifier : Qt::MetaModifier;
    QStringList shown;
    withWindow([&](winButtonPics& w) {
      // Of the four modifier sets, only command alone and no modifier should open help, so two
      // titles are expected.
      for (Qt::KeyboardModifiers keys : {control, control | Qt::ShiftModifier, command, Qt::KeyboardModifiers()}) {
        held = keys;
        // The zero-delay timer runs inside the modal help's own event loop, records its title and
        // closes it so that click() returns. When no help opens, the timer runs during
        // processEvents and finds no modal widget.
        QTimer::singleShot(0, [&] {
          if (auto* help = qobject_cast<winHelp*>(QApplication::activeModalWidget())) {
            shown << help->windowTitle();
            help->close();
          }
        });
        w.pbHelpButGraphics->click();
        QApplication::processEvents();
      }
    });
    EXPECT_EQ(shown, (QStringList{"Help: Button Pictures", "Help: Button Pictures"}));
  }
  // The help dictionary is dropped so that later tests start without it.
  HelpData::helpDict.reset();
  EXPECT_TRUE(logLines.isEmpty());
}

// This test uses the base fixture, so the list starts with no pictures.
TEST_F(ButtonPicturesTest, TabVisitsTheControlsInTheirOrderHelpButtonLast) {
  HelpData::FillDictionaryFromHELP_TEXT();
  withWindow([&](winButtonPics& w) {
    const QList<QWidget*> order{w.pbDone, w.lbButPic,    w.pbToDesktop,      w.pbSelectPicToAdd,
                                w.pbAdd,  w.pbCancelAdd, w.pbHelpButGraphics};
    // Tabbing from the window must visit the listed controls once each in this order, starting at
    // Done and ending at the help button.
    EXPECT_EQ(tabRound(w, order), oneRound(order));
    w.pbHelpButGraphics->setFocus(Qt::TabFocusReason);
    // Space on the focused help button opens the same help page as a click does.
    EXPECT_EQ(helpTitleOpenedBy([&] { QTest::keyClick(w.pbHelpButGraphics, Qt::Key_Space); }),
              "Help: Button Pictures");
  });
  HelpData::helpDict.reset();
}
