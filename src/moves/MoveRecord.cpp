#include "moves/MoveRecord.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <variant>

#include "files/RuntimeException.h"
#include "platform/UserFolders.h"

namespace MoveRecord {

using namespace EntryTree;

namespace {

const std::string kHeader = "Tavelin move record";
// The head's last line, written before the head is given a record's name.
const std::string kHeadEnd = "end-of-head";
const std::string kFilePrefix = "move-";
const std::string kFileSuffix = ".txt";
const std::string kFolderName = "MovesInProgress";
// The name a record's head is written under before it is given a record's name.
const std::string kHeadPrefix = ".record-head-";
// Far more than the longest record a move writes: a file larger is not one.
constexpr off_t kLargestRecord = 1 << 20;

const QString kNotAFile = QStringLiteral("%1 is not a file.");
const QString kCannotRead = QStringLiteral("%1 cannot be read: %2.");
const QString kNotARecord = QStringLiteral("%1 is not a record of Tavelin's.");
const QString kTooLarge = QStringLiteral("%1 is too large to be a record of Tavelin's.");
const QString kFolderCannotBeRead = QStringLiteral("%1, the folder of these records, cannot be read: %2.");
const QString kFolderIsLink = QStringLiteral("it is a link, and Tavelin reads its records only in a folder of its own");
const QString kMayWait = QStringLiteral(
    " Moves that Tavelin was making when it was stopped may be waiting there; Tavelin puts them right at a start "
    "that can read it. Should one of them be a palette's deletion, and the palettes be saved before that start "
    "(Tavelin saves them when you quit after a change or a switch of palettes), that start leaves the palettes as "
    "saved and tells you where that palette's pictures are; without such a save, it finishes the deletion.");

struct Settings {
  fs::path dataFolder;
  std::vector<fs::path> awaitingSave;
  bool unseen = false;
  std::vector<fs::path> reserved;
};

Settings& settings() {
  static Settings s;
  return s;
}

// Paths are byte names: kept readable, every other byte as %XX, so a line holds any name.
std::string encoded(const fs::path& p) {
  return QByteArray::fromStdString(p.native()).toPercentEncoding("/").toStdString();
}

fs::path decoded(const std::string& text) {
  return fs::path(QByteArray::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString());
}

// The record's number, for the order they were made in; 0 when the name is not a record's.
long numberOf(const std::string& name) {
  if (name.size() <= kFilePrefix.size() + kFileSuffix.size() || name.rfind(kFilePrefix, 0) != 0 ||
      !name.ends_with(kFileSuffix))
    return 0;
  const std::string digits = name.substr(kFilePrefix.size(), name.size() - kFilePrefix.size() - kFileSuffix.size());
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) || digits.size() > 9)
    return 0;
  return std::stol(digits);
}

