#include "app/App.h"

#include <QDialog>
#include <QFontDatabase>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <system_error>
#include <thread>

#include "app/BundleInfo.h"
#include "common/ErrorGuard.h"
#include "common/FileTools.h"
#include "common/QuitRequest.h"
#include "files/RuntimeException.h"
#include "help/HelpData.h"
#include "manage/PaletteDeletion.h"
#include "moves/MoveRecord.h"
#include "moves/MoveRecovery.h"
#include "platform/TerminationSignals.h"
#include "platform/UserFolders.h"
#include "store/KM.h"
#include "store/StateFilePlace.h"

namespace {
const QString kLegacyFolderName = QStringLiteral("Tavelins");
const QString kObsoleteHelpDatabase = QStringLiteral("Help_Tavelins.sqlite");
const QString kLegacyKeptLogLine =
    QStringLiteral("App: Opening: kept the folder \"%1\", which is not empty, beside \"%2\"");
const QString kLegacyNoFolderLogLine =
    QStringLiteral("App: Opening: left \"%1\" alone, since it is not a folder");
const QString kInstanceLockName = QStringLiteral(".Tavelin.lock");
const QString kAlreadyRunning = QStringLiteral(
    "Tavelin is already running with these palettes. Use the open Tavelin window; this second "
    "start closes without changing anything.");
const QString kPathNotText = QStringLiteral(
    "Tavelin cannot use the folder %1: its path is not valid UTF-8 text, so Tavelin would keep "
    "its palettes in another folder beside it. Tavelin closes without creating or changing anything.");
const QString kSettingsPathNotText = QStringLiteral(
    "Tavelin cannot use the folder %1, which holds your folder settings: its path is not valid UTF-8 text, so "
    "Tavelin would not find the Desktop set there and would make another one. Tavelin closes without creating "
    "or changing anything.");
const QString kNoLockLogLine =
    QStringLiteral("App: Opening: could not lock %1, so a second Tavelin is not kept out: %2");
const QString kOtherCurrentLogLine =
    QStringLiteral("App: Opening: palette %1 could not be made current; palette %2 is current instead");
const QString kMovesPutRight =
    QStringLiteral("Tavelin was stopped, last time, before it had finished moving some files. It has put this right:");
const QString kMovesLeft =
    QStringLiteral("Some files that Tavelin was moving when it was stopped are not yet where they belong:");
const QString kRecordsLeftAlone =
    QStringLiteral("Tavelin has not acted on these records of moves, and leaves each where it is:");
// A start that cannot lock the data folder runs all the same, and says what that means.
const QString kCannotLock = QStringLiteral(
    "Tavelin cannot lock its data folder %1. %2 So Tavelin cannot make sure that no other Tavelin uses these palettes "
    "at the same time. Should another one do so, the one that quits last saves its palettes and keeps the file the "
    "other saved aside under another name, telling you where.");
const QString kMovesWaiting = QStringLiteral(
    "Since another Tavelin could be making them, Tavelin does not act on these moves, which were stopped before they "
    "had finished: the next start that can lock the folder finishes or undoes each (a deletion as told with it). "
    "Until then each entry stays where it is; you may also put the entries where they belong yourself and delete "
    "the record named with them:");
// Why the lock could not be taken, and what ends that where the user can.
const QString kLockNotAFile = QStringLiteral(
    "Something other than a plain file stands at %1, where Tavelin keeps its lock. Move it away, and the next start "
    "can lock the folder.");
const QString kLockRefused = QStringLiteral("%1 cannot be locked: %2.");
const QString kNoLocksKept =
    QStringLiteral(" The folder's file system may keep no locks, as a network folder without a lock service does.");
const QString kSavesPutRight = QStringLiteral("When Tavelin was stopped last time, it was saving the palettes:");
const QString kSavedAtEnd = QStringLiteral("When Tavelin was asked to end last time, it saved the palettes:");
const QString kUnaccounted = QStringLiteral(
    "These entries carry names that Tavelin gives its own entries only while it moves or saves them, and no record "
    "tells what they are. They are yours to look at, keep or delete; Tavelin never touches them.");
const QString kOpenLogLine = QStringLiteral("Exception: App: Opening");
const QString kProgramStartLogLine = QStringLiteral("Exception - main: %1");
const QString kProgramStartMessage = QStringLiteral("Tavelin cannot go on and closes: %1");

const auto kOpen = ReportLocation::appEvent(QStringLiteral("Open"), QStringLiteral("Opening"));

App* running = nullptr;

QString lockPath() {
  return UserFolders::applicationSupport().child(BundleInfo::identifier).path() + "/" + kInstanceLockName;
}

bool storeUsable() {
  if (KM::idxCP < 0 || KM::idxCP >= static_cast<qint64>(KM::DP.size())) return false;
  const PaletteRecord& current = KM::DP[static_cast<size_t>(KM::idxCP)];
  return current.complete() && KM::aBtn == current.a_Btn;
}

// The palette window must open on a complete palette, and its close must never write an
// empty store: when the saved current palette could not be made current, the first complete
// palette in use (else any complete one) becomes current; with none loaded, a first palette.
void ensureUsableStore() {
  if (storeUsable()) return;
  const qint64 failed = KM::idxCP;
  if (KM::DP.empty()) KM::CreateFirstPalette();
  const auto firstComplete = [](bool inUseOnly) -> qint64 {
    for (qint64 i = 0; i < static_cast<qint64>(KM::DP.size()); ++i) {
      const PaletteRecord& record = KM::DP[static_cast<size_t>(i)];
      if (record.complete() && (!inUseOnly || record.s_Alias != KM::noneMark)) return i;
    }
    return -1;
  };
  const qint64 inUse = firstComplete(true);
  const qint64 chosen = inUse >= 0 ? inUse : firstComplete(false);
  if (chosen < 0) return;
  KM::ActivatePalette(chosen);
  if (storeUsable() && failed != -1) SystemLog::write(kOtherCurrentLogLine.arg(failed).arg(chosen));
}
}  // namespace

