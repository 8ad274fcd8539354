#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/BundleInfo.h"
#include "app/StartUpFixture.h"
#include "common/FileTools.h"
#include "files/RuntimeException.h"
#include "help/HelpData.h"
#include "manage/PaletteDeletion.h"
#include "moves/MoveRecord.h"
#include "palette/winMain.h"
#include "platform/InstanceLock.h"
#include "platform/UserFolders.h"
#include "store/KM.h"
#include "store/StateFilePlace.h"
#include "store/StoreFixture.h"
#include "support/MoveFaults.h"
#include "support/TestEnvironment.h"

TEST_F(StartUpTest, FolderSituations) {
  struct Case {
    const char* name;
    QStringList before;  // files to create, relative to the Application Support folder
    QStringList emptyFolders;
    QStringList after;  // must exist afterwards
    QStringList gone;   // must not exist afterwards
    int logLines;
    QString alias;  // of the current palette: "Original" is a new first palette
  };
  const QString id = BundleInfo::identifier;
  const QByteArray saved = stateFileText({"Saved"}).toUtf8();
  const Case cases[] = {
      {"no folders", {}, {}, {id}, {"Tavelins"}, 0, "Original"},
      {"only the legacy folder", {"Tavelins/PreserveState.txt", "Tavelins/ButtonPictures/P00/07_mail.png"}, {},
       {id + "/PreserveState.txt", id + "/ButtonPictures/P00/07_mail.png"}, {"Tavelins"}, 0, "Saved"},
      {"both, legacy empty", {id + "/PreserveState.txt"}, {"Tavelins"}, {id + "/PreserveState.txt"},
       {"Tavelins"}, 0, "Saved"},
      {"both, legacy holds files", {id + "/PreserveState.txt", "Tavelins/PreserveState.txt"}, {},
       {id + "/PreserveState.txt", "Tavelins/PreserveState.txt"}, {}, 1, "Saved"},
      {"obsolete help database", {id + "/Help_Tavelins.sqlite", id + "/keep.txt"}, {}, {id + "/keep.txt"},
       {id + "/Help_Tavelins.sqlite"}, 0, "Original"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshRun(true);
    for (const QString& f : c.before)
      writeFile(support() + "/" + f, f.endsWith("PreserveState.txt") ? saved : QByteArray("x"));
    for (const QString& d : c.emptyFolders) QDir().mkpath(support() + "/" + d);

    App::current().Event_Open();

    expectCompleted();
    for (const QString& f : c.after) EXPECT_TRUE(exists(support() + "/" + f)) << f.toStdString();
    for (const QString& f : c.gone) EXPECT_FALSE(exists(support() + "/" + f)) << f.toStdString();
    EXPECT_EQ(logLines.size(), c.logLines) << logLines.join("|").toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(KM::paleAlias, c.alias);
    // Only a new first palette is a change that the first close must save.
    EXPECT_EQ(KM::paletteContentChange, c.alias == "Original");
  }
}

TEST_F(StartUpTest, SecondStartReadsTheStateFileWithoutChanges) {
  App::current().Event_Open();
  EXPECT_TRUE(KM::paletteContentChange);
  writeFile(data() + "/PreserveState.txt", stateFileText({"Original", "Work"}).toUtf8());

  freshRun();
  App::current().Event_Open();
  expectCompleted();
  EXPECT_FALSE(KM::paletteContentChange);
  EXPECT_EQ(KM::DP.size(), 2u);
  EXPECT_EQ(KM::idxCP, 0);
  EXPECT_EQ(KM::paleAlias, "Original");
  EXPECT_EQ(KM::initialWinTop, 100);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(logLines.isEmpty());
}

TEST_F(StartUpTest, NoDataFolderStillOpensOnAFirstPalette) {
  // The Application Support folder is a file: neither start-up nor the store can make the
  // data folder, and nothing can be loaded.
  writeFile(support(), "not a folder");

  App::current().Event_Open();

  EXPECT_EQ(messages, QStringList{"Tavelin cannot reach its data folder. Could not make the folder " + data() +
                                  ": Not a directory.\n\nTavelin starts with a new first palette, and writes over "
                                  "nothing in that folder: should you change the palettes in this run, Tavelin keeps "
                                  "the palettes file it then finds there aside under another name when it saves them, "
                                  "and tells you where."});
  EXPECT_FALSE(App::current().dataFolderReached());
  EXPECT_FALSE(KM::paletteContentChange);
  ASSERT_EQ(KM::DP.size(), 1u);
  EXPECT_EQ(KM::idxCP, 0);
  EXPECT_EQ(KM::aBtn, KM::DP.at(0).a_Btn);
  EXPECT_EQ(KM::aBtn->size(), 100u);
  EXPECT_EQ(KM::paleName, "P00");
  EXPECT_TRUE(App::current().quitOnLastWindowClosed());
  EXPECT_EQ(readFile(support()), "not a folder");
}

TEST_F(StartUpTest, FailureInTheFolderStepsStillPreparesTheRest) {
  // A folder where the obsolete help database should be cannot be removed as a file.
  writeFile(data() + "/Help_Tavelins.sqlite/inside.txt", "x");

  App::current().Event_Open();

  EXPECT_EQ(messages, QStringList{"Oops! App.Open\nEVENT HANDLER: App\nEVENT NAME: Opening\nTYPE: IOException"});
  EXPECT_EQ(logLines, QStringList{"Exception: App: Opening"});
  expectCompleted();
  EXPECT_TRUE(exists(data() + "/Help_Tavelins.sqlite/inside.txt"));
}

TEST_F(StartUpTest, DefaultWindowFollowsStartUpAndItsCloseEndsTheApplication) {
  App& app = App::current();
  app.SetVersionData();
  EXPECT_EQ(QApplication::applicationVersion(), "1.0.0");
  EXPECT_EQ(app.property("StageCode"), QVariant("final"));
  EXPECT_EQ(app.property("NonReleaseVersion"), QVariant(32));
  EXPECT_EQ(QApplication::organizationName(), "Orvane");

  // Without a default window the run ends after start-up.
  EXPECT_EQ(app.Run({}), 0);
  expectCompleted();

  freshRun(true);
  bool preparedFirst = false;
  QTimer guard;  // a hang fails the test instead of blocking it
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &app, [&] { app.exit(2); });
  guard.start(10000);
  const int code = app.Run([&] {
    preparedFirst = HelpData::helpDict.has_value() && !app.appSupportFolder.isNull();
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QTimer::singleShot(0, window, &QWidget::close);
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(preparedFirst);
}

TEST_F(StartUpTest, StepsThatRemoveOrRenameNeverActThroughALink) {
  struct Case {
    const char* name;
    std::function<void(const QString& outside)> prepare;
    QStringList linksGone;  // entries of the Application Support folder removed or renamed as links
    int logLines;
    QStringList linksKept = {};  // the user's, which the start leaves where they are
  };
  const QString id = BundleInfo::identifier;
  const Case cases[] = {
      {"help database linked to a user's file",
       [&](const QString& outside) {
         QDir().mkpath(data());
         QFile::link(outside + "/notes.txt", data() + "/Help_Tavelins.sqlite");
       },
       {id + "/Help_Tavelins.sqlite"}, 0},
      {"legacy folder linked to an empty folder elsewhere",
       [&](const QString& outside) {
         QDir().mkpath(data());
         QFile::link(outside + "/empty", legacy());
       },
       {"Tavelins"}, 0},
      {"legacy name on a plain file, no data folder",
       [&](const QString&) { writeFile(legacy(), "a user's file"); }, {}, 1},
      {"state file linked to a folder of the user's",
       [&](const QString& outside) {
         QDir().mkpath(data());
         QFile::link(outside, data() + "/PreserveState.txt");
       },
       {}, 0, {id + "/PreserveState.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshRun(true);
    const QString outside = homePath() + "/Documents";
    QDir(outside).removeRecursively();
    writeFile(outside + "/notes.txt", "keep me");
    QDir().mkpath(outside + "/empty");
    c.prepare(outside);

    App::current().Event_Open();

    expectCompleted();
    EXPECT_EQ(readFile(outside + "/notes.txt"), "keep me");
    EXPECT_TRUE(QFileInfo(outside + "/empty").isDir());
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"empty", "notes.txt"}));
    for (const QString& link : c.linksGone)
      EXPECT_FALSE(QFileInfo(support() + "/" + link).isSymLink()) << link.toStdString();
    for (const QString& link : c.linksKept)
      EXPECT_EQ(QFileInfo(support() + "/" + link).symLinkTarget(), outside) << link.toStdString();
    if (c.linksGone.isEmpty() && c.linksKept.isEmpty()) {
      EXPECT_EQ(readFile(legacy()), "a user's file");
    }
    EXPECT_EQ(logLines.size(), c.logLines) << logLines.join("|").toStdString();
  }
}

TEST_F(StartUpTest, SecondInstanceOnTheSameDataFolderChangesNothing) {
  QDir().mkpath(data());
  const QByteArray saved = stateFileText({"Saved"}).toUtf8();
  writeFile(data() + "/PreserveState.txt", saved);
  // What a start that goes on would clear away.
  writeFile(data() + "/Help_Tavelins.sqlite", "old help");
  QDir().mkpath(legacy());
  InstanceLock running;  // as the first instance holds it
  ASSERT_EQ(running.take(data() + "/.Tavelin.lock"), InstanceLock::Result::Taken);

  bool windowMade = false;
  EXPECT_EQ(App::current().Run([&] { windowMade = true; }), 0);

  EXPECT_FALSE(windowMade);
  EXPECT_TRUE(App::current().startRefused);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Tavelin is already running with these palettes."));
  EXPECT_TRUE(KM::DP.empty());
  EXPECT_EQ(readFile(data() + "/PreserveState.txt"), saved);
  EXPECT_EQ(readFile(data() + "/Help_Tavelins.sqlite"), "old help");
  EXPECT_TRUE(QFileInfo(legacy()).isDir());
  App::current().startRefused = false;
}

// A home whose path is not valid UTF-8 would be read as another folder beside it, and the
// palettes kept there: start-up says so before it makes anything.
TEST_F(StartUpTest, AHomeWhosePathIsNotTextGetsNothingBesideIt) {
  const QByteArray parent = QFile::encodeName(homePath()) + "/users";
  const QByteArray home = parent + "/ren\xe9";
  QDir().mkpath(QFile::decodeName(parent));
  ASSERT_EQ(::mkdir(home.constData(), 0700), 0);
  qputenv("HOME", home);
  qunsetenv("XDG_DATA_HOME");

  bool windowMade = false;
  EXPECT_EQ(App::current().Run([&] { windowMade = true; }), 1);

  EXPECT_FALSE(windowMade);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Tavelin cannot use the folder " + QFile::decodeName(parent) +
                             "/ren\\xE9: its path is not valid UTF-8 text, so Tavelin would keep its palettes in "
                             "another folder beside it. Tavelin closes without creating or changing anything.");
  EXPECT_TRUE(KM::DP.empty());
  // Nothing beside the home folder, which Qt could not list.
  const std::filesystem::directory_iterator listing{std::filesystem::path(parent.toStdString())};
  EXPECT_EQ(std::distance(begin(listing), end(listing)), 1);
  EXPECT_EQ(::rmdir(home.constData()), 0) << "the home folder stays empty";
  App::current().startRefused = false;
}

