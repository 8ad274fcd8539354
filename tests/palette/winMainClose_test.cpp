/*
 * Checks what closing the palette window writes to PreserveState.txt and what it asks when the
 * save fails. The fixture opens the window at 120, 300 over a state file from an earlier run,
 * backdated by a day. rewritten() then notices any write by its time stamp or by its bytes. The
 * change flags in KM decide whether a save happens and whether the palette mirrors are included.
 * Failures are answered through ModalSeam, which clicks a button of the QMessageBox by its text.
 * After each case the checks require the old file and nothing else to remain in the data folder.
 */
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QFileInfo>
#include <nlohmann/json.hpp>

#include "common/ErrorGuard.h"
#include "common/ModalSeam.h"
#include "common/winReportError.h"
#include "files/RuntimeException.h"
#include "moves/MoveRecord.h"
#include "palette/PaletteFixture.h"
#include "store/StateFilePlace.h"
#include "support/MoveFaults.h"

namespace {
// The exact bytes of the earlier run's file. Tests compare the file with these bytes to prove that
// it was left untouched.
const QByteArray kOldState = "[{\"the\":\"state file of the last run\"}]";
}

// The window opened where the last run left it (120, 300), over an existing state file.
class PaletteCloseTest : public PaletteWindowTest {
 protected:
  // The initial geometry is set before open() so the window opens where the earlier run left it.
  // The mtime goes back one day so a rewrite made now changes the stamp even on coarse timestamps.
  // look() records the file as the one read at start.
  void SetUp() override {
    PaletteWindowTest::SetUp();
    KM::initialWinTop = 120;
    KM::initialWinLeft = 300;
    KM::initialWinHeight = 670;
    KM::initialWinWidth = 640;
    writeFile(stateFile(), kOldState);
    QFile file(stateFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    file.close();
    stamp = QFileInfo(stateFile()).lastModified();
    StateFilePlace::look(FolderItem(stateFile()));  // as the start reads it
    open().show();
  }

  QString stateFile() const { return dataFolder + "/PreserveState.txt"; }
  // Either a new modification time or different bytes counts as a rewrite.
  bool rewritten() const { return QFileInfo(stateFile()).lastModified() != stamp || readFile(stateFile()) != kOldState; }
  // Element 0 is the header with geometry and CurrentPalette. savedPalette reads slot i's palette
  // entry at 1 + 101*i + 100, so slot 5 sits at 606.
  nlohmann::json saved() const { return nlohmann::json::parse(readFile(stateFile()).toStdString()); }
  // The palette entry of slot i in the saved state.
  nlohmann::json savedPalette(size_t i) const { return saved().at(1 + 101 * i + 100); }

  // The modification time after backdating, which rewritten() compares against.
  QDateTime stamp;
};

// With no change flag set, closing only hides the window: no write and no log line.
TEST_F(PaletteCloseTest, NothingChangedWritesNothing) {
  ASSERT_EQ(window->Top(), 120);
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(rewritten());
  EXPECT_TRUE(logLines.isEmpty());
}

TEST_F(PaletteCloseTest, MovedWindowIsSavedWithoutTheMirrors) {
  // Moving by (15, 40) must be saved as WinTop 120+40 = 160 and WinLeft 300+15 = 315.
  window->move(window->pos() + QPoint(15, 40));
  // Without paletteContentChange, the mirror fields are not written. The slot's saved alias
  // therefore stays "Rubus".
  KM::paleAlias = "Renamed";  // a mirror change without the content flag stays out
  window->close();
  ASSERT_TRUE(rewritten());
  const auto header = saved().at(0);
  EXPECT_EQ(header.at("WinTop"), 160);
  EXPECT_EQ(header.at("WinLeft"), 315);
  EXPECT_EQ(header.at("WinHeight"), 670);
  EXPECT_EQ(header.at("WinWidth"), 640);
  EXPECT_EQ(header.at("CurrentPalette"), 5);
  EXPECT_EQ(savedPalette(5).at("paleAlias"), "Rubus");
}

TEST_F(PaletteCloseTest, ContentChangeIsSavedWithTheMirrors) {
  // The content flag saves the mirrors, numRows 4 among them. WinHeight stays 670 because the
  // window itself is not redrawn.
  KM::paletteContentChange = true;
  KM::paleWinTitle = "New Title";
  KM::numRows = 4;  // not redrawn: the saved size is the window's
  window->close();
  ASSERT_TRUE(rewritten());
  EXPECT_EQ(savedPalette(5).at("paleWinTitle"), "New Title");
  EXPECT_EQ(savedPalette(5).at("numRows"), 4);
  EXPECT_EQ(saved().at(0).at("WinHeight"), 670);
}

// The advice fits the cause, and offers only what can help.
TEST_F(PaletteCloseTest, FailedSaveAsksBeforeAnythingIsLost) {
  const QString tryAgainOnceMended = "Keep Tavelin open, put right what the reason above names, then quit again.";
  const QString diskFull = "The disk that holds the palettes file is full. Keep Tavelin open, free some space on that "
                           "disk, then quit again.";
  const QString quitLoses =
      " Quit Without Saving loses the changes of this session; the file keeps what it held before.";
  // Every step of that kind answers the errno, as the file system would.
  const auto failing = [](EntryTree::Step failingStep, int error) -> EntryTree::Fault {
    // The fault returns the chosen errno at one kind of step and 0, meaning no fault, at every
    // other step.
    return [=](EntryTree::Step step, const std::filesystem::path&, const std::filesystem::path&) {
      return step == failingStep ? error : 0;
    };
  };
  struct Case {
    const char* name;
    std::function<void()> breakSave;
    EntryTree::Fault fault;
    // Kept as a prefix because the message continues after the reason.
    QString reason;  // the start of the reason the message names, after the state file's path
    QString advice;
  };
  const QString written = "Could not write <file>: ";
  // The first two cases break the palettes themselves. The first cuts slot 2's a_Btn to 50. The
  // second uses a 200000-character title, which cannot fit under the 100000-byte FileSizeLimit set
  // below. The other cases inject an errno at one file step.
  const Case cases[] = {
      {"no state text", [] { KM::DP.at(2).a_Btn->resize(50); }, {}, "The palettes could not be made",
       "Tavelin cannot save the palettes in this run: quitting again would not save them either."},
      {"a file size limit", [] { KM::DP.at(2).s_WinTitle = QString(200000, QLatin1Char('x')); }, {},
       written + "File too large", tryAgainOnceMended},
      {"disk full", [] {}, failing(EntryTree::Step::Write, ENOSPC), written + "No space left on device", diskFull},
      {"quota full", [] {}, failing(EntryTree::Step::Write, EDQUOT), written + "Disk quota exceeded", diskFull},
      {"a read-only file system", [] {}, failing(EntryTree::Step::Write, EROFS), written + "Read-only file system",
       "The palettes file is on a read-only file system, so Tavelin can save there only once it is mounted with "
       "writing allowed. Keep Tavelin open until then, and quit again."},
      {"a folder not writable", [] {}, failing(EntryTree::Step::Write, EACCES), written + "Permission denied",
       "You are not allowed to change the palettes file or the folder it is in. Keep Tavelin open, give yourself the "
       "right to read and write both, then quit again."},
      {"a place that cannot be looked at", [] {}, failing(EntryTree::Step::Open, EIO),
       "Could not look at <file>: Input/output error",
       "The place of the palettes file cannot be looked at now: a drive or a network folder it is on may be away or "
       "failing. Keep Tavelin open until that place can be reached again, then quit again."},
  };
  for (const Case& c : cases) {
    // Each cause is checked twice: once answered Keep Tavelin Open and once Quit Without Saving.
    for (const bool quit : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (quit ? ", quit" : ", keep open"));
      if (!window) open().show();
      // Setting the flag makes closing attempt a save, which the case then makes fail.
      KM::paletteActiveChange = true;
      c.breakSave();
      QString asked, advised;
      ModalSeam::ScopedDriver<QMessageBox> answer([&](QMessageBox& box) {
        asked = box.text();
        advised = box.informativeText();
        for (QAbstractButton* b : box.buttons())
          if (b->text() == (quit ? "Quit Without Saving" : "Keep Tavelin Open")) b->click();
      });
      {
        // The size limit and the fault last only through close(). The teardown and the rewrite of
        // the old state afterwards therefore work normally.
        const FileSizeLimit full(100000);
        const ScopedMoveFault fault(c.fault);
        window->close();
      }

      EXPECT_TRUE(asked.startsWith("Tavelin could not save your palettes.\n\nFile: " + stateFile() +
                                   "\nReason: " + QString(c.reason).replace("<file>", stateFile())))
          << asked.toStdString();
      EXPECT_EQ(advised, c.advice + quitLoses);
      // The old bytes are still there and the folder holds only the state file, hidden entries
      // included. Nothing half-written is left behind.
      EXPECT_EQ(readFile(stateFile()), kOldState);
      EXPECT_EQ(QDir(dataFolder).entryList(QDir::Files | QDir::Hidden), QStringList{"PreserveState.txt"});
      // Keep Tavelin Open leaves the window up, while Quit Without Saving hides it.
      EXPECT_EQ(window->isVisible(), !quit);
      // The change flag survives, so a later quit tries the save again.
      EXPECT_TRUE(KM::paletteActiveChange);
      // Everything is reset and set up again between rounds, so each answer starts from the same
      // window and file.
      window.reset();
      KM::resetToInitialValues();
      PaletteWindowTest::TearDown();
      PaletteWindowTest::SetUp();
      writeFile(stateFile(), kOldState);
    }
  }
}

