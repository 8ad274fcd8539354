#pragma once

#include <filesystem>
#include <functional>

#include "files/FolderItem.h"

// Moving and copying one directory entry, a file, a folder with everything in it, or a
// symbolic link as the link itself, so that each step completes or changes nothing:
// - no existing entry is ever replaced, also one that appears while the step runs;
// - across file systems the source is first put aside in its own folder, which proves it
//   can be taken away, then copied, the copy verified and flushed, and only then removed;
//   should that removal still stop half way, the source is made whole again from the copy;
// - a moved link still leads where it led, a relative one included.
// Paths are the entries' own byte names, so names that are not valid text move too.
namespace MoveRecord {
class Writer;
}

namespace EntryMove {

namespace fs = std::filesystem;

enum class Result { Done, NameTaken, NameTooLong };

// NameTaken and NameTooLong leave everything as it was; any other failure raises
// IOException, everything then as it was, or the message says where each part is.
Result move(const fs::path& from, const fs::path& to);
Result copy(const fs::path& from, const fs::path& to);
// A move that is one step of a larger one: its steps go into that one's record, which the
// caller ends.
Result move(const fs::path& from, const fs::path& to, MoveRecord::Writer& record);

// The same for items: the item (a link as the link) into the folder under newName.
Result tryMoveInto(const FolderItem& item, const FolderItem& folder, const QString& newName);
// As tryMoveInto, and raises also when the name is taken or too long.
void moveInto(const FolderItem& item, const FolderItem& folder, const QString& newName);
// Copies the item (a folder with everything in it) into the folder under newName and
// verifies the copy; a failed copy is removed again.
void copyInto(const FolderItem& item, const FolderItem& folder, const QString& newName);


}  // namespace EntryMove