// The folder of the records, opened as itself: never through a link, and a link there is no
// folder of records. -1 with errno when it cannot be; `create` makes it when missing.
int openFolder(bool create) {
  if (create) {
    const Descriptor data(::open(dataFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (data.get() < 0) return -1;
    if (::mkdirat(data.get(), kFolderName.c_str(), S_IRWXU) == 0) ::fsync(data.get());
    else if (errno != EEXIST) return -1;
  }
  return ::open(folder().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Whether the records' folder could not be read, rather than shown to be none: a link or a
// file in its place holds no record of the program's.
bool folderUnknown(int error) {
  struct stat st {};
  return !(lstatOk(folder(), st) && !S_ISDIR(st.st_mode)) && error != ENOTDIR && error != ELOOP;
}

QString folderTrouble(int error) {
  struct stat st {};
  const bool link = lstatOk(folder(), st) && S_ISLNK(st.st_mode);
  return kFolderCannotBeRead.arg(shown(folder()), link ? kFolderIsLink : reason(error)) +
         (folderUnknown(error) ? kMayWait : QString());
}

// Writes the whole line and flushes it to the disk: 0, or the errno.
int writeFlushed(int fd, const fs::path& file, const std::string& line) {
  if (const int e = fault(EntryTree::Step::Note, file)) return e;
  for (size_t done = 0; done < line.size();) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<size_t>(n);
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

std::string lineOf(const std::string& verb, const std::vector<fs::path>& paths) {
  std::string line = verb;  // appended to: g++ 12 warns of an overlap in " " + std::string
  for (const fs::path& p : paths) line.append(1, ' ').append(encoded(p));
  return line.append(1, '\n');
}

// Whether the text holds only what a word of a head can: an encoded path, an identity, a version.
bool isWordText(const std::string& word) {
  return std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~/%:").find(c) != std::string_view::npos;
  });
}

// Whether the line has a form that the head's line at that place takes: whole, or, where it is
// not, the start of one.
bool fitsHead(size_t index, const std::string& line, bool whole) {
  if (index == 0) return whole ? line == kHeader : kHeader.starts_with(line);
  struct Form {
    std::string_view verb;
    size_t words;
  };
  static const std::vector<Form> kinds{{"move", 2}, {"copy", 2}, {"delete", 2}, {"save", 2}};
  static const std::vector<Form> data{{"data", 2}};
  static const std::vector<Form> source{{"source", 1}};
  static const std::vector<Form> rest{{"desktop", 1}, {"via", 3}, {"state", 1}, {"alias", 1}, {kHeadEnd, 0}};
  const std::vector<Form>& forms = index == 1 ? kinds : index == 2 ? data : index == 3 ? source : rest;
  std::vector<std::string> parts;
  for (size_t start = 0, space;; start = space + 1) {
    space = line.find(' ', start);
    parts.push_back(line.substr(start, space == std::string::npos ? std::string::npos : space - start));
    if (space == std::string::npos) break;
  }
  const size_t words = parts.size() - 1;
  for (const Form& form : forms) {
    if (!whole && words == 0 && form.verb.starts_with(parts[0])) return true;
    if (parts[0] != form.verb || words > form.words || (whole && words != form.words)) continue;
    if (std::all_of(parts.begin() + 1, parts.end(), isWordText)) return true;
  }
  return false;
}

// Whether the text is a head as the program writes it, or the start of one: line by line the
// header, then lines of the head's own forms, nothing after its last line.
bool isHeadSoFar(const std::string& text) {
  size_t index = 0, start = 0;
  bool ended = false;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, ++index) {
    const std::string line = text.substr(start, end - start);
    if (ended || !fitsHead(index, line, true)) return false;
    ended = index > 3 && line == kHeadEnd;
  }
  return start == text.size() || (!ended && fitsHead(index, text.substr(start), false));
}

QString doneWord(const std::string& kind) {
  if (kind == "copy") return QStringLiteral("copied");
  if (kind == "delete") return QStringLiteral("deleted");
  if (kind == "save") return QStringLiteral("saved");
  return QStringLiteral("moved");
}

// A record's bytes, read only from a plain file and never beyond the largest record; a
// message for the user when it cannot be.
struct Unread {
  QString why;
  bool unknown;  // it could not be read, rather than shown to be no record
};

std::variant<Record, Unread> readRecord(int folderFd, const fs::path& file) {
  const std::string name = file.filename().native();
  struct stat st {};
  if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
    return Unread{kNotAFile.arg(shown(file)), false};
  const Descriptor fd(::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return Unread{kCannotRead.arg(shown(file), reason(errno)), true};
  if (::fstat(fd.get(), &st) != 0) return Unread{kCannotRead.arg(shown(file), reason(errno)), true};
  if (!S_ISREG(st.st_mode)) return Unread{kNotAFile.arg(shown(file)), false};
  if (st.st_size > kLargestRecord) return Unread{kTooLarge.arg(shown(file)), false};
  Record record{file, {}, false, 0};
  try {
    record.birth = identityOfOpen(fd.get()).birth;
  } catch (const std::exception&) {
    return Unread{kCannotRead.arg(shown(file), reason(EIO)), true};
  }
  std::string text;
  std::array<char, 1 << 14> buffer{};
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Unread{kCannotRead.arg(shown(file), reason(errno)), true};
    if (n == 0) break;
    text.append(buffer.data(), static_cast<size_t>(n));
    if (text.size() > static_cast<size_t>(kLargestRecord)) return Unread{kTooLarge.arg(shown(file)), false};
  }
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  // Cut short inside its header, it is a record all the same, though one that names nothing.
  if (!text.empty() && lines.empty() && kHeader.starts_with(text)) return record;
  if (lines.empty() || lines.front() != kHeader) return Unread{kNotARecord.arg(shown(file)), false};
  // A record gets its name only once its head is whole, and the head's last line says it is.
  const auto headEnd = std::find(lines.begin(), lines.end(), kHeadEnd);
  record.whole = headEnd != lines.end() && headEnd - lines.begin() > 3;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines.begin() + static_cast<std::ptrdiff_t>(i) == headEnd) continue;
    Line line;
    size_t start = 0;
    for (size_t space; start <= lines[i].size(); start = space + 1) {
      space = std::min(lines[i].find(' ', start), lines[i].size());
      const std::string word = lines[i].substr(start, space - start);
      if (start == 0) line.verb = word;
      else if (!word.empty()) line.words.push_back(decoded(word));
    }
    record.lines.push_back(std::move(line));
  }
  return record;
}

