#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <vector>

// Puts right, at start, every move, copy and save that a kill or a power cut stopped half way,
// as their records tell: a move whose copy was in place is finished, any other is undone, so
// that each entry is whole, once, under its own name. A record acts only on proof:
// - its head is whole, and it was written for this data folder as it is (not a copy, nor
//   before it moved); each kind acts only where its kind of move
//   does (a deletion from a palette's picture folder to "DeletedPalettePictures" on the
//   Desktop it was written for; a picture to that Desktop or the folders made there; Add
//   Picture's copy into a picture folder; a save beside the state file), reaching every path
//   without following a link;
// - an entry is removed or renamed only when it is provably the one the move made or moved,
//   by its name and by what identifies it, birth time included, since inode numbers are reused;
//   where the disk keeps no birth time, a number alone never makes the entry at the source's
//   place the source;
// - a link the move went through (the Desktop itself included) is followed only while it leads
//   to the very folder it led to; what the move left beyond one changed since is named there;
// - a folder the move sent its entry to that is not there, on a Desktop that is, was removed by
//   the user with what it held: said once, with what is left of the source;
// - what cannot be read or found is unknown, not absent: the record then stays, and the user is
//   told only what was shown and where the entries are.
// Runs only while this start holds the data folder's lock; describe() tells what waits without.
// Besides the places records name, it looks only through the data folder.
namespace MoveRecovery {

namespace fs = std::filesystem;

// A palette deletion that a stop interrupted, for the store once it is loaded. A start that
// holds the data folder and can reach it settles it once: finished where the palettes file is
// still the one the Delete saw (its record then waits for this run's save); otherwise the
// palettes stay as saved, and its pictures where its move, put right, left them. Nothing ever
// moves them back. A start that cannot settle it keeps the record.
struct Deletion {
  enum class Decision {
    Deleted,            // its pictures are where the deletion put them, or were taken away from there since
    Kept,               // its pictures are back, whole, in its folder
    KeptPicturesGone,   // its pictures are neither in its folder nor where they were sent
    Waiting,            // it cannot be settled at this start: the record stays
    Unproven,           // an entry stands in its folder's place that nothing shows to be its
                        // folder (no birth time tells it from one made since): it stays listed
  };
  QString palette;  // its Name/ID, the name of its picture folder
  QString alias;    // as the record names it; empty where it names none
  fs::path record;
  fs::path folder;      // the palette's picture folder
  fs::path picturesAt;  // where its pictures were sent
  Decision decision = Decision::Waiting;
  // The palettes file is no longer the one the Delete saw: saved since. Unknown where it could
  // not be read.
  std::optional<bool> savedSince;
  // Something of its move is still to be put right: the record stays, whatever is decided.
  bool recordStays = false;
  // The decision was told at an earlier start, which could not remove the record.
  bool alreadyTold = false;
  // Deleted: its pictures had been sent, and the user has taken them away since; the move's own
  // line says so, and what is left of them.
  bool sentAway = false;
  // Waiting: what keeps this start from settling it.
  QString why;
};

struct Outcome {
  QStringList putRight;    // said once
  QStringList saves;       // said once: saves of the palettes put right
  QStringList savedNews;   // said once: what a save that ended whole at a termination signal kept aside
  QStringList stillLeft;   // said at every start until it is put right
  QStringList notActedOn;  // records left as they are, and why, with the entries they name
  // Entries under the program's own names in the data folder and the palettes' folders that no
  // record accounts for, left where they are, each told in a sentence of its own, and the folders
  // that could not be looked through for them.
  QStringList unaccounted;
  QStringList unlooked;
  std::vector<Deletion> deletions;
};

// `desktop` is the Desktop the user's settings name now, for records that do not name theirs.
Outcome recover(const fs::path& desktop);
// Acts on nothing: each record, as waiting, with the entries under the program's own names
// that it names, and the entries no record accounts for.
Outcome describe(const fs::path& desktop);

// "P01 (Work)", or "P01" where no alias is known.
QString namedPalette(const QString& palette, const QString& alias);

// What the next start that can settle the deletion will do, depending on whether the palettes
// are saved before then; `start` says which start that is.
QString whatTheNextStartDoes(const Deletion& deletion, const QString& start);

}  // namespace MoveRecovery