App::App(int& argc, char** argv) : QApplication(argc, argv) {
  running = this;
  // Quitting with the last window is turned on only once start-up has prepared the store.
  setQuitOnLastWindowClosed(false);
  connect(this, &QCoreApplication::aboutToQuit, this, &App::Event_Close);
}

App::~App() { running = nullptr; }

App& App::current() {
  if (!running) throw MissingObjectException(QStringLiteral("The application object does not exist."));
  return *running;
}

void App::SetVersionData() {
  setApplicationVersion(QStringLiteral("%1.%2.%3").arg(MajorVersion).arg(MinorVersion).arg(BugVersion));
  setProperty(StageCodeProperty, StageCode);
  setProperty(NonReleaseVersionProperty, NonReleaseVersion);
  setOrganizationName(CompanyName);
}

int App::Run(std::function<void()> createDefaultWindow) {
  QTimer::singleShot(0, this, [this, create = std::move(createDefaultWindow)] {
    Event_Open();
    if (startRefused) {
      exit(startExitCode_);
      return;
    }
    if (!create) {
      quit();
      return;
    }
    try {
      create();
    } catch (const std::exception& error) {
      exit(failProgramStart(error));
    }
  });
  TerminationSignals::install(this, [this] { QuitOnSignal(); });
  return exec();
}

void App::QuitLikeTheMenu() {
  QuitRequest::closeAllWindows();
  for (const QWidget* window : topLevelWidgets())
    if (window->isVisible()) return;
  // Before start-up has turned on quitting with the last window, or with no window yet.
  quit();
}

void App::setAskingAfterFailedSave(bool asking) {
  askingAfterFailedSave_ = asking;
  if (asking) endWithoutSaving_ = false;
}