// Folder settings under a path that is not text would hide the Desktop set there, and
// another be made: start-up says so before it makes anything.
TEST_F(StartUpTest, FolderSettingsWhosePathIsNotTextStopTheStart) {
  const QByteArray config = QFile::encodeName(homePath()) + "/conf\xe9";
  qputenv("XDG_CONFIG_HOME", config);
  const QStringList before = QDir(homePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

  bool windowMade = false;
  EXPECT_EQ(App::current().Run([&] { windowMade = true; }), 1);

  EXPECT_FALSE(windowMade);
  EXPECT_EQ(messages, QStringList{"Tavelin cannot use the folder " + homePath() +
                                  "/conf\\xE9, which holds your folder settings: its path is not valid UTF-8 text, "
                                  "so Tavelin would not find the Desktop set there and would make another one. "
                                  "Tavelin closes without creating or changing anything."});
  EXPECT_EQ(QDir(homePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
  EXPECT_FALSE(exists(data()));
  App::current().startRefused = false;
}

// Folder settings that are a named pipe would hold the start, the lock taken, for ever: they
// are not read, and where the Desktop is stays unknown.
TEST_F(StartUpTest, FolderSettingsThatAreANamedPipeNeverHoldTheStart) {
  const QString settings = QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs";
  QDir().mkpath(QFileInfo(settings).path());
  ASSERT_EQ(mkfifo(QFile::encodeName(settings).constData(), 0600), 0);

  App::current().Event_Open();

  expectCompleted();
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  try {
    UserFolders::desktop();
    ADD_FAILURE() << "a Desktop named without the settings";
  } catch (const IOException& error) {
    EXPECT_EQ(error.message(), "Tavelin cannot tell where your Desktop is, since your folder settings cannot be read "
                               "now. Could not open " + settings + " for reading. Nothing is moved there: every file "
                               "stays where it is.");
  }
}

// Delete Palette to a Desktop on another file system, the program killed in the middle of the
// copy: the next start puts the palette's pictures back, before anything looks at them, and
// says so.
TEST_F(StartUpTest, AMoveStoppedByAKillIsPutRightAtTheNextStart) {
  App::current().Event_Open();
  const QString folder = data() + "/ButtonPictures/P01";
  writeFile(folder + "/05Face.png", QByteArray(200000, 'p'));
  writeFile(folder + "/07Mail.png", "mail");
  const QString desktopCopy = homePath() + "/Desktop/DeletedPalettePictures/P01";
  QDir().mkpath(homePath() + "/Desktop/DeletedPalettePictures");
  killedInTheCopy(folder);
  EXPECT_FALSE(exists(folder));

  freshRun();
  App::current().Event_Open();

  expectCompleted();
  EXPECT_EQ(messages, QStringList{"Tavelin was stopped, last time, before it had finished moving some files. It has "
                                  "put this right:\n\n" + folder + " is back where it was."});
  EXPECT_EQ(readFile(folder + "/05Face.png"), QByteArray(200000, 'p'));
  EXPECT_EQ(readFile(folder + "/07Mail.png"), "mail");
  EXPECT_EQ(QDir(homePath() + "/Desktop/DeletedPalettePictures").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{});
  EXPECT_EQ(QDir(data() + "/ButtonPictures").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"P01"});

  // Put right once: the start after it says nothing.
  freshRun();
  App::current().Event_Open();
  EXPECT_TRUE(messages.isEmpty());
}

// Where the data folder cannot be locked, another Tavelin may be in the middle of a move: its
// records are left alone until a start holds the folder, and the user is told where the
// entries wait.
TEST_F(StartUpTest, WithoutTheLockNoRecordIsActedOn) {
  const QString folder = data() + "/ButtonPictures/P01";
  writeFile(folder + "/05Face.png", QByteArray(200000, 'p'));
  QDir().mkpath(homePath() + "/Desktop/DeletedPalettePictures");
  MoveRecord::setDataFolder(std::filesystem::path(data().toStdString()));
  killedInTheCopy(folder);
  const QStringList records = QDir(data() + "/MovesInProgress").entryList(QDir::Files);
  ASSERT_EQ(records.size(), 1);
  const QStringList picturesBefore = QDir(data() + "/ButtonPictures").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  // No lock file can be made where a folder has its name.
  QDir().mkpath(data() + "/.Tavelin.lock");

  App::current().Event_Open();

  expectCompleted();
  const QString sent = homePath() + "/Desktop/DeletedPalettePictures/P01";
  const QString cannotLock =
      "Tavelin cannot lock its data folder " + data() + ". Something other than a plain file stands at " + data() +
      "/.Tavelin.lock, where Tavelin keeps its lock. Move it away, and the next start can lock the folder. So Tavelin "
      "cannot make sure that no other Tavelin uses these palettes at the same time. Should another one do so, the one "
      "that quits last saves its palettes and keeps the file the other saved aside under another name, telling you "
      "where.";
  EXPECT_EQ(messages, QStringList{cannotLock + "\n\nSince another Tavelin could be making them, Tavelin does not act "
                                  "on these moves, which were stopped before they had finished: the next start that "
                                  "can lock the folder finishes or undoes each (a deletion as told with it). Until then "
                                  "each entry stays where it is; you may also put the entries where they belong "
                                  "yourself and delete the record named with them:\n\nTavelin had begun to move " +
                                  folder + " to " + sent + ". These entries under Tavelin's own names stay where they "
                                  "are: " + folder + ".tavelin-moving, " + sent + ".tavelin-copy. Its record is " +
                                  data() + "/MovesInProgress/" + records[0] + "."});
  EXPECT_EQ(QDir(data() + "/MovesInProgress").entryList(QDir::Files), records);
  EXPECT_EQ(QDir(data() + "/ButtonPictures").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), picturesBefore);
  EXPECT_FALSE(exists(folder));

  QDir().rmdir(data() + "/.Tavelin.lock");
  freshRun();
  App::current().Event_Open();
  EXPECT_EQ(messages, QStringList{"Tavelin was stopped, last time, before it had finished moving some files. It has "
                                  "put this right:\n\n" + folder + " is back where it was."});
  EXPECT_EQ(readFile(folder + "/05Face.png"), QByteArray(200000, 'p'));
}

// With no record waiting, a start without the lock says so all the same, and what that means.
TEST_F(StartUpTest, AStartThatCannotLockSaysSo) {
  QDir().mkpath(data() + "/.Tavelin.lock");
  App::current().Event_Open();
  expectCompleted();
  EXPECT_EQ(messages, QStringList{"Tavelin cannot lock its data folder " + data() + ". Something other than a plain "
                                  "file stands at " + data() + "/.Tavelin.lock, where Tavelin keeps its lock. Move it "
                                  "away, and the next start can lock the folder. So Tavelin cannot make sure that no "
                                  "other Tavelin uses these palettes at the same time. Should another one do so, the "
                                  "one that quits last saves its palettes and keeps the file the other saved aside "
                                  "under another name, telling you where."});
}

// Delete Palette stopped by a kill: after the next start the palette list and the folders
// agree. Pictures that had left the palette's folder mean the palette is deleted, and stays
// deleted until a save says so; pictures still in it mean the palette is kept. A change of the
// palettes file's metadata alone (by a sync client or a backup tool), of the file itself or
// behind a link, is no save since: the deletion still acts.
TEST_F(StartUpTest, ADeleteStoppedByAKillLeavesThePaletteListAndTheFoldersAgreeing) {
  const QString folder = data() + "/ButtonPictures/P01";
  const QString sent = homePath() + "/Desktop/DeletedPalettePictures/P01";
  const QString putRight = "Tavelin was stopped, last time, before it had finished moving some files. It has put this right:\n\n";
  const QString deleted = "The palette P01 (Work) is deleted, as you asked before Tavelin was stopped. Its pictures are at " +
                          sent + ".";
  struct Case {
    const char* name;
    EntryTree::Step killAt;  // the first such step of the move, or Note for no kill in the move
    bool across;
    QString told;
    bool linkedState = false;              // the palettes file kept through a link
    std::function<void(const QByteArray& state)> then = nullptr;  // done to it before the next start
  };
  const QString moved = putRight + deleted;
  const auto touched = [](const char* what, std::function<void(const QByteArray&)> change) {
    return std::make_pair(what, change);
  };
  const std::pair<const char*, std::function<void(const QByteArray&)>> metadataChanges[] = {
      touched("its mode changed", [](const QByteArray& state) { ::chmod(state.constData(), 0640); }),
      touched("read since", [](const QByteArray& state) {
        const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
        ::utimensat(AT_FDCWD, state.constData(), times, 0);
      }),
      touched("an attribute set", [](const QByteArray& state) {
        ASSERT_EQ(::setxattr(state.constData(), "user.synced", "yes", 3, 0), 0) << std::strerror(errno);
      }),
      touched("a hard link made and removed", [](const QByteArray& state) {
        ::link(state.constData(), (state + ".backup").constData());
        ::unlink((state + ".backup").constData());
      }),
  };
  const Case cases[] = {
      {"across file systems, killed while the palette's folder was removed after its copy had its name",
       EntryTree::Step::Remove, true, putRight + folder + " has been moved as asked: it is now " + sent + ".\n\n" + deleted},
      {"within one file system, killed once the folder had been moved", EntryTree::Step::Note, false, putRight + deleted},
      {"across file systems, killed in the copy", EntryTree::Step::Write, true,
       putRight + folder + " is back where it was.\n\nThe palette P01 (Work) is not deleted: Tavelin was stopped before "
                           "its pictures had left " + folder + ", so the palette and its pictures are kept."},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  for (const bool linkedState : {false, true})
    for (const auto& [what, change] : metadataChanges)
      all.push_back({what, EntryTree::Step::Note, false, moved, linkedState, change});
  for (const Case& c : all) {
    SCOPED_TRACE(std::string(c.name) + (c.linkedState ? ", the palettes file kept through a link" : ""));
    freshRun(true);
    QDir(homePath() + "/Desktop").removeRecursively();
    const QString synced = homePath() + "/Synced/PreserveState.txt";
    QDir(homePath() + "/Synced").removeRecursively();
    if (c.linkedState) {
      writeFile(synced, stateFileText({"Original", "Work"}).toUtf8());
      QDir().mkpath(data());
      QFile::link(synced, data() + "/PreserveState.txt");
    } else {
      writeFile(data() + "/PreserveState.txt", stateFileText({"Original", "Work"}).toUtf8());
    }
    writeFile(folder + "/05Face.png", QByteArray(200000, 'p'));
    writeFile(folder + "/07Mail.png", "mail");
    App::current().Event_Open();
    {
      ScopedMoveFault fault([&](EntryTree::Step step, const std::filesystem::path& from, const std::filesystem::path& to) {
        if (step == c.killAt && c.killAt != EntryTree::Step::Note) throw Killed{};
        return c.across ? acrossFileSystems(step, from, to) : 0;
      });
      try {
        PaletteDeletion::clearPictureFolder(App::current().appSupportFolder, FolderItem(homePath() + "/Desktop"), "P01");
      } catch (const Killed&) {
      }
    }
    const bool gone = c.killAt != EntryTree::Step::Write;
    if (c.then) c.then(QFile::encodeName(data() + "/PreserveState.txt"));

    // Killed again before any save: each start agrees with the folders, and frees the slot again.
    for (int start = 0; start < 2; ++start) {
      freshRun();
      App::current().Event_Open();
      EXPECT_EQ(messages, QStringList{start == 0 ? c.told : moved});
      EXPECT_EQ(KM::DP.at(1).s_Alias, gone ? KM::noneMark : "Work");
      EXPECT_EQ(KM::paletteActiveChange, gone);
      EXPECT_EQ(readFile((gone ? sent : folder) + "/05Face.png"), QByteArray(200000, 'p'));
      EXPECT_EQ(exists(folder), !gone);
      EXPECT_EQ(exists(sent), gone);
      // What the deletion made on the Desktop for its pictures goes again with a deletion undone.
      EXPECT_EQ(exists(homePath() + "/Desktop/DeletedPalettePictures"), gone);
      if (!gone) break;
    }
    if (!gone) continue;

    // The palette window's close saves the list without the palette: nothing is left to put right.
    freshRun();
    EXPECT_EQ(App::current().Run([] {
      auto* window = new winMain;
      window->setAttribute(Qt::WA_DeleteOnClose);
      window->show();
      QTimer::singleShot(0, window, &QWidget::close);
    }), 0);
    freshRun();
    App::current().Event_Open();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(KM::DP.at(1).s_Alias, KM::noneMark);
    EXPECT_FALSE(exists(data() + "/MovesInProgress"));
    EXPECT_EQ(QFileInfo(data() + "/PreserveState.txt").isSymLink(), c.linkedState);
  }
}

// A deletion is told only what the folders show. Pictures it had sent, taken away by the user
// since with the folder they were sent to, leave the palette deleted, said once a start with
// what is left of its folder, which stays; a folder in the palette folder's place that no birth
// time shows to be its own leaves the palette listed, and says so.
TEST_F(StartUpTest, ADeletionIsToldOnlyWhatTheFoldersShow) {
  const QString folder = data() + "/ButtonPictures/P01";
  const QString sentTo = homePath() + "/Desktop/DeletedPalettePictures";
  const QString putRight = "Tavelin was stopped, last time, before it had finished moving some files. It has put this right:\n\n";
  const auto deleteKilled = [&](const EntryTree::Fault& fault) {
    freshRun(true);
    QDir(homePath() + "/Desktop").removeRecursively();
    deletedThenKilled(fault, QByteArray(200000, 'p'));
  };
  {
    SCOPED_TRACE("DeletedPalettePictures removed after the copy had its name");
    deleteKilled([](EntryTree::Step step, const std::filesystem::path& from, const std::filesystem::path& to) {
      if (step == EntryTree::Step::Remove) throw Killed{};
      return acrossFileSystems(step, from, to);
    });
    const QString aside = folder + ".tavelin-moving";
    ASSERT_TRUE(exists(aside + "/07Mail.png"));
    QDir(sentTo).removeRecursively();
    const QString told = putRight + folder + " was being moved to " + sentTo + "/P01 when Tavelin was stopped; the copy "
                         "made there was whole, and " + sentTo + " has been removed since, with what it held. What is left "
                         "of " + folder + " stays at " + aside + ", and it may not be whole.\n\nThe palette P01 (Work) is "
                         "deleted, as you asked before Tavelin was stopped.";
    for (int start = 0; start < 2; ++start) {
      freshRun();
      App::current().Event_Open();
      EXPECT_EQ(messages, QStringList{told});
      EXPECT_EQ(KM::DP.at(1).s_Alias, KM::noneMark);
    }
    saveAsAtQuit();
    freshRun();
    App::current().Event_Open();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(aside)) << messages[0].toStdString();
    EXPECT_EQ(KM::DP.at(1).s_Alias, KM::noneMark);
    EXPECT_FALSE(exists(data() + "/MovesInProgress"));
    EXPECT_EQ(readFile(aside + "/07Mail.png"), "mail");
  }
  {
    SCOPED_TRACE("DeletedPalettePictures removed after the kill, on the data folder's own disk");
    deleteKilled({});
    ASSERT_TRUE(exists(sentTo + "/P01/07Mail.png"));
    QDir(sentTo).removeRecursively();
    freshRun();
    App::current().Event_Open();
    EXPECT_EQ(messages, QStringList{putRight + folder + " was being moved to " + sentTo + "/P01 when Tavelin was "
                                    "stopped, and it is no longer where it was; " + sentTo + " has been removed since, "
                                    "with what it held. Nothing of it is left at " + folder + ".\n\nThe palette P01 "
                                    "(Work) is deleted, as you asked before Tavelin was stopped."});
    EXPECT_EQ(KM::DP.at(1).s_Alias, KM::noneMark);
  }
  {
    SCOPED_TRACE("on a disk without birth times, a folder made since in the freed slot's place under the number");
    ScopedNoBirthTimes noBirthTimes;
    deleteKilled({});
    ASSERT_EQ(KM::DP.at(1).s_Alias, KM::noneMark);
    // Button Pictures makes the folder for a palette in the freed slot; it takes the number.
    QDir().mkpath(folder);
    const QString record = data() + "/MovesInProgress/move-1.txt";
    QByteArray bytes = readFile(record);
    const qsizetype at = bytes.indexOf("\nsource ") + 8;
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    bytes.replace(at, bytes.indexOf('\n', at) - at,
                  QByteArray::number(static_cast<qulonglong>(st.st_dev)) + ":" +
                      QByteArray::number(static_cast<qulonglong>(st.st_ino)) + ":0");
    writeFile(record, bytes);
    freshRun();
    App::current().Event_Open();
    EXPECT_EQ(messages, QStringList{putRight + "The palette P01 (Work) stays listed. Tavelin was stopped while it moved its "
                                               "pictures from " + folder + " to " + sentTo + "/P01, and this disk keeps "
                                               "no birth times, so the folder at " + folder + " cannot be shown to hold "
                                               "them rather than being one made there since."});
    EXPECT_EQ(KM::DP.at(1).s_Alias, "Work");
    EXPECT_EQ(readFile(sentTo + "/P01/07Mail.png"), "mail");
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_FALSE(exists(data() + "/MovesInProgress"));
  }
}

// A deletion's record acts only on the palettes it was written against, and once: after the save
// that followed the start that finished it, a record found again (restored from a copy, or left
// by a save that could not remove it) never frees the palette made since in the freed slot, nor
// gives it the deleted one's pictures. It is told once, with where the pictures are or its path.
TEST_F(StartUpTest, ADeletionsRecordNeverActsAfterTheSaveThatFollowedIt) {
  const QString record = data() + "/MovesInProgress/move-1.txt";
  const QString sent = homePath() + "/Desktop/DeletedPalettePictures/P01";
  const QString putRight = "Tavelin was stopped, last time, before it had finished moving some files. It has put "
                           "this right:\n\n";
  const QString savedSince = putRight + "The palette P01 (Work) was being deleted when Tavelin was stopped, and the "
                             "palettes were saved since, so they stay as saved. Its pictures stay at " + sent +
                             ": should you want them in a palette again, move them there by hand.";
  // The save fails at these steps on the deletion's record.
  const auto failing = [&](std::vector<EntryTree::Step> steps) {
    const std::filesystem::path file = QFile::encodeName(record).toStdString();
    return [=](EntryTree::Step step, const std::filesystem::path& at, const std::filesystem::path&) {
      return at == file && std::find(steps.begin(), steps.end(), step) != steps.end() ? EIO : 0;
    };
  };
  const QString settled = putRight + record + ", the record of the deletion of the palette P01 (Work), was settled "
                          "at an earlier start, which could not remove it. Tavelin never acts on it again. It has been "
                          "removed now.";
  struct Case {
    const char* name;
    EntryTree::Fault atTheSave;
    bool restored;  // from a copy taken before the start that finished the deletion
    QString told;
    bool stateAsDeleted = false;  // the palettes file put back as the Delete saw it, byte for byte
  };
  const Case cases[] = {
      {"restored from a copy", {}, true, savedSince},
      {"left by a save that could not remove it", failing({EntryTree::Step::Remove}), false, settled},
      {"left by a save that could not remove it, the palettes file put back as the Delete saw it",
       failing({EntryTree::Step::Remove}), false, settled, true},
      {"left by a save that could neither mark it settled nor remove it",
       failing({EntryTree::Step::Note, EntryTree::Step::Remove}), false, savedSince},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshRun(true);
    QDir(homePath() + "/Desktop").removeRecursively();
    QFile::remove(homePath() + "/record-copy.txt");
    deletedThenKilled();
    const QByteArray asDeleted = readFile(data() + "/PreserveState.txt");
    if (c.restored) QFile::copy(record, homePath() + "/record-copy.txt");
    // A start finishes the deletion; a new palette takes the freed slot, and the quit saves.
    freshRun();
    App::current().Event_Open();
    ASSERT_EQ(KM::DP.at(1).s_Alias, KM::noneMark);
    KM::CreateNewPalette("Work");
    ASSERT_EQ(KM::DP.at(1).s_Alias, "Work");
    KM::DP.at(1).a_Btn->at(3).Tip = "the new palette's own";
    KM::paletteContentChange = true;
    {
      ScopedMoveFault fault(c.atTheSave);
      saveAsAtQuit();
    }
    EXPECT_EQ(exists(record), !c.restored);
    if (c.restored) {
      QDir().mkpath(data() + "/MovesInProgress");
      QFile::copy(homePath() + "/record-copy.txt", record);
    }
    if (c.stateAsDeleted) writeFile(data() + "/PreserveState.txt", asDeleted);

    for (int start = 0; start < 2; ++start) {
      freshRun();
      App::current().Event_Open();
      expectCompleted();
      EXPECT_EQ(messages, start == 0 ? QStringList{c.told} : QStringList{});
      EXPECT_EQ(KM::DP.at(1).s_Alias, "Work");
      EXPECT_EQ(KM::DP.at(1).a_Btn->at(3).Tip, c.stateAsDeleted ? QString() : "the new palette's own");
      EXPECT_FALSE(exists(data() + "/MovesInProgress"));
      EXPECT_FALSE(exists(data() + "/ButtonPictures/P01"));
      EXPECT_EQ(readFile(sent + "/05Face.png"), "face");
      EXPECT_EQ(readFile(sent + "/07Mail.png"), "mail");
    }
  }
}

// A save stopped after its new file was written, before it took the state file's name: the
// palettes stay as last saved, and the next start removes what the save left.
TEST_F(StartUpTest, WhatASaveStoppedHalfWayLeftIsRemovedAtTheNextStart) {
  App::current().Event_Open();
  saveAsAtQuit();
  const QByteArray saved = readFile(data() + "/PreserveState.txt");
  KM::paleAlias = "Renamed";
  KM::paletteContentChange = true;
  {
    ScopedMoveFault fault([](EntryTree::Step step, const std::filesystem::path&, const std::filesystem::path& to) {
      if (step == EntryTree::Step::Rename && to.filename() == "PreserveState.txt") throw Killed{};
      return 0;
    });
    EXPECT_THROW(saveAsAtQuit(), Killed);
  }
  const QString left = data() + "/PreserveState.txt.tavelin-save";
  ASSERT_TRUE(exists(left));

  freshRun();
  App::current().Event_Open();

  expectCompleted();
  EXPECT_EQ(messages, QStringList{"When Tavelin was stopped last time, it was saving the palettes:\n\nAn unfinished "
                                  "save of the palettes was left at " + left +
                                  "; it has been removed, and the palettes are as they were last saved."});
  EXPECT_FALSE(exists(left));
  EXPECT_EQ(readFile(data() + "/PreserveState.txt"), saved);
  EXPECT_EQ(KM::paleAlias, "Original");
  EXPECT_FALSE(exists(data() + "/MovesInProgress"));
}

// A copy of a linked palettes file that cannot be loaded, stopped half way: the next start removes
// what was copied of it, and copies it again.
TEST_F(StartUpTest, AStoppedCopyOfALinkedFileThatCannotBeLoadedIsPutRight) {
  const QByteArray cut = stateFileText({"Original", "Work"}).toUtf8().left(3000);
  const QString target = homePath() + "/Sync/PreserveState.txt";
  writeFile(target, cut);
  QDir().mkpath(data());
  ASSERT_TRUE(QFile::link(target, data() + "/PreserveState.txt"));
  {
    ScopedMoveFault fault([](EntryTree::Step step, const std::filesystem::path&, const std::filesystem::path&) {
      if (step == EntryTree::Step::Write) throw Killed{};
      return 0;
    });
    EXPECT_THROW(App::current().Event_Open(), Killed);
  }
  const auto copies = [&] { return QDir(data()).entryList({"PreserveState-unreadable-*"}, QDir::AllEntries); };
  ASSERT_EQ(copies().size(), 1);
  ASSERT_TRUE(copies()[0].endsWith(".tavelin-copy")) << copies()[0].toStdString();
  const QString unfinished = data() + "/" + copies()[0];

  freshRun();
  App::current().Event_Open();

  expectCompleted();
  ASSERT_EQ(copies().size(), 1);
  EXPECT_EQ(readFile(data() + "/" + copies()[0]), cut);
  EXPECT_FALSE(exists(data() + "/MovesInProgress"));
  EXPECT_FALSE(exists(unfinished));
  EXPECT_TRUE(messages.join("\n").contains("the unfinished copy has been removed")) << messages.join("|").toStdString();
}

// The lock file and the folder of the records are the program's own: through a link there,
// start-up neither makes a lock file elsewhere nor reads, acts on or removes what it finds.
TEST_F(StartUpTest, TheLockAndTheRecordsAreNeverReachedThroughALink) {
  const QString outside = homePath() + "/elsewhere";
  const QString folder = data() + "/ButtonPictures/P01";
  writeFile(folder + "/05Face.png", QByteArray(200000, 'p'));
  MoveRecord::setDataFolder(std::filesystem::path(data().toStdString()));
  killedInTheCopy(folder);
  // The records, moved elsewhere, beside a file of the user's named like one.
  QDir().rename(data() + "/MovesInProgress", outside);
  writeFile(outside + "/move-5.txt", "");
  QFile::link(outside, data() + "/MovesInProgress");
  QFile::link(homePath() + "/lock", data() + "/.Tavelin.lock");
  const auto listing = [&] { return QDir(outside).entryList(QDir::Files); };
  const QStringList before = listing();
  const QByteArray record = readFile(outside + "/move-1.txt");

  App::current().Event_Open();

  expectCompleted();
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(readFile(outside + "/move-1.txt"), record);
  EXPECT_FALSE(QFileInfo::exists(homePath() + "/lock"));
  EXPECT_TRUE(QFileInfo(data() + "/MovesInProgress").isSymLink());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(data() + "/MovesInProgress, the folder of these records, cannot be read: it is a "
                                             "link, and Tavelin reads its records only in a folder of its own."))
      << messages[0].toStdString();
  EXPECT_TRUE(logLines.contains("App: Opening: could not lock " + data() + ", so a second Tavelin is not kept out: "
                                "Something other than a plain file stands at " + data() + "/.Tavelin.lock, where "
                                "Tavelin keeps its lock. Move it away, and the next start can lock the folder."))
      << logLines.join("|").toStdString();

  // No record of the save can be kept there, and the palettes are saved all the same.
  KM::paleAlias = "Renamed";
  KM::paletteContentChange = true;
  saveAsAtQuit();
  EXPECT_TRUE(readFile(data() + "/PreserveState.txt").contains("Renamed"));
  EXPECT_EQ(listing(), before);
}

