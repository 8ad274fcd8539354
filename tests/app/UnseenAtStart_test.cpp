#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <filesystem>
#include <memory>

#include "app/StartUpFixture.h"
#include "common/ModalSeam.h"
#include "files/RuntimeException.h"
#include "manage/PaletteCreation.h"
#include "manage/PaletteDeletion.h"
#include "moves/MoveRecord.h"
#include "moves/MoveRecovery.h"
#include "palette/winMain.h"

// What cannot be seen is unknown, not absent: a palettes file or records that cannot be read
// at start are told, and nothing the run did not read is written over or undone by its save.

namespace {

namespace fs = std::filesystem;

// Looking at or opening the path fails as on a flaky disk: every time, or only the n-th.
EntryTree::Fault failingLook(const QString& path, int only = 0) {
  auto looks = std::make_shared<int>(0);
  const fs::path failing = QFile::encodeName(path).toStdString();
  return [=](EntryTree::Step step, const fs::path& at, const fs::path&) {
    if (step != EntryTree::Step::Open || at != failing) return 0;
    return only == 0 || ++*looks == only ? EIO : 0;
  };
}

const QString kStartsFresh =
    "\n\nTavelin starts with a new first palette, and does not write over that file: should you change the palettes "
    "in this run, Tavelin keeps the file aside under another name when it saves them, and tells you where.";

class UnseenAtStartTest : public StartUpTest {
 protected:
  QString state() const { return data() + "/PreserveState.txt"; }
  QStringList kept() const {
    return QDir(data()).entryList({"PreserveState-kept-*"}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
  }
  // A run from scratch: no data folder, nor any folder outside it that a case makes.
  void freshStart() {
    freshRun(true);
    for (const char* folder : {"/Sync", "/Sync-away", "/Drive", "/Drive-away"})
      QDir(homePath() + folder).removeRecursively();
  }
  // Closes the palette window as the user's Quit does.
  void quit() {
    auto* window = new winMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->close();
    QApplication::processEvents();
  }
  // The run's palettes saved as at quit; what was kept aside, if anything.
  FolderItem save() {
    RecordingView view;
    KM::paletteView = &view;
    KM::SavePaletteToDP();
    const std::optional<QString> text = KM::JSON_CreateData();
    KM::paletteView = nullptr;
    const FolderItem file = App::current().appSupportFolder.child(KM::stateFileName);
    return StateFilePlace::save(file, text.value_or(QString())).item;
  }
};

}  // namespace

// Only a state file shown absent is a first run: one behind a link that leads nowhere yet, or
// one that a look or a read fails on, is told, and never written over; a run that changes
// nothing saves nothing, and one that does keeps that file aside first.
TEST_F(UnseenAtStartTest, APalettesFileThatCannotBeReadAtStartIsNeverWrittenOver) {
  const QString synced = homePath() + "/Sync/PreserveState.txt";
  const QByteArray palettes = stateFileText({"Original", "Work"}).toUtf8();
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<EntryTree::Fault()> fault;  // during the start only
    QString told;  // at the start
    std::function<void()> comeBack;
    bool linked;
    std::function<bool(const QString& entry)> asLeft = {};  // else: it holds the palettes
  };
  const QString drive = homePath() + "/Drive/Tavelin";
  const QString notAFile = "Tavelin cannot read the palettes file. " + state();
  const QString notAFileFresh =
      "\n\nTavelin starts with a new first palette, and does not write over what stands there: should you change "
      "the palettes in this run, Tavelin keeps it aside under another name when it saves them, and tells you where.";
  const QString cannotRead = "Tavelin cannot read the palettes file now. ";
  const Case cases[] = {
      {"a link to a folder that is not there yet",
       [&] {
         writeFile(synced, palettes);
         QDir().rename(homePath() + "/Sync", homePath() + "/Sync-away");
         QDir().mkpath(data());
         QFile::link(synced, state());
       },
       [] { return EntryTree::Fault{}; },
       cannotRead + state() + " is a link to " + synced + ", which cannot be reached now: No such file or directory." +
           kStartsFresh,
       [&] { QDir().rename(homePath() + "/Sync-away", homePath() + "/Sync"); }, true},
      {"a look that fails", [&] { writeFile(state(), palettes); }, [&] { return failingLook(state()); },
       cannotRead + "Could not look at " + state() + ": Input/output error." + kStartsFresh, [] {}, false},
      {"a read that fails", [&] { writeFile(state(), palettes); }, [&] { return failingLook(state(), 2); },
       cannotRead + "Could not read " + state() + ": Input/output error." + kStartsFresh, [] {}, false},
      {"the data folder a link to a drive that is not mounted yet",
       [&] {
         writeFile(drive + "/PreserveState.txt", palettes);
         QDir().rename(homePath() + "/Drive", homePath() + "/Drive-away");
         QDir().mkpath(support());
         QFile::link(drive, data());
       },
       [] { return EntryTree::Fault{}; },
       "Tavelin cannot reach its data folder. " + data() + " is a link to " + drive +
           ", which cannot be reached now: No such file or directory.\n\nTavelin starts with a new first palette, and "
           "writes over nothing in that folder: should you change the palettes in this run, Tavelin keeps the "
           "palettes file it then finds there aside under another name when it saves them, and tells you where.",
       [&] { QDir().rename(homePath() + "/Drive-away", homePath() + "/Drive"); }, false},
      {"a named pipe in its place",
       [&] {
         QDir().mkpath(data());
         ::mkfifo(QFile::encodeName(state()), 0600);
       },
       [] { return EntryTree::Fault{}; }, notAFile + " is a named pipe, not a file." + notAFileFresh, [] {}, false,
       [](const QString& entry) {
         struct stat st {};
         return ::lstat(QFile::encodeName(entry), &st) == 0 && S_ISFIFO(st.st_mode);
       }},
      {"a folder in its place", [&] { writeFile(state() + "/inside.txt", "mine"); }, [] { return EntryTree::Fault{}; },
       notAFile + " is a folder, not a file." + notAFileFresh, [] {}, false,
       [](const QString& entry) { return readFile(entry + "/inside.txt") == "mine"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool changed : {false, true}) {
      freshStart();
      c.prepare();
      {
        ScopedMoveFault fault(c.fault());
        App::current().Event_Open();
      }
      EXPECT_EQ(messages, QStringList{c.told});
      c.comeBack();
      expectCompleted();
      ASSERT_EQ(KM::DP.size(), 1u);
      EXPECT_FALSE(KM::paletteContentChange);
      messages.clear();
      // Unreadable by its mode and, as root, another's: the new file takes neither.
      const QByteArray unreadFile = QFile::encodeName(c.linked ? synced : state());
      ASSERT_EQ(::chmod(unreadFile, 0), 0);
      ASSERT_TRUE(::geteuid() != 0 || ::chown(unreadFile, 4321, 4322) == 0);

      if (changed) {
        KM::paleWinTitle = "This run's";
        KM::paletteContentChange = true;
      }
      quit();

      EXPECT_EQ(QFileInfo(state()).isFile() && readFile(state()).contains("This run's"), changed);
      EXPECT_EQ(kept().size(), changed ? 1 : 0);
      const QString unread = changed ? data() + "/" + kept().value(0) : state();
      EXPECT_TRUE(c.asLeft ? c.asLeft(unread) : readFile(unread) == palettes);
      EXPECT_EQ(QFileInfo(unread).isSymLink(), c.linked);
      struct stat left {};
      const bool aFile = ::lstat(QFile::encodeName(unread).constData(), &left) == 0 && S_ISREG(left.st_mode);
      const QString told =
          c.linked ? "Tavelin could not read the palettes file at " + state() + ", a link to " + synced +
                         ", when it started. Tavelin has kept the link unchanged as " + unread +
                         ".\n\nTavelin has saved the palettes in a new file at " + state() +
                         ", in the link's place; the file the link leads to is left as it was."
                   : "Tavelin could not read the palettes file at " + state() +
                         " when it started. Tavelin has kept " + (aFile ? "that file" : "what stood there") +
                         " unchanged as " + unread +
                         ".\n\nTavelin has saved the palettes in a new file at " + state() + ".";
      EXPECT_EQ(messages, changed ? QStringList{told} : QStringList{});
      struct stat st {};
      ASSERT_EQ(::stat(QFile::encodeName(state()), &st), 0);
      EXPECT_EQ(st.st_mode & 0600, changed ? 0600u : 0u);
      EXPECT_EQ(st.st_uid, changed || ::geteuid() != 0 ? ::geteuid() : 4321u);
    }
  }
}

// A save replaces only the file this run read, known by its bytes: one that appeared at the state
// file's place, or that changed since it was read, is kept aside first, a link as the link; the
// file read, whatever its metadata or inode number now, is replaced where it is, through the link
// where it is kept through one.
TEST_F(UnseenAtStartTest, AFileThisRunDidNotReadIsKeptAsideBeforeTheSave) {
  const QString synced = homePath() + "/Sync/PreserveState.txt";
  const auto path = [](const QString& file) { return QFile::encodeName(file); };
  struct Case {
    const char* name;
    bool firstRun;
    std::function<void(const QString& file)> meanwhile;  // on the file itself, behind the link where there is one
  };
  const Case cases[] = {
      {"unchanged", false, [](const QString&) {}},
      {"appeared after a first start", true, [&](const QString& file) { writeFile(file, "a copy the user put back"); }},
      {"written over since it was read", false,
       [&](const QString& file) { writeFile(file, "another machine's palettes"); }},
      {"replaced since it was read", false,
       [&](const QString& file) {
         writeFile(file + ".new", "another machine's palettes");
         ASSERT_EQ(::rename(path(file + ".new"), path(file)), 0);
       }},
      {"its mode changed", false, [&](const QString& file) { ASSERT_EQ(::chmod(path(file), 0600), 0); }},
      {"read again", false,
       [&](const QString& file) {
         const timespec times[2] = {{12345, 0}, {0, UTIME_OMIT}};
         ASSERT_EQ(::utimensat(AT_FDCWD, path(file), times, 0), 0);
       }},
      {"an extended attribute set", false,
       [&](const QString& file) {
         if (::setxattr(path(file), "user.sync.state", "seen", 4, 0) != 0) {
           EXPECT_EQ(errno, ENOTSUP);
         }
       }},
      {"a hard link made and removed", false,
       [&](const QString& file) {
         ASSERT_EQ(::link(path(file), path(file + ".2")), 0);
         ASSERT_EQ(::unlink(path(file + ".2")), 0);
       }},
      {"copied back with the same bytes, under another inode number", false,
       [&](const QString& file) {
         writeFile(file + ".new", readFile(file));
         ASSERT_EQ(::rename(path(file + ".new"), path(file)), 0);
       }},
      {"made again as a link to the same bytes", false,
       [&](const QString& file) {
         const QString moved = homePath() + "/Sync/moved.txt";
         QDir().mkpath(homePath() + "/Sync");
         ASSERT_EQ(::rename(path(file), path(moved)), 0);
         QFile::remove(state());
         ASSERT_TRUE(QFile::link(moved, state()));
       }},
  };
  for (const bool linked : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (linked ? ", linked" : ""));
      freshStart();
      const QString file = linked ? synced : state();
      if (!c.firstRun) writeFile(file, stateFileText({"Original", "Work"}).toUtf8());
      // A first run's link is made once it has started: before, it would lead to nothing.
      const auto linkThere = [&] { return !linked || (QDir().mkpath(data()) && QFile::link(synced, state())); };
      ASSERT_TRUE(c.firstRun || linkThere());
      App::current().Event_Open();
      const QByteArray before = readFile(state());
      ASSERT_TRUE(!c.firstRun || linkThere());
      c.meanwhile(file);
      const QByteArray found = readFile(state());
      const QString leads = QFileInfo(state()).symLinkTarget();

      const FolderItem aside = save();

      EXPECT_TRUE(readFile(state()).startsWith("[{\"LastPaletteIndex\""));
      if (found == before && !c.firstRun) {
        EXPECT_TRUE(aside.isNull());
        EXPECT_EQ(kept(), QStringList{});
        EXPECT_EQ(QFileInfo(state()).symLinkTarget(), leads);
      } else {
        ASSERT_FALSE(aside.isNull());
        EXPECT_EQ(kept(), QStringList{aside.name()});
        EXPECT_EQ(readFile(aside.path()), found);
        EXPECT_EQ(QFileInfo(aside.path()).symLinkTarget(), linked ? synced : QString());
        EXPECT_FALSE(QFileInfo(state()).isSymLink());
      }
    }
  }
}

