#include "store/PictureFolders.h"

#include "files/EntryTree.h"
#include "files/RuntimeException.h"
#include "moves/MoveRecord.h"
#include "store/StateFilePlace.h"

namespace PictureFolders {
namespace {

const QString kRecordsUnseen = QStringLiteral(
    "The records of the moves Tavelin was making when it was last stopped could not be read at this start, so one "
    "of them may still put a palette's pictures back in %1. Make the folder %2 readable and start Tavelin again.");

void reached(const FolderItem& folder) {
  if (const std::optional<QString> why = StateFilePlace::unreached(folder)) throw IOException(*why);
}

}  // namespace

FolderItem childOf(const FolderItem& folder, const QString& name) {
  const FolderItem item = folder.child(name);
  if (item.isNull()) throw IOException(QStringLiteral("\"%1\" cannot name a folder in %2.").arg(name, folder.path()));
  return item;
}

std::optional<QString> made(const FolderItem& dataFolder) {
  const FolderItem pictures = childOf(dataFolder, kPicturesFolder);
  try {
    if (!pictures.entryStands()) pictures.createFolder();
  } catch (const IOException&) {
    // Told below, with its cause.
  }
  return StateFilePlace::unreached(pictures);
}

std::optional<FolderItem> standing(const FolderItem& dataFolder, const QString& name) {
  // Only "no entry here, in a folder that stands" is absent: each folder on the way is reached first.
  reached(dataFolder);
  const FolderItem pictures = childOf(dataFolder, kPicturesFolder);
  if (!EntryTree::standsKnown(pictures.fsPath())) return std::nullopt;
  reached(pictures);
  const FolderItem folder = childOf(pictures, name);
  if (!EntryTree::standsKnown(folder.fsPath())) return std::nullopt;
  return folder;
}

bool freeFor(const FolderItem& dataFolder, const QString& name) {
  const std::optional<FolderItem> folder = standing(dataFolder, name);
  if (!folder) {
    // A move stopped half way may still put another palette's pictures back in that place.
    const FolderItem place = childOf(childOf(dataFolder, kPicturesFolder), name);
    if (MoveRecord::reserved(place.fsPath())) return false;
    if (MoveRecord::mayBeWaited(place.fsPath()))
      throw IOException(kRecordsUnseen.arg(place.path(), EntryTree::shown(MoveRecord::folder())));
    return true;
  }
  // A file, or a link that leads nowhere now, holds the name as a folder of pictures would.
  return folder->isFolder() && folder->childNames().isEmpty();
}

}  // namespace PictureFolders
