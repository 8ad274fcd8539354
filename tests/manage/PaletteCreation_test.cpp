/*
 * Tests that PaletteCreation::createFromAliasText fills a freed slot or appends one, makes the new
 * palette current and shows it, and leaves store and window as they were when it fails. The
 * fixture points the app support folder at a data folder in the test HOME with an empty
 * ButtonPictures. Each test builds a store with makeStore, calls createFromAliasText, and checks
 * the KM globals, the recorded view calls, the log lines and the messages. The loop tests reset
 * the KM globals and rebuild the store and folders for every case, so no case sees another's
 * state.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "app/App.h"
#include "files/RuntimeException.h"
#include "manage/PaletteCreation.h"
#include "moves/MoveRecord.h"
#include "store/StoreFixture.h"
#include "support/MoveFaults.h"

namespace {

// A data folder with an empty "ButtonPictures" in the test HOME.
class PaletteCreationTest : public StoreTest {
 protected:
  // ButtonPictures is made empty here, so no Name/ID starts out with a picture folder unless a
  // case makes one.
  void SetUp() override {
    StoreTest::SetUp();
    data = homePath() + "/data";
    QDir().mkpath(data + "/ButtonPictures");
    App::current().appSupportFolder = FolderItem(data);
  }
  // The support folder is cleared before the base teardown, so the next test never looks in this
  // data folder.
  void TearDown() override {
    App::current().appSupportFolder = FolderItem();
    StoreTest::TearDown();
  }
  QString pictures(const QString& palette) const { return data + "/ButtonPictures/" + palette; }

  QString data;
};

}  // namespace

TEST_F(PaletteCreationTest, NewPaletteTakesTheFreedSlotBecomesCurrentAndIsShown) {
  // The store is P00 "Original", P01 "Work", P02 freed and P03 "Home", with P03 current.
  makeStore({"Work", KM::noneMark, "Home"}, 3);
  // Unsaved edits of the palette that was current must reach its record first.
  KM::numRows = 4;
  KM::paleWinTitle = "Home Tools";
  KM::paletteContentChange = true;

  // The text is given with spaces and lower case; the expected alias "work01" is the trimmed text
  // with "01" appended.
  ASSERT_TRUE(PaletteCreation::createFromAliasText("  work "));
  // These two checks show that the pending edits were written into the old current record, DP[3],
  // before the new palette was made.
  EXPECT_EQ(KM::DP[3].i_NumRows, 4);
  EXPECT_EQ(KM::DP[3].s_WinTitle, "Home Tools");

  // The size stays 4 because the freed P02 is reused rather than a slot appended; the new record
  // gets the default title "KM P02" and 10 × 10 buttons.
  ASSERT_EQ(KM::DP.size(), 4u);
  ASSERT_EQ(KM::idxCP, 2);
  const PaletteRecord& created = KM::DP[2];
  EXPECT_EQ(created.s_Name, "P02");
  EXPECT_EQ(created.s_Alias, "work01");
  EXPECT_EQ(created.s_WinTitle, "KM P02");
  EXPECT_EQ(created.i_NumRows, 10);
  EXPECT_EQ(created.i_NumColumns, 10);
  EXPECT_EQ(KM::paleAlias, "work01");
  EXPECT_EQ(KM::numRows, 10);
  // An edit through KM::aBtn shows up in the record, so the window's buttons and the record's are
  // one array.
  KM::aBtn->at(5).Tip = "edited";
  EXPECT_EQ(created.a_Btn->at(5).Tip, "edited");
  EXPECT_TRUE(KM::paletteActiveChange);
  EXPECT_TRUE(KM::paletteContentChange);
  EXPECT_EQ(view.calls, (QStringList{"erase", "redraw", "title:KM P02", "tip:work01", "number:P02"}));

  // No freed slot left: the next one goes to the end; the counters accumulate.
  view.calls.clear();
  // P02 is now taken, so this palette is appended at index 4, and its alias comes out as
  // "WORK0102".
  ASSERT_TRUE(PaletteCreation::createFromAliasText("WORK"));
  EXPECT_EQ(KM::idxCP, 4);
  EXPECT_EQ(KM::paleAlias, "WORK0102");
  EXPECT_EQ(view.calls.last(), "number:P04");
  EXPECT_TRUE(logLines.isEmpty());
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PaletteCreationTest, FailureChangesNeitherStoreNorWindow) {
  makeStore({"Work"}, 1);
  const BtnArrayRef linked = KM::aBtn;

  // The store cannot make default buttons without the shortcut alphabet.
  KM::aAlphabetShortcut.clear();
  EXPECT_FALSE(PaletteCreation::createFromAliasText("Fresh"));
  EXPECT_EQ(logLines, QStringList{"Exception - KM.CreateNewPalette"});
  EXPECT_TRUE(view.calls.isEmpty());

  // Without a palette window nothing is created at all.
  KM::MakeAlphabetShortcuts();
  // A missing palette window is not caught: MissingObjectException reaches the caller.
  KM::paletteView = nullptr;
  EXPECT_THROW(PaletteCreation::createFromAliasText("Fresh"), MissingObjectException);

  // After both failures the aliases, the current index, the linked button array and the alias are
  // those of the first store.
  EXPECT_EQ(KM::AllAliases(), (QStringList{"Original", "Work"}));
  EXPECT_EQ(KM::idxCP, 1);
  EXPECT_EQ(KM::aBtn, linked);
  EXPECT_EQ(KM::paleAlias, "Work");
}

// A Name/ID is reused: a new palette passes over each whose picture folder holds any entry, and
// a slot it passes over at the end of the list is left freed.
TEST_F(PaletteCreationTest, ANewPaletteNeverTakesANameIDWhoseFolderHoldsEntries) {
  const QString& freed = KM::noneMark;
  struct Case {
    const char* name;
    std::function<void()> before;
    qint64 taken;
    QStringList aliases;
  };
  const Case cases[] = {
      {"the freed slot's folder is empty", [&] { QDir().mkpath(pictures("P02")); }, 2,
       {"Original", "Work", "new", "Home"}},
      {"a hidden file in the freed slot's folder", [&] { writeFile(pictures("P02") + "/.DS_Store", "x"); }, 4,
       {"Original", "Work", freed, "Home", "new"}},
      {"a file in the place of the freed slot's folder", [&] { writeFile(pictures("P02"), "x"); }, 4,
       {"Original", "Work", freed, "Home", "new"}},
      {"a move that waits to be put right may put pictures back in the freed slot's folder",
       [&] { MoveRecord::reserve(QFile::encodeName(pictures("P02")).toStdString()); }, 4,
       {"Original", "Work", freed, "Home", "new"}},
      {"a picture there, and a link to a drive that is away in the place of the next",
       [&] {
         // The P02 folder holds a picture, so P02 is passed over.
         writeFile(pictures("P02") + "/00.png", "old P02");
         // A dangling link in place of P04 counts as an entry too, so slot 4 is appended freed and
         // the palette lands at 5.
         QFile::link(homePath() + "/Away/P04", pictures("P04"));
       },
       5, {"Original", "Work", freed, "Home", freed, "new"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KM::resetToInitialValues();
    KM::MakeAlphabetShortcuts();
    makeStore({"Work", freed, "Home"}, 3);
    // Points the move records at this data folder, so a reservation made by a case is seen by the
    // creation.
    MoveRecord::setDataFolder(QFile::encodeName(data).toStdString());
    QDir(data + "/ButtonPictures").removeRecursively();
    QDir().mkpath(data + "/ButtonPictures");
    c.before();
    // A snapshot of ButtonPictures: the creation must neither add nor remove any entry there, not
    // even a folder for the new Name/ID.
    const QStringList before = QDir(data + "/ButtonPictures").entryList(QDir::AllEntries | QDir::System | QDir::Hidden);

    ASSERT_TRUE(PaletteCreation::createFromAliasText("new"));
    EXPECT_EQ(KM::idxCP, c.taken);
    EXPECT_EQ(KM::paleName, QStringLiteral("P%1").arg(c.taken, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(KM::AllAliases(), c.aliases);
    // Every slot, the freed ones included, must carry the name of its own index and be complete.
    for (qint64 i = 0; i < static_cast<qint64>(KM::DP.size()); ++i) {
      EXPECT_EQ(KM::DP[static_cast<size_t>(i)].s_Name, QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')));
      EXPECT_TRUE(KM::DP[static_cast<size_t>(i)].complete());
    }
    EXPECT_EQ(QDir(data + "/ButtonPictures").entryList(QDir::AllEntries | QDir::System | QDir::Hidden), before);
  }
  // Only the last case wrote this picture; it must survive the creation untouched.
  EXPECT_EQ(readFile(pictures("P02") + "/00.png"), "old P02");
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(logLines.isEmpty());
}

// Where the picture folders cannot be looked at, the Name/ID a new palette would take may hold
// another palette's pictures: none is made, and the message names the place.
TEST_F(PaletteCreationTest, NoNewPaletteWhereThePictureFoldersCannotBeSeen) {
  const QString away = homePath() + "/Away";
  const QString missing = ", which cannot be reached now: No such file or directory.";
  // The path of the P02 folder, compared against the fault's argument in the listing case.
  const std::filesystem::path second = QFile::encodeName(pictures("P02")).toStdString();
  struct Case {
    const char* name;
    std::function<void()> before;
    QString why;
    // An empty fault means the disk refuses nothing.
    EntryTree::Fault fault = {};
  };
  const Case cases[] = {
      {"ButtonPictures a link to a drive that is away",
       [&] {
         QDir(data + "/ButtonPictures").removeRecursively();
         QFile::link(away + "/Pictures", data + "/ButtonPictures");
       },
       data + "/ButtonPictures is a link to " + away + "/Pictures" + missing},
      {"the data folder a link to a drive that is away",
       [&] {
         QDir(data).removeRecursively();
         QFile::link(away + "/data", data);
       },
       data + " is a link to " + away + "/data" + missing},
      {"the folder it would take cannot be listed", [&] { QDir().mkpath(pictures("P02")); },
       "Could not list " + pictures("P02") + ": Input/output error.",
       [&](EntryTree::Step step, const std::filesystem::path& at, const std::filesystem::path&) {
         // Fails only the listing of the P02 folder, with EIO.
         return step == EntryTree::Step::List && at == second ? EIO : 0;
       }},
      {"the records of stopped moves could not be read at start", [] { MoveRecord::startFindings(true); },
       "The records of the moves Tavelin was making when it was last stopped could not be read at this start, so "
       "one of them may still put a palette's pictures back in " + pictures("P02") + ". Make the folder " + data +
       "/MovesInProgress readable and start Tavelin again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KM::resetToInitialValues();
    KM::MakeAlphabetShortcuts();
    makeStore({"Work"}, 1);
    MoveRecord::setDataFolder(QFile::encodeName(data).toStdString());
    // A case may have left data as a link: QFile::remove removes the link itself, and only a real
    // folder is removed recursively.
    if (!QFile::remove(data)) QDir(data).removeRecursively();
    QDir().mkpath(data + "/ButtonPictures");
    c.before();
    messages.clear();
    {
      // The fault holds only for this call, so setup and checks run against the real disk.
      const ScopedMoveFault fault(c.fault);
      EXPECT_FALSE(PaletteCreation::createFromAliasText("new"));
    }
    // The message is the fixed refusal wrapped around each case's own reason.
    EXPECT_EQ(messages, QStringList{"Tavelin cannot make a new palette now: it cannot see which picture folders hold "
                                    "pictures. " + c.why + "\n\nNothing has changed. Make the palette once that "
                                    "folder can be reached."});
    EXPECT_EQ(KM::AllAliases(), (QStringList{"Original", "Work"}));
    EXPECT_EQ(KM::idxCP, 1);
    EXPECT_FALSE(KM::paletteActiveChange);
    EXPECT_TRUE(view.calls.isEmpty());
    // Looking at the dangling links must not create their targets.
    EXPECT_FALSE(QFileInfo::exists(away));
  }
  EXPECT_TRUE(logLines.isEmpty());
}