// With the state file kept through a link, any look at the place or at the file it leads to that
// fails during the save stops the save, to be asked about as a place that cannot be looked at:
// the link and its file stay as they were, and nothing is kept aside or left behind.
TEST_F(UnseenAtStartTest, ALookThatFailsWhileALinkedFileIsSavedStopsTheSave) {
  const QString synced = homePath() + "/Sync/PreserveState.txt";
  const QByteArray palettes = stateFileText({"Original", "Work"}).toUtf8();
  const auto entries = [&] {
    return QDir(data()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot) +
           QDir(homePath() + "/Sync").entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
  };
  // Answers EIO at the n-th look at either (none: every look goes through), and counts them.
  int looks = 0;
  const auto lookFailing = [&](int n) -> EntryTree::Fault {
    looks = 0;
    const fs::path place = QFile::encodeName(state()).toStdString(), file = QFile::encodeName(synced).toStdString();
    return [=, &looks](EntryTree::Step step, const fs::path& at, const fs::path&) {
      if (step != EntryTree::Step::Open || (at != place && at != file)) return 0;
      return ++looks == n ? EIO : 0;
    };
  };
  int looksInASave = 0;
  for (int n = 0; n == 0 || n <= looksInASave; ++n) {
    SCOPED_TRACE("look " + std::to_string(n) + " fails");
    freshStart();
    writeFile(synced, palettes);
    QDir().mkpath(data());
    ASSERT_TRUE(QFile::link(synced, state()));
    App::current().Event_Open();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    KM::paleWinTitle = "This run's";
    KM::paletteContentChange = true;
    const QStringList before = entries();
    {
      const ScopedMoveFault fault(lookFailing(n));
      if (n == 0) {
        EXPECT_TRUE(save().isNull());
        looksInASave = looks;
        ASSERT_GE(looksInASave, 5);
        EXPECT_TRUE(readFile(synced).contains("This run's"));
      } else {
        try {
          save();
          ADD_FAILURE() << "saved without seeing the place";
        } catch (const IOException& error) {
          EXPECT_EQ(error.errorNumber(), EIO) << error.message().toStdString();
        }
        EXPECT_EQ(readFile(synced), palettes);
      }
    }
    EXPECT_EQ(QFileInfo(state()).symLinkTarget(), synced);
    EXPECT_EQ(entries(), before);
  }
}

