#include <QFileInfo>

#include "app/App.h"
#include "app/BundleInfo.h"
#include "common/ErrorGuard.h"
#include "files/EntryTree.h"
#include "files/RuntimeException.h"
#include "moves/EntryMove.h"
#include "platform/UserFolders.h"
#include "store/KM.h"
#include "store/StateFilePlace.h"
#include "store/StoreDetail.h"

namespace {

const QString kKeptAside = QStringLiteral(
    "The palettes file could not be loaded, so Tavelin starts with a new first palette.\n\n"
    "The file is kept unchanged as:\n%1");
const QString kNotKeptAside = QStringLiteral(
    "The palettes file could not be loaded, so Tavelin starts with a new first palette.\n\n"
    "The file could not be set aside and would be replaced when Tavelin quits. "
    "Copy it elsewhere now to keep it:\n%1");
const QString kCopiedBehindLink = QStringLiteral(
    "The palettes file could not be loaded, so Tavelin starts with a new first palette.\n\n"
    "%1 is a link to %2, and stays as it is. The file it leads to is kept unchanged in a copy:\n%3\n\n"
    "Tavelin writes nothing there unless you change the palettes in this run.");
const QString kNotCopiedBehindLink = QStringLiteral(
    "The palettes file could not be loaded, so Tavelin starts with a new first palette.\n\n"
    "%1 is a link to %2, and stays as it is. The file it leads to could not be copied. Tavelin replaces it when it "
    "quits only if you change the palettes in this run; copy it elsewhere now to keep it.");
const QString kUnreadablePrefix = QStringLiteral("PreserveState-unreadable-");
const QString kMoreCopied = QStringLiteral(
    "The palettes file holds more after its last palette. Tavelin reads the palettes and ignores the rest, "
    "which it leaves out when it saves the palettes as it quits.\n\n"
    "The file as it was read is kept as:\n%1");
const QString kMoreNotCopied = QStringLiteral(
    "The palettes file holds more after its last palette. Tavelin reads the palettes and ignores the rest.\n\n"
    "The file could not be copied, and the rest would be lost when Tavelin next saves the palettes. "
    "Copy it elsewhere now to keep it:\n%1");
const QString kAsReadPrefix = QStringLiteral("PreserveState-as-read-");
const QString kCannotReadNow = QStringLiteral(
    "Tavelin cannot read the palettes file now. %1\n\n"
    "Tavelin starts with a new first palette, and does not write over that file: should you change the palettes "
    "in this run, Tavelin keeps the file aside under another name when it saves them, and tells you where.");
const QString kNotAFile = QStringLiteral(
    "Tavelin cannot read the palettes file. %1\n\n"
    "Tavelin starts with a new first palette, and does not write over what stands there: should you change the "
    "palettes in this run, Tavelin keeps it aside under another name when it saves them, and tells you where.");
const QString kCannotReachFolder = QStringLiteral(
    "Tavelin cannot reach its data folder. %1\n\n"
    "Tavelin starts with a new first palette, and writes over nothing in that folder: should you change the "
    "palettes in this run, Tavelin keeps the palettes file it then finds there aside under another name when it "
    "saves them, and tells you where.");

// Renames the unreadable file; no item when the file system refuses.
FolderItem keepAside(const FolderItem& file) {
  const FolderItem folder = file.parent();
  const QString name = StateFilePlace::freeStampedName(folder, kUnreadablePrefix);
  try {
    file.setName(name);
  } catch (const RuntimeException&) {
    return {};
  }
  return folder.child(name);
}

// A copy of the prefix beside the file that holds the very bytes of the source, a plain file; no
// item where none does, or the folder cannot be looked through.
FolderItem copyAlready(const FolderItem& source, const FolderItem& folder, const QString& prefix) {
  try {
    for (const QString& name : folder.childNames()) {
      if (!name.startsWith(prefix) || !name.endsWith(QStringLiteral(".txt"))) continue;
      const FolderItem copy = folder.child(name);
      if (EntryTree::sameTree(source.fsPath(), copy.fsPath())) return copy;
    }
  } catch (const RuntimeException&) {
  }
  return {};
}

// Copies the file as read beside it, under a stamped name of the prefix; no item when the file
// system refuses. A linked state file is copied from its target, since a copy of the link would
// follow the next save. One copy is enough: a file that stays as it was is not copied again at
// every start.
FolderItem keepCopy(const FolderItem& file, const QString& prefix) {
  const FolderItem folder = file.parent();
  const FolderItem source(QFileInfo(file.path()).canonicalFilePath());
  if (const FolderItem copy = copyAlready(source, folder, prefix); !copy.isNull()) return copy;
  const QString name = StateFilePlace::freeStampedName(folder, prefix);
  try {
    EntryMove::copyInto(source, folder, name);
  } catch (const RuntimeException&) {
    return {};
  }
  return folder.child(name);
}

// Starts on a first palette where the palettes file could not be read, and says so. A run that
// changes nothing saves nothing: the file may be whole once it can be reached.
void startUnread(const QString& message) {
  KM::CreateFirstPalette();
  KM::paletteContentChange = false;
  Dialogs::messageBox(message);
}

}  // namespace

