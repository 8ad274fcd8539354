/*
 * Tests that a place still reserved through MoveRecord, as by a move that a stop interrupted, is
 * never created by the Button Pictures window or FileTools. Each traced block reserves one place
 * and then checks the outcome. Either the window refuses to open, or a picture stays where it is,
 * or the move takes a different name; where a message is expected, its exact text is checked too.
 */
#include <QFileInfo>

#include "ButtonPicturesFixture.h"
#include "common/FileTools.h"
#include "moves/MoveRecord.h"
#include "moves/MoveRename.h"

// While a move that a stop interrupted waits for a start that puts it right, no window makes
// an entry at a place that move still names: it would be taken for the entry the move puts
// back there.

namespace {

// Converts a Qt path to a filesystem path through the local 8-bit file name encoding, the form
// MoveRecord::reserve takes here.
std::filesystem::path bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

TEST_F(ButtonPicturesTest, NoWindowMakesAnEntryWhereAWaitingMoveStillPutsOne) {
  {
    SCOPED_TRACE("the palette's picture folder");
    // No picture has been saved yet, so the picture folder is both missing and reserved, and
    // OpenModal must refuse before showing the window; the driver sets shown only if the window
    // appears.
    MoveRecord::reserve(bytes(folder()));
    bool shown = false;
    ModalSeam::ScopedDriver<winButtonPics> driver([&](winButtonPics&) { shown = true; });
    winButtonPics::OpenModal();
    EXPECT_FALSE(shown);
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_EQ(messages, QStringList{"The picture folder " + folder() +
                                    " is missing, and a move that Tavelin was making when it was stopped may still "
                                    "name it: Tavelin does not make the folder while that move waits to be put right, so "
                                    "Button Pictures does not open. The message Tavelin showed at its start says where "
                                    "the pictures are."});
  }
  {
    SCOPED_TRACE("any palette folder, while the records could not be read at start");
    // As the trace says, this stands for move records that could not be read at start, and the
    // window must then refuse for any missing palette folder.
    MoveRecord::setDataFolder({});
    MoveRecord::startFindings(true);
    bool shown = false;
    ModalSeam::ScopedDriver<winButtonPics> driver([&](winButtonPics&) { shown = true; });
    winButtonPics::OpenModal();
    EXPECT_FALSE(shown);
    EXPECT_FALSE(QFileInfo::exists(folder()));
  }
  // The data folder is cleared again and the messages emptied, and the blocks that follow need the
  // folder to exist with one picture in it.
  MoveRecord::setDataFolder({});
  messages.clear();
  savePicture(folder() + "/05.png", {60, 55});
  {
    SCOPED_TRACE("the palette's folder of removed pictures");
    MoveRecord::reserve(bytes(deleted()));
    withWindow([&](winButtonPics& w) {
      clickRow(w, 0);
      // Sending the reviewed picture to the Desktop would need the removed-pictures folder, which
      // is missing and reserved, so the picture stays and the folder is not made.
      w.pbToDesktop->click();
    });
    EXPECT_TRUE(QFileInfo::exists(folder() + "/05.png"));
    EXPECT_FALSE(QFileInfo::exists(deleted()));
    EXPECT_EQ(messages, QStringList{"The picture stays: the folder " + deleted() +
                                    " is missing, and a move that Tavelin was making when it was stopped may still "
                                    "name it, so Tavelin does not make it while that move waits to be put right."});
  }
  {
    SCOPED_TRACE("a name on the Desktop");
    MoveRecord::reserve(bytes(desktop() + "/05.png"));
    // With the Desktop name 05.png reserved, the move picks 1_05.png instead.
    FileTools::MoveRenameIfNecessary(FolderItem(folder() + "/05.png"), FolderItem(desktop()));
    EXPECT_FALSE(QFileInfo::exists(desktop() + "/05.png"));
    EXPECT_TRUE(QFileInfo::exists(desktop() + "/1_05.png"));
  }
}