// A save that cannot reach the place because the palettes file or its folder is a link that leads
// nowhere now names the link, and what else ends the wait: the link removed, or pointed where a
// folder stands. Once it is removed, quitting again saves.
TEST_F(UnseenAtStartTest, ASaveThroughALinkThatLeadsNowhereNamesWhatEndsTheWait) {
  const QString synced = homePath() + "/Sync/PreserveState.txt";
  const QString drive = homePath() + "/Drive/Tavelin";
  const QString awayNow = "The place of the palettes file cannot be looked at now: ";
  const QString tillThen = " is a link, and a drive or a network folder it leads to may be away or failing. Keep "
                           "Tavelin open until that place can be reached again, or until you have removed the link "
                           "or pointed it ";
  struct Case {
    const char* name;
    QString link;
    std::function<void()> prepare;
    QString away;  // what goes away once Tavelin has started
    QString reason;
    QString advice;
  };
  const Case cases[] = {
      {"the palettes file", state(),
       [&] {
         writeFile(synced, stateFileText({"Original", "Work"}).toUtf8());
         QDir().mkpath(data());
         QFile::link(synced, state());
       },
       homePath() + "/Sync",
       state() + " is a link to " + synced + ", which cannot be reached now: No such file or directory.",
       awayNow + state() + tillThen + "into a folder that stands, then quit again."},
      {"its folder", data(),
       [&] {
         QDir().mkpath(drive);
         QDir().mkpath(support());
         QFile::link(drive, data());
       },
       homePath() + "/Drive", "Could not create " + state() + ": No such file or directory.",
       awayNow + "its folder " + data() + tillThen + "at a folder that stands, then quit again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshStart();
    c.prepare();
    App::current().Event_Open();
    ASSERT_EQ(messages, QStringList{});
    ASSERT_TRUE(QDir().rename(c.away, c.away + "-away"));
    KM::paleWinTitle = "This run's";
    KM::paletteContentChange = true;
    QStringList asked;
    QString advised;
    ModalSeam::ScopedDriver<QMessageBox> answer([&](QMessageBox& box) {
      asked << box.text();
      advised = box.informativeText();
      // Kept open once; a save that fails again must not hold the test.
      for (QAbstractButton* b : box.buttons())
        if (b->text() == (asked.size() == 1 ? "Keep Tavelin Open" : "Quit Without Saving")) b->click();
    });
    auto* window = new winMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(asked, QStringList{"Tavelin could not save your palettes.\n\nFile: " + state() + "\nReason: " + c.reason});
    EXPECT_EQ(advised, c.advice + " Quit Without Saving loses the changes of this session; the file keeps what it "
                                  "held before.");

    ASSERT_TRUE(QFile::remove(c.link));
    window->close();
    QApplication::processEvents();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(readFile(state()).contains("This run's"));
    EXPECT_FALSE(QFileInfo(state()).isSymLink());
  }
}

// The box after a save that kept something aside says why it was not the file read, and calls a
// link a link.
TEST_F(UnseenAtStartTest, TheBoxAboutWhatASaveKeptAsideSaysWhyAndCallsALinkALink) {
  const QString synced = homePath() + "/Sync/PreserveState.txt";
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "the link's file changed" : "a file appeared");
    freshStart();
    if (linked) {
      writeFile(synced, stateFileText({"Original", "Work"}).toUtf8());
      QDir().mkpath(data());
      ASSERT_TRUE(QFile::link(synced, state()));
    }
    App::current().Event_Open();
    writeFile(linked ? synced : state(), "another machine's palettes");
    KM::paletteContentChange = true;
    quit();
    ASSERT_EQ(kept().size(), 1);
    const QString aside = data() + "/" + kept()[0];
    EXPECT_EQ(messages,
              QStringList{linked ? "The palettes file at " + state() + ", a link to " + synced +
                                       ", changed after Tavelin read it. Tavelin has kept the link unchanged as " +
                                       aside + ".\n\nTavelin has saved the palettes in a new file at " + state() +
                                       ", in the link's place; the file the link leads to is left as it was."
                                 : "A file appeared at " + state() +
                                       " after Tavelin started. Tavelin has kept that file unchanged as " + aside +
                                       ".\n\nTavelin has saved the palettes in a new file at " + state() + "."});
  }
}