// A save's record that cannot be written, once begun (a full disk, say), stops the save only where
// it tells where a file set aside went, with the advice for the cause, and that file back in its
// place; a save that replaces the file read goes on without it. Neither leaves anything behind.
TEST_F(PaletteCloseTest, ARecordThatCannotBeWrittenStopsOnlyASaveThatSetsAFileAside) {
  // Content written after look(), standing for a file that changed since it was read.
  const QByteArray another = "[{\"another\":\"machine's palettes\"}]";
  struct Case {
    const char* name;
    bool setsAside;
    // The field counts the record lines allowed after the naming line. -1 makes every record step
    // fail.
    int linesWritten;  // after the record has its name; -1: it cannot begin
  };
  const Case cases[] = {
      {"the file read", false, 0},
      {"the file read, the record unable to begin", false, -1},
      {"a file changed since it was read", true, 0},
      {"the same, the record full when it is to tell where that file goes", true, 2},
      {"the same, the record unable to begin", true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!window) open().show();
    // Move records go to the test's own data folder, and look() records the file as read again
    // before any change.
    MoveRecord::setDataFolder(QFile::encodeName(dataFolder).toStdString());
    StateFilePlace::look(FolderItem(stateFile()));
    // Because the file now differs from what was read, the save must set it aside and record where
    // it went.
    if (c.setsAside) writeFile(stateFile(), another);
    KM::paletteActiveChange = true;
    QString asked, advised;
    ModalSeam::ScopedDriver<QMessageBox> answer([&](QMessageBox& box) {
      asked = box.text();
      advised = box.informativeText();
      for (QAbstractButton* b : box.buttons())
        if (b->text() == "Quit Without Saving") b->click();
    });
    {
      int lines = 0;
      // Only Note steps, which write the record, can fail. With linesWritten 0, the first note on
      // a move- file passes and the second fails. With 2, notes 1 to 3 pass and the fourth fails.
      const ScopedMoveFault full([&](EntryTree::Step step, const std::filesystem::path& at, const std::filesystem::path&) {
        if (step != EntryTree::Step::Note) return 0;
        // rfind at position 0 is a starts-with test on the file name.
        const bool line = at.filename().native().rfind("move-", 0) == 0;
        return c.linesWritten < 0 || (line && ++lines > c.linesWritten + 1) ? ENOSPC : 0;
      });
      window->close();
    }
    // Hidden in every case: either the save succeeded or Quit Without Saving was chosen.
    EXPECT_FALSE(window->isVisible());
    if (c.setsAside) {
      EXPECT_EQ(asked, "Tavelin could not save your palettes.\n\nFile: " + stateFile() + "\nReason: " + stateFile() +
                           " is not saved: " +
                           (c.linesWritten < 0 ? "the record that lets Tavelin finish or undo it, should it be "
                                                 "stopped, cannot be written in " + dataFolder + "/MovesInProgress"
                                               : "its record in " + dataFolder + "/MovesInProgress/move-1.txt cannot "
                                                 "be written") +
                           ": No space left on device.");
      EXPECT_EQ(advised, "The disk that holds the palettes file is full. Keep Tavelin open, free some space on that "
                         "disk, then quit again. Quit Without Saving loses the changes of this session; the file keeps "
                         "what it held before.");
      // The file that had been set aside is back in its place with its own bytes.
      EXPECT_EQ(readFile(stateFile()), another);
    } else {
      // No box appears: replacing the file that was read goes on without a record, and the new
      // state is saved.
      EXPECT_EQ(asked, "");
      EXPECT_EQ(saved().at(0).at("CurrentPalette"), 5);
    }
    // Nothing is left over: no MovesInProgress folder and no set-aside copy.
    EXPECT_EQ(QDir(dataFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"ButtonPictures", "PreserveState.txt"}));
    window.reset();
    KM::resetToInitialValues();
    PaletteWindowTest::TearDown();
    PaletteWindowTest::SetUp();
    writeFile(stateFile(), kOldState);
  }
}

