#pragma once

#include "files/FolderItem.h"

// The FileTools move that sends an item to the Desktop, or a folder there, as a picture that
// breaks the rules or one the user removes.
namespace FileTools {

// Moves the item into the destination; when its name is taken there (by any entry, a link
// to nothing included, also one that appears meanwhile) it arrives as "n_" + name, n the
// first number free in both the destination and the source folder, the name shortened
// before its extension where the file system takes no longer one. The move completes or
// changes nothing, also across file systems.
void MoveRenameIfNecessary(const FolderItem& item, const FolderItem& destination);

}  // namespace FileTools