// At a termination signal (a logout) nobody may be there to answer: a save that keeps a file aside
// shows nothing and ends, the news goes to the log, and the next start tells it, once.
TEST_F(UnseenAtStartTest, ASaveAtATerminationSignalAsksNothingAndItsNewsIsToldAtTheNextStart) {
  const QString synced = homePath() + "/Sync/PreserveState.txt";
  const QByteArray palettes = stateFileText({"Original", "Work"}).toUtf8();
  const QByteArray another = stateFileText({"Another machine's"}).toUtf8();
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "the link's file changed" : "a file appeared");
    freshStart();
    if (linked) {
      writeFile(synced, palettes);
      QDir().mkpath(data());
      ASSERT_TRUE(QFile::link(synced, state()));
    }
    App::current().Event_Open();
    writeFile(linked ? synced : state(), another);
    KM::paleWinTitle = "This run's";
    KM::paletteContentChange = true;
    auto* window = new winMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();

    App::current().QuitOnSignal();
    QApplication::processEvents();

    EXPECT_EQ(messages, QStringList{});
    ASSERT_EQ(kept().size(), 1);
    const QString aside = data() + "/" + kept()[0];
    EXPECT_EQ(readFile(aside), another);
    EXPECT_EQ(QFileInfo(aside).isSymLink(), linked);
    EXPECT_TRUE(readFile(state()).contains("This run's"));
    EXPECT_TRUE(logLines.contains("winMain.Close: what stood at " + state() +
                                  ", which this run had not read, was kept as " + aside))
        << logLines.join("|").toStdString();

    const QString told =
        linked ? "Tavelin saved the palettes in a new file at " + state() + ", in the place of a link to " + synced +
                     " that did not lead to the file it had read, and kept the link unchanged as " + aside +
                     "; the file the link leads to is left as it was."
               : "Tavelin saved the palettes in a new file at " + state() +
                     ", and kept the file that stood there, which was not the one it had read, unchanged as " + aside + ".";
    // The save ended whole: it is not told as one cut short.
    const QString heading = "When Tavelin was asked to end last time, it saved the palettes:\n\n";
    // A start that cannot lock the data folder tells it as well, not as a save under way, and
    // leaves the record to one that can.
    const MoveRecovery::Outcome unlocked = MoveRecovery::describe(std::filesystem::path());
    EXPECT_EQ(unlocked.savedNews, QStringList{told});
    EXPECT_EQ(unlocked.notActedOn, QStringList{});
    for (const bool again : {false, true}) {
      freshRun();
      App::current().Event_Open();
      EXPECT_EQ(messages, again ? QStringList{} : QStringList{heading + told});
      EXPECT_EQ(KM::paleWinTitle, "This run's");
    }
  }
}

