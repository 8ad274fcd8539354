#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "common/FileTools.h"
#include "files/EntryTree.h"
#include "files/RuntimeException.h"
#include "manage/PaletteDeletion.h"
#include "moves/EntryMove.h"
#include "moves/MoveRecord.h"
#include "moves/MoveRecovery.h"
#include "moves/MoveRename.h"
#include "support/MoveFaults.h"
#include "support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using EntryTree::Step;

void writeBytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

bool stands(const fs::path& p) { return fs::exists(fs::symlink_status(p)); }

// A file as a failed comparison shows it: short bytes as they are, long ones by size and hash.
std::string fileText(const std::string& bytes) {
  if (bytes.size() < 100) return "file " + bytes;
  return "file of " + std::to_string(bytes.size()) + " bytes hashed " + std::to_string(std::hash<std::string>{}(bytes));
}

const std::string kFace(150000, 'p');

// Every entry below the root by its own name: a file as its bytes, a folder as such, a link
// by where it leads, inside the tree or out of it, so that a tree reads the same wherever
// it stands.
std::map<std::string, std::string> contentOf(const fs::path& root) {
  std::map<std::string, std::string> out;
  if (!stands(root)) return out;
  // A link's own place, not where it leads.
  const fs::path realRoot = fs::weakly_canonical(root.parent_path()) / root.filename();
  const auto describe = [&](const fs::path& p) -> std::string {
    const fs::file_status st = fs::symlink_status(p);
    if (fs::is_symlink(st)) {
      const fs::path target = fs::read_symlink(p);
      const fs::path leads = fs::weakly_canonical(target.is_absolute() ? target : p.parent_path() / target);
      const fs::path inside = leads.lexically_relative(realRoot);
      if (!inside.empty() && *inside.begin() != "..") return "link inside " + inside.native();
      return "link out to " + leads.native();
    }
    if (fs::is_directory(st)) return "folder";
    std::ifstream in(p, std::ios::binary);
    return fileText(std::string(std::istreambuf_iterator<char>(in), {}));
  };
  out[""] = describe(root);
  if (fs::is_directory(fs::symlink_status(root)))
    for (const auto& entry : fs::recursive_directory_iterator(root))
      out[entry.path().lexically_relative(root).native()] = describe(entry.path());
  return out;
}

// Every link below the root by its target as written: a folder put back has the links the
// user made, not ones rewritten for the move.
std::map<std::string, std::string> linkTargets(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_symlink()) out[entry.path().lexically_relative(root).native()] = fs::read_symlink(entry.path()).native();
  return out;
}

class MoveRecoveryTest : public TavelinTest {
 protected:
  void SetUp() override {
    TavelinTest::SetUp();
    root = fs::path(QFile::encodeName(homePath()).toStdString());
    records = root / "data/MovesInProgress";
    source = root / "data/ButtonPictures/P05";
    desktop = root / "Desktop";
    deleted = desktop / "DeletedPalettePictures/P05";
    MoveRecord::setDataFolder(root / "data");
  }
  void TearDown() override {
    EntryTree::setFault({});
    MoveRecord::setDataFolder({});
    // Qt cannot name a file whose name is not text: the test HOME is cleared here.
    fs::remove_all(root / "data");
    fs::remove_all(root / "Desktop");
    fs::remove_all(root / "other disk");
    TavelinTest::TearDown();
  }

  // A palette folder as the program keeps them, with a name that is not text, a subfolder,
  // links inside, out, and out and back in; beside it and at the Desktop, entries of the
  // user's that carry the names a move gives its own.
  void makeFixture() {
    // A run of its own: nothing this run's records reserved is left of an earlier one.
    MoveRecord::setDataFolder(root / "data");
    fs::remove_all(root / "data");
    fs::remove_all(root / "Desktop");
    writeBytes(root / "outside/ok64.png", "the user's picture");
    writeBytes(source / "05Face.png", kFace);
    writeBytes(source / "20caf\xe9.png", "latin-1 name");
    writeBytes(source / "old/06.png", "six");
    fs::create_symlink("05Face.png", source / "inner.png");
    fs::create_symlink("../../../outside/ok64.png", source / "28 rel.png");
    fs::create_symlink("../P05/05Face.png", source / "29 back.png");
    writeBytes(root / "data/ButtonPictures/P05.tavelin-moving", "the user's own");
    writeBytes(root / "data/PreserveState.txt", "the palettes");
    writeBytes(desktop / "P05.tavelin-copy", "the user's own too");
    writeBytes(desktop / "05Face.png", "already on the Desktop");
    fs::create_directories(desktop / "DeletedPalettePictures");
    // A folder of the program's, or the Desktop, that the user keeps elsewhere, with a link in its
    // place.
    fs::remove_all(root / "other disk");
    for (const fs::path& folder : {desktop / "DeletedPalettePictures", root / "data/ButtonPictures", desktop}) {
      if (folder.filename() != linkedFolder) continue;
      fs::create_directories(root / "other disk");
      fs::rename(folder, root / "other disk" / linkedFolder);
      fs::create_symlink(root / "other disk" / linkedFolder, folder);
    }
  }

  // Every entry that a move names for itself is gone; the user's like-named ones stay.
  void expectNoNameOfOurs() {
    const auto real = [](const fs::path& p) { return fs::weakly_canonical(p); };
    for (const fs::path& top : {root / "data", root / "Desktop", root / "other disk"}) {
      if (!stands(top)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(top)) {
        const std::string name = entry.path().filename().native();
        if (name.find("tavelin-") == std::string::npos) continue;
        EXPECT_TRUE(real(entry.path()) == real(root / "data/ButtonPictures/P05.tavelin-moving") ||
                    real(entry.path()) == real(desktop / "P05.tavelin-copy"))
            << entry.path();
      }
    }
    EXPECT_EQ(contentOf(root / "data/ButtonPictures/P05.tavelin-moving")[""], "file the user's own");
    EXPECT_EQ(contentOf(desktop / "P05.tavelin-copy")[""], "file the user's own too");
    EXPECT_EQ(contentOf(desktop / "05Face.png")[""], "file already on the Desktop");
    EXPECT_TRUE(!stands(records) || fs::is_empty(records));
  }

  // What the next start tells: every record is its own, so none is left alone.
  QStringList recover() {
    const MoveRecovery::Outcome outcome = MoveRecovery::recover(desktop);
    EXPECT_EQ(outcome.notActedOn, QStringList{});
    return outcome.putRight + outcome.stillLeft;
  }

  // Runs the step once whole, then once for each of its steps stopped there as a kill would
  // stop it, each time followed by the next start's recovery, itself stopped once part way
  // and run again. `check` gets what the user was told.
  void everyKill(const std::function<void()>& step, const EntryTree::Fault& base,
                 const std::function<void(const QStringList&)>& check) {
    makeFixture();
    int steps = 0;
    {
      ScopedMoveFault fault([&](Step s, const fs::path& a, const fs::path& b) {
        ++steps;
        return base ? base(s, a, b) : 0;
      });
      step();
    }
    EXPECT_TRUE(recover().isEmpty());
    ASSERT_GT(steps, 3);
    for (int k = 1; k <= steps; ++k) {
      SCOPED_TRACE("stopped before step " + std::to_string(k) + " of " + std::to_string(steps));
      makeFixture();
      int calls = 0;
      {
        ScopedMoveFault fault([&](Step s, const fs::path& a, const fs::path& b) {
          if (++calls == k) throw Killed{};
          return base ? base(s, a, b) : 0;
        });
        EXPECT_THROW(step(), Killed);
      }
      QStringList told;
      {
        int recoverySteps = 0;
        // Stopped at a step that changes something: a kill while it only looks loses nothing.
        ScopedMoveFault fault([&](Step s, const fs::path&, const fs::path&) {
          if (s != Step::List && s != Step::Open && s != Step::Read && ++recoverySteps == 1 + k % 4) throw Killed{};
          return 0;
        });
        try {
          told = recover();
        } catch (const Killed&) {
        }
      }
      const QStringList again = recover();
      if (!again.isEmpty()) told = again;
      expectNoNameOfOurs();
      check(told);
    }
  }