void App::QuitOnSignal() {
  if (askingAfterFailedSave_) {
    endWithoutSaving_ = true;
    // That box has no Escape button, so a close would be refused: it is ended as answered,
    // with any report raised above it.
    for (QWidget* window : topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) dialog->done(QDialog::Rejected);
    return;
  }
  quittingOnSignal_ = true;
  QuitLikeTheMenu();
  // A failed save that the user chose to keep open for goes on as any run.
  quittingOnSignal_ = false;
}

void App::Event_Open() {
  // Checked before anything is made: a data folder under a path that does not survive being
  // read as text would be made beside the user's home.
  if (const std::optional<QByteArray> path = UserFolders::untextualPath()) {
    refuseStart(kPathNotText.arg(FolderItem::shownName(*path)), 1);
    return;
  }
  if (const std::optional<QByteArray> path = UserFolders::untextualSettingsPath()) {
    refuseStart(kSettingsPathNotText.arg(FolderItem::shownName(*path)), 1);
    return;
  }
  // A data folder that stands is locked before anything is changed, so that a start refused
  // because another Tavelin holds it changes nothing; one made here is locked once made.
  const bool dataFolderStood =
      UserFolders::applicationSupport().child(BundleInfo::identifier).entryStands();
  if (dataFolderStood && !LockDataFolder()) {
    refuseStart(kAlreadyRunning, 0);
    return;
  }
  // The data folders. A failure here is shown, and the steps after it still run, so that
  // the palette window always opens on a loaded store.
  guardedOops(kOpen, [&] { PrepareDataFolders(); }, kOpenLogLine);
  if (!dataFolderStood && !LockDataFolder()) {
    refuseStart(kAlreadyRunning, 0);
    return;
  }
  // Before any window shows or checks a picture folder; only the instance holding the data
  // folder may, since another's move may still be under way.
  guardedOops(kOpen, [&] { PutRightInterruptedMoves(); }, kOpenLogLine);
  HelpData::FillDictionaryFromHELP_TEXT();
  guardedOops(kOpen, [&] {
    setQuitOnLastWindowClosed(true);
    KM::paletteContentChange = false;
    KM::paletteActiveChange = false;
  }, kOpenLogLine);
  KM::MakeAlphabetShortcuts();
  KM::GetKM_DataFromDisk();
  KM::ActivatePalette(KM::idxCP);
  guardedOops(kOpen, [&] { TellWhatWasPutRight(); }, kOpenLogLine);
  guardedOops(kOpen, [] { ensureUsableStore(); }, kOpenLogLine);
}

void App::refuseStart(const QString& message, int exitCode) {
  startRefused = true;
  startExitCode_ = exitCode;
  Dialogs::messageBox(message);
}

void App::PrepareDataFolders() {
  const FolderItem support = UserFolders::applicationSupport();
  const QString& dataFolderName = BundleInfo::identifier;

  // The data folder under its older name: removed when the new one already exists and it
  // holds nothing, renamed when the new one does not exist. One that still holds files stays,
  // since they may be the user's older palettes and pictures.
  if (const FolderItem legacy = support.child(kLegacyFolderName);
      legacy.exists() && support.child(dataFolderName).exists()) {
    if (legacy.isEmptyFolder()) legacy.remove();
    else SystemLog::write(kLegacyKeptLogLine.arg(kLegacyFolderName, dataFolderName));
  }
  if (const FolderItem legacy = support.child(kLegacyFolderName);
      legacy.exists() && !support.child(dataFolderName).exists()) {
    // Only a folder (or a link to one, renamed as the link) can be the older data folder.
    if (legacy.isFolder()) FileTools::RenameFolder(support, kLegacyFolderName, dataFolderName, false);
    else SystemLog::write(kLegacyNoFolderLogLine.arg(kLegacyFolderName));
  }

  if (appSupportFolder.isNull()) {
    appSupportFolder = support.child(dataFolderName);
    try {
      appSupportFolder.createFolders();
    } catch (const RuntimeException&) {
      // A data folder that cannot be reached is told once, by the store's loader.
    }
  }

  if (const FolderItem obsolete = appSupportFolder.child(kObsoleteHelpDatabase); obsolete.exists())
    obsolete.remove();
}

