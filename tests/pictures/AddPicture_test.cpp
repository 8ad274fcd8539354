/*
 * Tests the add-picture flow of winButtonPics. Setting `chosen` decides which file the next click
 * on pbSelectPicToAdd takes. That click checks the file and fills the name, key, size labels and
 * preview. It enables pbAdd only when no message was raised, and locks Select and Done until
 * Cancel, Add or the close box ends the pending add. The tests also check the palette folder on
 * disk, the dialog's file filter, and exceptions logged under the handler's name.
 */
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include "ButtonPicturesFixture.h"
#include "support/MoveFaults.h"
#include "support/PictureFaults.h"

namespace {

// These texts are matched exactly against the reported messages. %1 takes the key, the file name
// or the system's error text.
const QString kNoPicture = "The chosen file is supposed to be a picture.";
const QString kNoDigits = "The selected picture must have a name starting with two digits.";
const QString kTaken = "There is already a picture for the button %1";
const QString kWide = "The file is supposed to be an ~ 64 pixel picture. File: %1 is too wide.";
const QString kTall = "The file is supposed to be an ~ 64 pixel picture. File: %1 is too tall.";
const QString kSameName = "A picture with this same name has already been assigned.";
const QString kUnread = "The chosen file could not be read (%1).";

// Palette P03 holds 05old.png and a subfolder 07old; the user's files lie in ~/Chosen.
class AddPictureTest : public ButtonPicturesTest {
 protected:
  // Key 05 is taken by a file and key 07 by a folder, so the taken-key check is tried against both
  // kinds of entry.
  void SetUp() override {
    ButtonPicturesTest::SetUp();
    savePicture(folder() + "/05old.png", {64, 64});
    QDir().mkpath(folder() + "/07old");
  }

  QString source(const QString& name) const { return homePath() + "/Chosen/" + name; }
  // A null FolderItem here is taken as a cancelled dialog, as the cancelled-dialog test below
  // shows.
  void choose(const QString& name) { chosen = FolderItem(source(name)); }

  // Idle means only Select and Done can be used and no file is pending.
  static bool idle(const winButtonPics& w) {
    return w.pbSelectPicToAdd->isEnabled() && w.pbDone->isEnabled() && !w.pbCancelAdd->isEnabled() &&
           !w.pbAdd->isEnabled() && w.fiPictureToAdd.isNull();
  }
};

}  // namespace

