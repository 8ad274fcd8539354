#pragma once

#include <QString>
#include <optional>

#include "files/FolderItem.h"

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
  QString why;   // Unknown: why it could not be read now; NotAFile: what stands there instead
};
Look look(const FolderItem& file);

// Start-up set the file that could not be read (or was no state file) aside, or will not read
// it; nothing stands there that this run must keep.
void noteAbsent();
// Start-up did not look at the place (its folder cannot be reached): as at program start, what
// stands there is unknown, as a file that could not be read.
void noteUnread();
// Start-up read the file but could not load the palettes from it (a link's file cut short by a
// sync half done): the run starts on a first palette, which replaces it only as a change does.
void noteNotLoaded();
// Whether this run could not read, or load, the file that stands there: a window moved alone is
// then no reason to save.
bool unreadAtStart();

// Why the folder cannot be reached now, for the user, where its link leads when it is one; nothing
// where it stands as a folder, through a link included.
std::optional<QString> unreached(const FolderItem& folder);

// What a save kept aside: no item, or the entry it found at the place, a link as the link, and
// why that was not the file this run read.
struct Kept {
  enum class Why { UnreadAtStart, AppearedSince, ChangedSince };
  FolderItem item;
  Why why = Why::ChangedSince;
  bool file = true;  // a regular file, a link followed; else a folder, a named pipe or the like
  QString linkTarget;  // where it leads, when it is a link; empty otherwise
};

// Saves the palettes' text as the state file, recorded, so that a stop half way leaves nothing
// the next start does not remove. The file this run read (its bytes, whatever its metadata or its inode number
// now) is replaced, through a link where it is reached through one; what else stands there, a
// link as the link, is kept aside under a stamped name in the same step, and with
// `toldAtNextStart` the save's record stays, so that the next start tells where. A place that
// cannot be looked at stops the save, as does a record that cannot be written where something is
// kept aside; where nothing is, the save goes on without its record. The deletions made are then
// saved, and their records go. Raises RuntimeException, with the errno where there is one, the
// file then as it was.
Kept save(const FolderItem& file, const QString& text, bool toldAtNextStart = false);

// A name "<prefix><date stamp>.txt" that no entry of the folder has yet, numbered where taken,
// so that no later save can replace what is kept under it.
QString freeStampedName(const FolderItem& folder, const QString& prefix);

}  // namespace StateFilePlace
