#include "store/StateFilePlace.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>

#include "common/FileTools.h"
#include "common/RtrnDateString.h"
#include "common/RuntimeException.h"
#include "moves/EntryTree.h"
#include "moves/MoveRecord.h"

namespace StateFilePlace {
namespace {

namespace fs = std::filesystem;
using EntryTree::Identity;

const QString kCannotLook = QStringLiteral("Could not look at %1: %2.");
const QString kLinkAway = QStringLiteral("%1 is a link to %2, which cannot be reached now: %3.");
const QString kKeptPrefix = QStringLiteral("PreserveState-kept-");

enum class Seen { NotLooked, Absent, Read, Unknown };

struct Sight {
  Seen seen = Seen::NotLooked;
  std::optional<Identity> entry;  // Read: the entry at the place, a link as the link
  std::string version;            // Read: the version of the file read
  bool unreadAtStart = false;
};

Sight& sight() {
  static Sight s;
  return s;
}

// lstat(2) of the place, the test seam asked first: 0, or the errno.
int lookAt(const fs::path& place, struct stat& st) {
  if (const int e = EntryTree::fault(EntryMove::Step::Open, place)) return e;
  return ::lstat(place.c_str(), &st) == 0 ? 0 : errno;
}

bool absent(int error) { return error == ENOENT || error == ENOTDIR; }

Look unknown(const QString& why) {
  sight() = Sight{Seen::Unknown, std::nullopt, {}, true};
  return Look{Look::What::Unknown, {}, why};
}

}  // namespace

Look look(const FolderItem& file) {
  sight() = Sight{Seen::Unknown, std::nullopt, {}, false};
  const fs::path place = file.fsPath();
  struct stat st {};
  if (const int e = lookAt(place, st)) {
    if (absent(e)) {
      noteAbsent();
      return {};
    }
    return unknown(kCannotLook.arg(file.path(), EntryTree::reason(e)));
  }
  struct stat target {};
  if (S_ISLNK(st.st_mode) && ::stat(place.c_str(), &target) != 0) {
    const int e = errno;
    std::error_code ec;
    const fs::path leads = fs::read_symlink(place, ec);
    return unknown(kLinkAway.arg(file.path(), EntryTree::shown(leads), EntryTree::reason(e)));
  }
  if (!S_ISREG(S_ISLNK(st.st_mode) ? target.st_mode : st.st_mode)) return Look{Look::What::NotAFile, {}, {}};
  FileTools::WholeFile whole;
  try {
    whole = FileTools::readWholeFile(file);
  } catch (const IOException& error) {
    return unknown(EntryTree::asSentence(error.message()));
  }
  try {
    sight() = Sight{Seen::Read, EntryTree::identityOf(place), whole.version, false};
  } catch (const IOException& error) {
    return unknown(EntryTree::asSentence(error.message()));
  }
  return Look{Look::What::Read, FileTools::rsStringOfBytes(whole.bytes, file), {}};
}

void noteAbsent() {
  const bool unread = sight().unreadAtStart;
  sight() = Sight{Seen::Absent, std::nullopt, {}, unread};
}

bool unreadAtStart() { return sight().unreadAtStart; }

// The name under which what stands at the place, that this run did not read, is to be kept
// aside; nothing when nothing need be. Raises when the place cannot be looked at.
QString nameToKeepAs(const FolderItem& file) {
  Sight& known = sight();
  if (known.seen == Seen::NotLooked) return {};
  const fs::path place = file.fsPath();
  struct stat st {};
  if (const int e = lookAt(place, st)) {
    if (absent(e)) return {};
    throw IOException(kCannotLook.arg(file.path(), EntryTree::reason(e)));
  }
  if (known.seen == Seen::Read && EntryTree::identityOf(place) == known.entry) {
    std::string version;
    try {
      version = EntryTree::versionOf(place);
    } catch (const IOException&) {
      // What it leads to cannot be read now: not the file read, as far as anything shows.
    }
    if (version == known.version) return {};
  }
  return freeStampedName(file.parent(), kKeptPrefix);
}

FolderItem save(const FolderItem& file, const QString& text) {
  const QString keepAs = nameToKeepAs(file);
  FileTools::writeWholeFile(file, text, true, keepAs);
  const FolderItem kept = keepAs.isEmpty() ? FolderItem() : file.parent().child(keepAs);
  // The file written is the one this run knows from now on.
  const bool unread = sight().unreadAtStart;
  try {
    const fs::path place = file.fsPath();
    sight() = Sight{Seen::Read, EntryTree::identityOf(place), EntryTree::versionOf(place), unread};
  } catch (const IOException&) {
    sight() = Sight{Seen::Unknown, std::nullopt, {}, unread};
  }
  // The palette list on disk now agrees with the deletions made: their records go.
  MoveRecord::stateSaved();
  return kept;
}

void forget() { sight() = Sight{}; }

QString freeStampedName(const FolderItem& folder, const QString& prefix) {
  const QString stamp = RtrnDateString::rsAlphaDateTime(4);
  QString name = prefix + stamp + ".txt";
  for (int n = 2; folder.child(name).entryStands(); ++n) name = prefix + stamp + "-" + QString::number(n) + ".txt";
  return name;
}

}  // namespace StateFilePlace