  // Delete Palette's move of P05 (or a plain move of the folder) to a Desktop on another file
  // system, killed in the middle of its copy.
  void killedInTheCopy(bool deletion = false) {
    makeFixture();
    int writes = 0;
    ScopedMoveFault fault([&](Step s, const fs::path& a, const fs::path& b) {
      if (s == Step::Write && ++writes == 2) throw Killed{};
      return acrossFileSystems(s, a, b);
    });
    if (deletion)
      EXPECT_THROW(PaletteDeletion::clearPictureFolder(FolderItem(QFile::decodeName((root / "data").c_str())),
                                                       FolderItem(QFile::decodeName(desktop.c_str())), "P05"),
                   Killed);
    else
      EXPECT_THROW(EntryMove::move(source, deleted), Killed);
  }

  fs::path root, records, source, desktop, deleted;
  std::string linkedFolder;  // the name of the folder makeFixture keeps elsewhere, if any
};

}  // namespace

// Delete Palette to a Desktop on another file system: whichever step the kill falls on, the
// next start leaves the palette folder whole in one place, under its own name.
TEST_F(MoveRecoveryTest, AFolderMovedAcrossFileSystemsEndsWholeInOnePlace) {
  makeFixture();
  const auto whole = contentOf(source);
  const auto links = linkTargets(source);
  int back = 0, moved = 0;
  everyKill([&] { EntryMove::move(source, deleted); }, acrossFileSystems, [&](const QStringList& told) {
    ASSERT_LE(told.size(), 1) << told.join("|").toStdString();
    const bool isBack = stands(source);
    EXPECT_NE(isBack, stands(deleted));
    EXPECT_EQ(contentOf(isBack ? source : deleted), whole);
    if (isBack) {
      EXPECT_EQ(linkTargets(source), links);
    }
    const QString where = QFile::decodeName(source.c_str());
    // Stopped before its record was made, the move had not begun.
    if (told.isEmpty()) EXPECT_TRUE(isBack);
    else EXPECT_EQ(told.front(), isBack ? where + " is back where it was."
                                   : where + " has been moved as asked: it is now " + QFile::decodeName(deleted.c_str()) + ".");
    ++(isBack ? back : moved);
  });
  EXPECT_GT(back, 0);
  EXPECT_GT(moved, 0);
}

// A single picture, a link and a move that finds its name taken, each stopped anywhere.
TEST_F(MoveRecoveryTest, AFileALinkAndANumberedMoveEndWholeInOnePlace) {
  const auto onePlace = [&](const fs::path& from, const fs::path& to, const std::string& content) {
    return [=](const QStringList& told) {
      EXPECT_LE(told.size(), 1) << told.join("|").toStdString();
      EXPECT_TRUE(!told.isEmpty() || stands(from));
      EXPECT_NE(stands(from), stands(to));
      EXPECT_EQ(contentOf(stands(from) ? from : to)[""], content);
    };
  };
  {
    SCOPED_TRACE("a picture");
    everyKill([&] { EntryMove::move(source / "05Face.png", desktop / "05 moved.png"); }, acrossFileSystems,
              onePlace(source / "05Face.png", desktop / "05 moved.png", fileText(kFace)));
  }
  {
    SCOPED_TRACE("a link");
    const std::string leads = "link out to " + fs::canonical(root / "outside/ok64.png").native();
    everyKill([&] { EntryMove::move(source / "28 rel.png", desktop / "28.png"); }, acrossFileSystems,
              onePlace(source / "28 rel.png", desktop / "28.png", leads));
  }
  {
    SCOPED_TRACE("a name taken at the Desktop");
    everyKill(
        [&] {
          FileTools::MoveRenameIfNecessary(FolderItem(QFile::decodeName((source / "05Face.png").c_str())),
                                           FolderItem(QFile::decodeName(desktop.c_str())));
        },
        acrossFileSystems, onePlace(source / "05Face.png", desktop / "1_05Face.png", fileText(kFace)));
  }
  // Where the file system has no rename that refuses an existing name (a network file system
  // answers EINVAL), a rename takes two steps, each in the record: a kill between them still
  // leaves the picture once, not under two names.
  {
    SCOPED_TRACE("a picture on a file system without a rename that refuses a name");
    everyKill([&] { EntryMove::move(source / "05Face.png", desktop / "05 moved.png"); },
              [](Step s, const fs::path&, const fs::path&) { return s == Step::Rename ? EINVAL : 0; },
              onePlace(source / "05Face.png", desktop / "05 moved.png", fileText(kFace)));
  }
  {
    SCOPED_TRACE("a picture to another file system, each rename in its folder in two steps");
    everyKill([&] { EntryMove::move(source / "05Face.png", desktop / "05 moved.png"); },
              [](Step s, const fs::path& a, const fs::path& b) {
                return s != Step::Rename ? 0 : betweenFolders(s, a, b) ? EXDEV : EINVAL;
              },
              onePlace(source / "05Face.png", desktop / "05 moved.png", fileText(kFace)));
  }
}

// A link the user keeps in place of "DeletedPalettePictures" or "ButtonPictures" (to a folder on
// another disk): a Delete or a Remove through it, stopped anywhere, ends whole in one place, as
// through a plain folder.
TEST_F(MoveRecoveryTest, MovesThroughLinkedFoldersEndWholeInOnePlace) {
  for (const char* folder : {"DeletedPalettePictures", "ButtonPictures", "Desktop"}) {
    SCOPED_TRACE(folder);
    linkedFolder = folder;
    makeFixture();
    const auto whole = contentOf(source);
    const auto onePlace = [&](const fs::path& from, const fs::path& to, const std::map<std::string, std::string>& content) {
      return [=](const QStringList& told) {
        EXPECT_LE(told.size(), 1) << told.join("|").toStdString();
        EXPECT_NE(stands(from), stands(to));
        EXPECT_EQ(contentOf(stands(from) ? from : to), content);
      };
    };
    for (const bool across : {true, false}) {
      SCOPED_TRACE(across ? "the palette's folder across file systems" : "the palette's folder within one");
      everyKill([&] { EntryMove::move(source, deleted); }, across ? EntryTree::Fault(acrossFileSystems) : EntryTree::Fault{},
                onePlace(source, deleted, whole));
    }
    SCOPED_TRACE("a picture across file systems");
    everyKill(
        [&] {
          fs::create_directories(deleted);
          EntryMove::move(source / "05Face.png", deleted / "05Face.png");
        },
        acrossFileSystems,
              onePlace(source / "05Face.png", deleted / "05Face.png", {{"", fileText(kFace)}}));
  }
}