// A deletion is recorded against the palettes file as read, and judged against it at the next
// start: where it cannot be read, the deletion does not happen, or its record stays.
TEST_F(UnseenAtStartTest, ADeletionIsNeverJudgedAgainstAPalettesFileThatCannotBeRead) {
  writeFile(state(), stateFileText({"Original", "Work"}).toUtf8());
  writeFile(data() + "/ButtonPictures/P01/05Face.png", "face");
  App::current().Event_Open();
  {
    ScopedMoveFault fault(failingLook(state()));
    try {
      PaletteDeletion::clearPictureFolder(App::current().appSupportFolder, FolderItem(homePath() + "/Desktop"), "P01",
                                          "Work");
      ADD_FAILURE() << "deleted without its record";
    } catch (const IOException& error) {
      EXPECT_EQ(error.message(), "The palette P01 is not deleted: the palettes file, against which the deletion is "
                                 "recorded, cannot be read now. Could not read " + state() + ": Input/output error.");
    }
  }
  EXPECT_EQ(readFile(data() + "/ButtonPictures/P01/05Face.png"), "face");
  EXPECT_FALSE(QFileInfo::exists(data() + "/MovesInProgress"));

  freshRun(true);
  deletedThenKilled();
  const QByteArray saved = readFile(state());
  freshRun();
  {
    ScopedMoveFault fault(failingLook(state()));
    App::current().Event_Open();
  }
  expectCompleted();
  const QString folder = data() + "/ButtonPictures/P01";
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(messages[1], "Some files that Tavelin was moving when it was stopped are not yet where they belong:\n\n"
                         "Tavelin was deleting the palette P01 (Work) when it was stopped, and cannot settle that "
                         "deletion now. Could not read " + state() + ": Input/output error. The palette stays listed "
                         "meanwhile. Should the palettes be saved before the next start that can settle it (Tavelin "
                         "saves them when you quit after a change or a switch of palettes), that start leaves the "
                         "palettes as saved and its pictures where they are, at " + homePath() +
                         "/Desktop/DeletedPalettePictures/P01 once they had arrived there, and tells you where they "
                         "are. Without such a save, that start finishes the deletion, unless its pictures are still in " +
                         folder + ".");
  EXPECT_EQ(readFile(state()), saved);

  freshRun();
  App::current().Event_Open();
  EXPECT_EQ(messages, QStringList{"Tavelin was stopped, last time, before it had finished moving some files. It has put "
                                  "this right:\n\nThe palette P01 (Work) is deleted, as you asked before Tavelin was "
                                  "stopped. Its pictures are at " + homePath() + "/Desktop/DeletedPalettePictures/P01."});
  EXPECT_EQ(KM::DP.at(1).s_Alias, KM::noneMark);
}

