#pragma once

#include <QString>

#include "moves/FolderItem.h"

// What this run saw at the state file's place, so that a save replaces only the file this run
// read: only "no entry there at all" is a first run, and a file that could not be read, or
// that appeared or changed since it was read, is never written over.
namespace StateFilePlace {

// The place as start-up finds it. The text, when the file could be read; otherwise why not,
// for the user, or nothing when no entry stands there at all.
struct Look {
  enum class What { Absent, Read, Unknown, NotAFile };
  What what = What::Absent;
  QString text;  // Read: the file's text, after rsStringFile's report when it is not UTF-8
  QString why;   // Unknown: why it could not be read now
};
Look look(const FolderItem& file);

// Start-up set the file that could not be read (or was no state file) aside, or will not read
// it; nothing stands there that this run must keep.
void noteAbsent();
// Whether this run could not read the file that stands there.
bool unreadAtStart();

// Saves the palettes' text as the state file, recorded, so that a stop half way leaves nothing
// the next start does not remove: refused while it would undo a stopped deletion this run has
// not put right; what stands there that this run did not read (it could not, or it appeared or
// changed since), a link as the link, is kept aside under a stamped name in the same step
// (answered, else no item), and a place that cannot be looked at stops the save; the
// deletions made are then saved, and their records go. Raises RuntimeException, the file then
// as it was.
FolderItem save(const FolderItem& file, const QString& text);

// A run that never looked (as tests of the writer alone): every save replaces the file.
void forget();

// A name "<prefix><date stamp>.txt" that no entry of the folder has yet, numbered where taken,
// so that no later save can replace what is kept under it.
QString freeStampedName(const FolderItem& folder, const QString& prefix);

}  // namespace StateFilePlace
