#include "store/StateFilePlace.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>

#include "common/FileTools.h"
#include "common/RtrnDateString.h"
#include "files/EntryTree.h"
#include "files/RuntimeException.h"
#include "files/WholeFile.h"
#include "moves/MoveRecord.h"

namespace StateFilePlace {
namespace {

namespace fs = std::filesystem;

const QString kCannotLook = QStringLiteral("Could not look at %1: %2.");
const QString kLinkAway = QStringLiteral("%1 is a link to %2, which cannot be reached now: %3.");
const QString kCannotMake = QStringLiteral("Could not make the folder %1: %2.");
const QString kNotA = QStringLiteral("%1 is %2, not %3.");
const QString kLinkToNotA = QStringLiteral("%1 is a link to %2, which is %3, not %4.");
const QString kAFolder = QStringLiteral("a folder");
const QString kAFile = QStringLiteral("a file");
const QString kANamedPipe = QStringLiteral("a named pipe");
const QString kASocket = QStringLiteral("a socket");
const QString kADevice = QStringLiteral("a device");
const QString kOtherKind = QStringLiteral("an entry of another kind");
const QString kKeptPrefix = QStringLiteral("PreserveState-kept-");

enum class Seen { Absent, Read, Unknown };

// A place never looked at is unknown, as one that could not be read.
struct Sight {
  Seen seen = Seen::Unknown;
  std::string version;  // Read: the version of the file read
  bool unreadAtStart = true;
  // Read: the file's mode and owner, which a file saved in the place of another takes.
  std::optional<struct stat> read = std::nullopt;
};

Sight& sight() {
  static Sight s;
  return s;
}

bool absent(int error) { return error == ENOENT || error == ENOTDIR; }

// The entry at the place, a link as the link: nothing when none stands there. Raises, with the
// errno, when it cannot be looked at.
std::optional<struct stat> entryAt(const FolderItem& file) {
  struct stat st {};
  if (const int e = EntryTree::lookAt(file.fsPath(), st)) {
    if (absent(e)) return std::nullopt;
    throw IOException(kCannotLook.arg(file.path(), EntryTree::reason(e)), e);
  }
  return st;
}

QString linkTarget(const FolderItem& file) {
  std::error_code ec;
  return EntryTree::shown(fs::read_symlink(file.fsPath(), ec));
}

QString kindOf(mode_t mode) {
  if (S_ISREG(mode)) return kAFile;
  if (S_ISDIR(mode)) return kAFolder;
  if (S_ISFIFO(mode)) return kANamedPipe;
  if (S_ISSOCK(mode)) return kASocket;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return kADevice;
  return kOtherKind;
}

// What the place holds, a link followed: nothing, a regular file's bytes, or no regular file.
// Raises, with the errno, when it cannot be looked at or read, or a link leads where nothing
// can be reached now.
struct Found {
  Look::What what = Look::What::Absent;
  bool link = false;
  WholeFile whole;
  mode_t kind = 0;  // NotAFile: the kind of entry there, a link followed
  struct stat st {};  // the entry there, a link followed
};
Found found(const FolderItem& file) {
  std::optional<struct stat> st = entryAt(file);
  if (!st) return {};
  const bool link = S_ISLNK(st->st_mode);
  if (link) {
    if (const int e = EntryTree::lookAt(file.fsPath(), *st, true))
      throw IOException(kLinkAway.arg(file.path(), linkTarget(file), EntryTree::reason(e)), e);
  }
  if (!S_ISREG(st->st_mode)) return {Look::What::NotAFile, link, {}, st->st_mode, *st};
  return {Look::What::Read, link, readWholeFile(file), 0, *st};
}

// "… is a named pipe, not a file.", through the link where the item is one.
QString notA(const FolderItem& item, bool link, mode_t kind, const QString& wanted) {
  return link ? kLinkToNotA.arg(item.path(), linkTarget(item), kindOf(kind), wanted)
              : kNotA.arg(item.path(), kindOf(kind), wanted);
}

}  // namespace

Look look(const FolderItem& file) {
  Found here;
  try {
    here = found(file);
  } catch (const IOException& error) {
    sight() = Sight{Seen::Unknown, {}, true};
    return Look{Look::What::Unknown, {}, EntryTree::asSentence(error.message())};
  }
  if (here.what == Look::What::Absent) {
    sight() = Sight{Seen::Absent, {}, false};
    return {};
  }
  // Never read, so unknown: what stands there is set aside by a save, as a file unread.
  if (here.what == Look::What::NotAFile) {
    sight() = Sight{Seen::Unknown, {}, true};
    return Look{Look::What::NotAFile, {}, notA(file, here.link, here.kind, kAFile)};
  }
  sight() = Sight{Seen::Read, here.whole.version, false, here.st};
  return Look{Look::What::Read, FileTools::rsStringOfBytes(here.whole.bytes, file), {}};
}

void noteUnread() { sight() = Sight{}; }

std::optional<QString> unreached(const FolderItem& folder) {
  const bool link = folder.isLink();
  struct stat st {};
  if (const int e = EntryTree::lookAt(folder.fsPath(), st, true)) {
    if (link) return kLinkAway.arg(folder.path(), linkTarget(folder), EntryTree::reason(e));
    return (absent(e) ? kCannotMake : kCannotLook).arg(folder.path(), EntryTree::reason(e));
  }
  if (S_ISDIR(st.st_mode)) return std::nullopt;
  return notA(folder, link, st.st_mode, kAFolder);
}

void noteAbsent() {
  const bool unread = sight().unreadAtStart;
  sight() = Sight{Seen::Absent, {}, unread};
}

void noteNotLoaded() { sight().unreadAtStart = true; }

bool unreadAtStart() { return sight().unreadAtStart; }

namespace {

// What stands at the place that this run did not read, to be kept aside, with the name it is to
// be kept under; no item when nothing need be. Only the file read needs its bytes looked at:
// what else stands there is kept whatever it is, a link as the link. Raises when the place
// cannot be looked at.
Kept toKeep(const FolderItem& file) {
  const Sight& known = sight();
  Kept kept;
  bool link = false;
  if (known.seen == Seen::Read) {
    const Found here = found(file);
    if (here.what == Look::What::Absent) return {};
    // A file's version is its bytes: the file read, also under another inode number or behind
    // a link made since, is replaced where it is.
    if (here.what == Look::What::Read && here.whole.version == known.version) return {};
    kept.why = Kept::Why::ChangedSince;
    link = here.link;
    kept.file = here.what == Look::What::Read;
  } else {
    const std::optional<struct stat> st = entryAt(file);
    if (!st) return {};
    kept.why = known.seen == Seen::Unknown ? Kept::Why::UnreadAtStart : Kept::Why::AppearedSince;
    link = S_ISLNK(st->st_mode);
    kept.file = S_ISREG(st->st_mode);
  }
  if (link) kept.linkTarget = linkTarget(file);
  kept.item = file.parent().child(freeStampedName(file.parent(), kKeptPrefix));
  return kept;
}

// Replaces the file with the text, recorded, so that a stop half way leaves nothing the next
// start does not remove. With `keepAs`, what stands at the place, a link as the link, is renamed
// to that name in the same step, and the new file takes its place; with `keepRecord` too, the
// record stays once the save has ended, so that the next start tells where that went.
void writeRecorded(const FolderItem& file, const QString& text, const fs::path& keepAs, bool keepRecord) {
  const fs::path path = file.fsPath();
  // A linked file is saved where the link leads, and recorded there.
  const fs::path real = keepAs.empty() ? EntryTree::replacedFile(path) : path;
  const std::string bytes = text.toUtf8().toStdString();
  MoveRecord::Writer record("save", real, real);
  // Where a file is set aside, the record is what tells where it went, should the save be
  // stopped: a record that cannot be written stops the save. Else the record only tidies up after
  // a stop, and the palettes are saved without it: a stop half way would then only leave the new
  // file beside the old one.
  const bool guards = !keepAs.empty();
  EntryTree::Announce announce = record.announcer();
  try {
    record.begin();
  } catch (const IOException&) {
    if (guards) throw;
    announce = {};
  }
  if (!guards && announce)
    announce = [&record](const std::string& verb, const std::vector<fs::path>& paths) {
      try {
        record.note(verb, paths);
      } catch (const IOException&) {
      }
    };
  try {
    const std::optional<struct stat>& read = sight().read;
    EntryTree::replaceFile(real, bytes, announce, keepAs, read ? &*read : nullptr);
  } catch (const IOException&) {
    record.finish();
    throw;
  }
  if (keepRecord && guards) {
    try {
      record.note("ended");
      record.keep();
    } catch (const IOException&) {
      // Only the news is lost: the log has it.
    }
  }
  record.finish();
}

}  // namespace

Kept save(const FolderItem& file, const QString& text, bool toldAtNextStart) {
  // A folder taken away since (a link to a drive that is away, which the user removed) is made
  // again; one that cannot be reached stays as it is, and the save says why.
  try {
    file.parent().createFolders();
  } catch (const RuntimeException&) {
  }
  const Kept kept = toKeep(file);
  writeRecorded(file, text, kept.item.isNull() ? fs::path() : kept.item.fsPath(), toldAtNextStart);
  // The file written is the one this run knows from now on.
  sight() = Sight{Seen::Read, EntryTree::versionOfBytes(text.toUtf8().toStdString()), sight().unreadAtStart,
                  sight().read};
  // The palette list on disk now agrees with the deletions made: their records go.
  MoveRecord::stateSaved();
  return kept;
}

QString freeStampedName(const FolderItem& folder, const QString& prefix) {
  const QString stamp = RtrnDateString::rsAlphaDateTime(4);
  QString name = prefix + stamp + ".txt";
  for (int n = 2; folder.child(name).entryStands(); ++n) name = prefix + stamp + "-" + QString::number(n) + ".txt";
  return name;
}

}  // namespace StateFilePlace
