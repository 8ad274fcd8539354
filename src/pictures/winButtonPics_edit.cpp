// Adding a picture file to the palette's picture folder and removing one to the Desktop.
#include <QFileInfo>

#include "common/ErrorGuard.h"
#include "common/FileTypes.h"
#include "files/RuntimeException.h"
#include "moves/EntryMove.h"
#include "moves/MoveRecord.h"
#include "moves/MoveRename.h"
#include "pictures/ButtonPictureRules.h"
#include "pictures/winButtonPics.h"
#include "platform/Dialogs.h"
#include "platform/FileDialog.h"
#include "platform/UserFolders.h"
#include "store/KM.h"

namespace {

// Texts the user sees.
const QString kReviewPicture = QStringLiteral("Review Picture");
const QString kChosenNoPicture = QStringLiteral("The chosen file is supposed to be a picture.");
const QString kChosenUnreadable = QStringLiteral("The chosen file could not be read (%1).");
const QString kNoTwoDigits = QStringLiteral("The selected picture must have a name starting with two digits.");
const QString kKeyTaken = QStringLiteral("There is already a picture for the button ");
const QString kTooWide = QStringLiteral("The file is supposed to be an ~ 64 pixel picture. File: %1 is too wide.");
const QString kTooTall = QStringLiteral("The file is supposed to be an ~ 64 pixel picture. File: %1 is too tall.");
const QString kRemoveWaiting = QStringLiteral(
    "The picture stays: the folder %1 is missing, and a move that Tavelin was making when it was stopped may still "
    "name it, so Tavelin does not make it while that move waits to be put right.");
const QString kNameTaken = QStringLiteral("A picture with this same name has already been assigned.");
const QString kSupportAddress = QStringLiteral("support@orvane.com");
const QString kRemoveFault = "Tell " + kSupportAddress + " that a bug in the Remove Picture button";
const QString kDesktopAway = QStringLiteral(
    "The Desktop %1 cannot be reached now, so the picture stays where it is. Remove it again once the Desktop can be "
    "reached.");

const QString kDeletedFolder = QStringLiteral("DeletedPalettePictures");

const QString kWindow = QStringLiteral("winButtonPics");
ReportLocation actionAt(const QString& control) {
  return ReportLocation::controlEvent(kWindow, control, QStringLiteral("Action"));
}
const auto kSelectAt = actionAt(QStringLiteral("pbSelectPicToAdd"));
const auto kAddAt = actionAt(QStringLiteral("pbAdd"));
const auto kCancelAt = actionAt(QStringLiteral("pbCancelAdd"));
const auto kRemoveAt = actionAt(QStringLiteral("pbToDesktop"));
const auto kCleanUpAt = ReportLocation::windowMethod(kWindow, QStringLiteral("CleanUpAddingPicture"));

}  // namespace

void winButtonPics::pbSelectPicToAdd_Action() {
  guarded(kSelectAt, [&] {
    clearReview();
    hideReviewSize();

    const FolderItem chosen =
        FileDialog::openFile(this, FileTypeRegistry::dialogFilter(FileTypeJpgPng::All()));
    if (chosen.isNull()) return;

    const QString name = chosen.name();
    const PictureFile::Reading picture = ButtonPictureRules::open(chosen);
    bool accepted = false;
    if (picture.found != PictureFile::Found::Picture) {
      Dialogs::messageBox(picture.found == PictureFile::Found::Unreadable ? kChosenUnreadable.arg(picture.reason)
                                                                         : kChosenNoPicture);
      labPicToAdd->setText(name);
      labSelect->setText(kReviewPicture);
    } else {
      cnShowPicAdd->setBackdrop(QPixmap::fromImage(picture.image));
      labAddHtValue->setText(QString::number(picture.size.height()));
      labAddWthValue->setText(QString::number(picture.size.width()));
      labAddHt->show();
      labAddWth->show();
      labPicToAdd->setText(name);
      accepted = acceptedToAdd(name, picture.size);
    }

    pbCancelAdd->setEnabled(true);
    pbAdd->setEnabled(accepted);
    fiPictureToAdd = chosen;
    pbSelectPicToAdd->setEnabled(false);
    pbDone->setEnabled(false);
  });
}

