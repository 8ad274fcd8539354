#include "manage/PaletteDeletion.h"

#include "app/App.h"
#include "common/RtrnDateString.h"
#include "common/winOKCancel.h"
#include "files/EntryTree.h"
#include "files/RuntimeException.h"
#include "moves/EntryMove.h"
#include "moves/MoveRecord.h"
#include "platform/Dialogs.h"
#include "platform/UserFolders.h"
#include "store/KM.h"
#include "store/PictureFolders.h"
#include "store/StateFilePlace.h"

namespace {

const QString kConfirmation = QStringLiteral(
    "Are you sure that you want to delete a palette? Understand that you may want to remove some Keyboard "
    "Maestro macro that is associated with it.");
const QString kConfirmationTitle = QStringLiteral("OK or Cancel");
constexpr qint64 kCancelIsDefault = 2;
constexpr qint64 kStampKind = 4;
// A refusal of the disk's or of the user's settings: a message, not a program error.
const QString kNotDeleted = QStringLiteral("The palette %1 is not deleted, and nothing has changed. %2");
// Where the move left parts of its own, its message says where each is.
const QString kNotDeletedPartly = QStringLiteral("The palette %1 is not deleted. %2");
// A place on the way that cannot be reached now.
const QString kUntilReached = QStringLiteral("%1 Delete the palette once that can be reached.");

const QString kDeletedPictures = QStringLiteral("DeletedPalettePictures");
const QString kFirstPalette = QStringLiteral("P00");
const QString kDeletedAsAsked = QStringLiteral(
    "The palette %1 (%2) is deleted, as you asked before Tavelin was stopped. Its pictures are at %3.");
const QString kDeletedSentAway =
    QStringLiteral("The palette %1 (%2) is deleted, as you asked before Tavelin was stopped.");
const QString kUnproven = QStringLiteral(
    "The palette %1 (%2) stays listed. Tavelin was stopped while it moved its pictures from %3 to %4, and this disk "
    "keeps no birth times, so the folder at %3 cannot be shown to hold them rather than being one made there since.");
const QString kKept = QStringLiteral(
    "The palette %1 (%2) is not deleted: Tavelin was stopped before its pictures had left %3, so the palette and "
    "its pictures are kept.");
const QString kKeptPicturesGone = QStringLiteral(
    "The palette %1 (%2) is not deleted: its pictures are neither in %3 nor at %4, where they were being sent, so "
    "the palette is kept.");
// Settled after a save since: the palettes stay as saved, and the pictures where the move left them.
const QString kSavedSince = QStringLiteral(
    "The palette %1 was being deleted when Tavelin was stopped, and the palettes were saved since, so they stay as "
    "saved.%2");
const QString kPicturesStayAt =
    QStringLiteral(" Its pictures stay at %1: should you want them in a palette again, move them there by hand.");
const QString kPicturesBackIn = QStringLiteral(" Its pictures had not left %1, and are back there.");
const QString kPicturesNowhere = QStringLiteral(" Its pictures are neither in %1 nor at %2, where they were being sent.");
// Not settled at this start: what the start that can will do.
const QString kWaiting = QStringLiteral(
    "Tavelin was deleting the palette %1 when it was stopped, and cannot settle that deletion now. %2The palette "
    "stays listed meanwhile.%3");
const QString kSettlingStart = QStringLiteral("the next start that can settle it");
const QString kNotDeletedUnread = QStringLiteral(
    "The palette %1 is not deleted: the palettes file, against which the deletion is recorded, cannot be read now. %2");

using PictureFolders::childOf;

// The folder the deleted palette's pictures go into, made when missing. Nothing is made where a
// link, the Desktop or that folder, leads to a place that is away: it is named with where it leads.
void makeDeletedPicturesFolder(const FolderItem& target, FoldersMade& made) {
  for (const FolderItem& place : {target.parent(), target})
    if (place.isLink())
      if (const std::optional<QString> why = StateFilePlace::unreached(place)) throw IOException(kUntilReached.arg(*why));
  made.make(target);
  if (!target.isFolder()) throw IOException(QStringLiteral("%1 is not a folder.").arg(target.path()));
}

// What the disk refused, as the user is told it.
[[noreturn]] void refuse(const QString& paletteName, const IOException& error, bool partly = false) {
  throw IOException((partly ? kNotDeletedPartly : kNotDeleted).arg(paletteName, EntryTree::asSentence(error.message())),
                    error.errorNumber());
}

// The Desktop the pictures go to, as the user's folder settings set it.
FolderItem desktopFor(const QString& paletteName) {
  try {
    return UserFolders::desktop();
  } catch (const IOException& error) {
    refuse(paletteName, error);
  }
}

// Everything the deletion needs once it has begun, so that it cannot stop half way.
PaletteView& readyToDelete() {
  if (KM::idxCP <= 0 || KM::idxCP >= static_cast<qint64>(KM::DP.size()))
    throw OutOfBoundsException(QStringLiteral("Palette slot %1 cannot be deleted.").arg(KM::idxCP));
  if (!KM::DP.front().complete())
    throw MissingObjectException(QStringLiteral("The first palette does not hold 100 buttons."));
  return KM::PaletteWindow();
}

}  // namespace