namespace KM {

void GetKM_DataFromDisk() {
  guarded(detail::kmMethod("GetKM_DataFromDisk"), [] {
    const FolderItem folder = UserFolders::applicationSupport().child(BundleInfo::identifier);
    App::current().appSupportFolder = folder;
    try {
      folder.createFolders();
    } catch (const RuntimeException&) {
    }
    // Nothing there was looked at: whatever stands there once it can be reached is unknown.
    if (const std::optional<QString> why = StateFilePlace::unreached(folder)) {
      StateFilePlace::noteUnread();
      startUnread(kCannotReachFolder.arg(*why));
      return;
    }

    const FolderItem file = folder.child(stateFileName);
    const StateFilePlace::Look look = StateFilePlace::look(file);
    using What = StateFilePlace::Look::What;
    if (look.what == What::Absent) {
      CreateFirstPalette();
      return;
    }
    if (look.what == What::Unknown || look.what == What::NotAFile) {
      startUnread((look.what == What::Unknown ? kCannotReadNow : kNotAFile).arg(look.why));
      return;
    }
    if (const std::optional<qint64> ignored = detail::parseStateText(look.text)) {
      if (*ignored == 0) return;
      const FolderItem kept = keepCopy(file, kAsReadPrefix);
      // The close saves the palettes without the rest only once it is kept.
      if (!kept.isNull()) paletteActiveChange = true;
      Dialogs::messageBox(kept.isNull() ? kMoreNotCopied.arg(file.path()) : kMoreCopied.arg(kept.path()));
      return;
    }

    // The reader has reported; the store is as it was, empty at start-up.
    if (DP.empty()) CreateFirstPalette();
    // A link the user keeps stays where it is: the file it leads to is copied, and the save goes
    // through the link as every save does, since that file is the one read.
    // A run that changes nothing writes nothing there: a folder kept in sync would pass a blank
    // first palette on to the user's other computers.
    if (file.isLink()) {
      const FolderItem copy = keepCopy(file, kUnreadablePrefix);
      const QString target = QFileInfo(file.path()).symLinkTarget();
      paletteContentChange = false;
      StateFilePlace::noteNotLoaded();
      Dialogs::messageBox(copy.isNull() ? kNotCopiedBehindLink.arg(file.path(), target)
                                        : kCopiedBehindLink.arg(file.path(), target, copy.path()));
      return;
    }
    const FolderItem kept = keepAside(file);
    if (!kept.isNull()) StateFilePlace::noteAbsent();
    Dialogs::messageBox(kept.isNull() ? kNotKeptAside.arg(file.path()) : kKeptAside.arg(kept.path()));
  });
}

}  // namespace KM
