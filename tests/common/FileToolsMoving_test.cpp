/*
 * Exercises FileTools::CreateAllFoldersInPath, MoveRenameIfNecessary and RenameFolder in the
 * temporary home that the TavelinTest fixture provides. Each test checks the resulting tree with
 * the local entries helper and the fixture's readFile. Paths outside the home are rebuilt below
 * it, and a name already taken at the destination gets the lowest free number as a prefix.
 * Failures are checked through the fixture's messages and logLines lists, which hold the Oops text
 * shown and the exception log line each call leaves. One test hooks the rename step through
 * ScopedMoveFault so that a name appears between the look and the move.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "common/FileTools.h"
#include "moves/MoveRename.h"
#include "support/MoveFaults.h"
#include "support/TestEnvironment.h"

namespace {
// Lists every entry, hidden ones too but without . and .., sorted by name, so whole lists compare
// the same whatever order the directory gives.
QStringList entries(const QString& path) {
  return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
// Fixed head of the Oops message; a test appends the exception type name to get the whole expected
// text.
const QString kCreateOops =
    "Oops! FileTools.CreateAllFoldersInPath\nMODULE: FileTools\nMETHOD: CreateAllFoldersInPath\nTYPE: ";
}  // namespace

using FileToolsMovingTest = TavelinTest;

TEST_F(FileToolsMovingTest, CreateAllFoldersInPathBuildsBelowHome) {
  const QString h = homePath();
  struct Case {
    QString path;
    QString made;  // the deepest folder expected below home; empty: nothing new
  };
  // An absolute path in the home keeps its place, and a relative path or a leading slash outside
  // the home lands below home. Doubled slashes collapse. With home /tmp/h, the upper-case case
  // gives "/TMP/H/x", which is not in the home, so it is made as /tmp/h/TMP/H/x.
  const Case cases[] = {
      {h + "/Desktop/DeletedPalettePictures/P05", "Desktop/DeletedPalettePictures/P05"},
      {"Desktop/Deleted2/P05", "Desktop/Deleted2/P05"},
      {"/Desktop/Deleted3/P05", "Desktop/Deleted3/P05"},
      {h + "//a1//b1/", "a1/b1"},
      {h, ""},
      {h + "/", ""},
      {h.toUpper() + "/x", h.toUpper().mid(1) + "/x"},  // another letter case is not the home path
      // Beginning with the home's text is not lying in it (/home/ann_x is not in /home/ann).
      {h + "_x/Desktop/y", h.mid(1) + "_x/Desktop/y"},
  };
  for (const Case& c : cases) {
    // Snapshot for the cases that expect nothing new: the home's entries must then be unchanged.
    const QStringList before = entries(h);
    FileTools::CreateAllFoldersInPath(c.path);
    if (c.made.isEmpty())
      EXPECT_EQ(entries(h), before) << c.path.toStdString();
    else
      EXPECT_TRUE(QFileInfo(h + "/" + c.made).isDir()) << c.path.toStdString();
  }
  // Twice: nothing changes the second time.
  writeFile(h + "/Desktop/DeletedPalettePictures/P05/keep.png", "k");
  // The folder already exists and holds keep.png; the repeat call must leave that file as its only
  // entry.
  FileTools::CreateAllFoldersInPath(h + "/Desktop/DeletedPalettePictures/P05");
  EXPECT_EQ(entries(h + "/Desktop/DeletedPalettePictures/P05"), QStringList{"keep.png"});
  // No case, not even the ones that made nothing, may show a message or log a line.
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(logLines.isEmpty());
}

TEST_F(FileToolsMovingTest, CreateAllFoldersInPathUsesTheRealHomeAtAnyDepth) {
  // HOME moves deeper between the two iterations, and both the absolute and the relative path must
  // land under the value current at the call, not under the first home.
  for (const QString& sub : {QString("one"), QString("one/two/three/four")}) {
    const QString deep = homePath() + "/" + sub;
    // The new home has to exist before HOME points at it.
    QDir().mkpath(deep);
    qputenv("HOME", QFile::encodeName(deep));
    FileTools::CreateAllFoldersInPath(deep + "/Desktop/DeletedPalettePictures/P05");
    FileTools::CreateAllFoldersInPath("rel/P06");
    EXPECT_TRUE(QFileInfo(deep + "/Desktop/DeletedPalettePictures/P05").isDir()) << sub.toStdString();
    EXPECT_TRUE(QFileInfo(deep + "/rel/P06").isDir()) << sub.toStdString();
  }
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FileToolsMovingTest, CreateAllFoldersInPathStopsQuietlyOrWithOops) {
  writeFile(homePath() + "/plain", "file");
  FileTools::CreateAllFoldersInPath("plain/below");  // cannot be made: nothing further, no message
  EXPECT_EQ(readFile(homePath() + "/plain"), "file");
  EXPECT_TRUE(messages.isEmpty());

  FileTools::CreateAllFoldersInPath("made/../after");  // ".." names no item
  // Folders are made one step at a time, so "made" already stands when the ".." step fails and
  // ends the walk; "after" appears neither below it nor in the home.
  EXPECT_TRUE(QFileInfo(homePath() + "/made").isDir());
  EXPECT_FALSE(QFileInfo::exists(homePath() + "/after"));
  // One Oops naming MissingObjectException and one log line mark this failure, unlike the quiet
  // stop above.
  EXPECT_EQ(messages, QStringList{kCreateOops + "MissingObjectException"});
  EXPECT_EQ(logLines, QStringList{"Exception - FileTools.CreateAllFoldersInPath"});
}

TEST_F(FileToolsMovingTest, MoveRenameIfNecessaryNumbersClashes) {
  struct Case {
    QStringList inDestination, inSource;
    QString arrivesAs;
  };
  // With nothing at the destination, the plain name is kept. A taken plain name gives 1_. With
  // 05Face.png and 1_ in the destination and 2_ in the source folder, 2_ counts as taken too, so
  // 3_ is used. When 1_ is free, the lowest free number wins over the next one after 2_.
  const Case cases[] = {
      {{}, {}, "05Face.png"},
      {{"05Face.png"}, {}, "1_05Face.png"},
      {{"05Face.png", "1_05Face.png"}, {"2_05Face.png"}, "3_05Face.png"},
      {{"05Face.png", "2_05Face.png"}, {}, "1_05Face.png"},  // freed numbers are used again
  };
  int i = 0;
  for (const Case& c : cases) {
    // The post-increment gives each case its own src and dst folders, so files left by one case
    // are no clashes in the next.
    const QString src = homePath() + "/src" + QString::number(i), dst = homePath() + "/dst" + QString::number(i++);
    writeFile(src + "/05Face.png", "picture");
    QDir().mkpath(dst);
    for (const QString& n : c.inDestination) writeFile(dst + "/" + n, "other");
    for (const QString& n : c.inSource) writeFile(src + "/" + n, "other");
    FileTools::MoveRenameIfNecessary(FolderItem(src + "/05Face.png"), FolderItem(dst));
    EXPECT_EQ(readFile(dst + "/" + c.arrivesAs), "picture") << c.arrivesAs.toStdString();
    EXPECT_FALSE(QFileInfo::exists(src + "/05Face.png"));
    // The source keeps only its other files; the moved one is gone from it.
    EXPECT_EQ(entries(src), c.inSource);
    // Files already at the destination keep their content: a clash is solved by renaming, not
    // overwriting.
    for (const QString& n : c.inDestination) EXPECT_EQ(readFile(dst + "/" + n), "other");
  }
  EXPECT_TRUE(logLines.isEmpty());
}

TEST_F(FileToolsMovingTest, MoveRenameIfNecessaryMovesWholeFolders) {
  const QString src = homePath() + "/ButtonPictures", dst = homePath() + "/Desktop/DeletedPalettePictures";
  writeFile(src + "/P05/05Face.png", "a");
  writeFile(src + "/P05/sub/06Face.png", "b");
  writeFile(dst + "/P05/old.png", "old");
  // A whole folder moves as one item. P05 already exists at the destination, so the tree arrives
  // as 1_P05 with its subfolder, and the old P05 still holds only old.png.
  FileTools::MoveRenameIfNecessary(FolderItem(src + "/P05"), FolderItem(dst));
  EXPECT_EQ(readFile(dst + "/1_P05/05Face.png"), "a");
  EXPECT_EQ(readFile(dst + "/1_P05/sub/06Face.png"), "b");
  EXPECT_EQ(entries(dst + "/P05"), QStringList{"old.png"});
  EXPECT_TRUE(entries(src).isEmpty());
}

// Any entry takes a name, a link to nothing or one that appears meanwhile included; a
// numbered name the file system finds too long is shortened before its extension.
TEST_F(FileToolsMovingTest, MoveRenameIfNecessaryTakesTheNextNameTheFileSystemAccepts) {
  const QString src = homePath() + "/src", dst = homePath() + "/dst";
  const QString longName = QString(125, QChar(0x00E9)) + "n.png";  // 255 bytes
  // The file-name encoding gives each of these characters two bytes: 125 × 2 + 5 = 255.
  ASSERT_EQ(QFile::encodeName(longName).size(), 255);
  struct Case {
    const char* name;
    QString file;
    std::function<void()> inDestination;
    QString arrivesAs;
  };
  // A dangling link at 05Face.png still counts as taken, so 1_ is used. For the long name, "1_"
  // plus 255 bytes would be 257. The cut works before .png: it drops the n and then one whole
  // two-byte character, leaving 2 + 248 + 4 = 254 bytes. For 07Face.png, the hook below makes the
  // plain name taken just in time and 1_ is already there, so 2_ follows.
  const Case cases[] = {
      {"a link to nothing", "05Face.png", [&] { QFile::link(homePath() + "/gone.png", dst + "/05Face.png"); },
       "1_05Face.png"},
      {"a name of 255 bytes", longName, [&] { writeFile(dst + "/" + longName, "other"); },
       "1_" + QString(124, QChar(0x00E9)) + ".png"},  // no character split, the extension kept
      {"a name taken between the look and the move", "07Face.png",
       [&] { writeFile(dst + "/1_07Face.png", "other"); }, "2_07Face.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from empty folders so names from an earlier case don't shift the numbering.
    QDir(src).removeRecursively();
    QDir(dst).removeRecursively();
    writeFile(src + "/" + c.file, "picture");
    QDir().mkpath(dst);
    c.inDestination();
    // Taken before the hook is installed, so the "meanwhile" file is not in the list checked
    // below.
    const QStringList before = entries(dst);
    // The third case: the numbered name only appears once the plain one was found taken.
    ScopedMoveFault fault([&](EntryTree::Step step, const std::filesystem::path&, const std::filesystem::path& to) {
      // Acts only on the rename to the plain name 07Face.png, writing that file first; the hook
      // returns 0 for every step.
      if (step == EntryTree::Step::Rename && QFile::decodeName(to.filename().c_str()) == "07Face.png")
        writeFile(dst + "/07Face.png", "meanwhile");
      return 0;
    });
    FileTools::MoveRenameIfNecessary(FolderItem(src + "/" + c.file), FolderItem(dst));
    EXPECT_EQ(readFile(dst + "/" + c.arrivesAs), "picture");
    EXPECT_TRUE(entries(src).isEmpty());
    // Entries there before the move are untouched: the link stays a link and each written file
    // keeps "other".
    for (const QString& n : before) EXPECT_TRUE(QFileInfo(dst + "/" + n).isSymLink() || readFile(dst + "/" + n) == "other");
  }
  // After the last case the file written by the hook still holds its own text, so the late clash
  // was not replaced.
  EXPECT_EQ(readFile(dst + "/07Face.png"), "meanwhile");
  EXPECT_TRUE(logLines.isEmpty()) << logLines.join("\n").toStdString();
}

TEST_F(FileToolsMovingTest, FailedMoveLeavesTheItemAsItWas) {
  const QString src = homePath() + "/src", dst = homePath() + "/dst";
  const QString longName = "05Face.png";
  writeFile(src + "/" + longName, "picture");
  QDir().mkpath(dst);

  // A destination that is a file.
  writeFile(homePath() + "/notAFolder", "x");
  // The destination is a plain file, so the item must stay in the source.
  FileTools::MoveRenameIfNecessary(FolderItem(src + "/" + longName), FolderItem(homePath() + "/notAFolder"));
  EXPECT_EQ(entries(src), QStringList{longName});
  // An empty FolderItem as source, then as destination; each of the three failed calls leaves one
  // exception log line, as the count below checks.
  FileTools::MoveRenameIfNecessary(FolderItem(), FolderItem(dst));
  FileTools::MoveRenameIfNecessary(FolderItem(src + "/" + longName), FolderItem());
  EXPECT_EQ(entries(src), QStringList{longName});
  EXPECT_EQ(logLines, QStringList(3, "Exception - FileTools.MoveRenameIfNecessary"));
}

TEST_F(FileToolsMovingTest, RenameFolderRefusals) {
  const QString h = homePath();
  QDir().mkpath(h + "/Tavelins");
  QDir().mkpath(h + "/taken");
  struct Case {
    FolderItem parent;
    QString present, future, message;
  };
  // A missing or empty parent, a missing present name (a name with a slash counts as missing), a
  // future name with a slash and a future name already used each give their own refusal.
  const Case cases[] = {
      {FolderItem(), "Tavelins", "new", "RenameFolder: The parent folder does not exist."},
      {FolderItem(h + "/missing"), "Tavelins", "new", "RenameFolder: The parent folder does not exist."},
      {home(), "absent", "new", "RenameFolder: The now folder does not exist."},
      {home(), "a/b", "new", "RenameFolder: The now folder does not exist."},
      {home(), "Tavelins", "x/y", "RenameFolder: The futureName, x/y, is faulty."},
      {home(), "Tavelins", "taken", "RenameFolder: The futureName, taken, is already taken."},
  };
  // Each refusal runs twice: with show false it stays silent, with show true its message appears
  // once. Clearing messages before each call keeps the cases apart.
  for (const bool show : {false, true}) {
    for (const Case& c : cases) {
      messages.clear();
      FileTools::RenameFolder(c.parent, c.present, c.future, show);
      EXPECT_EQ(messages, show ? QStringList{c.message} : QStringList{}) << c.message.toStdString();
    }
  }
  // No refusal changed the home; Desktop was there before the test.
  EXPECT_EQ(entries(h), (QStringList{"Desktop", "Tavelins", "taken"}));
  EXPECT_TRUE(logLines.isEmpty());
}

TEST_F(FileToolsMovingTest, RenameFolderRenamesFilesFoldersAndLinksThemselves) {
  const QString h = homePath();
  writeFile(h + "/Tavelins/PreserveState.txt", "state");
  // A folder keeps its contents under the new name, and a plain file below is renamed the same
  // way.
  FileTools::RenameFolder(home(), "Tavelins", "com.orvane.tavelin", true);
  EXPECT_EQ(readFile(h + "/com.orvane.tavelin/PreserveState.txt"), "state");

  writeFile(h + "/plain.txt", "p");
  FileTools::RenameFolder(home(), "plain.txt", "renamed.txt", true);
  EXPECT_EQ(readFile(h + "/renamed.txt"), "p");

  // A linked folder: the link gets the new name and still leads to the same folder.
  writeFile(h + "/cloud/Tavelins/PreserveState.txt", "linked");
  QDir().mkpath(h + "/support");
  QFile::link(h + "/cloud/Tavelins", h + "/support/Tavelins");
  // The link itself is renamed: it stays a symbolic link and still leads to cloud/Tavelins, whose
  // name is unchanged.
  FileTools::RenameFolder(FolderItem(h + "/support"), "Tavelins", "com.orvane.tavelin", true);
  EXPECT_TRUE(QFileInfo(h + "/support/com.orvane.tavelin").isSymLink());
  EXPECT_EQ(readFile(h + "/support/com.orvane.tavelin/PreserveState.txt"), "linked");
  EXPECT_EQ(entries(h + "/cloud"), QStringList{"Tavelins"});
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(logLines.isEmpty());
}