TEST_F(AddPictureTest, EveryChosenFileIsCheckedAndPendsUntilCancelled) {
  struct Case {
    QString name;
    QSize size;  // invalid: a text file
    QString message;
    QString key;  // what labID_Add shows
  };
  // Sizes from 51 to 69 pass on each side, while 50 and 70 fail. For example, 20.png at 50 wide
  // gives kWide and 21.png at 51 gives no message. 28.png at 80 by 80 reports only kWide, so width
  // is checked before height.
  const Case cases[] = {
      {"notes.png", {}, kNoPicture, ""},
      {"ab05.png", {64, 64}, kNoDigits, ""},
      {"5.png", {64, 64}, kNoDigits, ""},
      {"7", {64, 64}, kNoDigits, ""},
      {"05new.png", {90, 90}, kTaken.arg("05"), "05"},  // taken: its size is not tested
      {"07new.png", {64, 64}, kTaken.arg("07"), "07"},  // a subfolder holds the key
      {"09new.png", {64, 64}, kTaken.arg("09"), "09"},  // so does a file that cannot be read
      {"20.png", {50, 64}, kWide.arg("20.png"), "20"},
      {"21.png", {51, 64}, "", "21"},
      {"22.png", {69, 64}, "", "22"},
      {"23.png", {70, 64}, kWide.arg("23.png"), "23"},
      {"24.png", {64, 50}, kTall.arg("24.png"), "24"},
      {"25.png", {64, 51}, "", "25"},
      {"26.png", {64, 69}, "", "26"},
      {"27.png", {64, 70}, kTall.arg("27.png"), "27"},
      {"28.png", {80, 80}, kWide.arg("28.png"), "28"},
  };
  // A link whose target is absent still claims key 09, so 09new.png is refused as taken.
  ASSERT_TRUE(QFile::link(homePath() + "/Away/09.png", folder() + "/09u.png"));
  withWindow([&](winButtonPics& w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name.toStdString());
      if (c.size.isValid()) savePicture(source(c.name), c.size);
      else writeFile(source(c.name), "not a picture");
      choose(c.name);
      messages.clear();
      w.pbSelectPicToAdd->click();

      EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
      EXPECT_EQ(w.labPicToAdd->text(), c.name);
      EXPECT_EQ(w.labID_Add->text(), c.key);
      EXPECT_EQ(w.labAddWthValue->text(), c.size.isValid() ? QString::number(c.size.width()) : "");
      EXPECT_EQ(w.labAddHtValue->text(), c.size.isValid() ? QString::number(c.size.height()) : "");
      EXPECT_EQ(w.labAddHt->isVisible(), c.size.isValid());
      // The preview takes the picture's own size. A text file leaves an empty preview of size 0 by
      // 0.
      EXPECT_EQ(w.cnShowPicAdd->backdrop().size(), c.size.isValid() ? c.size : QSize(0, 0));
      EXPECT_EQ(w.pbAdd->isEnabled(), c.message.isEmpty());
      EXPECT_TRUE(w.pbCancelAdd->isEnabled());
      EXPECT_FALSE(w.pbSelectPicToAdd->isEnabled());
      EXPECT_FALSE(w.pbDone->isEnabled());
      EXPECT_EQ(w.fiPictureToAdd, chosen);

      // Every case is cancelled, even one that passed, so the folder afterwards holds only what
      // setup put there.
      w.pbCancelAdd->click();
      EXPECT_TRUE(idle(w));
      EXPECT_EQ(w.labPicToAdd->text(), "");
      EXPECT_EQ(w.labID_Add->text(), "");
      EXPECT_EQ(w.labSelect->text(), "Review Picture");
      EXPECT_FALSE(w.labAddHt->isVisible());
      EXPECT_TRUE(w.cnShowPicAdd->backdrop().isNull());
    }
  });
  EXPECT_EQ(entries(folder()), (QStringList{"05old.png", "07old", "09u.png"}));
  // The dialog offers JPEG and PNG files only.
  ASSERT_FALSE(filters.isEmpty());
  EXPECT_EQ(filters.first(),
            "image/jpeg, image/png (*.jfif *.jpe *.jpeg *.jpg *.png *.JFIF *.JPE *.JPEG *.JPG *.PNG)");
  EXPECT_TRUE(logLines.isEmpty()) << logLines.join("\n").toStdString();
}

TEST_F(AddPictureTest, ACancelledDialogLeavesNoAddButAnEmptyReview) {
  withWindow([&](winButtonPics& w) {
    clickRow(w, 0);
    ASSERT_TRUE(w.pbToDesktop->isEnabled());
    // A cancelled dialog also clears the review of the row picked before, so To Desktop is
    // disabled again.
    chosen = FolderItem();
    w.pbSelectPicToAdd->click();
    EXPECT_TRUE(idle(w));
    EXPECT_FALSE(w.pbToDesktop->isEnabled());
    EXPECT_EQ(w.labSelect->text(), "");
    EXPECT_EQ(w.labID->text(), "");
    EXPECT_EQ(w.labRevHtValue->text(), "");
    EXPECT_FALSE(w.labRevHt->isVisible());
    EXPECT_TRUE(w.cnShow->backdrop().isNull());
    EXPECT_TRUE(w.lbButPic->selectedItems().isEmpty());
  });
  EXPECT_TRUE(messages.isEmpty());
}

// The chosen file stays where it is; a link brings its picture, not itself.
TEST_F(AddPictureTest, AddCopiesThePictureListsItAndReturnsToIdle) {
  // 10.png in Chosen is a link to a 60 by 60 picture. The copy in the folder must be a plain file
  // with the target's bytes, while the link itself stays in place.
  savePicture(homePath() + "/Originals/mine.png", {60, 60});
  QDir().mkpath(source(""));
  ASSERT_TRUE(QFile::link(homePath() + "/Originals/mine.png", source("10.png")));
  savePicture(source("03.jpg"), {64, 64}, "JPEG");

  withWindow([&](winButtonPics& w) {
    for (const char* name : {"10.png", "03.jpg"}) {
      choose(name);
      w.pbSelectPicToAdd->click();
      ASSERT_TRUE(w.pbAdd->isEnabled()) << name;
      w.pbAdd->click();
      EXPECT_TRUE(idle(w)) << name;
      EXPECT_EQ(w.labPicToAdd->text(), "");
      EXPECT_EQ(w.labSelect->text(), "Review Picture");
    }
    // The list is sorted by name, so the JPEG keyed 03 comes first.
    EXPECT_EQ(rows(w), (QStringList{"03.jpg", "05old.png", "10.png"}));
    EXPECT_EQ(w.fileForKey("10").name(), "10.png");
    clickRow(w, 2);
    EXPECT_EQ(w.labRevWthValue->text(), "60");
  });
  EXPECT_TRUE(QFileInfo(source("10.png")).isSymLink());
  EXPECT_FALSE(QFileInfo(folder() + "/10.png").isSymLink());
  EXPECT_EQ(readFile(folder() + "/10.png"), readFile(homePath() + "/Originals/mine.png"));
  EXPECT_EQ(readFile(folder() + "/03.jpg"), readFile(source("03.jpg")));
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  EXPECT_TRUE(logLines.isEmpty()) << logLines.join("\n").toStdString();
}

