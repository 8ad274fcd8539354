#pragma once

#include <QApplication>
#include <QDir>
#include <filesystem>

#include "app/App.h"
#include "app/BundleInfo.h"
#include "files/FolderItem.h"
#include "help/HelpData.h"
#include "manage/PaletteDeletion.h"
#include "moves/EntryMove.h"
#include "platform/UserFolders.h"
#include "store/KM.h"
#include "store/StateFilePlace.h"
#include "store/StoreFixture.h"
#include "support/MoveFaults.h"
#include "support/TestEnvironment.h"

// The text of a state file holding palettes with these aliases, the first one current.
inline QString stateFileText(const QStringList& aliases) {
  KM::resetToInitialValues();
  KM::MakeAlphabetShortcuts();
  KM::CreateFirstPalette();
  for (qsizetype i = 1; i < aliases.size(); ++i) KM::CreateNewPalette(aliases[i]);
  KM::DP.at(0).s_Alias = aliases.at(0);
  KM::idxCP = 0;
  RecordingView view;
  view.top = 100;
  view.left = 200;
  view.height = 670;
  view.width = 640;
  KM::paletteView = &view;
  const std::optional<QString> text = KM::JSON_CreateData();
  KM::paletteView = nullptr;
  KM::resetToInitialValues();
  EXPECT_TRUE(text.has_value());
  return text.value_or(QString());
}

// Start-up as the program runs it, in one test process: each run begins afresh with the files
// the last one left.
class StartUpTest : public TavelinTest {
 protected:
  void SetUp() override {
    TavelinTest::SetUp();
    freshRun();
  }

  // The program's state as a new run starts it; the files stay unless asked.
  void freshRun(bool clearFiles = false) {
    if (clearFiles) QDir(support()).removeRecursively();
    logLines.clear();
    messages.clear();
    KM::resetToInitialValues();
    HelpData::helpDict.reset();
    App::current().appSupportFolder = FolderItem();
    App::current().setQuitOnLastWindowClosed(false);
  }

  QString support() const { return UserFolders::applicationSupport().path(); }
  QString legacy() const { return support() + "/Tavelins"; }
  QString data() const { return support() + "/" + BundleInfo::identifier; }

  static bool exists(const QString& path) { return QFileInfo::exists(path); }

  // Delete Palette's move of the folder to a Desktop on another file system, killed in the
  // middle of its copy.
  void killedInTheCopy(const QString& folder) {
    QDir().mkpath(homePath() + "/Desktop/DeletedPalettePictures");
    int writes = 0;
    ScopedMoveFault fault([&](EntryTree::Step step, const std::filesystem::path& from, const std::filesystem::path& to) {
      if (step == EntryTree::Step::Write && ++writes == 2) throw Killed{};
      return acrossFileSystems(step, from, to);
    });
    EXPECT_THROW(EntryMove::tryMoveInto(FolderItem(folder), FolderItem(homePath() + "/Desktop/DeletedPalettePictures"), "P01"),
                 Killed);
  }

  // A Delete Palette of P01 ("Work", its face picture of these bytes) that went through, or that
  // the fault stopped, and a kill before the save.
  void deletedThenKilled(const EntryTree::Fault& fault = {}, const QByteArray& face = "face") {
    writeFile(data() + "/PreserveState.txt", stateFileText({"Original", "Work"}).toUtf8());
    writeFile(data() + "/ButtonPictures/P01/05Face.png", face);
    writeFile(data() + "/ButtonPictures/P01/07Mail.png", "mail");
    App::current().Event_Open();
    KM::ActivatePalette(1);
    ScopedMoveFault scoped(fault);
    try {
      PaletteDeletion::clearPictureFolder(App::current().appSupportFolder, FolderItem(homePath() + "/Desktop"), "P01",
                                          "Work");
      PaletteDeletion::freeSlot(1);
    } catch (const Killed&) {
    }
  }

  // What every completed start-up leaves, whatever the folders were.
  void expectCompleted() {
    EXPECT_EQ(App::current().appSupportFolder, FolderItem(data()));
    EXPECT_TRUE(QFileInfo(data()).isDir());
    ASSERT_TRUE(HelpData::helpDict.has_value());
    EXPECT_EQ(HelpData::helpDict->size(), 6u);
    EXPECT_TRUE(App::current().quitOnLastWindowClosed());
    EXPECT_EQ(KM::aAlphabetShortcut.size(), 52);
    // A usable store: a valid current palette with its buttons and mirrors.
    ASSERT_GE(KM::idxCP, 0);
    ASSERT_LT(KM::idxCP, static_cast<qint64>(KM::DP.size()));
    EXPECT_EQ(KM::aBtn, KM::DP.at(static_cast<size_t>(KM::idxCP)).a_Btn);
    EXPECT_EQ(KM::aBtn->size(), 100u);
    EXPECT_EQ(KM::paleName, KM::DP.at(static_cast<size_t>(KM::idxCP)).s_Name);
    EXPECT_FALSE(KM::paletteActiveChange);
  }
};

// What the palette window's close does to save the palettes, in the run that holds them.
inline void saveAsAtQuit() {
  RecordingView view;
  KM::paletteView = &view;
  KM::SavePaletteToDP();
  const std::optional<QString> text = KM::JSON_CreateData();
  KM::paletteView = nullptr;
  ASSERT_TRUE(text.has_value());
  StateFilePlace::save(App::current().appSupportFolder.child(KM::stateFileName), *text);
}