// A save at a termination signal that fails asks; a second signal while the box waits ends as Quit
// Without Saving does (nobody may be there to answer), the file as it was. A later box is answered
// by the user again.
TEST_F(PaletteCloseTest, ASecondSignalWhileAFailedSaveAsksEndsWithoutSaving) {
  KM::paletteActiveChange = true;
  int asked = 0;
  bool keepOpen = false;
  // The first box is answered by a second termination signal and not by any button. A later box is
  // answered with Keep Tavelin Open.
  ModalSeam::ScopedDriver<QMessageBox> answer([&](QMessageBox& box) {
    ++asked;
    if (!keepOpen) {
      App::current().QuitOnSignal();
      return;
    }
    for (QAbstractButton* b : box.buttons())
      if (b->text() == "Keep Tavelin Open") b->click();
  });
  // Every write step fails for lack of space, so each save attempt asks.
  const ScopedMoveFault full([](EntryTree::Step step, const std::filesystem::path&, const std::filesystem::path&) {
    return step == EntryTree::Step::Write ? ENOSPC : 0;
  });
  // The first signal closes the window and the failed save asks. The nested call inside the driver
  // ends the session without saving.
  App::current().QuitOnSignal();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(readFile(stateFile()), kOldState);

  // A fresh window and an ordinary close show that the signal answer did not stick: the user is
  // asked again.
  window.reset();
  open().show();
  KM::paletteActiveChange = true;
  keepOpen = true;
  window->close();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(readFile(stateFile()), kOldState);
}

