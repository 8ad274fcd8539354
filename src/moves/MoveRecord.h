#pragma once

#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

#include "files/EntryTree.h"

// The records of the moves, copies and saves in progress, kept in a folder of the data folder,
// so that the next start can finish or undo one that a kill or a power cut stopped half way.
// A record is made only once a move needs more than one step, and goes when the move has
// ended with every entry whole in one place. A palette deletion's record stays until the
// palette list without that palette has been saved. The folder and the records are never
// reached through a link.
namespace MoveRecord {

namespace fs = std::filesystem;
using EntryTree::Identity;

// The data folder whose folder "MovesInProgress" keeps the records; while none is set, moves
// keep no record. Setting it forgets the records waiting for a save.
void setDataFolder(const fs::path& dataFolder);
const fs::path& dataFolder();
fs::path folder();

// One move's, copy's, deletion's or save's record, written as it goes: the file, and then each
// line, reach the disk before the step that the line announces. Its head says what is moved
// where, for which data folder, which entry the source is and which Desktop the move was made
// for, and ends with a line that marks it whole. Raises IOException when it cannot be
// written, before that step.
class Writer {
 public:
  // kind "move", "copy", "delete" or "save"; the record is made by the first note, or by
  // begin(). Only a save's source (the file it replaces) may be missing.
  Writer(std::string kind, fs::path from, fs::path to);
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // A line of the head, which only a record with its whole head holds; before begin() or the
  // first note.
  void inHead(const std::string& verb, const std::vector<fs::path>& paths);
  void begin();
  void note(const std::string& verb, const std::vector<fs::path>& paths = {});
  void note(const std::string& verb, const Identity& id);
  // What a rename announces of the steps it takes.
  EntryTree::Announce announcer();
  // Something of the move's own is left where it does not belong: the record stays, for the
  // next start, even once the move has ended.
  void keep() { keep_ = true; }
  bool kept() const { return keep_; }
  // Ends the record: it goes unless it is to be kept.
  void finish();
  const fs::path& file() const { return file_; }

 private:
  void create();
  std::string waysThroughLinks(const fs::path& desktop) const;
  void write(const std::string& line);

  std::string kind_;
  fs::path from_, to_, file_;
  std::string headLines_;
  int fd_ = -1;
  bool broken_ = false;
  bool keep_ = false;
};

struct Line {
  std::string verb;
  std::vector<fs::path> words;  // paths, or an entry's identity
};

struct Record {
  fs::path file;
  // Only the whole lines after the header: a line cut short by a kill announced a step that
  // never began. The line that ends the head is not among them.
  std::vector<Line> lines;
  // Its head is whole: it ends with the line written before the record had its name. Nothing
  // shows what a record without it was doing (it was cut short, or written by an earlier
  // version of the program), so it is never acted on.
  bool whole = false;
  long long birth = 0;  // when the record was made, in nanoseconds; 0 where unknown
};

struct Found {
  std::vector<Record> records;  // in the order they were made
  // For the user: each entry named like a record, or the folder itself, that could not be
  // read, and why; none of them was opened unless it was a plain file.
  QStringList unreadable;
  // What could not be read may hold records (the folder, or a record that could not be
  // read): moves may be waiting there, unknown.
  bool unseen = false;
};

// Every record in the folder. Never waits: only plain files are opened, and none is read
// beyond what a record can hold. With `tidy`, which only the start holding the data folder
// asks for, a record's head that a stop left under the name it is written under first goes.
Found left(bool tidy = false);
// Each raises IOException when it cannot.
void remove(const fs::path& file);
// Adds a line to a record left, flushed before the step it announces.
void append(const fs::path& file, const std::string& verb, const std::vector<fs::path>& paths = {});

// A deletion's record once its deletion is settled: marked so first, so that a start that finds
// it since only tells, then removed; raises IOException when it cannot be removed.
void settle(const fs::path& file);
// The record of a palette deletion, kept until the state file has been saved without the
// palette; then stateSaved() settles it.
void awaitSave(const fs::path& file);
void stateSaved();

// What this start made of the records left: whether some could not be read.
void startFindings(bool unseen);

// The places that moves waiting for a later start still name: no window makes an entry there,
// or a move there would take the place the waiting one puts its entry back in.
void reserve(const fs::path& place);
bool reserved(const fs::path& place);
// Reserved, or named perhaps by a record this start could not read: no folder is made there.
bool mayBeWaited(const fs::path& place);

}  // namespace MoveRecord