// A link the user keeps at one of the program's folders, the Desktop itself included, removed or
// swapped for another between the kill and the next start: the deletion's record does not act
// through it, and names every entry under the program's own names that the move left, wherever
// it stands, the folder the link led to included; nothing is touched, and the user is told how
// the wait ends.
TEST_F(MoveRecoveryTest, ALinkChangedSinceTheMoveLeavesItsRecordAloneAndNamesWhatItLeft) {
  const auto text = [](const fs::path& p) { return QFile::decodeName(p.c_str()); };
  // Every entry under the program's names below the root, but the one of the user's at the
  // Desktop that no record names; a folder reached through a link is not gone into.
  const auto ownNamed = [&] {
    std::set<QString> found;
    for (const auto& entry : fs::recursive_directory_iterator(root))
      if (entry.path().filename().native().find(".tavelin-") != std::string::npos &&
          entry.path().parent_path().filename() != "Desktop")
        found.insert(text(entry.path()));
    return found;
  };
  const auto named = [](const QString& told) {
    const QString lead = " These entries under Tavelin's own names stay where they are: ";
    const qsizetype at = told.indexOf(lead);
    std::set<QString> out;
    if (at < 0) return out;
    const QString advice = ". Tavelin acts on this record once that link leads there again; you may also deal with "
                           "what it names yourself, and then delete the record.";
    EXPECT_TRUE(told.endsWith(advice)) << told.toStdString();
    for (const QString& name : told.mid(at + lead.size()).chopped(advice.size()).split(", ")) out.insert(name);
    return out;
  };
  for (const char* folder : {"DeletedPalettePictures", "ButtonPictures", "Desktop"}) {
    linkedFolder = folder;
    const fs::path link = linkedFolder == "Desktop"          ? desktop
                          : linkedFolder == "ButtonPictures" ? root / "data/ButtonPictures"
                                                             : desktop / "DeletedPalettePictures";
    const fs::path ledTo = root / "other disk" / linkedFolder;
    for (const bool placed : {false, true}) {
      for (const bool swapped : {true, false}) {
        SCOPED_TRACE(std::string(folder) + (placed ? ", killed once the copy had its name" : ", killed in the copy") +
                     (swapped ? ", the link swapped" : ", the link removed"));
        makeFixture();
        int writes = 0, removes = 0;
        {
          ScopedMoveFault fault([&](Step s, const fs::path& a, const fs::path& b) {
            if (!placed && s == Step::Write && ++writes == 2) throw Killed{};
            if (placed && s == Step::Remove && a.native().find(".tavelin-moving") != std::string::npos && ++removes == 3)
              throw Killed{};
            return acrossFileSystems(s, a, b);
          });
          EXPECT_THROW(PaletteDeletion::clearPictureFolder(FolderItem(text(root / "data")), FolderItem(text(desktop)), "P05"),
                       Killed);
        }
        const std::set<QString> left = ownNamed();
        ASSERT_GE(left.size(), 2u);
        fs::remove(link);
        if (swapped) {
          fs::create_directories(root / "third disk");
          fs::create_symlink(root / "third disk", link);
        }
        const auto everything = contentOf(root);
        const QString refusal =
            text(records / "move-1.txt") + " names " + text(link) +
            (swapped ? ", which is reached through a link that no longer leads to the folder it led to when the move "
                       "began, " + text(ledTo) + "; Tavelin does not follow it there."
                     : ", which was reached through a link that is no longer there; it led to " + text(ledTo) +
                           ", and Tavelin does not act there.");
        for (int start = 0; start < 2; ++start) {
          const MoveRecovery::Outcome o = MoveRecovery::recover(desktop);
          ASSERT_EQ(o.notActedOn.size(), 1);
          EXPECT_TRUE(o.notActedOn[0].startsWith(refusal)) << o.notActedOn[0].toStdString();
          EXPECT_EQ(named(o.notActedOn[0]), left) << o.notActedOn[0].toStdString();
          EXPECT_EQ(o.putRight + o.stillLeft, QStringList{});
          EXPECT_TRUE(o.deletions.empty());
          EXPECT_EQ(contentOf(root), everything);
        }
        fs::remove_all(root / "third disk");
      }
    }
  }
}

// A link the move went through that leads nowhere now, by the way it led (its disk away): the
// record waits, said to be out of reach, and acts once the disk is back.
TEST_F(MoveRecoveryTest, ALinkWhoseDiskIsAwayWaitsForIt) {
  const auto text = [](const fs::path& p) { return QFile::decodeName(p.c_str()); };
  for (const char* folder : {"DeletedPalettePictures", "ButtonPictures", "Desktop"}) {
    SCOPED_TRACE(folder);
    linkedFolder = folder;
    killedInTheCopy(true);
    const fs::path link = linkedFolder == "Desktop"          ? desktop
                          : linkedFolder == "ButtonPictures" ? root / "data/ButtonPictures"
                                                             : desktop / "DeletedPalettePictures";
    fs::rename(root / "other disk", root / "other disk away");
    const MoveRecovery::Outcome away = MoveRecovery::recover(desktop);
    EXPECT_EQ(away.putRight + away.stillLeft + away.notActedOn, QStringList{});
    ASSERT_EQ(away.deletions.size(), 1u);
    EXPECT_EQ(away.deletions[0].decision, MoveRecovery::Deletion::Decision::Waiting);
    EXPECT_EQ(away.deletions[0].why, text(link) + " cannot be reached now.");
    EXPECT_EQ(away.deletions[0].savedSince, false);
    fs::rename(root / "other disk away", root / "other disk");
    const MoveRecovery::Outcome back = MoveRecovery::recover(desktop);
    EXPECT_EQ(back.putRight, QStringList{text(source) + " is back where it was."});
    EXPECT_EQ(back.stillLeft + back.notActedOn, QStringList{});
    ASSERT_EQ(back.deletions.size(), 1u);
    EXPECT_EQ(back.deletions[0].decision, MoveRecovery::Deletion::Decision::Kept);
    EXPECT_EQ(contentOf(source)["05Face.png"], fileText(kFace));
  }
}

// Within one file system the folder goes in one rename, after its links were given targets
// that lead the same way from anywhere: a kill between leaves no link of ours behind.
TEST_F(MoveRecoveryTest, AFolderMovedWithinOneFileSystemLeavesNoRewrittenLinkBehind) {
  makeFixture();
  const auto whole = contentOf(source);
  const auto links = linkTargets(source);
  const auto onePlace = [&](const QStringList& told) {
    EXPECT_LE(told.size(), 1);
    EXPECT_NE(stands(source), stands(deleted));
    EXPECT_EQ(contentOf(stands(source) ? source : deleted), whole);
    if (stands(source)) {
      EXPECT_EQ(linkTargets(source), links);
    }
  };
  everyKill([&] { EntryMove::move(source, deleted); }, {}, onePlace);
  // A folder's rename where none refuses an existing name: an empty folder holds the name first.
  // (A link rewritten in one step replaces its old self, which any file system's rename does.)
  SCOPED_TRACE("on a file system without a rename that refuses a name");
  everyKill([&] { EntryMove::move(source, deleted); },
            [](Step s, const fs::path& a, const fs::path&) {
              return s == Step::Rename && !a.filename().native().starts_with(".tavelin-link") ? EINVAL : 0;
            },
            onePlace);
}

// Add Picture's copy never leaves a part of a file under its real name.
TEST_F(MoveRecoveryTest, AnUnfinishedCopyIsRemovedAndTheSourceStays) {
  const fs::path copied = root / "data/ButtonPictures/P06/05Face.png";
  everyKill(
      [&] {
        fs::create_directories(copied.parent_path());
        EntryMove::copy(source / "05Face.png", copied);
      },
      acrossFileSystems,
      [&](const QStringList&) {
        EXPECT_EQ(contentOf(source / "05Face.png")[""], fileText(kFace));
        if (stands(copied)) {
          EXPECT_EQ(contentOf(copied), contentOf(source / "05Face.png"));
        }
      });
}

// A record that the disk cannot take stops the move before its first step.
TEST_F(MoveRecoveryTest, AMoveWhoseRecordCannotBeWrittenChangesNothing) {
  makeFixture();
  const auto whole = contentOf(source);
  ScopedMoveFault fault([](Step s, const fs::path& a, const fs::path& b) {
    return s == Step::Note ? ENOSPC : acrossFileSystems(s, a, b);
  });
  try {
    EntryMove::move(source, deleted);
    ADD_FAILURE() << "the move went on without its record";
  } catch (const IOException& error) {
    EXPECT_TRUE(error.message().contains("No space left on device")) << error.message().toStdString();
  }
  EXPECT_EQ(contentOf(source), whole);
  EXPECT_FALSE(stands(deleted));
  expectNoNameOfOurs();
}