// No record costs the user a save, and a stopped deletion is settled once. While it waits (no
// start can lock the data folder, its records cannot be read, or the Desktop its pictures were
// sent to is away), a change is saved all the same, with the palette listed, or deleted again and
// its Name/ID taken by a new palette; the next start that can settle it leaves the palettes as
// saved and the pictures whole where they were sent, and says where, once. Its record goes then,
// so that no later save, whatever bytes it writes, can make it act.
TEST_F(UnseenAtStartTest, AStoppedDeletionIsSettledOnceAndNeverActsAgain) {
  const QString records = data() + "/MovesInProgress";
  const QString folder = data() + "/ButtonPictures/P01";
  const QString sent = homePath() + "/Desktop/DeletedPalettePictures/P01";
  const QString putRight = "Tavelin was stopped, last time, before it had finished moving some files. It has put this "
                           "right:\n\n";
  const QString savedSince = "The palette P01 (Work) was being deleted when Tavelin was stopped, and the palettes were "
                             "saved since, so they stay as saved.";
  const QString told = putRight + savedSince + " Its pictures stay at " + sent + ": should you want them in a palette "
                       "again, move them there by hand.";
  const QString toldBack = putRight + folder + " is back where it was.\n\n" + savedSince + " Its pictures had not "
                           "left " + folder + ", and are back there.";
  const EntryTree::Fault inTheCopy = [writes = 0](EntryTree::Step step, const fs::path& from,
                                                  const fs::path& to) mutable {
    if (step == EntryTree::Step::Write && ++writes == 2) throw Killed{};
    return acrossFileSystems(step, from, to);
  };
  const QString leavesThem = "that start leaves the palettes as saved and its pictures where they are, at " + sent +
                             " once they had arrived there, and tells you where they are. Without such a save, that "
                             "start finishes the deletion";
  const QString unreadRecords = "should one of them be a palette's deletion, and the palettes be saved before that "
                                "start (Tavelin saves them when you quit after a change or a switch of palettes), that "
                                "start leaves the palettes as saved and tells you where that palette's pictures are; "
                                "without such a save, it finishes the deletion.";
  struct Case {
    const char* name;
    std::function<void()> prepare;
    EntryTree::Fault kill;                     // during the deletion
    std::function<void()> meanwhile;           // after the kill
    std::function<EntryTree::Fault()> unseen;  // during the start before the save, and the save
    QString waiting;                           // how that start says what the next one does
    std::function<void()> before;              // done before the next start
    bool replaced = false;  // that run deletes the palette again, and a new one of the same alias takes P01
    bool cutInTheCopy = false;  // the move is undone, and the pictures are back in the palette's folder
  };
  const auto desktopAway = [&] { QDir().rename(homePath() + "/Desktop", homePath() + "/Desktop-away"); };
  const auto desktopBack = [&] { QDir().rename(homePath() + "/Desktop-away", homePath() + "/Desktop"); };
  const auto noLock = [&] { QDir().mkpath(data() + "/.Tavelin.lock"); };
  const auto lockBack = [&] { QDir().rmdir(data() + "/.Tavelin.lock"); };
  const auto seen = [] { return EntryTree::Fault{}; };
  const auto recordsUnread = [&] { return failingLook(records); };
  // The lock is never given back within one process: the start without it comes first.
  const Case cases[] = {
      {"no start can lock the data folder, and P01 is deleted again and taken by a new palette", noLock, {}, [] {},
       seen, leavesThem, lockBack, true},
      {"the records cannot be read", [] {}, {}, [] {}, recordsUnread, unreadRecords, [] {}},
      {"the records cannot be read, and P01 is deleted again and taken by a new palette", [] {}, {}, [] {},
       recordsUnread, unreadRecords, [] {}, true},
      {"the records cannot be read, the deletion cut in its copy", [] {}, inTheCopy, [] {}, recordsUnread,
       unreadRecords, [] {}, false, true},
      {"the Desktop away since a deletion across file systems, back before the next start", [] {}, acrossFileSystems,
       desktopAway, seen, leavesThem, desktopBack},
      {"the Desktop away, and P01 is deleted again and taken by a new palette", [] {}, {}, desktopAway, seen,
       leavesThem, desktopBack, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshRun(true);
    QDir(homePath() + "/Desktop").removeRecursively();
    QDir(homePath() + "/Desktop-away").removeRecursively();
    c.prepare();
    deletedThenKilled(c.kill);
    const QByteArray asDeleted = readFile(state());
    c.meanwhile();
    freshRun();
    {
      ScopedMoveFault fault(c.unseen());
      App::current().Event_Open();
    }
    EXPECT_EQ(KM::DP.at(1).s_Alias, "Work");
    EXPECT_TRUE(messages.join("\n").contains(c.waiting, Qt::CaseInsensitive)) << messages.join("\n").toStdString();
    {
      ScopedMoveFault fault(c.unseen());
      if (c.replaced) {
        PaletteDeletion::clearPictureFolder(App::current().appSupportFolder, FolderItem(homePath() + "/Desktop"),
                                            "P01", "Work");
        PaletteDeletion::freeSlot(1);
        KM::CreateNewPalette("Work");
        KM::DP.at(1).a_Btn->at(3).Tip = "the new palette's own";
      }
      KM::paleWinTitle = "This run's";
      KM::paletteContentChange = true;
      EXPECT_NO_THROW(save());
    }
    const QString tip = KM::DP.at(1).a_Btn->at(3).Tip;
    EXPECT_EQ(KM::DP.at(1).s_Alias, "Work");
    EXPECT_TRUE(readFile(state()).contains("This run's"));
    c.before();

    // Settled once: told once, its record gone, the pictures whole where the deletion sent them.
    const QString at = c.cutInTheCopy ? folder : sent;
    for (int start = 0; start < 2; ++start) {
      freshRun();
      App::current().Event_Open();
      EXPECT_EQ(messages, start > 0 ? QStringList{} : QStringList{c.cutInTheCopy ? toldBack : told});
      EXPECT_EQ(KM::DP.at(1).s_Alias, "Work");
      EXPECT_EQ(KM::DP.at(1).a_Btn->at(3).Tip, tip);
      EXPECT_EQ(KM::paleWinTitle, "This run's");
      EXPECT_FALSE(QFileInfo::exists(records));
      EXPECT_EQ(readFile(at + "/05Face.png"), "face");
      EXPECT_EQ(readFile(at + "/07Mail.png"), "mail");
      EXPECT_FALSE(QFileInfo::exists(c.cutInTheCopy ? sent : folder));
    }
    // The palettes file as the Delete saw it, byte for byte (a switch back and a quit): nothing acts.
    writeFile(state(), asDeleted);
    freshRun();
    App::current().Event_Open();
    EXPECT_EQ(messages, QStringList{});
    EXPECT_EQ(KM::DP.at(1).s_Alias, "Work");
    EXPECT_EQ(readFile(at + "/05Face.png"), "face");
    EXPECT_FALSE(QFileInfo::exists(c.cutInTheCopy ? sent : folder));
  }
}

// A start that cannot settle a deletion says what the start that can will do, saved or not, and
// that start does it: without a save it finishes the deletion, as the user asked.
TEST_F(UnseenAtStartTest, AStartThatCannotSettleADeletionSaysWhatTheNextOneDoes) {
  QDir().mkpath(data() + "/.Tavelin.lock");
  deletedThenKilled();
  freshRun();
  App::current().Event_Open();
  const QString folder = data() + "/ButtonPictures/P01";
  const QString sent = homePath() + "/Desktop/DeletedPalettePictures/P01";
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].endsWith(
      "Tavelin was deleting the palette P01 (Work), and had begun to move its pictures from " + folder + " to " + sent +
      "; the palette stays listed meanwhile. Should the palettes be saved before the next start that can lock the data "
      "folder (Tavelin saves them when you quit after a change or a switch of palettes), that start leaves the "
      "palettes as saved and its pictures where they are, at " + sent + " once they had arrived there, and tells you "
      "where they are. Without such a save, that start finishes the deletion, unless its pictures are still in " +
      folder + ". Its record is " + data() + "/MovesInProgress/move-1.txt."))
      << messages[0].toStdString();
  QDir().rmdir(data() + "/.Tavelin.lock");
  freshRun();
  App::current().Event_Open();
  EXPECT_EQ(messages, QStringList{"Tavelin was stopped, last time, before it had finished moving some files. It has put "
                                  "this right:\n\nThe palette P01 (Work) is deleted, as you asked before Tavelin was "
                                  "stopped. Its pictures are at " + sent + "."});
  EXPECT_EQ(KM::DP.at(1).s_Alias, KM::noneMark);
}

