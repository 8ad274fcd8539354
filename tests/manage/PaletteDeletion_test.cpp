#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>

#include "ManageFixture.h"
#include "files/RuntimeException.h"
#include "manage/PaletteDeletion.h"
#include "platform/UserFolders.h"
#include "support/MoveFaults.h"

namespace {

const QString kQuestion = QStringLiteral(
    "Are you sure that you want to delete a palette? Understand that you may want to remove some Keyboard "
    "Maestro macro that is associated with it.");

using PaletteDeletionTest = ManageTest;

}  // namespace

TEST_F(PaletteDeletionTest, OfferedOnlyWithAnotherLivePaletteAndNotForTheFirst) {
  struct Case {
    const char* name;
    QStringList aliases;  // after P00 "Original"
    qint64 current;
    bool allowed;
  };
  const Case cases[] = {
      {"first palette current", {"Work"}, 0, false},
      {"only live palette", {KM::noneMark}, 0, false},
      {"another current, a freed slot beside", {"Work", KM::noneMark}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KM::resetToInitialValues();
    KM::MakeAlphabetShortcuts();
    makeStore(c.aliases, c.current);
    EXPECT_EQ(PaletteDeletion::allowed(), c.allowed);
  }
  // Every other slot freed (a hand-edited first slot included): the current one is the last.
  KM::DP.at(0).s_Alias = KM::noneMark;
  EXPECT_FALSE(PaletteDeletion::allowed());
}

TEST_F(PaletteDeletionTest, PictureFolderIsRemovedOnlyWhenEmptyElseKeptOnTheDesktop) {
  const QString deleted = desktop + "/DeletedPalettePictures";
  struct Case {
    const char* name;
    std::function<void()> before;
    QStringList pictures;  // ButtonPictures afterwards
    QStringList desktop;   // the Desktop afterwards
    EntryTree::Fault refusal = {};  // the disk refuses the deletion: what was made for it goes again
  };
  const QString linked = homePath() + "/Linked";
  const std::filesystem::path folder = QFile::encodeName(pictures()).toStdString();
  const auto unlisted = [&](EntryTree::Step step, const std::filesystem::path& at, const std::filesystem::path&) {
    return step == EntryTree::Step::List && at == folder ? EIO : 0;
  };
  // The Desktop on another disk, and the picture cannot be read for the copy.
  const auto unreadAcross = [](EntryTree::Step step, const std::filesystem::path& from, const std::filesystem::path& to) {
    return step == EntryTree::Step::Copy && from.filename() == "00.png" ? EIO : acrossFileSystems(step, from, to);
  };
  const Case cases[] = {
      {"no folder", [] {}, {}, {}},
      {"empty folder", [&] { QDir().mkpath(pictures()); }, {}, {}},
      // Whether it holds anything is unknown: it is not removed, and the move that would list
      // it fails.
      {"empty folder that cannot be listed", [&] { QDir().mkpath(pictures()); }, {"P05/"}, {}, unlisted},
      {"a picture that cannot be read, the Desktop made for it",
       [&] {
         QDir(desktop).removeRecursively();
         writeFile(pictures() + "/00.png", "unread");
       },
       {"P05/", "P05/00.png"},
       {},
       unreadAcross},
      {"a picture that cannot be read, a palette of that name deleted before",
       [&] {
         writeFile(deleted + "/P05/00.png", "first");
         writeFile(pictures() + "/00.png", "unread");
       },
       {"P05/", "P05/00.png"},
       {"DeletedPalettePictures/", "DeletedPalettePictures/P05/", "DeletedPalettePictures/P05/00.png"},
       unreadAcross},
      // A link the user made is never removed, empty or not: it goes as a link.
      {"a link to an empty folder",
       [&] {
         QDir().mkpath(linked);
         QFile::link(linked, pictures());
       },
       {},
       {"DeletedPalettePictures/", "DeletedPalettePictures/P05/"}},
      {"a link to a folder on a drive that is not there now",
       [&] { QFile::link(homePath() + "/Away", pictures()); },
       {},
       {"DeletedPalettePictures/", "DeletedPalettePictures/P05"}},
      {"only a hidden file", [&] { writeFile(pictures() + "/.DS_Store", "x"); }, {},
       {"DeletedPalettePictures/", "DeletedPalettePictures/P05/", "DeletedPalettePictures/P05/.DS_Store"}},
      {"pictures and a subfolder",
       [&] {
         picture(pictures() + "/00.png", Qt::red);
         QDir().mkpath(pictures() + "/old");
       },
       {},
       {"DeletedPalettePictures/", "DeletedPalettePictures/P05/", "DeletedPalettePictures/P05/00.png",
        "DeletedPalettePictures/P05/old/"}},
      {"another palette's folder stays", [&] { writeFile(pictures("P04") + "/00.png", "four"); },
       {"P04/", "P04/00.png"}, {}},
      {"a link to nothing under the palette's name",
       [&] {
         QDir().mkpath(deleted);
         QFile::link(homePath() + "/gone", deleted + "/P05");
         writeFile(pictures() + "/00.png", "second");
       },
       {},
       {"DeletedPalettePictures/", "DeletedPalettePictures/250307_090503P05/",
        "DeletedPalettePictures/250307_090503P05/P05/", "DeletedPalettePictures/250307_090503P05/P05/00.png",
        "DeletedPalettePictures/P05"}},
      {"a palette of that name deleted before",
       [&] {
         writeFile(deleted + "/P05/00.png", "first");
         writeFile(pictures() + "/00.png", "second");
       },
       {},
       {"DeletedPalettePictures/", "DeletedPalettePictures/250307_090503P05/",
        "DeletedPalettePictures/250307_090503P05/P05/", "DeletedPalettePictures/250307_090503P05/P05/00.png",
        "DeletedPalettePictures/P05/", "DeletedPalettePictures/P05/00.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(data).removeRecursively();
    QDir(desktop).removeRecursively();
    QDir().mkpath(data + "/ButtonPictures");
    QDir().mkpath(desktop);
    c.before();
    const bool desktopStood = QFileInfo::exists(desktop);
    const ScopedMoveFault fault(c.refusal);
    if (c.refusal) {
      EXPECT_THROW(PaletteDeletion::clearPictureFolder(FolderItem(data), UserFolders::desktop(), "P05"), IOException);
    } else {
      PaletteDeletion::clearPictureFolder(FolderItem(data), UserFolders::desktop(), "P05");
    }
    EXPECT_EQ(listing(data + "/ButtonPictures").join(" "), c.pictures.join(" "));
    EXPECT_EQ(listing(desktop).join(" "), c.desktop.join(" "));
    EXPECT_EQ(QFileInfo::exists(desktop), desktopStood);
  }
  EXPECT_TRUE(QFileInfo(linked).isDir());
  // The earlier folder is untouched beside the later one.
  EXPECT_EQ(readFile(deleted + "/P05/00.png"), "first");
  EXPECT_EQ(readFile(deleted + "/250307_090503P05/P05/00.png"), "second");
}

TEST_F(PaletteDeletionTest, ConfirmedDeleteFreesTheSlotAndShowsTheFirstPalette) {
  picture(pictures() + "/00.png", Qt::red);
  KM::aBtn->at(3).Tip = "edited";
  ConfirmationAnswer ok(true);
  EXPECT_TRUE(PaletteDeletion::confirmAndDelete());
  EXPECT_EQ(ok.asked, 1);
  EXPECT_EQ(ok.message, kQuestion);
  EXPECT_EQ(ok.title, "OK or Cancel");
  EXPECT_TRUE(ok.cancelIsDefault);

  const PaletteRecord& freed = KM::DP.at(5);
  EXPECT_EQ(KM::DP.size(), 6u);
  EXPECT_EQ(freed.s_Name, "P05");
  EXPECT_EQ(freed.s_Alias, KM::noneMark);
  EXPECT_EQ(freed.s_WinTitle, "KM P05");
  EXPECT_EQ(freed.i_NumRows, 10);
  EXPECT_EQ(freed.i_NumColumns, 10);
  ASSERT_TRUE(freed.complete());
  EXPECT_EQ(freed.a_Btn->at(3).Tip, "");
  EXPECT_EQ(freed.a_Btn->at(3).Shortcut, "d");

  EXPECT_EQ(KM::idxCP, 0);
  EXPECT_EQ(KM::aBtn, KM::DP.at(0).a_Btn);
  EXPECT_EQ(KM::paleName, "P00");
  EXPECT_EQ(KM::paleAlias, "Original");
  EXPECT_TRUE(KM::paletteActiveChange);
  EXPECT_FALSE(KM::paletteContentChange);
  EXPECT_EQ(view.calls, (QStringList{"erase", "redraw", "title:KM Palette", "tip:Original", "number:P00"}));
  EXPECT_FALSE(QFileInfo::exists(pictures()));
  EXPECT_TRUE(QFileInfo::exists(desktop + "/DeletedPalettePictures/P05/00.png"));
}

// A refusal of the disk's or of the user's settings is told, as no fault of the program's, and
// leaves everything as it was, the Desktop included.
TEST_F(PaletteDeletionTest, DeclinedOrRefusedDeleteChangesNothing) {
  picture(pictures() + "/00.png", Qt::red);
  const QStringList before = listing(homePath());
  const QString notDeleted = "The palette P05 is not deleted, and nothing has changed. ";
  const auto unchanged = [&] {
    EXPECT_EQ(KM::idxCP, 5);
    EXPECT_EQ(KM::DP.at(5).s_Alias, "Rubus");
    EXPECT_EQ(KM::paleAlias, "Rubus");
    EXPECT_EQ(KM::aBtn, KM::DP.at(5).a_Btn);
    EXPECT_FALSE(KM::paletteActiveChange);
    EXPECT_TRUE(view.calls.isEmpty());
  };
  {
    ConfirmationAnswer cancel(false);
    EXPECT_FALSE(PaletteDeletion::confirmAndDelete());
    EXPECT_EQ(cancel.asked, 1);
    unchanged();
    EXPECT_EQ(listing(homePath()), before);
  }
  ConfirmationAnswer ok(true);
  {
    // The palettes file, against which the deletion is recorded, cannot be read: nothing is
    // made before the deletion is refused.
    writeFile(data + "/PreserveState.txt", "[]");
    const std::filesystem::path state = QFile::encodeName(data + "/PreserveState.txt").toStdString();
    const ScopedMoveFault fault([&](EntryTree::Step step, const std::filesystem::path& at, const std::filesystem::path&) {
      return step == EntryTree::Step::Open && at == state ? EIO : 0;
    });
    const QStringList homeBefore = listing(homePath());
    messages.clear();
    EXPECT_FALSE(PaletteDeletion::confirmAndDelete());
    EXPECT_EQ(messages, QStringList{"The palette P05 is not deleted: the palettes file, against which the deletion is "
                                    "recorded, cannot be read now. Could not read " +
                                    data + "/PreserveState.txt: Input/output error."});
    unchanged();
    EXPECT_EQ(listing(homePath()), homeBefore);
    QFile::remove(data + "/PreserveState.txt");
  }
  {
    // The Desktop on another file system, and ButtonPictures will not let the folder go: the
    // palette keeps every picture, and nothing reaches the Desktop, not even a folder for them.
    const ScopedMoveFault fault([](EntryTree::Step step, const std::filesystem::path& from, const std::filesystem::path& to) {
      return withinFolder(step, from, to) ? EACCES : acrossFileSystems(step, from, to);
    });
    messages.clear();
    EXPECT_FALSE(PaletteDeletion::confirmAndDelete());
    EXPECT_EQ(messages, QStringList{notDeleted + pictures() +
                                    " cannot be taken out of its folder, so it is not moved: Permission denied."});
    unchanged();
    EXPECT_EQ(listing(pictures()), QStringList{"00.png"});
    EXPECT_EQ(listing(desktop), QStringList{});
  }
  {
    // The Desktop set by a path that is not text: nothing is made under another name.
    setDesktopNotText();
    const QStringList homeBefore = listing(homePath());
    messages.clear();
    EXPECT_FALSE(PaletteDeletion::confirmAndDelete());
    EXPECT_EQ(messages, QStringList{notDeleted + "The Desktop is set to " + homePath() +
                                    "/B\\xFCro, a path that is not valid UTF-8 text, so Tavelin cannot name it. "
                                    "Nothing is moved there: every file stays where it is."});
    unchanged();
    EXPECT_EQ(listing(homePath()), homeBefore);
    QDir(QFile::decodeName(qgetenv("XDG_CONFIG_HOME"))).removeRecursively();
  }
  // The deleted-pictures folder's name is taken by a plain file: the move cannot happen.
  writeFile(desktop + "/DeletedPalettePictures", "in the way");
  messages.clear();
  EXPECT_FALSE(PaletteDeletion::confirmAndDelete());
  EXPECT_EQ(messages, QStringList{notDeleted + desktop + "/DeletedPalettePictures is not a folder."});
  unchanged();
  QStringList expected = before + QStringList{"Desktop/DeletedPalettePictures"};
  expected.sort();
  EXPECT_EQ(listing(homePath()).join(" "), expected.join(" "));
  EXPECT_EQ(readFile(desktop + "/DeletedPalettePictures"), "in the way");
  EXPECT_TRUE(logLines.isEmpty()) << logLines.join("\n").toStdString();
}

// A refused move that could not put everything back says where each part is, never that nothing
// has changed.
TEST_F(PaletteDeletionTest, ARefusalThatLeftAPartOfTheMoveSaysWhereItIs) {
  picture(pictures() + "/00.png", Qt::red);
  int within = 0;
  const ScopedMoveFault fault([&](EntryTree::Step step, const std::filesystem::path& from, const std::filesystem::path& to) {
    if (step == EntryTree::Step::Copy && from.filename() == "00.png") return EIO;
    if (withinFolder(step, from, to) && ++within == 2) return EACCES;  // the folder's name back
    return acrossFileSystems(step, from, to);
  });
  ConfirmationAnswer ok(true);
  EXPECT_FALSE(PaletteDeletion::confirmAndDelete());
  EXPECT_EQ(messages, QStringList{"The palette P05 is not deleted. " + pictures() +
                                  " could not get its name back and stands as " + pictures() +
                                  ".tavelin-moving: Permission denied."});
  EXPECT_EQ(KM::idxCP, 5);
  EXPECT_TRUE(logLines.isEmpty());
}

// A place on the way to the pictures, or to where they go, that cannot be reached now is not an
// absent one: the Delete is refused and names it, with where a link leads; nothing is made, and
// the pictures stay whole where they are.
TEST_F(PaletteDeletionTest, APlaceThatCannotBeReachedNowRefusesTheDelete) {
  const QString away = homePath() + "/Away";  // a drive that is not mounted now
  const QString drive = homePath() + "/Drive";  // where the pictures really are
  const QString notDeleted = "The palette P05 is not deleted, and nothing has changed. ";
  const QString untilReached = " Delete the palette once that can be reached.";
  const QString missing = ", which cannot be reached now: No such file or directory.";
  const auto linkAway = [&](const QString& place, const QString& target) {
    QDir(place).removeRecursively();
    ASSERT_TRUE(QFile::link(target, place));
  };
  struct Case {
    const char* name;
    std::function<void()> before;
    QString why;
    EntryTree::Fault fault = {};
  };
  const std::filesystem::path buttonPictures = QFile::encodeName(data + "/ButtonPictures").toStdString();
  const Case cases[] = {
      {"ButtonPictures a link to a drive that is away",
       [&] {
         QDir().rename(data + "/ButtonPictures", drive + "/Pictures");
         linkAway(data + "/ButtonPictures", away + "/Pictures");
       },
       data + "/ButtonPictures is a link to " + away + "/Pictures" + missing},
      {"the data folder a link to a drive that is away",
       [&] {
         QDir().rename(data, drive + "/data");
         linkAway(data, away + "/data");
       },
       data + " is a link to " + away + "/data" + missing},
      {"ButtonPictures cannot be looked at", [] {},
       "Could not look at " + data + "/ButtonPictures: Input/output error.",
       [&](EntryTree::Step step, const std::filesystem::path& at, const std::filesystem::path&) {
         return step == EntryTree::Step::Open && at == buttonPictures ? EIO : 0;
       }},
      {"the Desktop a link to a drive that is away", [&] { linkAway(desktop, away + "/Desktop"); },
       desktop + " is a link to " + away + "/Desktop" + missing},
      {"DeletedPalettePictures a link to a drive that is away",
       [&] { linkAway(desktop + "/DeletedPalettePictures", away + "/Deleted"); },
       desktop + "/DeletedPalettePictures is a link to " + away + "/Deleted" + missing},
  };
  ConfirmationAnswer ok(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& folder : {data, desktop, drive})
      if (!QFile::remove(folder)) QDir(folder).removeRecursively();  // a link as the link
    picture(pictures() + "/00.png", Qt::red);
    QDir().mkpath(desktop);
    QDir().mkpath(drive);
    c.before();
    const QStringList before = listing(homePath());
    messages.clear();
    {
      const ScopedMoveFault fault(c.fault);
      EXPECT_FALSE(PaletteDeletion::confirmAndDelete());
    }
    EXPECT_EQ(messages, QStringList{notDeleted + c.why + untilReached});
    EXPECT_EQ(KM::idxCP, 5);
    EXPECT_EQ(KM::DP.at(5).s_Alias, "Rubus");
    EXPECT_FALSE(KM::paletteActiveChange);
    EXPECT_EQ(listing(homePath()), before);
    EXPECT_FALSE(QFileInfo::exists(away));
  }
  EXPECT_TRUE(logLines.isEmpty()) << logLines.join("\n").toStdString();
}