// A move's record names the Desktop it was made for: once the user's settings name another,
// the next start still puts it right where its entries are.
TEST_F(StartUpTest, AMoveIsPutRightOnTheDesktopItWasMadeFor) {
  App::current().Event_Open();
  const QString folder = data() + "/ButtonPictures/P01";
  writeFile(folder + "/05Face.png", QByteArray(200000, 'p'));
  killedInTheCopy(folder);
  const QString deleted = homePath() + "/Desktop/DeletedPalettePictures";
  ASSERT_EQ(QDir(deleted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"P01.tavelin-copy"});
  setDesktopFolder(homePath() + "/Schreibtisch");

  freshRun();
  App::current().Event_Open();

  EXPECT_EQ(messages, QStringList{"Tavelin was stopped, last time, before it had finished moving some files. It has "
                                  "put this right:\n\n" + folder + " is back where it was."});
  EXPECT_EQ(readFile(folder + "/05Face.png"), QByteArray(200000, 'p'));
  EXPECT_EQ(QDir(deleted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
}

// A deletion's record that cannot be removed once the palette is shown kept: what was put
// right is still told, and the record is named; the next start only tells of it.
TEST_F(StartUpTest, ARecordThatCannotBeRemovedCostsNoneOfWhatIsTold) {
  writeFile(data() + "/PreserveState.txt", stateFileText({"Original", "Work"}).toUtf8());
  const QString folder = data() + "/ButtonPictures/P01";
  writeFile(folder + "/05Face.png", QByteArray(200000, 'p'));
  App::current().Event_Open();
  {
    int writes = 0;
    ScopedMoveFault fault([&](EntryTree::Step step, const std::filesystem::path& from, const std::filesystem::path& to) {
      if (step == EntryTree::Step::Write && ++writes == 2) throw Killed{};
      return acrossFileSystems(step, from, to);
    });
    EXPECT_THROW(PaletteDeletion::clearPictureFolder(App::current().appSupportFolder, FolderItem(homePath() + "/Desktop"), "P01"),
                 Killed);
  }
  const QStringList records = QDir(data() + "/MovesInProgress").entryList(QDir::Files);
  ASSERT_EQ(records.size(), 1);

  freshRun();
  {
    ScopedMoveFault fault([](EntryTree::Step step, const std::filesystem::path& from, const std::filesystem::path&) {
      return step == EntryTree::Step::Remove && from.parent_path().filename() == "MovesInProgress" ? EIO : 0;
    });
    App::current().Event_Open();
  }

  expectCompleted();
  EXPECT_EQ(messages, QStringList{"Tavelin was stopped, last time, before it had finished moving some files. It has put "
                                  "this right:\n\n" + folder + " is back where it was.\n\nThe palette P01 (Work) is not "
                                  "deleted: Tavelin was stopped before its pictures had left " + folder +
                                  ", so the palette and its pictures are kept.\n\nSome files that Tavelin was moving when "
                                  "it was stopped are not yet where they belong:\n\nCould not remove the record " + data() +
                                  "/MovesInProgress/" + records[0] + ": Input/output error."});
  EXPECT_EQ(KM::DP.at(1).s_Alias, "Work");
  EXPECT_EQ(readFile(folder + "/05Face.png"), QByteArray(200000, 'p'));

  // Marked settled before its removal was tried: a later start only tells, with its path, and
  // removes it.
  freshRun();
  App::current().Event_Open();
  EXPECT_EQ(messages, QStringList{"Tavelin was stopped, last time, before it had finished moving some files. It has put "
                                  "this right:\n\n" + data() + "/MovesInProgress/" + records[0] + ", the record of the "
                                  "deletion of the palette P01, was settled at an earlier start, which could not remove "
                                  "it. Tavelin never acts on it again. It has been removed now."});
  EXPECT_FALSE(exists(data() + "/MovesInProgress"));
  EXPECT_EQ(KM::DP.at(1).s_Alias, "Work");
  EXPECT_EQ(readFile(folder + "/05Face.png"), QByteArray(200000, 'p'));
}