TEST_F(PaletteCloseTest, StateFileThatIsNoPlainFileIsNeverWrittenThrough) {
  // The state file's name given to a link to the user's own folder, after it was read.
  const QString documents = homePath() + "/Documents";
  writeFile(documents + "/letter.txt", "Dear");
  QFile::remove(stateFile());
  // The state file's name becomes a symbolic link to the Documents folder after the file was read.
  ASSERT_TRUE(QFile::link(documents, stateFile()));
  KM::paletteActiveChange = true;
  window->close();
  EXPECT_FALSE(window->isVisible());
  // The link is kept aside as the link, and the palettes saved in its place.
  const QStringList kept = QDir(dataFolder).entryList({"PreserveState-kept-*"}, QDir::AllEntries | QDir::System);
  ASSERT_EQ(kept.size(), 1);
  // The set-aside entry is still a link to Documents, so the link was moved and not what it points
  // to.
  EXPECT_EQ(QFileInfo(dataFolder + "/" + kept[0]).symLinkTarget(), documents);
  EXPECT_EQ(saved().at(0).at("CurrentPalette"), 5);
  // Documents holds only letter.txt with its original text, so nothing was written through the
  // link.
  EXPECT_EQ(QDir(documents).entryList(QDir::Files), QStringList{"letter.txt"});
  EXPECT_EQ(readFile(documents + "/letter.txt"), "Dear");
}

TEST_F(PaletteCloseTest, ClosingClosesEveryOtherWindow) {
  // Raises an error under guarded before the close. Together with other, this leaves windows
  // besides the palette that closing must hide.
  guarded(ReportLocation::moduleMethod("KM", "ChangeToPalette"), [] { throw MissingKeyException("s_Alias"); });
  QWidget other;
  other.show();
  window->close();
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
  // With no change flag set, closing all those windows writes nothing.
  EXPECT_FALSE(rewritten());
}