// Only the data folder is looked through for entries under the program's own names that no record
// accounts for: they are the user's to deal with, and a folder there that cannot be looked through
// is said to be so. A start with no record waiting lists nothing on the Desktop, which may be on a
// share that does not answer.
TEST_F(UnseenAtStartTest, LeftoverEntriesAreNamedAndOnlyTheDataFolderIsLookedThrough) {
  writeFile(data() + "/ButtonPictures/P02.tavelin-moving/05.png", "five");
  writeFile(data() + "/ButtonPictures/P03/06.png.tavelin-copy", "six");
  writeFile(homePath() + "/Desktop/DeletedPalettePictures/P03/06.png.tavelin-moving", "six");
  QStringList looks;
  const QByteArray desktop = QFile::encodeName(homePath() + "/Desktop");
  {
    ScopedMoveFault fault([&](EntryTree::Step step, const fs::path& at, const fs::path&) {
      if (QByteArray::fromStdString(at.native()).startsWith(desktop)) looks << QFile::decodeName(at.c_str());
      return step == EntryTree::Step::List && at.filename() == "P03" ? EIO : 0;
    });
    App::current().Event_Open();
  }
  EXPECT_EQ(looks, QStringList{});
  const QString p03 = data() + "/ButtonPictures/P03";
  EXPECT_EQ(messages, QStringList{
                          "These entries carry names that Tavelin gives its own entries only while it moves or saves "
                          "them, and no record tells what they are. They are yours to look at, keep or delete; Tavelin "
                          "never touches them.\n\n" + data() + "/ButtonPictures/P02.tavelin-moving is a folder.\n\n"
                          "Tavelin could not look into " + p03 + ": Could not list " + p03 + ": Input/output error. "
                          "Anything that a move or a save stopped there may have left under a name of Tavelin's own, "
                          "such as an unfinished copy, cannot be named to you now. Nothing there is changed, and "
                          "Tavelin looks again at its next start."});
  EXPECT_EQ(readFile(data() + "/ButtonPictures/P02.tavelin-moving/05.png"), "five");
}