namespace {

// A byte name as records write it.
std::string encoded(const fs::path& p) {
  return QByteArray::fromStdString(p.native()).toPercentEncoding("/").toStdString();
}

// The device and inode, as records written before birth times were noted hold them.
std::string identityWord(const fs::path& p, bool follow = false) {
  struct stat st {};
  if ((follow ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st)) != 0) return "1:1";
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RecordsLeftAloneTest : public MoveRecoveryTest {
 protected:
  // A record's first lines: what is moved where, for which data folder, which entry.
  std::string preamble(const std::string& kind, const fs::path& from, const fs::path& to,
                       const std::string& sourceId, std::optional<fs::path> data = {}, std::string dataId = {}) {
    const fs::path folder = data.value_or(root / "data");
    if (dataId.empty()) dataId = identityWord(folder, true);
    return "Tavelin move record\n" + kind + " " + encoded(from) + " " + encoded(to) + "\ndata " + encoded(folder) +
           " " + dataId + "\nsource " + sourceId + "\nend-of-head\n";
  }

  // A picture moved to the Desktop across file systems, stopped in the middle of its copy:
  // the record that must be put right beside the ones left alone.
  void killedMove() {
    int writes = 0;
    ScopedMoveFault fault([&](Step s, const fs::path& a, const fs::path& b) {
      if (s == Step::Write && ++writes == 1) throw Killed{};
      return acrossFileSystems(s, a, b);
    });
    EXPECT_THROW(EntryMove::move(source / "05Face.png", desktop / "05 moved.png"), Killed);
  }

  // Everything of the user's that a record might name.
  std::map<std::string, std::string> usersThings() {
    std::map<std::string, std::string> all;
    for (const fs::path& top : {root / "outside", desktop, root / "data/ButtonPictures", root / "data/PreserveState.txt"})
      for (const auto& [name, what] : contentOf(top)) all[top.native() + "/" + name] = what;
    return all;
  }
};

}  // namespace