void App::PutRightInterruptedMoves() {
  if (appSupportFolder.isNull()) return;
  MoveRecord::setDataFolder(appSupportFolder.fsPath());
  std::filesystem::path desktop;
  try {
    desktop = UserFolders::desktop().fsPath();
  } catch (const RuntimeException&) {
    // A Desktop that cannot be named holds nothing of a move's: records that name it are left.
  }
  // Without the lock another Tavelin's move may be under way: what waits is only told.
  recovered_ = holdsDataFolder_ ? MoveRecovery::recover(desktop) : MoveRecovery::describe(desktop);
}

void App::TellWhatWasPutRight() {
  MoveRecovery::Outcome outcome = std::move(recovered_);
  recovered_ = {};
  PaletteDeletion::finishInterrupted(outcome);
  QStringList parts;
  const auto part = [&](const QString& heading, const QStringList& lines, const QString& between) {
    if (!lines.isEmpty()) parts << heading + "\n\n" + lines.join(between);
  };
  // A data folder that cannot be reached was told already, with what that means for the palettes.
  if (!holdsDataFolder_ && dataFolderReached()) parts << kCannotLock.arg(appSupportFolder.path(), lockTrouble());
  part(kSavedAtEnd, outcome.savedNews, "\n\n");
  part(kSavesPutRight, outcome.saves, "\n\n");
  part(kMovesPutRight, outcome.putRight, "\n\n");
  part(kMovesLeft, outcome.stillLeft, "\n\n");
  part(holdsDataFolder_ ? kRecordsLeftAlone : kMovesWaiting, outcome.notActedOn, "\n\n");
  part(kUnaccounted, outcome.unaccounted, "\n");
  parts << outcome.unlooked;
  if (!parts.isEmpty()) Dialogs::messageBox(parts.join("\n\n"));
}

bool App::LockDataFolder() {
  holdsDataFolder_ = false;
  const FolderItem folder = UserFolders::applicationSupport().child(BundleInfo::identifier);
  try {
    folder.createFolders();
  } catch (const RuntimeException&) {
    // The store's own loader reports a data folder that cannot be made.
  }
  switch (dataFolderLock_.take(lockPath())) {
    case InstanceLock::Result::Taken:
      holdsDataFolder_ = true;
      return true;
    case InstanceLock::Result::HeldElsewhere:
      return false;
    case InstanceLock::Result::Failed:
      break;
  }
  // A folder where no lock can be made cannot be shared safely either, but refusing to start
  // would lock the user out of their palettes.
  SystemLog::write(kNoLockLogLine.arg(folder.path(), lockTrouble()));
  return true;
}

QString App::lockTrouble() const {
  const QString lock = lockPath();
  const int error = dataFolderLock_.failure();
  if (error == 0) return kLockNotAFile.arg(lock);
  const bool noLocks = error == ENOLCK || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
  return kLockRefused.arg(lock, QString::fromStdString(std::generic_category().message(error))) +
         (noLocks ? kNoLocksKept : QString());
}

bool App::dataFolderReached() const {
  return !StateFilePlace::unreached(UserFolders::applicationSupport().child(BundleInfo::identifier));
}

void App::Event_Close() {}

std::jthread readFontDatabaseBeside() {
  return std::jthread([] { QFontDatabase::families(); });
}

int failProgramStart(const std::exception& error) {
  const QString what = QString::fromUtf8(error.what());
  SystemLog::write(kProgramStartLogLine.arg(what));
  if (QApplication::instance()) Dialogs::messageBox(kProgramStartMessage.arg(what));
  return 1;
}