namespace PaletteDeletion {

bool allowed() {
  return KM::CountActivePalette() > 1 && KM::paleName.compare(kFirstPalette, Qt::CaseInsensitive) != 0;
}

void clearPictureFolder(const FolderItem& dataFolder, const FolderItem& desktop, const QString& paletteName,
                        const QString& alias) {
  // A folder that cannot be seen may hold the pictures: the palette is not freed over them.
  std::optional<FolderItem> standing;
  try {
    standing = PictureFolders::standing(dataFolder, paletteName);
  } catch (const IOException& error) {
    refuse(paletteName, IOException(kUntilReached.arg(EntryTree::asSentence(error.message())), error.errorNumber()));
  }
  if (!standing) return;
  const FolderItem folder = *standing;
  // Only a folder shown to hold no entry at all goes, never a link the user made: that goes to
  // the Desktop as any other palette folder, and a plain remove refuses anything else.
  if (!folder.isLink() && folder.isEmptyFolder()) {
    try {
      folder.remove();
    } catch (const IOException& error) {
      refuse(paletteName, error);
    }
    return;
  }
  // What can refuse the deletion is asked before anything is made.
  std::string state;
  try {
    state = EntryTree::versionOf(childOf(dataFolder, KM::stateFileName).fsPath());
  } catch (const IOException& error) {
    throw IOException(kNotDeletedUnread.arg(paletteName, EntryTree::asSentence(error.message())));
  }
  const FolderItem target = childOf(desktop, kDeletedPictures);
  // One record for the whole deletion, its move included, that acts only on the palettes as
  // they are saved now: a save since holds the list without the palette.
  MoveRecord::Writer record("delete", folder.fsPath(), childOf(target, paletteName).fsPath());
  record.inHead("state", {state});
  if (!alias.isEmpty()) record.inHead("alias", {std::filesystem::path(alias.toUtf8().toStdString())});
  // Folders on the Desktop are made only for the move: where it does not happen, they go again.
  FoldersMade made;
  try {
    record.begin();
    makeDeletedPicturesFolder(target, made);
    // Any entry there takes the name, a link to nothing included, also one that appears
    // meanwhile: the folder then goes one level deeper.
    if (target.child(paletteName).entryStands() || MoveRecord::reserved(childOf(target, paletteName).fsPath()) ||
        EntryMove::move(folder.fsPath(), childOf(target, paletteName).fsPath(), record) != EntryMove::Result::Done) {
      const FolderItem stamped = childOf(target, RtrnDateString::rsAlphaDateTime(kStampKind) + paletteName);
      record.note("aim", {childOf(stamped, paletteName).fsPath()});
      made.make(stamped);
      if (EntryMove::move(folder.fsPath(), childOf(stamped, paletteName).fsPath(), record) != EntryMove::Result::Done)
        throw IOException(QStringLiteral("%1 already exists.").arg(stamped.child(paletteName).path()));
    }
  } catch (const RuntimeException& error) {
    // The palette stays: what its record keeps is only the move's, to be put right.
    const bool partly = record.kept();
    if (partly) {
      try {
        record.note("failed");
      } catch (const RuntimeException&) {
      }
    }
    record.finish();
    made.undo();
    if (const auto* refusal = dynamic_cast<const IOException*>(&error)) refuse(paletteName, *refusal, partly);
    throw;
  }
  record.keep();
  record.finish();
  MoveRecord::awaitSave(record.file());
}

void freeSlot(qint64 index) {
  const bool current = index == KM::idxCP;
  if (current) KM::BreakBtnLinkToDP();
  KM::DefaultValuesPalette(index);
  KM::DP.at(static_cast<size_t>(index)).s_Alias = KM::noneMark;
  if (current) {
    KM::idxCP = 0;
    KM::ActivatePalette(0);
  }
  KM::paletteActiveChange = true;
}

void finishInterrupted(MoveRecovery::Outcome& outcome) {
  using Decision = MoveRecovery::Deletion::Decision;
  QStringList& putRight = outcome.putRight;
  QStringList& stillLeft = outcome.stillLeft;
  for (const MoveRecovery::Deletion& deletion : outcome.deletions) {
    // The first palette is never deleted, and a freed slot was saved freed already.
    qint64 slot = -1;
    for (qint64 i = 1; i < static_cast<qint64>(KM::DP.size()); ++i)
      if (KM::DP[static_cast<size_t>(i)].s_Name.compare(deletion.palette, Qt::CaseInsensitive) == 0 &&
          KM::DP[static_cast<size_t>(i)].s_Alias != KM::noneMark)
        slot = i;
    const QString alias = slot < 0 ? QString() : KM::DP[static_cast<size_t>(slot)].s_Alias;
    // Which palette the pictures came from: the one in the slot now may be another.
    const QString asRecorded = MoveRecovery::namedPalette(deletion.palette, deletion.alias);
    const QString folder = EntryTree::shown(deletion.folder);
    const QString sent = EntryTree::shown(deletion.picturesAt);
    QStringList& told = deletion.alreadyTold ? stillLeft : putRight;
    const bool savedSince = deletion.savedSince.value_or(false);
    switch (deletion.decision) {
      case Decision::Waiting:
        stillLeft << kWaiting.arg(slot < 0 ? asRecorded : MoveRecovery::namedPalette(deletion.palette, alias),
                                  deletion.why.isEmpty() ? QString() : deletion.why + " ",
                                  MoveRecovery::whatTheNextStartDoes(deletion, kSettlingStart));
        continue;
      case Decision::Deleted:
        if (savedSince) {
          told << kSavedSince.arg(asRecorded, deletion.sentAway ? QString() : kPicturesStayAt.arg(sent));
          break;
        }
        if (slot >= 0) {
          freeSlot(slot);
          putRight << (deletion.sentAway ? kDeletedSentAway.arg(deletion.palette, alias)
                                         : kDeletedAsAsked.arg(deletion.palette, alias, sent));
        }
        MoveRecord::awaitSave(deletion.record);
        continue;
      case Decision::Kept:
        if (deletion.alreadyTold) break;
        if (savedSince) told << kSavedSince.arg(asRecorded, kPicturesBackIn.arg(folder));
        else if (slot >= 0) told << kKept.arg(deletion.palette, alias, folder);
        break;
      case Decision::Unproven:
        if (slot >= 0 && !deletion.alreadyTold) told << kUnproven.arg(deletion.palette, alias, folder, sent);
        break;
      case Decision::KeptPicturesGone:
        if (savedSince) told << kSavedSince.arg(asRecorded, kPicturesNowhere.arg(folder, sent));
        else if (slot >= 0) told << kKeptPicturesGone.arg(deletion.palette, alias, folder, sent);
        break;
    }
    if (deletion.recordStays) continue;
    try {
      MoveRecord::settle(deletion.record);
    } catch (const RuntimeException& error) {
      // Marked settled first: a later start that finds it only tells, with its path.
      stillLeft << EntryTree::asSentence(error.message());
    }
  }
}

bool confirmAndDelete() {
  if (!RtrnBoolean::rbOKCancel(kConfirmation, kCancelIsDefault, kConfirmationTitle)) return false;
  PaletteView& window = readyToDelete();
  try {
    clearPictureFolder(App::current().appSupportFolder, desktopFor(KM::paleName), KM::paleName, KM::paleAlias);
  } catch (const IOException& refusal) {
    Dialogs::messageBox(refusal.message());
    return false;
  }

  freeSlot(KM::idxCP);
  KM::ShowCurrentPalette(window);
  return true;
}

}  // namespace PaletteDeletion