// Records that this data folder's program did not write, that name what it did not make, what
// lies outside the places their kind of move acts in, or what is reached through a link, or
// that cannot be read: each is left where it is, the user told with the entries under the
// program's own names that it names, and nothing of the user's is touched, byte for byte; a
// good record beside them is still put right.
TEST_F(RecordsLeftAloneTest, RecordsThatCannotBeShownToBeItsOwnAreLeftAlone) {
  struct Case {
    const char* name;
    std::function<std::string()> record;  // the bytes of move-2.txt, after preparing
    // What the user is told of it; none where it acts on nothing of the user's but says so
    // in its own words.
    std::function<QString(const fs::path& file)> told;
  };
  const auto text = [](const fs::path& p) { return QFile::decodeName(p.c_str()); };
  // The entries under the program's own names that the record names, as the user is told.
  const auto naming = [&](QString line, std::vector<fs::path> entries) {
    if (entries.empty()) return line;
    QStringList names;
    for (const fs::path& p : entries) names << text(p);
    return line + " These entries under Tavelin's own names stay where they are: " + names.join(", ") + ".";
  };
  const fs::path usersAside = root / "data/ButtonPictures/P05.tavelin-moving";
  const QString advice =
      " Tavelin never acts on this record: once you have looked at what it names, you may delete the record.";
  // Written for another data folder, or for this one elsewhere or before: where the palette's
  // folder and the place it was being sent stand now in this one.
  const auto writtenFor = [&](QString why, std::vector<fs::path> entries) {
    return [=, from = source, to = deleted](const fs::path& file) {
      return naming(text(file) + why + " It was moving " + text(from) + " (there now) to " + text(to) +
                        " (not there now).",
                    entries) +
             advice;
    };
  };
  const auto notWhole = [&](const fs::path& file) {
    return "Nothing shows that " + text(file) + " is whole: it lacks the line that Tavelin writes at the end of a "
           "record's first lines, as a record cut short while they were written does, or one from an earlier version "
           "of Tavelin." + advice;
  };
  const auto strange = [&](const fs::path& entry, std::vector<fs::path> entries = {}) {
    return [=](const fs::path& file) {
      return naming(text(file) + " names " + text(entry) + ", which is not one of Tavelin's own.", entries);
    };
  };
  const auto throughLink = [&](const fs::path& link, std::vector<fs::path> entries = {}) {
    return [=](const fs::path& file) {
      return naming(text(file) + " names " + text(link) + ", which is reached through a link; Tavelin does not follow one there.",
                    entries);
    };
  };
  const fs::path keep = root / "outside/keep";
  const fs::path state = root / "data/PreserveState.txt";
  const auto id = [](const fs::path& p) { return EntryTree::identityWord(*EntryTree::identityOf(p)); };
  const Case cases[] = {
      {"another data folder",
       [&] {
         fs::create_directories(root / "other");
         return preamble("move", source, deleted, identityWord(source), root / "other") + "across\nplaced\n";
       },
       writtenFor(" was written for the data folder at " + text(root / "other") + ", which is another one and still there.",
                  {usersAside})},
      {"its data folder restored from a backup",
       [&] { return preamble("move", source, deleted, identityWord(source), {}, "1:1") + "across\nplaced\n"; },
       writtenFor(" was written for the data folder that stood here when the move began; the folder here now is another "
                  "one, restored or copied since.",
                  {usersAside})},
      // Its paths inside that folder are told as they are in this one.
      {"its data folder moved here since",
       [&] {
         const fs::path old = root / "old data";
         return preamble("move", old / "ButtonPictures/P05", deleted, identityWord(source), old,
                         identityWord(root / "data", true)) +
                "across\naside " + encoded(old / "ButtonPictures/P05.tavelin-moving") + "\n";
       },
       writtenFor(" was written when this data folder was at " + text(root / "old data") +
                      ", before it was moved or copied here.",
                  {usersAside})},
      {"its data folder copied here from a place where nothing is now",
       [&] { return preamble("move", source, deleted, identityWord(source), root / "gone", "1:1") + "across\n"; },
       writtenFor(" was written when this data folder was at " + text(root / "gone") + ", before it was moved or copied here.",
                  {usersAside})},
      {"a folder of the user's outside the program's folders",
       [&] {
         fs::create_directories(keep.parent_path() / "keep.tavelin-moving");
         return preamble("move", keep, deleted, identityWord(keep)) + "across\naside " +
                encoded(keep.parent_path() / "keep.tavelin-moving") + "\nplaced\n";
       },
       strange(keep, {keep.parent_path() / "keep.tavelin-moving"})},
      {"the Desktop itself as the copy",
       [&] { return preamble("move", source, desktop, identityWord(source)) + "across\nplaced\nundo\n"; },
       strange(desktop, {usersAside})},
      {"a backup of the user's named as a copy",
       [&] {
         writeBytes(source / "30.png.tavelin-copy", "the user's backup");
         return preamble("copy", root / "outside/ok64.png", source / "30.png", identityWord(root / "outside/ok64.png")) +
                "temp " + encoded(source / "30.png.tavelin-copy") + "\n";
       },
       strange(source / "30.png.tavelin-copy", {source / "30.png.tavelin-copy"})},
      {"a link of the user's",
       [&] {
         fs::create_symlink("../../../outside/ok64.png", desktop / "28.png");
         return preamble("move", source / "28 rel.png", desktop / "28.png", "1:1") + "link " +
                encoded("../../../outside/ok64.png") + "\n";
       },
       strange(source / "28 rel.png")},
      {"a file of the user's under the name a source is put aside under",
       [&] {
         writeBytes(source / "40.png.tavelin-moving", "the user's");
         return preamble("move", source / "40.png", desktop / "40.png", "1:1") + "across\naside " +
                encoded(source / "40.png.tavelin-moving") + "\n";
       },
       strange(source / "40.png.tavelin-moving", {source / "40.png.tavelin-moving"})},
      {"a deletion that names a source that is not the palette's folder",
       [&] { return preamble("delete", source, deleted, "1:1") + "state " + EntryTree::versionOf(state) + "\n"; }, strange(source, {usersAside})},
      // Pictures sent away by a Delete never go back into a palette's folder, whose Name/ID may
      // belong to another palette by now.
      {"a move of a deleted palette's pictures back into its folder",
       [&] {
         writeBytes(deleted / "05Face.png", kFace.substr(0, 10));
         return preamble("move", deleted, source, id(deleted)) + "across\nplaced\n";
       },
       strange(deleted)},
      {"the state file as a copy's destination, with its true identity",
       [&] {
         writeBytes(state.native() + ".tavelin-copy", "the user's");
         return preamble("copy", root / "outside/ok64.png", state, identityWord(root / "outside/ok64.png")) + "temp " +
                encoded(state.native() + ".tavelin-copy") + "\nmade " + id(state.native() + ".tavelin-copy") + "\n";
       },
       strange(state, {state.native() + ".tavelin-copy"})},
      {"the state file as a move's source, with its true identity",
       [&] {
         return preamble("move", state, desktop / "PreserveState.txt", id(state)) + "across\nplaced\n";
       },
       strange(state)},
      {"a file of the user's on the Desktop named as a copy, with its true identity",
       [&] {
         writeBytes(desktop / "05Face.png.tavelin-copy", kFace.substr(0, 10));
         return preamble("move", source / "05Face.png", desktop / "05Face.png", id(source / "05Face.png")) +
                "across\ntemp " + encoded(desktop / "05Face.png.tavelin-copy") + "\nmade " +
                id(desktop / "05Face.png.tavelin-copy") + "\n";
       },
       strange(desktop / "05Face.png.tavelin-copy", {desktop / "05Face.png.tavelin-copy"})},
      {"a folder of the user's at the destination, with its true identity, as the copy",
       [&] {
         writeBytes(deleted / "05Face.png", kFace.substr(0, 10));
         return preamble("move", source, deleted, id(source)) + "across\nplaced\nundo\nmade " + id(deleted) + "\n";
       },
       nullptr},
      {"a link of the user's inside the folder, as a link the move rewrote",
       [&] {
         return preamble("move", source, deleted, id(source)) + "across\nrelink " + encoded(source / ".tavelin-link-1") + " " +
                encoded(source / "inner.png") + " 05Face.png " + encoded("/elsewhere") + "\n";
       },
       nullptr},
      {"a path through a link at the Desktop",
       [&] {
         fs::remove_all(desktop / "DeletedPalettePictures");
         fs::create_directories(root / "outside/deleted/P05");
         fs::create_symlink(root / "outside/deleted", desktop / "DeletedPalettePictures");
         writeBytes(root / "outside/deleted/P05/05Face.png.tavelin-copy", "the user's");
         const fs::path temp = deleted / "05Face.png.tavelin-copy";
         return preamble("move", source / "05Face.png", deleted / "05Face.png", id(source / "05Face.png")) + "across\ntemp " +
                encoded(temp) + "\nmade " + id(temp) + "\n";
       },
       throughLink(desktop / "DeletedPalettePictures", {deleted / "05Face.png.tavelin-copy"})},
      {"a path through a link in the picture folders",
       [&] {
         fs::create_directories(root / "outside/P06");
         fs::create_symlink(root / "outside/P06", root / "data/ButtonPictures/P06");
         writeBytes(root / "outside/P06/07.png.tavelin-moving", "the user's");
         const fs::path from = root / "data/ButtonPictures/P06/07.png";
         return preamble("move", from, desktop / "07.png", "1:1") + "across\naside " + encoded(from.native() + ".tavelin-moving") +
                "\n";
       },
       throughLink(root / "data/ButtonPictures/P06", {root / "data/ButtonPictures/P06/07.png.tavelin-moving"})},
      {"a record that is a link to a record elsewhere",
       [&] {
         writeBytes(root / "outside/record.txt", preamble("move", source, deleted, id(source)) + "across\nplaced\n");
         fs::create_symlink(root / "outside/record.txt", records / "move-2.txt");
         return std::string();
       },
       [&](const fs::path& file) { return text(file) + " is not a file."; }},
      {"not a record", [] { return std::string("notes of the user's\n"); },
       [&](const fs::path& file) { return text(file) + " is not a record of Tavelin's."; }},
      // A record gets its name only once its head is whole.
      {"an empty file named like a record", [] { return std::string(); },
       [&](const fs::path& file) { return text(file) + " is not a record of Tavelin's."; }},
      {"a record's first line with stray lines", [] { return std::string("Tavelin move record\nmove\nplaced\n"); }, notWhole},
      {"a record whose lines Tavelin does not write",
       [&] { return preamble("move", source, deleted, identityWord(source)) + "across\nunheard of\n"; },
       [&](const fs::path& file) { return text(file) + " holds lines that Tavelin does not write." + advice; }},
      // A step removes only what it made: a link step only a link that leads where the record
      // says, whatever identity the entry bears.
      {"a link step over a picture with its true identity",
       [&] {
         writeBytes(source / "07.png", "seven");
         fs::create_symlink(root / "nowhere.png", desktop / "07 link.png");
         return preamble("move", source / "07.png", desktop / "07 link.png", id(source / "07.png")) + "link " +
                encoded(root / "nowhere.png") + "\n";
       },
       strange(source / "07.png")},
      // A second name goes only where the record's own step gave it: never the first name of a
      // copy's source, which is the user's own file outside the program's folders.
      {"a copy's second name whose first is the user's own file",
       [&] {
         fs::create_hard_link(root / "outside/ok64.png", source / "30.png");
         return preamble("copy", root / "outside/ok64.png", source / "30.png", identityWord(root / "outside/ok64.png")) +
                "linked " + encoded(root / "outside/ok64.png") + " " + encoded(source / "30.png") + "\n";
       },
       strange(root / "outside/ok64.png")},
      {"a folder named like a record",
       [&] {
         fs::create_directories(records / "move-2.txt");
         return std::string();
       },
       [&](const fs::path& file) { return text(file) + " is not a file."; }},
      {"a pipe named like a record",
       [&] {
         ::mkfifo((records / "move-2.txt").c_str(), 0600);
         return std::string();
       },
       [&](const fs::path& file) { return text(file) + " is not a file."; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeFixture();
    writeBytes(keep / "k.png", "kept");
    fs::create_directories(records);
    const fs::path file = records / "move-2.txt";
    const std::string bytes = c.record();
    // The record is made after everything of the user's, as any record is made after what it
    // finds: a clock tick later, so that their birth times tell them apart.
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    if (!stands(file)) writeBytes(file, bytes);
    const auto before = usersThings();
    killedMove();

    const MoveRecovery::Outcome outcome = MoveRecovery::recover(desktop);

    if (c.told) {
      EXPECT_EQ(outcome.notActedOn, QStringList{c.told(file)});
      EXPECT_EQ(outcome.putRight, QStringList{text(source / "05Face.png") + " is back where it was."});
    } else {
      EXPECT_TRUE(outcome.putRight.contains(text(source / "05Face.png") + " is back where it was.")) << outcome.putRight.join("|").toStdString();
    }
    EXPECT_EQ(outcome.stillLeft, QStringList{});
    EXPECT_EQ(contentOf(source / "05Face.png")[""], fileText(kFace));
    EXPECT_EQ(usersThings(), before);
    if (c.told) {
      EXPECT_TRUE(stands(file));
    }
    if (c.told && fs::is_regular_file(fs::symlink_status(file))) {
      EXPECT_EQ(readBytes(file), bytes);
    }
    EXPECT_FALSE(stands(records / "move-1.txt"));
    fs::remove_all(root / "outside");
  }
  if (::geteuid() != 0) {
    SCOPED_TRACE("a record that cannot be opened");
    makeFixture();
    writeBytes(records / "move-2.txt", preamble("move", source, deleted, identityWord(source)));
    fs::permissions(records / "move-2.txt", fs::perms::none);
    EXPECT_EQ(MoveRecovery::recover(desktop).notActedOn,
              QStringList{QFile::decodeName((records / "move-2.txt").c_str()) + " cannot be read: Permission denied."});
    EXPECT_TRUE(stands(records / "move-2.txt"));
  }
  {
    SCOPED_TRACE("the folder of the records is not a folder");
    makeFixture();
    writeBytes(records, "in the way");
    EXPECT_EQ(MoveRecovery::recover(desktop).notActedOn,
              QStringList{QFile::decodeName(records.c_str()) + ", the folder of these records, cannot be read: Not a directory."});
    EXPECT_EQ(readBytes(records), "in the way");
  }
}

// What the user is told is where each entry is: put right, said once; still left, said at
// every start with its place.
TEST_F(MoveRecoveryTest, WhatIsToldIsWhereEachEntryReallyIs) {
  const QString from = QFile::decodeName(source.c_str());
  const fs::path temp = desktop / "DeletedPalettePictures/P05.tavelin-copy";
  const QString tempText = QFile::decodeName(temp.c_str());
  const auto recoverAll = [&] {
    const MoveRecovery::Outcome o = MoveRecovery::recover(desktop);
    EXPECT_EQ(o.notActedOn, QStringList{});
    return std::make_pair(o.putRight, o.stillLeft);
  };
  const auto whole = [&] {
    makeFixture();
    return contentOf(source);
  }();
  {
    SCOPED_TRACE("a record cut inside the line that named the source's place aside");
    killedInTheCopy();
    const fs::path file = records / "move-1.txt";
    const std::string bytes = readBytes(file);
    const size_t aside = bytes.find("aside ");
    ASSERT_NE(aside, std::string::npos);
    fs::resize_file(file, aside + 10);
    EXPECT_EQ(recoverAll(), std::make_pair(QStringList{from + " is back where it was."}, QStringList{}));
    EXPECT_EQ(contentOf(source), whole);
    // The part of the copy that the lost lines named is not the record's to remove. Only the data
    // folder is looked through for entries under the program's names that no record names.
    EXPECT_EQ(MoveRecovery::recover(desktop).unaccounted,
              QStringList{QFile::decodeName((root / "data/ButtonPictures/P05.tavelin-moving").c_str()) + " is a file."});
    EXPECT_TRUE(stands(temp));
  }
  {
    SCOPED_TRACE("the Desktop's drive away, then back");
    killedInTheCopy();
    ASSERT_TRUE(stands(temp));
    fs::rename(desktop, root / "Desktop-away");
    const QString left = "An unfinished copy of " + from + " may be left at " + tempText +
                         ", which cannot be reached now. Tavelin removes it once it can.";
    EXPECT_EQ(recoverAll(), std::make_pair(QStringList{from + " is back where it was."}, QStringList{left}));
    EXPECT_EQ(contentOf(source), whole);
    EXPECT_EQ(recoverAll(), std::make_pair(QStringList{}, QStringList{left}));
    fs::rename(root / "Desktop-away", desktop);
    EXPECT_EQ(recoverAll(), std::make_pair(QStringList{"The unfinished copy of " + from + " at " + tempText + " has been removed."},
                                           QStringList{}));
    EXPECT_FALSE(stands(temp));
    EXPECT_EQ(recoverAll(), std::make_pair(QStringList{}, QStringList{}));
  }
  {
    SCOPED_TRACE("the source taken away since: what was copied of it is kept");
    killedInTheCopy();
    fs::remove_all(root / "data/ButtonPictures/P05.tavelin-moving-1");
    const QString kept = from + " is neither where it was nor at " + QFile::decodeName(deleted.c_str()) +
                         ": it was taken away since. What had been copied of it is kept at " + tempText +
                         "; remove that once you no longer need it.";
    EXPECT_EQ(recoverAll(), std::make_pair(QStringList{}, QStringList{kept}));
    EXPECT_EQ(recoverAll(), std::make_pair(QStringList{}, QStringList{kept}));
    EXPECT_TRUE(stands(temp));
  }
  {
    SCOPED_TRACE("a step of the recovery refused: the sentence ends, and it is tried again");
    killedInTheCopy();
    {
      ScopedMoveFault refused([](Step s, const fs::path&, const fs::path&) { return s == Step::Remove ? EPERM : 0; });
      const auto [once, each] = recoverAll();
      EXPECT_EQ(once, QStringList{});
      ASSERT_EQ(each.size(), 1);
      EXPECT_TRUE(each[0].endsWith(": Operation not permitted. Tavelin tries again at its next start.")) << each[0].toStdString();
    }
    EXPECT_EQ(recoverAll(), std::make_pair(QStringList{from + " is back where it was."}, QStringList{}));
    EXPECT_EQ(contentOf(source), whole);
  }
}

// A record is whole or absent: a stop while its head is written leaves no file named like a
// record, and the next start removes the head it left under its own name.
TEST_F(MoveRecoveryTest, AStopWhileARecordIsBegunLeavesNoRecord) {
  for (int note = 1; note <= 2; ++note) {
    SCOPED_TRACE("stopped at the record's step " + std::to_string(note));
    makeFixture();
    int notes = 0;
    {
      ScopedMoveFault fault([&](Step s, const fs::path& a, const fs::path& b) {
        if (s == Step::Note && ++notes == note + 1) throw Killed{};
        return acrossFileSystems(s, a, b);
      });
      EXPECT_THROW(EntryMove::move(source, deleted), Killed);
    }
    ASSERT_TRUE(stands(records));
    for (const auto& entry : fs::directory_iterator(records))
      EXPECT_EQ(entry.path().filename().native().rfind("move-", 0), std::string::npos) << entry.path();
    EXPECT_EQ(MoveRecovery::describe(desktop).notActedOn, QStringList{});
    EXPECT_FALSE(fs::is_empty(records));
    const MoveRecovery::Outcome o = MoveRecovery::recover(desktop);
    EXPECT_EQ(o.putRight + o.stillLeft + o.notActedOn, QStringList{});
    EXPECT_TRUE(fs::is_empty(records));
    EXPECT_TRUE(stands(source / "05Face.png"));
  }
}

// Add Picture stopped in its copy, the picture changed since: no part of the copy stays in the
// picture folder for the folder check to find.
TEST_F(MoveRecoveryTest, AnUnfinishedCopyOfAPictureChangedSinceIsRemoved) {
  makeFixture();
  const fs::path copied = root / "data/ButtonPictures/P06/05Face.png";
  fs::create_directories(copied.parent_path());
  {
    int writes = 0;
    ScopedMoveFault fault([&](Step s, const fs::path&, const fs::path&) {
      if (s == Step::Write && ++writes == 2) throw Killed{};
      return 0;
    });
    EXPECT_THROW(EntryMove::copy(source / "05Face.png", copied), Killed);
  }
  writeBytes(source / "05Face.png", "changed");
  const MoveRecovery::Outcome o = MoveRecovery::recover(desktop);
  EXPECT_EQ(o.putRight, QStringList{QFile::decodeName((source / "05Face.png").c_str()) + " was not copied to " +
                                    QFile::decodeName(copied.parent_path().c_str()) + "; the unfinished copy has been removed."});
  EXPECT_TRUE(fs::is_empty(copied.parent_path()));
  EXPECT_FALSE(stands(records));
}

namespace {

// A deletion of the palette P05 as Delete Palette makes it, its record awaiting the save.
class InterruptedDeletionTest : public MoveRecoveryTest {
 protected:
  void remove(const EntryTree::Fault& fault, const std::function<void()>& prepare = {}) {
    makeFixture();
    if (prepare) prepare();
    ScopedMoveFault scoped(fault);
    try {
      PaletteDeletion::clearPictureFolder(FolderItem(QFile::decodeName((root / "data").c_str())),
                                          FolderItem(QFile::decodeName(desktop.c_str())), "P05");
    } catch (const Killed&) {
    }
  }
  fs::path record() const { return records / "move-1.txt"; }
  static QString text(const fs::path& p) { return QFile::decodeName(p.c_str()); }
  // The deletion is not settled at this start, for that reason, and its record stays.
  void expectWaiting(const MoveRecovery::Outcome& o, const QString& why) {
    EXPECT_EQ(o.putRight + o.stillLeft, QStringList{});
    ASSERT_EQ(o.deletions.size(), 1u);
    EXPECT_EQ(o.deletions[0].decision, MoveRecovery::Deletion::Decision::Waiting);
    EXPECT_EQ(o.deletions[0].why, why);
    EXPECT_TRUE(o.deletions[0].recordStays);
    EXPECT_TRUE(stands(record()));
  }
};

}  // namespace

// What cannot be found or read is unknown, not absent: recovery takes no entry made since the
// record for the one it names, calls a folder back only when it is whole, and decides nothing
// of the palette until its pictures are shown where the deletion put them.
TEST_F(InterruptedDeletionTest, NothingUnprovenIsTakenForProof) {
  const fs::path aside = root / "data/ButtonPictures/P05.tavelin-moving-1";
  // On a disk without birth times the number is all there is: nothing shows the folder made
  // since is not the palette's, nor that it is, so nothing is said to be back.
  for (const bool birthTimes : {true, false}) {
    SCOPED_TRACE(birthTimes ? "a folder made since, under the inode number the record holds, is not the palette's"
                            : "the same on a disk without birth times");
    std::optional<ScopedNoBirthTimes> noBirthTimes;
    if (!birthTimes) noBirthTimes.emplace();
    remove({});
    ASSERT_TRUE(stands(deleted));
    const auto sent = contentOf(deleted);
    fs::create_directories(source);
    std::string bytes = readBytes(record());
    const std::string line = "\nsource ";
    const size_t at = bytes.find(line) + line.size();
    const std::string old = bytes.substr(at, bytes.find('\n', at) - at);
    const std::string word = QByteArray::fromPercentEncoding(QByteArray::fromStdString(old)).toStdString();
    const std::string birth = word.substr(word.rfind(':'));
    const std::string reused = identityWord(source);  // its device and inode, with the old life's birth
    bytes.replace(at, old.size(), reused + birth);
    writeBytes(record(), bytes);
    const MoveRecovery::Outcome o = MoveRecovery::recover(desktop);
    if (birthTimes) {
      EXPECT_TRUE(o.deletions.empty());
      ASSERT_EQ(o.notActedOn.size(), 1);
      EXPECT_TRUE(o.notActedOn[0].startsWith(text(record()) + " names " + text(source) + ", which is not one of Tavelin's own."));
    } else {
      EXPECT_EQ(o.putRight + o.stillLeft + o.notActedOn, QStringList{});
      ASSERT_EQ(o.deletions.size(), 1u);
      EXPECT_EQ(o.deletions[0].decision, MoveRecovery::Deletion::Decision::Unproven);
    }
    EXPECT_TRUE(fs::is_empty(source));
    EXPECT_EQ(contentOf(deleted), sent);
  }
  {
    SCOPED_TRACE("a folder made in the palette folder's place while the deletion waited");
    killedInTheCopy(true);
    ASSERT_TRUE(stands(aside));
    const auto left = contentOf(aside);
    // A start that cannot act names the place, which no window may make meanwhile.
    MoveRecovery::describe(desktop);
    EXPECT_TRUE(MoveRecord::reserved(source));
    EXPECT_TRUE(MoveRecord::reserved(deleted));
    EXPECT_FALSE(MoveRecord::reserved(source.parent_path() / "P06"));
    fs::create_directories(source);
    for (int start = 0; start < 2; ++start) {
      const MoveRecovery::Outcome o = MoveRecovery::recover(desktop);
      EXPECT_TRUE(o.deletions.empty());
      EXPECT_EQ(o.putRight, QStringList{});
      ASSERT_EQ(o.notActedOn.size(), 1);
      EXPECT_TRUE(o.notActedOn[0].startsWith(text(record()) + " names " + text(source) +
                                             ", which is not one of Tavelin's own. These entries under Tavelin's own "
                                             "names stay where they are: " + text(aside)))
          << o.notActedOn[0].toStdString();
      EXPECT_TRUE(fs::is_empty(source));
      EXPECT_EQ(contentOf(aside), left);
      EXPECT_TRUE(stands(record()));
    }
    // Once the folder made meanwhile is gone, the palette's folder gets its place back.
    fs::remove(source);
    EXPECT_EQ(MoveRecovery::recover(desktop).putRight, QStringList{text(source) + " is back where it was."});
    EXPECT_EQ(linkTargets(source), linkTargets([&] {
                makeFixture();
                return source;
              }()));
  }
  {
    SCOPED_TRACE("a picture folder that cannot be listed");
    killedInTheCopy(true);
    {
      ScopedMoveFault unreadable([&](Step s, const fs::path& a, const fs::path&) {
        return s == Step::List && a == source.parent_path() ? EIO : 0;
      });
      const MoveRecovery::Outcome o = MoveRecovery::recover(desktop);
      expectWaiting(o, "Could not list " + text(source.parent_path()) + ": Input/output error.");
    }
    EXPECT_TRUE(stands(aside));
    EXPECT_TRUE(stands(record()));
    const MoveRecovery::Outcome o = MoveRecovery::recover(desktop);
    EXPECT_EQ(o.putRight, QStringList{text(source) + " is back where it was."});
    ASSERT_EQ(o.deletions.size(), 1u);
    EXPECT_EQ(o.deletions[0].decision, MoveRecovery::Deletion::Decision::Kept);
    EXPECT_EQ(contentOf(source)["05Face.png"], fileText(kFace));
  }
}

// A folder the user removed where the deletion sent the palette's pictures, on a Desktop that
// stands, is removed, with what it held, not out of reach: the record says so once, with what is
// left of the palette's folder and where, and neither waits nor holds anything back. Nothing of
// the user's goes. The Desktop itself not there, or an empty folder where the disk the copy was
// made on is not mounted, is out of reach.
TEST_F(InterruptedDeletionTest, AFolderTheUserRemovedIsRemovedNotAway) {
  using Decision = MoveRecovery::Deletion::Decision;
  const fs::path aside = root / "data/ButtonPictures/P05.tavelin-moving-1";
  const fs::path folder = desktop / "DeletedPalettePictures";
  // Killed while the palette's folder was removed after its copy had its name.
  const EntryTree::Fault placed = [removes = 0](Step s, const fs::path& a, const fs::path& b) mutable {
    if (s == Step::Remove && a.native().find(".tavelin-moving") != std::string::npos && ++removes == 3) throw Killed{};
    return acrossFileSystems(s, a, b);
  };
  const EntryTree::Fault inTheCopy = [writes = 0](Step s, const fs::path& a, const fs::path& b) mutable {
    if (s == Step::Write && ++writes == 2) throw Killed{};
    return acrossFileSystems(s, a, b);
  };
  const QString copyTaken = text(source) + " was being moved to " + text(deleted) +
                            " when Tavelin was stopped; the copy made there was whole, and ";
  const QString leftAside = " What is left of " + text(source) + " stays at " + text(aside) + ", and it may not be whole.";
  // The folder the deletion sent P05 into one level deeper, its name being taken.
  const auto stamped = [&] {
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename() != "P05" && entry.path().filename().native().ends_with("P05")) return entry.path();
    return fs::path();
  };
  struct Case {
    const char* name;
    EntryTree::Fault fault;
    bool nameTaken;
    std::function<void()> takeAway;
    std::function<QStringList()> told;  // said once
    Decision decision;
  };
  const Case cases[] = {
      {"its folder emptied", placed, false, [&] { fs::remove_all(deleted); },
       [&] { return QStringList{copyTaken + "it has been removed since." + leftAside}; }, Decision::Deleted},
      {"DeletedPalettePictures removed", placed, false, [&] { fs::remove_all(folder); },
       [&] { return QStringList{copyTaken + text(folder) + " has been removed since, with what it held." + leftAside}; },
       Decision::Deleted},
      {"DeletedPalettePictures removed after the move had ended", acrossFileSystems, false, [&] { fs::remove_all(folder); },
       [&] {
         return QStringList{copyTaken + text(folder) + " has been removed since, with what it held. Nothing of it is left at " +
                            text(source) + "."};
       },
       Decision::Deleted},
      {"the folder made one level deeper removed", placed, true, [&] { fs::remove_all(stamped()); }, nullptr,
       Decision::Deleted},
      {"DeletedPalettePictures removed while the copy was made", inTheCopy, false, [&] { fs::remove_all(folder); },
       [&] { return QStringList{text(source) + " is back where it was."}; }, Decision::Kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remove(c.fault, [&] {
      if (c.nameTaken) writeBytes(deleted / "the user's.png", "the user's");
    });
    const fs::path sentInto = c.nameTaken ? stamped() : folder;
    const auto left = contentOf(aside);
    QStringList told = c.told ? c.told()
                              : QStringList{text(source) + " was being moved to " + text(sentInto / "P05") +
                                            " when Tavelin was stopped; the copy made there was whole, and " +
                                            text(sentInto) + " has been removed since, with what it held." + leftAside};
    c.takeAway();
    const auto usersBefore = contentOf(root / "outside");
    // Killed again before the save: each start tells the same, once.
    for (int start = 0; start < 2; ++start) {
      const MoveRecovery::Outcome o = MoveRecovery::recover(desktop);
      EXPECT_EQ(o.putRight, told);
      EXPECT_EQ(o.stillLeft + o.notActedOn, QStringList{});
      ASSERT_EQ(o.deletions.size(), 1u);
      EXPECT_EQ(o.deletions[0].decision, c.decision);
      EXPECT_EQ(o.deletions[0].sentAway, c.decision == Decision::Deleted);
      EXPECT_FALSE(o.deletions[0].recordStays);
      // What is left of the palette's folder is told with the move, not again as a leftover.
      EXPECT_FALSE(o.unaccounted.contains(text(aside)));
      EXPECT_EQ(contentOf(c.decision == Decision::Kept ? source : aside), left);
      EXPECT_EQ(contentOf(root / "outside"), usersBefore);
      if (c.decision == Decision::Kept) break;
    }
  }
  {
    SCOPED_TRACE("the Desktop itself not there");
    remove(placed);
    fs::rename(desktop, root / "Desktop-away");
    const MoveRecovery::Outcome o = MoveRecovery::recover(desktop);
    expectWaiting(o, text(folder) + " cannot be reached now.");
    EXPECT_TRUE(stands(record()));
    fs::rename(root / "Desktop-away", desktop);
  }
  {
    SCOPED_TRACE("an empty folder where the disk the copy was made on is not mounted");
    remove(placed);
    fs::remove_all(folder);
    // The copy made, as on another disk than the Desktop's.
    std::string bytes = readBytes(record());
    const size_t at = bytes.find("\nmade ") + 6;
    bytes.insert(at, "7");
    writeBytes(record(), bytes);
    const MoveRecovery::Outcome o = MoveRecovery::recover(desktop);
    expectWaiting(o, text(folder) + " cannot be reached now.");
  }
}

// A record is acted on only with its whole head: cut at any line of it, or inside one, it is
// named with what it was doing and where its entries stand, and neither acted on nor removed.
TEST_F(InterruptedDeletionTest, ARecordCutInItsHeadIsNeverActedOn) {
  const fs::path aside = root / "data/ButtonPictures/P05.tavelin-moving-1";
  makeFixture();
  {
    // Across file systems, stopped once the copy had its name, while the folder was removed.
    int removes = 0;
    ScopedMoveFault fault([&](Step s, const fs::path& a, const fs::path& b) {
      if (s == Step::Remove && ++removes == 1) throw Killed{};
      return acrossFileSystems(s, a, b);
    });
    EXPECT_THROW(PaletteDeletion::clearPictureFolder(FolderItem(text(root / "data")), FolderItem(text(desktop)), "P05", "Work"),
                 Killed);
  }
  const std::string whole = readBytes(record());
  const size_t headEnd = whole.find("end-of-head\n");
  ASSERT_NE(headEnd, std::string::npos);
  const auto before = std::make_pair(contentOf(aside), contentOf(deleted));
  const QString advice =
      " Tavelin never acts on this record: once you have looked at what it names, you may delete the record.";
  const QString notWhole = "Nothing shows that " + text(record()) + " is whole: it lacks the line that Tavelin "
                           "writes at the end of a record's first lines, as a record cut short while they were written "
                           "does, or one from an earlier version of Tavelin.";
  const QString doing = " It was moving " + text(source) + " (not there now) to " + text(deleted) +
                        " (there now). These entries under Tavelin's own names stay where they are: " +
                        text(root / "data/ButtonPictures/P05.tavelin-moving") + ", " + text(aside) + ".";
  int cuts = 0;
  for (size_t line = 0; line < headEnd + 11; line = whole.find('\n', line) + 1) {
    // Cut after the line, and half way through the next.
    const size_t next = whole.find('\n', line);
    for (const size_t cut : {line, line + (next - line) / 2}) {
      SCOPED_TRACE("cut at byte " + std::to_string(cut));
      ++cuts;
      writeBytes(record(), whole.substr(0, cut));
      const bool tellsWhatItDid = whole.find('\n', whole.find('\n') + 1) < cut;
      for (int start = 0; start < 2; ++start) {
        const MoveRecovery::Outcome o = MoveRecovery::recover(desktop);
        EXPECT_EQ(o.notActedOn, QStringList{cut == 0 ? text(record()) + " is not a record of Tavelin's."
                                                     : notWhole + (tellsWhatItDid ? doing : QString()) + advice});
        EXPECT_EQ(o.putRight + o.stillLeft, QStringList{});
        EXPECT_TRUE(o.deletions.empty());
        EXPECT_EQ(readBytes(record()), whole.substr(0, cut));
        EXPECT_EQ(std::make_pair(contentOf(aside), contentOf(deleted)), before);
      }
    }
  }
  EXPECT_GE(cuts, 14);
  // Whole, it is acted on: the move is finished.
  writeBytes(record(), whole);
  const MoveRecovery::Outcome o = MoveRecovery::recover(desktop);
  EXPECT_EQ(o.putRight, QStringList{text(source) + " has been moved as asked: it is now " + text(deleted) + "."});
  ASSERT_EQ(o.deletions.size(), 1u);
  EXPECT_EQ(o.deletions[0].decision, MoveRecovery::Deletion::Decision::Deleted);
  EXPECT_FALSE(stands(aside));
}

// A head left under the name it is written under is removed only where it holds what the
// program writes there, or the start of it; any other text, begun alike, is named and kept.
TEST_F(MoveRecoveryTest, OnlyAHeadAsTheProgramWritesItIsRemovedAsALeftHead) {
  const std::string header = "Tavelin move record\n";
  const std::string kind = "delete " + encoded(source) + " " + encoded(deleted) + "\n";
  const std::string head = header + kind + "data " + encoded(root / "data") + " 2049:1234:5678\nsource 2049:77:88\ndesktop " +
                           encoded(desktop) + "\nstate sha256-00ff\nalias Work\nend-of-head\n";
  struct Case {
    const char* name;
    std::string text;
    bool removed;
  };
  const Case cases[] = {
      {"empty", "", true},
      {"cut inside the header", "Tavelin mo", true},
      {"the header", header, true},
      {"cut inside the kind's line", header + "dele", true},
      {"cut inside a path", header + kind.substr(0, 12), true},
      {"cut inside the data line's identity", head.substr(0, head.find(" 2049:1234") + 6), true},
      {"the whole head", head, true},
      {"the header and notes", header + "my notes on the moves\n", false},
      {"the header and notes cut short", header + "my notes", false},
      {"a line of another form inside", header + kind + "data " + encoded(root / "data") + " two words\n", false},
      {"a path with a space", header + "move /a b /c /d\n", false},
      {"a step after the head", head + "across\n", false},
      {"the kind's line in the data line's place", header + kind + kind, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeFixture();
    const fs::path left = records / ".record-head-1";
    writeBytes(left, c.text);
    const MoveRecovery::Outcome o = MoveRecovery::recover(desktop);
    EXPECT_EQ(stands(left), !c.removed);
    EXPECT_EQ(o.notActedOn,
              c.removed ? QStringList{} : QStringList{QFile::decodeName(left.c_str()) + " is not a record of Tavelin's."});
    if (!c.removed) {
      EXPECT_EQ(readBytes(left), c.text);
    }
  }
}