// Removes the record through the folder opened as itself: 0, or the errno.
int removeRecord(const fs::path& file) {
  if (const int e = fault(EntryTree::Step::Remove, file)) return e;
  const Descriptor records(openFolder(false));
  if (records.get() < 0) return errno;
  if (::unlinkat(records.get(), file.filename().c_str(), 0) != 0) return errno;
  // The folder goes too once it is empty.
  if (::rmdir(folder().c_str()) == 0) syncFolder(dataFolder());
  else ::fsync(records.get());
  return 0;
}

}  // namespace

void setDataFolder(const fs::path& dataFolder) { settings() = Settings{dataFolder, {}, false, {}}; }
const fs::path& dataFolder() { return settings().dataFolder; }
fs::path folder() { return dataFolder().empty() ? fs::path() : dataFolder() / kFolderName; }

Writer::Writer(std::string kind, fs::path from, fs::path to)
    : kind_(std::move(kind)), from_(std::move(from)), to_(std::move(to)) {}

Writer::~Writer() {
  if (fd_ >= 0) ::close(fd_);
}

void Writer::inHead(const std::string& verb, const std::vector<fs::path>& paths) { headLines_ += lineOf(verb, paths); }

void Writer::begin() {
  if (!folder().empty() && fd_ < 0) create();
}

void Writer::note(const std::string& verb, const std::vector<fs::path>& paths) {
  if (folder().empty()) return;
  if (fd_ < 0) create();
  write(lineOf(verb, paths));
}

void Writer::note(const std::string& verb, const Identity& id) { note(verb, {fs::path(identityWord(id))}); }

Announce Writer::announcer() {
  return [this](const std::string& verb, const std::vector<fs::path>& paths) { note(verb, paths); };
}

