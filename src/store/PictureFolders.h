#pragma once

#include <QString>
#include <optional>

#include "files/FolderItem.h"

// The palettes' picture folders: one per palette in "ButtonPictures" in the data folder, named by
// its Name/ID. A Name/ID is reused, so a folder that cannot be seen is never taken for an absent
// or empty one: what lies behind it may be another palette's pictures.
namespace PictureFolders {

inline const QString kPicturesFolder = QStringLiteral("ButtonPictures");

// The entry of that name in the folder. Raises IOException, for the user, where the name cannot
// name one (a hand-edited Name/ID holding "/", say).
FolderItem childOf(const FolderItem& folder, const QString& name);

// Makes "ButtonPictures" where no entry has its name. Why it cannot be reached now, for the user
// (a link to a place that is away named with where it leads); nothing where it stands as a
// folder. Nothing is made where a link leads.
std::optional<QString> made(const FolderItem& dataFolder);

// The entry of the palette's picture folder, a link as the link; nothing where no entry has that
// name, "ButtonPictures" included. Raises IOException, with why for the user, where the data
// folder, "ButtonPictures" or the entry cannot be looked at now.
std::optional<FolderItem> standing(const FolderItem& dataFolder, const QString& name);

// Whether a new palette may take the Name/ID: no entry has its name, nor will a move that waits
// to be put right put one there, or it is a folder shown to hold no entry (hidden ones count).
// Raises as standing() does, where that folder cannot be listed, and where records this start
// could not read may name its place.
bool freeFor(const FolderItem& dataFolder, const QString& name);

}  // namespace PictureFolders