// Shows the first rule the picture breaks; the key goes on show once it is one.
bool winButtonPics::acceptedToAdd(const QString& name, const QSize& size) {
  if (!ButtonPictureRules::startsWithTwoDigits(name)) {
    Dialogs::messageBox(kNoTwoDigits);
    return false;
  }
  const QString key = ButtonPictureRules::pictureKey(name);
  labID_Add->setText(key);
  if (!fileForKey(key).isNull()) {
    Dialogs::messageBox(kKeyTaken + key);
    return false;
  }
  switch (ButtonPictureRules::sizeFault(size)) {
    case ButtonPictureRules::SizeFault::Width:
      Dialogs::messageBox(kTooWide.arg(name));
      return false;
    case ButtonPictureRules::SizeFault::Height:
      Dialogs::messageBox(kTooTall.arg(name));
      return false;
    case ButtonPictureRules::SizeFault::None:
      break;
  }
  return true;
}

void winButtonPics::pbAdd_Action() {
  guarded(kAddAt, [&] {
    const QString name = fiPictureToAdd.name();
    if (fiFolderPictureForPalette.child(name).entryStands() ||
        MoveRecord::reserved(fiFolderPictureForPalette.child(name).fsPath())) {
      Dialogs::messageBox(kNameTaken);
      return;
    }
    // The picture itself is copied, never a link to it, so the palette keeps its picture
    // whatever becomes of the chosen file.
    const FolderItem source(QFileInfo(fiPictureToAdd.path()).canonicalFilePath());
    EntryMove::copyInto(source, fiFolderPictureForPalette, name);
    fiPictureToAdd = FolderItem();
    PrepareWindow();
    CleanUpAddingPicture();
  });
}

void winButtonPics::pbCancelAdd_Action() {
  guarded(kCancelAt, [&] { CleanUpAddingPicture(); });
}

void winButtonPics::CleanUpAddingPicture() {
  guarded(kCleanUpAt, [&] {
    labID_Add->clear();
    labPicToAdd->clear();
    labSelect->setText(kReviewPicture);
    fiPictureToAdd = FolderItem();
    labAddHt->hide();
    labAddWth->hide();
    labAddHtValue->clear();
    labAddWthValue->clear();
    cnShowPicAdd->setBackdrop(BlankPic);
    pbSelectPicToAdd->setEnabled(true);
    pbCancelAdd->setEnabled(false);
    pbAdd->setEnabled(false);
    pbDone->setEnabled(true);
  });
}

void winButtonPics::pbToDesktop_Action() {
  guarded(kRemoveAt, [&] {
    const QString key = labID->text();
    // The reviewed file itself, by its name: where a second file for the button could not
    // be moved away, its key stands for the other one.
    const FolderItem file = fiFolderPictureForPalette.child(reviewedName_);
    const FolderItem desktop = UserFolders::desktop();
    const FolderItem deleted = desktop.child(kDeletedFolder).child(KM::paleName);
    if (deleted.isNull()) throw MissingObjectException(QStringLiteral("%1 cannot name a folder.").arg(KM::paleName));
    // The folder a stopped move may still put a palette's pictures in is never made in its place.
    if (!deleted.exists() && MoveRecord::mayBeWaited(deleted.fsPath())) {
      Dialogs::messageBox(kRemoveWaiting.arg(deleted.path()));
      return;
    }
    // Folders made for the picture go again where it does not arrive.
    FoldersMade made;
    try {
      made.make(deleted);
    } catch (const IOException&) {
    }
    // Without the folder the picture stays where it is, still listed and under review.
    if (!deleted.isFolder()) {
      made.undo();
      Dialogs::messageBox(desktop.isFolder() ? kRemoveFault : kDesktopAway.arg(desktop.path()));
      return;
    }

    FileTools::MoveRenameIfNecessary(file, deleted);
    // A move that failed has been reported; the picture is still in the folder, so it stays
    // listed and under review.
    if (file.isNull() || file.entryStands()) {
      made.undo();
      return;
    }

    if (fileForKey(key) == file) diFile.remove(ButtonPictureRules::caseFreeKey(key));
    // The reviewed file's own row: the selection may have moved by keyboard since the click.
    for (int row = 0; row < lbButPic->count(); ++row) {
      if (lbButPic->item(row)->text() == reviewedName_) {
        delete lbButPic->takeItem(row);
        break;
      }
    }
    clearReview();
  });
}