void Writer::create() {
  const auto refuse = [this](int e) {
    broken_ = true;
    fail(QStringLiteral("%1 is not %2: the record that lets Tavelin finish or undo it, should it be stopped, cannot "
                        "be written in %3: %4")
             .arg(shown(from_), doneWord(kind_), shown(folder()), reason(e)),
         e);
  };
  if (broken_) refuse(EIO);
  if (const int e = fault(EntryTree::Step::Note, folder())) refuse(e);
  const std::optional<Identity> data = folderIdentity(dataFolder());
  if (!data) refuse(errno);
  std::optional<Identity> source;
  try {
    source = identityOf(from_);
  } catch (const std::exception&) {
    refuse(EIO);
  }
  if (!source && kind_ != "save") refuse(ENOENT);
  const Descriptor records(openFolder(true));
  if (records.get() < 0) refuse(errno == ELOOP ? ENOTDIR : errno);
  std::string head = kHeader + "\n" + lineOf(kind_, {from_, to_}) +
                     lineOf("data", {dataFolder(), fs::path(identityWord(*data))}) +
                     lineOf("source", {fs::path(source ? identityWord(*source) : "none")});
  // The Desktop the move was made for: the next start looks for its entries there, even once
  // the user's settings name another.
  fs::path desktop;
  try {
    desktop = UserFolders::desktop().fsPath();
    head += lineOf("desktop", {desktop});
  } catch (const std::exception&) {
  }
  head += waysThroughLinks(desktop) + headLines_ + lineOf(kHeadEnd, {});
  // Only a head of the forms a start takes for one is written: one a stop leaves then goes.
  if (!isHeadSoFar(head)) refuse(EINVAL);

  // The head is written whole under a name of its own, then given a record's name, so that a
  // file named like a record is a whole record or none of the program's.
  std::string headName;
  for (long n = 1; fd_ < 0; ++n) {
    headName = kHeadPrefix + std::to_string(n);
    fd_ = ::openat(records.get(), headName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC,
                   S_IRUSR | S_IWUSR);
    if (fd_ < 0 && errno != EEXIST) refuse(errno);
  }
  file_ = folder() / headName;
  try {
    write(head);
  } catch (const IOException&) {
    ::unlinkat(records.get(), headName.c_str(), 0);
    throw;
  }
  for (long n = 1;; ++n) {
    const std::string name = kFilePrefix + std::to_string(n) + kFileSuffix;
    int e = fault(EntryTree::Step::Note, folder() / name);
    if (e == 0 && ::linkat(records.get(), headName.c_str(), records.get(), name.c_str(), 0) != 0) e = errno;
    // A file system without hard links: the name is free, and only the start holding the data
    // folder writes records.
    if (e == EPERM || e == ENOTSUP || e == EOPNOTSUPP || e == ENOSYS || e == EMLINK) {
      struct stat st {};
      if (::fstatat(records.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
      e = ::renameat(records.get(), headName.c_str(), records.get(), name.c_str()) == 0 ? 0 : errno;
    }
    if (e == EEXIST) continue;
    if (e != 0) {
      broken_ = true;
      ::unlinkat(records.get(), headName.c_str(), 0);
      refuse(e);
    }
    file_ = folder() / name;
    break;
  }
  ::unlinkat(records.get(), headName.c_str(), 0);
  ::fsync(records.get());
}

// The links the user keeps at the program's folders, the Desktop itself included, that the move
// reaches its entries through, each with where it leads and what identifies the folder there:
// recovery goes through one only where both still hold.
std::string Writer::waysThroughLinks(const fs::path& desktop) const {
  std::string lines;
  std::vector<fs::path> seen;
  for (const fs::path& p : {from_, to_})
    for (const fs::path& anchor : {dataFolder(), desktop}) {
      const fs::path inside = p.lexically_relative(anchor);
      if (anchor.empty() || inside.empty() || *inside.begin() == "..") continue;
      std::vector<fs::path> way;
      if (anchor == desktop) way.push_back(desktop);
      try {
        const std::vector<fs::path> below = notPlainOnTheWay(anchor, p);
        way.insert(way.end(), below.begin(), below.end());
      } catch (const IOException&) {
      }
      for (const fs::path& link : way) {
        struct stat st {};
        std::error_code ec;
        const fs::path real = fs::canonical(link, ec);
        const std::optional<Identity> there = folderIdentity(link);
        if (!lstatOk(link, st) || !S_ISLNK(st.st_mode) || ec || !there ||
            std::find(seen.begin(), seen.end(), link) != seen.end())
          continue;
        seen.push_back(link);
        lines += lineOf("via", {link, real, fs::path(identityWord(*there))});
      }
    }
  return lines;
}

void Writer::write(const std::string& line) {
  // After a failed write the file may end in half a line: nothing more is added to it.
  const int e = broken_ ? EIO : writeFlushed(fd_, file_, line);
  if (e == 0) return;
  broken_ = true;
  fail(QStringLiteral("%1 is not %2: its record in %3 cannot be written: %4")
           .arg(shown(from_), doneWord(kind_), shown(file_), reason(e)),
       e);
}

void Writer::finish() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  // A record left behind only says again, at the next start, where the entry is.
  if (!keep_) removeRecord(file_);
}

namespace {

// A head that a stop left under the name it is written under first: it announced no step. Only
// what the program writes there is taken for one, never another text that begins alike.
bool isLeftHead(int folderFd, const std::string& name) {
  struct stat st {};
  if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size > kLargestRecord)
    return false;
  const Descriptor fd(::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return false;
  std::string text(static_cast<size_t>(st.st_size), '\0');
  if (::read(fd.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
  return isHeadSoFar(text);
}

}  // namespace

Found left(bool tidy) {
  Found found;
  if (folder().empty()) return found;
  const auto unseen = [&](int error) {
    found.unreadable << folderTrouble(error);
    found.unseen = folderUnknown(error);
    return found;
  };
  struct stat st {};
  int e = fault(EntryTree::Step::Open, folder());
  if (e == 0 && !lstatOk(folder(), st)) e = errno;
  if (e == ENOENT || e == ENOTDIR) return found;
  if (e != 0) return unseen(e);
  const Descriptor records(openFolder(false));
  if (records.get() < 0) return unseen(errno);
  std::vector<std::string> names;
  {
    const int listing = ::fcntl(records.get(), F_DUPFD_CLOEXEC, 0);
    DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!dir) {
      const int error = errno;
      if (listing >= 0) ::close(listing);
      return unseen(error);
    }
    errno = 0;
    std::vector<std::string> heads;
    while (const dirent* entry = ::readdir(dir)) {
      if (numberOf(entry->d_name) > 0) names.emplace_back(entry->d_name);
      else if (std::string(entry->d_name).rfind(kHeadPrefix, 0) == 0) heads.emplace_back(entry->d_name);
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) return unseen(error);
    for (const std::string& head : heads) {
      if (tidy && isLeftHead(records.get(), head)) ::unlinkat(records.get(), head.c_str(), 0);
      else if (tidy) found.unreadable << kNotARecord.arg(shown(folder() / head));
    }
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return numberOf(a) < numberOf(b); });
  for (const std::string& name : names) {
    auto read = readRecord(records.get(), folder() / name);
    if (const Unread* why = std::get_if<Unread>(&read)) {
      found.unreadable << why->why;
      found.unseen = found.unseen || why->unknown;
    } else {
      found.records.push_back(std::move(std::get<Record>(read)));
    }
  }
  return found;
}

void append(const fs::path& file, const std::string& verb, const std::vector<fs::path>& paths) {
  const Descriptor records(openFolder(false));
  const Descriptor fd(records.get() < 0 ? -1
                                        : ::openat(records.get(), file.filename().c_str(),
                                                   O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
  const int e = fd.get() < 0 ? errno : writeFlushed(fd.get(), file, lineOf(verb, paths));
  if (e != 0) fail(QStringLiteral("Could not write the record %1: %2").arg(shown(file), reason(e)));
}

void remove(const fs::path& file) {
  if (const int e = removeRecord(file); e != 0 && e != ENOENT)
    fail(QStringLiteral("Could not remove the record %1: %2").arg(shown(file), reason(e)));
}

void settle(const fs::path& file) {
  try {
    append(file, "settled");
  } catch (const RuntimeException&) {
    // Unmarked, a later start judges it again, and a palettes file saved since only lets it tell.
  }
  MoveRecord::remove(file);
}

void awaitSave(const fs::path& file) {
  if (!file.empty()) settings().awaitingSave.push_back(file);
}

void startFindings(bool unseen) { settings().unseen = unseen; }

void reserve(const fs::path& place) {
  if (!place.empty()) settings().reserved.push_back(place.lexically_normal());
}

bool reserved(const fs::path& place) {
  const std::vector<fs::path>& all = settings().reserved;
  return std::find(all.begin(), all.end(), place.lexically_normal()) != all.end();
}

bool mayBeWaited(const fs::path& place) { return settings().unseen || reserved(place); }

void stateSaved() {
  std::vector<fs::path> left;
  for (const fs::path& file : settings().awaitingSave) {
    try {
      settle(file);
    } catch (const std::exception&) {
      left.push_back(file);
    }
  }
  settings().awaitingSave = std::move(left);
}

}  // namespace MoveRecord