// The new file keeps the mode of the one it replaces, its owner allowed to write it too, and, for a
// save run by another user than its owner (root, say), the owner, where the system allows; where it
// refuses either (a file system that keeps no mode, a user who may not give the file away), the
// save still goes through. Only the permission bits are handed on, never set-ID or sticky bits.
TEST_F(UnseenAtStartTest, TheSaveKeepsTheModeAndOwnerWhereTheSystemAllows) {
  const bool root = ::geteuid() == 0;
  struct Case {
    int refusal;
    mode_t read, saved;
  };
  const Case cases[] = {{0, 0440, 0640},      {ENOSYS, 0440, 0}, {EOPNOTSUPP, 0440, 0}, {EPERM, 0440, 0},
                        {EACCES, 0440, 0},    {0, 04755, 0755},  {0, 03770, 0770},      {0, 07644, 0644}};
  for (const auto& [refusal, read, saved] : cases) {
    SCOPED_TRACE(std::to_string(refusal) + " " + std::to_string(read));
    freshRun(true);
    writeFile(state(), stateFileText({"Original", "Work"}).toUtf8());
    const QByteArray file = QFile::encodeName(state());
    // A change of owner clears set-ID bits: the mode is given last.
    ASSERT_TRUE(!root || ::chown(file.constData(), 4321, 4322) == 0);
    ASSERT_EQ(::chmod(file.constData(), read), 0);
    App::current().Event_Open();
    KM::paleWinTitle = "This run's";
    KM::paletteContentChange = true;
    int asked = 0;
    {
      const ScopedMoveFault fault([&](EntryTree::Step step, const fs::path&, const fs::path&) {
        if (step != EntryTree::Step::Mode) return 0;
        ++asked;
        return refusal;
      });
      EXPECT_NO_THROW(save());
    }
    EXPECT_EQ(asked, root ? 2 : 1);
    EXPECT_TRUE(readFile(state()).contains("This run's"));
    EXPECT_EQ(kept(), QStringList{});
    struct stat st {};
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    if (refusal != 0) continue;
    EXPECT_EQ(st.st_mode & 07777, saved);
    if (root) {
      EXPECT_EQ(st.st_uid, 4321u);
      EXPECT_EQ(st.st_gid, 4322u);
    }
  }
  // The file read was replaced by other means since, with another mode: the save sets that aside,
  // and the new file takes the mode and owner of the file read.
  freshRun(true);
  writeFile(state(), stateFileText({"Original", "Work"}).toUtf8());
  const QByteArray file = QFile::encodeName(state());
  ASSERT_EQ(::chmod(file.constData(), 0400), 0);
  ASSERT_TRUE(!root || ::chown(file.constData(), 4321, 4322) == 0);
  App::current().Event_Open();
  ASSERT_TRUE(QFile::remove(state()));
  writeFile(state(), "another's");
  ASSERT_EQ(::chmod(file.constData(), 0666), 0);
  KM::paletteContentChange = true;
  EXPECT_NO_THROW(save());
  ASSERT_EQ(kept().size(), 1);
  EXPECT_EQ(readFile(data() + "/" + kept()[0]), "another's");
  struct stat st {};
  ASSERT_EQ(::stat(file.constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(st.st_uid, root ? 4321u : ::geteuid());
}

// A save stopped at any step while it sets aside a file it had not read: the next start finds
// that file in its place, or the palettes saved there and the user told where that file is.
TEST_F(UnseenAtStartTest, ASaveStoppedWhileItSetsAFileAsideLeavesThatFileFound) {
  // A copy of the user's palettes put back while Tavelin ran.
  const QByteArray appeared = stateFileText({"Mine"}).toUtf8();
  int steps = 0, back = 0, aside = 0, putBack = 0;
  for (int k = 0; k <= steps; ++k) {
    SCOPED_TRACE("stopped before step " + std::to_string(k));
    freshRun(true);
    App::current().Event_Open();
    writeFile(state(), appeared);
    KM::paleWinTitle = "This run's";
    KM::paletteContentChange = true;
    int calls = 0;
    {
      ScopedMoveFault fault([&](EntryTree::Step step, const fs::path&, const fs::path&) {
        if (step == EntryTree::Step::Open || step == EntryTree::Step::List) return 0;
        if (++calls == k) throw Killed{};
        return 0;
      });
      if (k == 0) {
        save();
        steps = calls;
        ASSERT_GT(steps, 3);
        continue;
      }
      EXPECT_THROW(save(), Killed);
    }
    freshRun();
    App::current().Event_Open();
    const QStringList keptNow = kept();
    if (readFile(state()) == appeared) {
      EXPECT_EQ(KM::paleAlias, "Mine");
      EXPECT_EQ(keptNow, QStringList{});
      ++back;
      putBack += messages.join("\n").contains("is back where it was") ? 1 : 0;
    } else {
      ++aside;
      EXPECT_EQ(KM::paleWinTitle, "This run's");
      ASSERT_EQ(keptNow.size(), 1);
      EXPECT_EQ(readFile(data() + "/" + keptNow[0]), appeared);
      const bool told = messages.join("\n").contains(data() + "/" + keptNow[0]);
      // Only a stop after the save had ended, its record gone, leaves nothing to tell it by.
      EXPECT_TRUE(told || !QFileInfo::exists(data() + "/MovesInProgress")) << messages.join("|").toStdString();
    }
    EXPECT_FALSE(messages.join("\n").contains("cannot read")) << messages.join("|").toStdString();
  }
  EXPECT_GT(back, 0);
  EXPECT_GT(putBack, 0);
  EXPECT_GT(aside, 0);
}

// The folder of the pictures on a drive that is away at start is told once, plainly, with where
// its link leads; nothing is made there.
TEST_F(UnseenAtStartTest, APictureFolderAwayAtStartIsToldPlainlyAndNothingIsMadeThere) {
  const QString drive = homePath() + "/Drive/Pictures";
  writeFile(state(), stateFileText({"Original", "Work"}).toUtf8());
  writeFile(drive + "/P00/00.png", "the first palette's");
  QDir().rename(homePath() + "/Drive", homePath() + "/Drive-away");
  QFile::link(drive, data() + "/ButtonPictures");
  App::current().Event_Open();
  EXPECT_TRUE(messages.isEmpty());

  { const winMain window; }
  EXPECT_EQ(messages, QStringList{"Tavelin cannot reach the folder of the palettes' pictures. " + data() +
                                  "/ButtonPictures is a link to " + drive +
                                  ", which cannot be reached now: No such file or directory.\n\nThe buttons show "
                                  "their numbers until it can be reached, and Tavelin makes nothing in its place. "
                                  "Until then, no palette can be made or deleted."});
  EXPECT_TRUE(logLines.isEmpty()) << logLines.join("\n").toStdString();
  EXPECT_FALSE(QFileInfo::exists(homePath() + "/Drive"));
  EXPECT_TRUE(QFileInfo(data() + "/ButtonPictures").isSymLink());
}

// A run that started without its data folder cannot see which Name/IDs hold pictures: it makes no
// palette then, and once the folder is back a new palette passes over those that do.
TEST_F(UnseenAtStartTest, ANewPaletteNeverTakesTheFolderOfAPaletteTheRunCouldNotSee) {
  const QString drive = homePath() + "/Drive/Tavelin";
  writeFile(drive + "/PreserveState.txt", stateFileText({"Original", "Work"}).toUtf8());
  writeFile(drive + "/ButtonPictures/P01/00.png", "work's");
  QDir().rename(homePath() + "/Drive", homePath() + "/Drive-away");
  QDir().mkpath(support());
  QFile::link(drive, data());
  App::current().Event_Open();
  ASSERT_EQ(KM::DP.size(), 1u);
  RecordingView view;
  KM::paletteView = &view;
  messages.clear();
  EXPECT_FALSE(PaletteCreation::createFromAliasText("Bee"));
  EXPECT_EQ(messages, QStringList{"Tavelin cannot make a new palette now: it cannot see which picture folders hold "
                                  "pictures. " + data() + " is a link to " + drive +
                                  ", which cannot be reached now: No such file or directory.\n\nNothing has "
                                  "changed. Make the palette once that folder can be reached."});
  EXPECT_EQ(KM::DP.size(), 1u);

  QDir().rename(homePath() + "/Drive-away", homePath() + "/Drive");
  EXPECT_TRUE(PaletteCreation::createFromAliasText("Bee"));
  EXPECT_EQ(KM::paleName, "P02");
  KM::paletteView = nullptr;
  quit();

  freshRun();
  App::current().Event_Open();
  EXPECT_EQ(KM::AllAliases(), (QStringList{"Original", KM::noneMark, "Bee"}));
  EXPECT_EQ(readFile(drive + "/ButtonPictures/P01/00.png"), "work's");
  EXPECT_FALSE(QFileInfo::exists(drive + "/ButtonPictures/P02"));
}