TEST_F(AddPictureTest, ANameThatAppearedMeanwhileOrACopyThatFailsKeepsTheAddPending) {
  savePicture(source("11.png"), {64, 64});
  withWindow([&](winButtonPics& w) {
    choose("11.png");
    w.pbSelectPicToAdd->click();
    // The file appears between Select and Add. Add checks the name again, refuses with kSameName,
    // leaves the intruder unchanged and keeps the add pending.
    writeFile(folder() + "/11.png", "dropped in meanwhile");
    w.pbAdd->click();
    EXPECT_EQ(messages, QStringList{kSameName});
    EXPECT_EQ(readFile(folder() + "/11.png"), "dropped in meanwhile");
    EXPECT_TRUE(w.pbAdd->isEnabled());
    EXPECT_TRUE(w.pbCancelAdd->isEnabled());
    EXPECT_EQ(w.fiPictureToAdd, chosen);

    // The chosen file went away: the copy fails, is reported, and the add stays pending.
    QFile::remove(folder() + "/11.png");
    // With the source gone, the copy throws. The exception is logged under
    // winButtonPics.pbAdd.Action, and the add stays pending.
    QFile::remove(source("11.png"));
    w.pbAdd->click();
    EXPECT_FALSE(QFileInfo::exists(folder() + "/11.png"));
    EXPECT_TRUE(w.pbAdd->isEnabled());
    EXPECT_EQ(w.fiPictureToAdd, chosen);
  });
  EXPECT_EQ(logLines, QStringList{"Exception - winButtonPics.pbAdd.Action"});
}

TEST_F(AddPictureTest, TheCloseBoxDropsAPendingAdd) {
  savePicture(source("12.png"), {64, 64});
  withWindow([&](winButtonPics& w) {
    choose("12.png");
    w.pbSelectPicToAdd->click();
    ASSERT_TRUE(w.pbAdd->isEnabled());
    // Closing while an add is pending copies nothing and makes no call on the view.
    w.close();
  });
  EXPECT_EQ(entries(folder()), (QStringList{"05old.png", "07old"}));
  EXPECT_TRUE(view.calls.isEmpty());
}

// Whether it is a picture is unknown: the user is told why, and only Cancel is offered.
TEST_F(AddPictureTest, AChosenFileThatCannotBeReadIsNamedAndNeverAdded) {
  savePicture(source("12.png"), {64, 64});
  saveNoisyPicture(source("13.png"));
  // Reads of these files fail with the given errno values. The message carries the system's text
  // for each one, such as "Permission denied" for EACCES.
  const ScopedMoveFault fault(failingPictures({{"12.png", EACCES}, {"13.png", EIO, 2}}));
  withWindow([&](winButtonPics& w) {
    const std::pair<QString, QString> cases[] = {{"12.png", "Permission denied"}, {"13.png", "Input/output error"}};
    for (const auto& [name, reason] : cases) {
      SCOPED_TRACE(name.toStdString());
      choose(name);
      messages.clear();
      w.pbSelectPicToAdd->click();
      EXPECT_EQ(messages, QStringList{kUnread.arg(reason)});
      EXPECT_EQ(w.labPicToAdd->text(), name);
      EXPECT_FALSE(w.labAddHt->isVisible());
      EXPECT_TRUE(w.cnShowPicAdd->backdrop().isNull());
      // Whether the file is a picture stays unknown, so Add is never enabled and only Cancel leads
      // back.
      EXPECT_FALSE(w.pbAdd->isEnabled());
      EXPECT_TRUE(w.pbCancelAdd->isEnabled());
      w.pbCancelAdd->click();
    }
  });
  EXPECT_EQ(entries(folder()), (QStringList{"05old.png", "07old"}));
  EXPECT_TRUE(logLines.isEmpty()) << logLines.join("\n").toStdString();
}
