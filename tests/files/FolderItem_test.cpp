/*
 * Checks EntryMove::moveInto and copyInto and the FolderItem steps createFolders, child, remove
 * and setName in the fixture's temporary home. Moves and copies refuse to replace an existing
 * item. A move to another file system copies the tree, links included, then removes the source.
 * Destructive steps act on a symbolic link itself, while look-ups follow it.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "files/RuntimeException.h"
#include "moves/EntryMove.h"
#include "support/TestEnvironment.h"

namespace {
QStringList entries(const QString& path) {
  return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
// Device id of a path, or 0 when stat fails, used to tell whether two paths share a file system.
dev_t deviceOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : 0;
}
}  // namespace

using FolderItemTest = TavelinTest;

TEST_F(FolderItemTest, MoveAndCopyNeverReplaceAnExistingItem) {
  const QString h = homePath();
  writeFile(h + "/a.png", "new");
  writeFile(h + "/dst/a.png", "old");
  // Each refusal throws IOException: a taken name for move and for copy, a missing source, and a
  // name with a slash. Both files keep their content.
  EXPECT_THROW(EntryMove::moveInto(FolderItem(h + "/a.png"), FolderItem(h + "/dst"), "a.png"), IOException);
  EXPECT_THROW(EntryMove::copyInto(FolderItem(h + "/a.png"), FolderItem(h + "/dst"), "a.png"), IOException);
  EXPECT_THROW(EntryMove::moveInto(FolderItem(h + "/gone.png"), FolderItem(h + "/dst"), "b.png"), IOException);
  EXPECT_THROW(EntryMove::moveInto(FolderItem(h + "/a.png"), FolderItem(h + "/dst"), "x/y"), IOException);
  EXPECT_EQ(readFile(h + "/dst/a.png"), "old");
  EXPECT_EQ(readFile(h + "/a.png"), "new");

  EntryMove::copyInto(FolderItem(h + "/a.png"), FolderItem(h + "/dst"), "copy.png");
  EXPECT_EQ(readFile(h + "/dst/copy.png"), "new");
  EXPECT_EQ(readFile(h + "/a.png"), "new");
}

TEST_F(FolderItemTest, MoveAcrossFileSystemsCopiesVerifiesThenRemoves) {
  // A folder under /dev/shm is tried as a second file system; the test is skipped when it can't be
  // made or shares the home's device.
  QTemporaryDir other("/dev/shm/tavelin-XXXXXX");
  if (!other.isValid() || deviceOf(other.path()) == deviceOf(homePath()))
    GTEST_SKIP() << "no second file system";
  const QString src = homePath() + "/P05";
  writeFile(src + "/05Face.png", QByteArray(200000, 'p'));
  writeFile(src + "/deeper/06Face.png", "six");
  // A relative link; after the move it must resolve inside the new folder.
  QFile::link("05Face.png", src + "/link.png");

  EntryMove::moveInto(FolderItem(src), FolderItem(other.path()), "P05");
  const QString dst = other.path() + "/P05";
  EXPECT_FALSE(QFileInfo::exists(src));
  EXPECT_EQ(readFile(dst + "/05Face.png"), QByteArray(200000, 'p'));
  EXPECT_EQ(readFile(dst + "/deeper/06Face.png"), "six");
  EXPECT_EQ(QFileInfo(dst + "/link.png").symLinkTarget(), dst + "/05Face.png");

  writeFile(homePath() + "/single.png", "one");
  EntryMove::moveInto(FolderItem(homePath() + "/single.png"), FolderItem(other.path()), "1_single.png");
  EXPECT_EQ(readFile(other.path() + "/1_single.png"), "one");
  // Both sources are gone, leaving only the home's Desktop.
  EXPECT_EQ(entries(homePath()), QStringList{"Desktop"});
}

TEST_F(FolderItemTest, CreateFoldersMakesMissingParentsAndLeavesWhatStands) {
  const QString h = homePath();
  FolderItem(h + "/a/b/c").createFolders();
  EXPECT_TRUE(QFileInfo(h + "/a/b/c").isDir());
  writeFile(h + "/a/b/c/keep.png", "png");
  FolderItem(h + "/a/b/c").createFolders();  // an existing folder: unchanged, no error
  EXPECT_EQ(readFile(h + "/a/b/c/keep.png"), "png");
  writeFile(h + "/plain", "file");
  FolderItem(h + "/plain").createFolders();  // an existing file is left as it is
  EXPECT_EQ(readFile(h + "/plain"), "file");
  // No folder can be made below a plain file, so this throws IOException; an empty item throws
  // MissingObjectException.
  EXPECT_THROW(FolderItem(h + "/plain/below").createFolders(), IOException);
  EXPECT_THROW(FolderItem().createFolders(), MissingObjectException);
}

TEST_F(FolderItemTest, DestructiveStepsActOnALinkNeverOnItsTarget) {
  const QString h = homePath();
  writeFile(h + "/outside/keep.txt", "user's");
  QDir().mkpath(h + "/outside/empty");
  QDir().mkpath(h + "/data");
  ASSERT_TRUE(QFile::link(h + "/outside/keep.txt", h + "/data/file-link"));
  ASSERT_TRUE(QFile::link(h + "/outside/empty", h + "/data/folder-link"));
  const FolderItem data(h + "/data");

  // Look-ups follow the link.
  EXPECT_TRUE(data.child("folder-link").isFolder());
  EXPECT_TRUE(data.child("file-link").exists());

  // Removing, renaming and moving the links must leave keep.txt and the empty folder in outside as
  // they were, with the moved link now standing in outside.
  data.child("file-link").remove();
  data.child("folder-link").setName("renamed");
  EntryMove::moveInto(data.child("renamed"), FolderItem(h + "/outside"), "moved-link");

  EXPECT_EQ(readFile(h + "/outside/keep.txt"), "user's");
  EXPECT_TRUE(QFileInfo(h + "/outside/empty").isDir());
  EXPECT_FALSE(QFileInfo(h + "/outside/empty").isSymLink());
  EXPECT_TRUE(QFileInfo(h + "/outside/moved-link").isSymLink());
  // data ends empty: one link was removed, the other renamed and moved out.
  EXPECT_EQ(entries(h + "/data"), QStringList{});
}
