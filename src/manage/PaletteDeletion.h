#pragma once

#include <QStringList>
#include <vector>

#include "files/FolderItem.h"
#include "moves/MoveRecovery.h"

// Deleting the current palette. Its pictures are kept on the Desktop; its slot stays in the
// list as a freed slot for the next new palette, and the first palette becomes current.
namespace PaletteDeletion {

// The first palette and the last live one are never deleted.
bool allowed();

// Clears the palette's picture folder out of the data folder: a folder shown to hold no entry
// (hidden ones count) is removed; anything else, a link the user made or a folder that could
// not be listed or a link to one that is not there now included, is moved into
// "DeletedPalettePictures" in the Desktop folder, one level deeper in a folder named by the
// time stamp and the palette's name when that name is taken there. Nothing happens when no
// entry has the palette's name in a "ButtonPictures" that stands; where it, the data folder or
// the entry cannot be looked at now, the deletion is refused. Raises when a step fails, and
// before anything is made when the deletion is refused; what the disk refuses raises
// IOException with a message for the user that says the palette is not deleted, and why.
// Folders made for the move go again where it does not happen. A folder moved keeps its record
// until the palette list without the palette has been saved, so that a stop before then frees
// the slot at the next start.
// The record names the palette's alias, so that a later start can say which palette the
// pictures came from.
void clearPictureFolder(const FolderItem& dataFolder, const FolderItem& desktop, const QString& paletteName,
                        const QString& alias = {});

// Frees a slot as a deletion does; the first palette becomes current when it was.
void freeSlot(qint64 index);

// The deletions that a stop interrupted, once the store is loaded, each settled once. Where the
// palettes file is still the one the Delete saw, a palette whose pictures are where the deletion
// sent them is deleted, any other kept. Where it was saved since, the palettes stay as saved and
// the pictures where the move left them; the user is told where, and from which palette. Nothing
// moves them back. What the user is to be told goes into the outcome: once, and at every start
// until it is put right.
void finishInterrupted(MoveRecovery::Outcome& outcome);

// Asks first; false when the user declined, and nothing has changed. Otherwise the picture
// folder is cleared away, the slot freed, the first palette made current and shown. A refusal
// of the disk's or of the user's folder settings is told in a message and answers false; any
// other failure raises. Either comes before the store changes, so the palette stays current
// and whole.
bool confirmAndDelete();

}  // namespace PaletteDeletion
