#include "moves/MoveRecovery.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "files/EntryTree.h"
#include "files/RuntimeException.h"
#include "moves/EntryMove.h"
#include "moves/MoveRecord.h"

namespace MoveRecovery {
namespace {

using namespace EntryTree;

// Said once, when put right.
const QString kBack = QStringLiteral("%1 is back where it was.");
const QString kMoved = QStringLiteral("%1 has been moved as asked: it is now %2.");
const QString kGone = QStringLiteral("%1 is neither where it was nor at %2: it was taken away since.");
const QString kCopyRemoved = QStringLiteral("%1 was not copied to %2; the unfinished copy has been removed.");
const QString kNotCopied = QStringLiteral("%1 was not copied to %2.");
const QString kLeftCopyRemoved = QStringLiteral("The unfinished copy of %1 at %2 has been removed.");
const QString kSaveRemoved = QStringLiteral(
    "An unfinished save of the palettes was left at %1; it has been removed, and the palettes are as they were "
    "last saved.");
const QString kKeptBack = QStringLiteral(
    "%1, which Tavelin had not read and was setting aside to save the palettes in its place, is back where it was.");
const QString kKeptAt = QStringLiteral(
    "Tavelin saved the palettes in a new file at %1, and kept the file that stood there, which was not the one it had "
    "read, unchanged as %2.");
const QString kKeptLinkAt = QStringLiteral(
    "Tavelin saved the palettes in a new file at %1, in the place of a link to %3 that did not lead to the file it "
    "had read, and kept the link unchanged as %2; the file the link leads to is left as it was.");
// Said at every start, until put right.
const QString kCopyAway = QStringLiteral(
    "An unfinished copy of %1 may be left at %2, which cannot be reached now. Tavelin removes it once it can.");
const QString kFragmentKept = QStringLiteral(
    "%1 is neither where it was nor at %2: it was taken away since. What had been copied of it is kept at %3; remove "
    "that once you no longer need it.");
// Said once: the move had sent its entry, whose copy the user has taken away since.
const QString kCopyTaken = QStringLiteral(
    "%1 was being moved to %2 when Tavelin was stopped; the copy made there was whole, and it has been removed since.");
const QString kCopyFolderTaken = QStringLiteral(
    "%1 was being moved to %2 when Tavelin was stopped; the copy made there was whole, and %3 has been removed since, "
    "with what it held.");
// Said once: a folder the move renamed its entry into has been removed since.
const QString kFolderTaken = QStringLiteral(
    "%1 was being moved to %2 when Tavelin was stopped, and it is no longer where it was; %3 has been removed since, "
    "with what it held.");
const QString kSourceLeft = QStringLiteral(" What is left of %1 stays at %2, and it may not be whole.");
const QString kNothingLeft = QStringLiteral(" Nothing of it is left at %1.");
const QString kNotProved = QStringLiteral(
    "%1 was being moved to %2 when Tavelin was stopped. An entry stands at %1, but this disk keeps no birth times "
    "that would show it is the one being moved rather than one made since, so Tavelin has left it as it is.");
const QString kUnresolved = QStringLiteral("%1 could not be put right: %2 Tavelin tries again at its next start.");
const QString kUnreachable = QStringLiteral("%1 cannot be reached now.");
const QString kNoNameBack = QStringLiteral("%1 could not get its name back from %2: %3.");
// Records left alone.
const QString kNotWhole = QStringLiteral(
    "Nothing shows that %1 is whole: it lacks the line that Tavelin writes at the end of a record's first lines, as a "
    "record cut short while they were written does, or one from an earlier version of Tavelin.");
const QString kUnknownLines = QStringLiteral("%1 holds lines that Tavelin does not write.");
const QString kForFolderHereBefore = QStringLiteral(
    "%1 was written for the data folder that stood here when the move began; the folder here now is another one, "
    "restored or copied since.");
const QString kBeforeFolderMoved =
    QStringLiteral("%1 was written when this data folder was at %2, before it was moved or copied here.");
const QString kForAnotherFolder =
    QStringLiteral("%1 was written for the data folder at %2, which is another one and still there.");
const QString kWasMoving = QStringLiteral(" It was moving %1 (%2) to %3 (%4).");
const QString kWasCopying = QStringLiteral(" It was copying %1 (%2) to %3 (%4).");
const QString kWasSaving = QStringLiteral(" It was saving the palettes to %1.");
const QString kThereNow = QStringLiteral("there now");
const QString kNotThereNow = QStringLiteral("not there now");
const QString kCannotLook = QStringLiteral("cannot be looked at now");
const QString kMayDelete =
    QStringLiteral(" Tavelin never acts on this record: once you have looked at what it names, you may delete the record.");
const QString kStrange = QStringLiteral("%1 names %2, which is not one of Tavelin's own.");
const QString kThroughLink =
    QStringLiteral("%1 names %2, which is reached through a link; Tavelin does not follow one there.");
const QString kLinkChanged = QStringLiteral(
    "%1 names %2, which is reached through a link that no longer leads to the folder it led to when the move "
    "began, %3; Tavelin does not follow it there.");
const QString kLinkGone = QStringLiteral(
    "%1 names %2, which was reached through a link that is no longer there; it led to %3, and Tavelin does not act "
    "there.");
const QString kNoState = QStringLiteral(
    "%1 does not name the palettes file that the deletion was made against, as every deletion's record Tavelin "
    "writes does.");
const QString kUntilTheWayHolds = QStringLiteral(
    " Tavelin acts on this record once that link leads there again; you may also deal with what it names yourself, "
    "and then delete the record.");
const QString kOwnEntries = QStringLiteral(" These entries under Tavelin's own names stay where they are: %1.");
// Entries under the program's own names that no record accounts for.
const QString kLeftoverFolder = QStringLiteral("%1 is a folder.");
const QString kLeftoverFile = QStringLiteral("%1 is a file.");
const QString kLeftoverLink = QStringLiteral("%1 is a link.");
const QString kLeftoverOther = QStringLiteral("%1 is neither a file, a folder nor a link.");
const QString kLeftoverUnseen = QStringLiteral("%1 cannot be looked at now.");
const QString kNotLookedThrough = QStringLiteral(
    "Tavelin could not look into %1: %2 Anything that a move or a save stopped there may have left under a name of "
    "Tavelin's own, such as an unfinished copy, cannot be named to you now. Nothing there is changed, and Tavelin "
    "looks again at its next start.");
// Records waiting for a start that holds the data folder, each with where it is.
const QString kWaiting = QStringLiteral("Tavelin had begun to %2 %1 to %3.");
const QString kWaitingDeletion = QStringLiteral(
    "Tavelin was deleting the palette %1, and had begun to move its pictures from %2 to %3; the palette stays listed "
    "meanwhile.");
const QString kWaitingSave = QStringLiteral("The palettes were being saved to %1.");
const QString kItsRecord = QStringLiteral(" Its record is %1.");
const QString kNextLockingStart = QStringLiteral("the next start that can lock the data folder");
// What the start that settles a deletion will do.
const QString kIfSavedFirst = QStringLiteral(
    " Should the palettes be saved before %1 (Tavelin saves them when you quit after a change or a switch of "
    "palettes), that start %2. Without such a save, that start finishes the deletion, unless its pictures are still "
    "in %3.");
const QString kSavedAlready = QStringLiteral(" The palettes have been saved since, so %1 %2.");
const QString kLeavesThem = QStringLiteral(
    "leaves the palettes as saved and its pictures where they are, at %1 once they had arrived there, and tells you "
    "where they are");
// A deletion's record whose removal failed once it was settled.
const QString kSettledBefore = QStringLiteral(
    "%1, the record of the deletion of the palette %2, was settled at an earlier start, which could not remove it. "
    "Tavelin never acts on it again.");
const QString kSpentRemoved = QStringLiteral(" It has been removed now.");
const QString kSpentStays = QStringLiteral(" %1 You may delete it.");

const std::string kPicturesFolder = "ButtonPictures";
const std::string kDeletedFolder = "DeletedPalettePictures";
const std::string kStateFile = "PreserveState.txt";
const std::string kAsReadPrefix = "PreserveState-as-read-";
const std::string kUnreadablePrefix = "PreserveState-unreadable-";
const std::string kKeptPrefix = "PreserveState-kept-";

struct Relink {
  fs::path fresh, link, target, former;
};

// A link the user keeps at one of the program's folders, that the move went through.
struct Via {
  fs::path link, real;
  Identity folder;
};

// What a record tells of its move: each step's line is written before the step.
struct Facts {
  std::string kind;  // "move", "copy", "delete" or "save"
  fs::path from, to, desktop, record;
  long long recordBirth = 0;
  std::optional<Identity> source;
  std::optional<std::string> state;  // a deletion: the state file it was written against
  QString alias;                     // a deletion: the palette's alias, where it is named
  bool failed = false;               // a deletion that did not happen: only its move is left
  bool across = false, placed = false, undo = false, back = false;
  bool ended = false;  // a save that ended whole, kept for its news only
  bool settled = false;    // a deletion settled at an earlier start: only told
  std::vector<fs::path> asides, temps, aims, placeholders;
  std::vector<std::pair<fs::path, fs::path>> linked;
  std::optional<Identity> copy;  // the copy, once it stood
  std::optional<fs::path> linkTarget;
  std::vector<Relink> relinks;
  std::vector<Via> vias;
  // A save: the file it had not read, set aside under this name, and what identified it.
  std::optional<std::pair<fs::path, Identity>> kept;

  // Where the move was last sent: a deletion that found its name taken goes one level deeper.
  fs::path target() const { return aims.empty() ? to : aims.back(); }
  bool decidesPalette() const { return kind == "delete" && !failed; }
};

// A record read: its facts, and why it is not acted on where it is not; no facts when it is not
// one of this data folder's moves at all.
struct Reading {
  std::optional<Facts> facts = {};
  QString refusal = {};
  // Refused for a link on the way, which may lead to its folder again: its places stay reserved.
  bool throughLink = false;
  // A link on the way leads nowhere now: the record waits for its disk.
  QString unreachable = {};
  // Refused for good: what the user may do, told after the entries it names.
  QString advice = {};
};

// SentAway: the move had sent the entry, and the user has taken what it sent away since.
// Unproven: an entry stands at the source's place that nothing shows to be the source.
enum class Where { Back, Moved, Gone, SentAway, Unproven, Unknown };

struct Result {
  QStringList once, eachTime;
  bool keep = false;
  bool acted = false;  // an entry was renamed or removed
  Where where = Where::Unknown;
};

Result said(Where where, const QString& line, bool acted = false) { return Result{{line}, {}, false, acted, where}; }

// Below the folder, by a path that says so plainly: from the root, without "." or "..".
bool below(const fs::path& p, const fs::path& folder) {
  if (folder.empty() || !p.is_absolute() || p != p.lexically_normal() || p.filename().empty()) return false;
  const fs::path inside = p.lexically_relative(folder);
  return !inside.empty() && *inside.begin() != ".." && inside != ".";
}

bool isPaletteName(const std::string& name) {
  return name.size() >= 3 && name[0] == 'P' &&
         std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where a link the move went through leads now: to the very folder it led to, or not; one that
// leads nowhere by the way it led has its disk away.
enum class LinkNow { Holds, Gone, Elsewhere, Away };

LinkNow linkNow(const Via& v) {
  struct stat st {};
  if (!standsKnown(v.link) || !lstatOk(v.link, st) || !S_ISLNK(st.st_mode)) return LinkNow::Gone;
  std::error_code ec;
  const fs::path real = fs::canonical(v.link, ec);
  if (!ec) return real == v.real && folderIdentity(v.link) == v.folder ? LinkNow::Holds : LinkNow::Elsewhere;
  fs::path target = fs::read_symlink(v.link, ec);
  if (!ec && target.is_relative()) target = v.link.parent_path() / target;
  return !ec && fs::weakly_canonical(target, ec) == v.real && !ec ? LinkNow::Away : LinkNow::Elsewhere;
}

// The entry itself, or one below it.
bool within(const fs::path& p, const fs::path& folder) { return p == folder || below(p, folder); }

// Where an entry the record names can be seen: beyond a link it went through that is gone or
// leads elsewhere now, in the folder that link led to, while that is still the very folder; else
// nowhere.
std::optional<fs::path> seenAt(const Facts& f, const fs::path& p) {
  try {
    for (const Via& v : f.vias) {
      if (!within(p, v.link) || linkNow(v) == LinkNow::Holds) continue;
      if (folderIdentity(v.real) != v.folder) return std::nullopt;
      return v.real / p.lexically_relative(v.link);
    }
  } catch (const IOException&) {
    return std::nullopt;
  }
  return p;
}

// A link on the way that leads nowhere now, by the way it led.
struct OutOfReach {
  QString why;
};

// Why the record may not reach an entry, and for a link it went through that changed since, how
// that wait ends.
struct Refused {
  QString why, advice;
};

// The folder on the way from the anchor to the entry through which the record may not reach
// it, and why: one that is not a plain folder, the Desktop itself included, unless it is a link
// the record went through that still leads to the very folder it led to; and a link the record
// went through that is no longer there. One whose disk is away raises OutOfReach.

std::optional<Refused> wayRefused(const Facts& f, const fs::path& anchor, const fs::path& p) {
  std::vector<fs::path> way = notPlainOnTheWay(anchor, p);
  struct stat st {};
  if (anchor == f.desktop && standsKnown(anchor) && lstatOk(anchor, st) && !S_ISDIR(st.st_mode)) way.push_back(anchor);
  for (const Via& v : f.vias)
    if (below(p, v.link) && within(v.link, anchor)) way.push_back(v.link);
  const auto outer = [](const fs::path& a, const fs::path& b) {
    return std::make_pair(a.native().size(), a.native()) < std::make_pair(b.native().size(), b.native());
  };
  std::sort(way.begin(), way.end(), outer);
  way.erase(std::unique(way.begin(), way.end()), way.end());
  for (const fs::path& at : way) {
    const auto via = std::find_if(f.vias.begin(), f.vias.end(), [&](const Via& v) { return v.link == at; });
    if (via == f.vias.end()) return Refused{kThroughLink.arg(shown(f.record), shown(at)), {}};
    switch (linkNow(*via)) {
      case LinkNow::Holds:
        break;
      case LinkNow::Gone:
        return Refused{kLinkGone.arg(shown(f.record), shown(at), shown(via->real)), kUntilTheWayHolds};
      case LinkNow::Elsewhere:
        return Refused{kLinkChanged.arg(shown(f.record), shown(at), shown(via->real)), kUntilTheWayHolds};
      case LinkNow::Away:
        throw OutOfReach{kUnreachable.arg(shown(at))};
    }
  }
  return std::nullopt;
}

// The places a kind of move acts in; the first path of the record outside them, if any.
std::optional<fs::path> outOfPlace(const Facts& f, const fs::path& data) {
  const fs::path deleted = f.desktop / kDeletedFolder;
  const auto paletteFolder = [&](const fs::path& p) {
    return p.parent_path() == data / kPicturesFolder && isPaletteName(p.filename().native());
  };
  // A palette's folder sent to the Desktop lands under its name, or one level deeper in a
  // folder named by a time stamp and that name.
  const auto sentFolder = [&](const fs::path& p, const fs::path& name) {
    if (p.filename() != name) return false;
    if (p.parent_path() == deleted) return true;
    const std::string stamped = p.parent_path().filename().native();
    return p.parent_path().parent_path() == deleted && stamped.size() > name.native().size() &&
           stamped.ends_with(name.native());
  };
  // A picture goes to the Desktop itself, or to the palette's folder of removed pictures there.
  const auto sentPicture = [&](const fs::path& p) {
    return p.parent_path() == f.desktop || p.parent_path() == deleted / f.from.parent_path().filename();
  };

  // Nothing is ever sent into the data folder, where the palettes and the records are kept.
  const bool sends = f.kind == "move" || f.kind == "delete";
  if (sends && (f.desktop.empty() || f.desktop == data || below(f.desktop, data))) return f.desktop;
  const bool movedFolder = paletteFolder(f.from);
  if (f.kind == "delete" || (f.kind == "move" && movedFolder)) {
    if (!movedFolder) return f.from;
    if (f.to != deleted / f.from.filename()) return f.to;
    for (const fs::path& aim : f.aims)
      if (!sentFolder(aim, f.from.filename())) return aim;
  } else if (f.kind == "move") {
    if (!paletteFolder(f.from.parent_path())) return f.from;
    if (!sentPicture(f.to)) return f.to;
    if (!f.aims.empty()) return f.aims.front();
  } else if (f.kind == "copy") {
    const std::string name = f.to.filename().native();
    const bool keptStateFile = f.to.parent_path() == data &&
                               (name.starts_with(kAsReadPrefix) || name.starts_with(kUnreadablePrefix)) &&
                               name.ends_with(".txt");
    if (!paletteFolder(f.to.parent_path()) && !keptStateFile) return f.to;
    if (!f.aims.empty()) return f.aims.front();
  } else {
    std::error_code ec;
    const fs::path real = fs::canonical(data / kStateFile, ec);
    if (f.from != f.to || (f.to != data / kStateFile && (ec || f.to != real))) return f.to;
    if (!f.aims.empty() || !f.asides.empty()) return f.to;
    if (f.kept) {
      const std::string name = f.kept->first.filename().native();
      if (f.to != data / kStateFile || f.kept->first.parent_path() != data || !name.starts_with(kKeptPrefix) ||
          !name.ends_with(".txt"))
        return f.kept->first;
    }
  }
  return std::nullopt;
}

// Every path the record would act on, and the folder each is reached from.
std::vector<std::pair<fs::path, fs::path>> actedOn(const Facts& f, const fs::path& data) {
  if (f.kind == "save") return {};  // only beside the state file, in its own folder
  std::vector<std::pair<fs::path, fs::path>> paths;
  const fs::path& toSide = f.kind == "copy" ? data : f.desktop;
  if (f.kind != "copy") paths.emplace_back(data, f.from);
  for (const fs::path& aside : f.asides) paths.emplace_back(data, aside);
  for (const Relink& r : f.relinks) {
    paths.emplace_back(data, r.link);
    paths.emplace_back(data, r.fresh);
  }
  paths.emplace_back(toSide, f.to);
  for (const fs::path& aim : f.aims) paths.emplace_back(toSide, aim);
  for (const fs::path& temp : f.temps) paths.emplace_back(toSide, temp);
  return paths;
}

// Each name the record gives an entry of its own, and those it is told to act on, lies where
// the record's own move puts it. A second name is one of the move's own steps: its first name,
// which goes once the second stands, is never a copy's source, which lies outside the program's
// folders, and a copy gives a second name only to what it made.
std::optional<fs::path> strangeName(const Facts& f) {
  std::vector<fs::path> allowed{f.from, f.to};
  allowed.insert(allowed.end(), f.aims.begin(), f.aims.end());
  allowed.insert(allowed.end(), f.asides.begin(), f.asides.end());
  allowed.insert(allowed.end(), f.temps.begin(), f.temps.end());
  const auto in = [](const std::vector<fs::path>& all, const fs::path& p) {
    return std::find(all.begin(), all.end(), p) != all.end();
  };
  for (const fs::path& p : f.placeholders)
    if (!in(allowed, p)) return p;
  for (const auto& [a, b] : f.linked) {
    if (!in(allowed, a)) return a;
    if (!in(allowed, b)) return b;
    if (f.kind == "copy" && !in(f.temps, a)) return a;
    if (f.kind == "copy" && b != f.to && !in(f.aims, b)) return b;
    if (a == b) return a;
  }
  return std::nullopt;
}

// The record's paths inside the data folder it was written for, moved to the same places in
// this one.
void rebase(Facts& f, const fs::path& writtenFor, const fs::path& dataFolder) {
  const auto move = [&](fs::path& p) {
    if (below(p, writtenFor)) p = dataFolder / p.lexically_relative(writtenFor);
  };
  for (fs::path* p : {&f.from, &f.to}) move(*p);
  for (std::vector<fs::path>* paths : {&f.asides, &f.temps, &f.aims, &f.placeholders})
    for (fs::path& p : *paths) move(p);
  for (auto& [first, second] : f.linked) {
    move(first);
    move(second);
  }
  for (Relink& r : f.relinks) {
    move(r.fresh);
    move(r.link);
  }
  if (f.kept) move(f.kept->first);
}

// What the record's move was doing, and whether each entry it names is there now.
QString whatItWasDoing(const Facts& f) {
  if (f.kind == "save") return kWasSaving.arg(shown(f.to));
  const auto now = [](const fs::path& p) {
    try {
      return standsKnown(p) ? kThereNow : kNotThereNow;
    } catch (const IOException&) {
      return kCannotLook;
    }
  };
  return (f.kind == "copy" ? kWasCopying : kWasMoving).arg(shown(f.from), now(f.from), shown(f.target()), now(f.target()));
}

std::optional<std::string> wordOf(const MoveRecord::Line& line) {
  if (line.words.size() != 1) return std::nullopt;
  return line.words[0].native();
}

// What its first line says: which kind of move, from where to where.
std::optional<Facts> whatIsMoved(const MoveRecord::Record& record, const fs::path& currentDesktop) {
  if (record.lines.empty()) return std::nullopt;
  const MoveRecord::Line& what = record.lines.front();
  if ((what.verb != "move" && what.verb != "copy" && what.verb != "delete" && what.verb != "save") ||
      what.words.size() != 2)
    return std::nullopt;
  Facts f;
  f.kind = what.verb;
  f.from = what.words[0];
  f.to = what.words[1];
  f.desktop = currentDesktop;
  f.record = record.file;
  f.recordBirth = record.birth;
  return f;
}

Reading read(const MoveRecord::Record& record, const fs::path& currentDesktop) {
  const auto& lines = record.lines;
  const auto foreign = [&] { return Reading{.facts = std::nullopt, .refusal = kUnknownLines.arg(shown(record.file)), .advice = kMayDelete}; };
  std::optional<Facts> begun = whatIsMoved(record, currentDesktop);
  if (lines.size() < 3 || !begun) return foreign();
  Facts& f = *begun;
  const MoveRecord::Line& data = lines[1];
  const MoveRecord::Line& source = lines[2];
  if (source.verb != "source") return foreign();
  const std::optional<std::string> sourceWord = wordOf(source);
  if (sourceWord && *sourceWord == "none" && f.kind == "save") {
  } else if (const auto id = sourceWord ? identityFromWord(*sourceWord) : std::nullopt) {
    f.source = id;
  } else {
    return foreign();
  }

  fs::path target = f.to;
  for (size_t i = 3; i < lines.size(); ++i) {
    const std::string& verb = lines[i].verb;
    const std::vector<fs::path>& w = lines[i].words;
    if (verb == "desktop" && w.size() == 1 && i == 3) f.desktop = w[0];
    else if (verb == "state" && w.size() == 1) f.state = w[0].native();
    else if (verb == "alias" && w.size() == 1) f.alias = QString::fromUtf8(w[0].native());
    else if (verb == "failed" && w.empty()) f.failed = true;
    else if (verb == "across" && w.empty()) f.across = true;
    else if (verb == "placed" && w.empty()) f.placed = true;
    else if (verb == "undo" && w.empty()) f.undo = true;
    else if (verb == "back" && w.empty()) f.back = true;
    else if (verb == "ended" && w.empty() && f.kind == "save") f.ended = true;
    else if (verb == "settled" && w.empty() && f.kind == "delete") f.settled = true;
    else if (verb == "aside" && w.size() == 1) {
      if (!isNameBeside(w[0], f.from, kAsideTag)) return Reading{std::nullopt, kStrange.arg(shown(record.file), shown(w[0]))};
      f.asides.push_back(w[0]);
    } else if (verb == "temp" && w.size() == 1) {
      if (!isNameBeside(w[0], target, f.kind == "save" ? kSaveTag : kCopyTag))
        return Reading{std::nullopt, kStrange.arg(shown(record.file), shown(w[0]))};
      f.temps.push_back(w[0]);
      f.copy.reset();
    } else if (verb == "made" && wordOf(lines[i]) && identityFromWord(*wordOf(lines[i]))) {
      f.copy = identityFromWord(*wordOf(lines[i]));
    } else if (verb == "link" && w.size() == 1) {
      f.linkTarget = w[0];
    } else if (verb == "relink" && w.size() == 4) {
      if (!below(w[1], f.from) || !isFreshLinkName(w[0], w[1]))
        return Reading{std::nullopt, kStrange.arg(shown(record.file), shown(w[1]))};
      f.relinks.push_back({w[0], w[1], w[2], w[3]});
    } else if (verb == "aim" && w.size() == 1) {
      // A second attempt, under another name: nothing of the first is left but its record.
      f.aims.push_back(w[0]);
      target = w[0];
      f.across = f.placed = f.undo = false;
      f.copy.reset();
    } else if (verb == "linked" && w.size() == 2 && f.kind != "save") {
      f.linked.emplace_back(w[0], w[1]);
    } else if (verb == "placeholder" && w.size() == 1 && f.kind != "save") {
      f.placeholders.push_back(w[0]);
    } else if (verb == "kept" && w.size() == 2 && f.kind == "save" && identityFromWord(w[1].native())) {
      f.kept = {w[0], *identityFromWord(w[1].native())};
    } else if (verb == "via" && w.size() == 3 && identityFromWord(w[2].native())) {
      f.vias.push_back({w[0], w[1], *identityFromWord(w[2].native())});
    } else {
      return foreign();
    }
  }

  if (f.kind == "delete" && !f.state)
    return Reading{.facts = std::nullopt, .refusal = kNoState.arg(shown(record.file)), .advice = kMayDelete};
  // Written for this data folder, as it is: another, or this one restored, copied or moved,
  // holds other entries under the same names, or the same under others.
  const fs::path& dataFolder = MoveRecord::dataFolder();
  const std::optional<Identity> dataId = data.words.size() == 2 ? identityFromWord(data.words[1].native()) : std::nullopt;
  if (data.verb != "data" || !dataId) return foreign();
  const fs::path& writtenFor = data.words[0];
  const std::optional<Identity> here = folderIdentity(dataFolder);
  if (!here) fail(QStringLiteral("Could not look at %1: %2").arg(shown(dataFolder), reason(errno)));
  if (writtenFor != dataFolder || dataId != here) {
    QString why;
    if (writtenFor == dataFolder) {
      why = kForFolderHereBefore.arg(shown(record.file));
    } else if (dataId != here && folderIdentity(writtenFor) == dataId) {
      why = kForAnotherFolder.arg(shown(record.file), shown(writtenFor));
    } else {
      // Its entries are this folder's now, where they were inside the folder it names.
      rebase(f, writtenFor, dataFolder);
      why = kBeforeFolderMoved.arg(shown(record.file), shown(writtenFor));
    }
    return Reading{.facts = f, .refusal = why + whatItWasDoing(f), .advice = kMayDelete};
  }
  if (const std::optional<fs::path> p = outOfPlace(f, dataFolder))
    return Reading{f, kStrange.arg(shown(record.file), shown(*p))};
  if (const std::optional<fs::path> p = strangeName(f)) return Reading{f, kStrange.arg(shown(record.file), shown(*p))};
  const auto pairs = actedOn(f, dataFolder);
  for (const auto& [anchor, p] : pairs)
    if (!below(p, anchor)) return Reading{f, kStrange.arg(shown(record.file), shown(p))};
  try {
    for (const auto& [anchor, p] : pairs)
      if (const std::optional<Refused> refused = wayRefused(f, anchor, p))
        return Reading{.facts = f, .refusal = refused->why, .throughLink = true, .advice = refused->advice};
  } catch (const OutOfReach& away) {
    return Reading{.facts = f, .unreachable = away.why};
  }
  return Reading{f, {}};
}

// --- What identifies the entries ---

// Made by the move: an entry is never older than the record that announced it.
bool bornAfterRecord(const Facts& f, const Identity& id) {
  return f.recordBirth == 0 || id.birth == 0 || id.birth >= f.recordBirth;
}

bool isSource(const Facts& f, const fs::path& p) { return f.source && identityOf(p) == f.source; }

// The entry at the source's place is the source, by what identifies it; where the disk keeps no
// birth time, by its inode number only, which an entry made there since may have taken.
enum class Home { No, Proved, NumberOnly };

Home homeOf(const Facts& f) {
  if (!isSource(f, f.from)) return Home::No;
  return f.source->birth != 0 && identityOf(f.from)->birth != 0 ? Home::Proved : Home::NumberOnly;
}

bool isMade(const Facts& f, const fs::path& p, const Identity& made) {
  const std::optional<Identity> id = identityOf(p);
  return id && *id == made && bornAfterRecord(f, *id);
}

bool isCopy(const Facts& f, const fs::path& p) { return f.copy && isMade(f, p, *f.copy); }

// Before its identity was written down it stood empty: only then is one without it ours.
bool emptyAsMade(const Facts& f, const fs::path& p) {
  const std::optional<Identity> id = identityOf(p);
  if (!id || !bornAfterRecord(f, *id)) return false;
  const struct stat st = statOf(p);
  if (S_ISREG(st.st_mode)) return st.st_size == 0;
  return S_ISDIR(st.st_mode) && entriesOf(p).empty();
}

// --- Steps ---

void removeOwn(const fs::path& p, bool ownCopy) {
  removeTree(p, ownCopy);
  syncFolder(p.parent_path());
}

void removeName(const fs::path& p) {
  if (const int e = removeEntry(p, false)) fail(QStringLiteral("Could not remove %1: %2").arg(shown(p), reason(e)));
  syncFolder(p.parent_path());
}

void renameBack(const fs::path& aside, const fs::path& from, const fs::path& record) {
  const Announce announce = [&](const std::string& verb, const std::vector<fs::path>& paths) {
    MoveRecord::append(record, verb, paths);
  };
  if (const int e = renameNoReplace(aside, from, announce)) fail(kNoNameBack.arg(shown(from), shown(aside), reason(e)));
}

// An entry under one of the program's names that is not what the record says it made: the
// record is then left alone.
struct NotOurs {
  fs::path entry;
};

// The entries beside the source's place that bear the names it is put aside under, where they
// can be seen. A folder that cannot be listed proves nothing: that raises.
std::vector<fs::path> asideNamed(const Facts& f) {
  std::vector<fs::path> named;
  const std::optional<fs::path> folder = seenAt(f, f.from.parent_path());
  if (!folder || !standsKnown(*folder)) return named;
  for (const fs::path& entry : entriesOf(*folder))
    if (const fs::path p = f.from.parent_path() / entry.filename(); isNameBeside(p, f.from, kAsideTag))
      named.push_back(p);
  std::sort(named.begin(), named.end());
  return named;
}

// The source put aside: found by what identifies it, so also where the line that named it
// was cut short.
std::optional<fs::path> asideOf(const Facts& f) {
  for (const fs::path& entry : asideNamed(f))
    if (isSource(f, entry)) return entry;
  return std::nullopt;
}

// The source is neither in its place nor aside: an entry where the record put it aside is
// another's.
void requireNoStrangeAside(const Facts& f) {
  for (const fs::path& aside : f.asides)
    if (standsKnown(aside)) throw NotOurs{aside};
}

// A rename on a file system without one that refuses an existing name took two steps, and
// the stop fell between them: a second name of the same entry goes, or the empty entry that
// held the name for it.
bool settleRenames(const Facts& f) {
  bool acted = false;
  for (const auto& [first, second] : f.linked) {
    const std::optional<Identity> a = identityOf(first), b = identityOf(second);
    if (a && b && a->device == b->device && a->inode == b->inode) {
      removeName(first);
      acted = true;
    }
  }
  for (const fs::path& held : f.placeholders) {
    if (!standsKnown(held) || isSource(f, held) || isCopy(f, held) || !emptyAsMade(f, held)) continue;
    removeOwn(held, true);
    acted = true;
  }
  return acted;
}

enum class CopyLeft { None, Removed, Away };

// A folder where the move sent its entry, not there now, was removed since, with what it held,
// where the nearest folder above it that stands, the Desktop at most, is on the disk the entry
// went to (its copy's, or for a rename its own). Not so where the Desktop itself is not there,
// or a link leads nowhere, or an empty folder stands where a disk is not mounted: that is out of
// reach. The highest folder removed, if removed.
std::optional<fs::path> removedSince(const Facts& f, const fs::path& folder) {
  const std::optional<Identity>& sent = f.copy ? f.copy : f.source;
  for (fs::path gone = folder; below(gone, f.desktop); gone = gone.parent_path()) {
    const fs::path above = gone.parent_path();
    if (!standsKnown(above)) continue;
    struct stat st {};
    if (::stat(above.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (sent && st.st_dev != sent->device))
      return std::nullopt;
    return gone;
  }
  return std::nullopt;
}

// The unfinished copy beside the destination goes when it is provably the one the move made;
// one whose folder was removed went with it.
CopyLeft dropUnfinishedCopy(const Facts& f) {
  if (f.temps.empty()) return CopyLeft::None;
  const fs::path& temp = f.temps.back();
  if (!standsKnown(temp))
    return standsKnown(temp.parent_path()) || removedSince(f, temp.parent_path()) ? CopyLeft::None : CopyLeft::Away;
  if (!isCopy(f, temp) && (f.copy || !emptyAsMade(f, temp))) throw NotOurs{temp};
  removeOwn(temp, true);
  return CopyLeft::Removed;
}

// A link rewritten in one step was first made under a name of its own, which may not have
// taken the old one's place.
void removeFreshLinks(const Facts& f) {
  for (const Relink& r : f.relinks) {
    if (!isLinkTo(r.fresh, r.target)) continue;
    const std::optional<Identity> id = identityOf(r.fresh);
    if (id && bornAfterRecord(f, *id)) removeName(r.fresh);
  }
}

// The links inside a folder that did not move are given back the targets the user gave them.
void restoreLinks(const Facts& f) {
  std::vector<fs::path> done;
  for (const Relink& first : f.relinks) {
    if (std::find(done.begin(), done.end(), first.link) != done.end()) continue;
    done.push_back(first.link);
    std::error_code ec;
    struct stat st {};
    if (!lstatOk(first.link, st) || !S_ISLNK(st.st_mode)) continue;
    const fs::path now = fs::read_symlink(first.link, ec);
    const bool ofOurs = std::any_of(f.relinks.begin(), f.relinks.end(),
                                    [&](const Relink& r) { return r.link == first.link && r.target == now; });
    // Only a link the move wrote: the user's own was never rewritten, so it is born before.
    const std::optional<Identity> id = identityOf(first.link);
    if (ec || now == first.former || !ofOurs || !id || !bornAfterRecord(f, *id)) continue;
    retarget(first.link, first.former, [&](const fs::path& fresh) {
      MoveRecord::append(f.record, "relink", {fresh, first.link, first.former, now});
    });
  }
}

// The folders the move made on the Desktop for its entry go again with the move, while they are
// still empty: the one a deletion made to go one level deeper, named by its time stamp, and those
// on the way that were born after the record ("DeletedPalettePictures"). A folder left, or one
// that cannot be looked at, costs nothing.
void removeFoldersMadeForIt(const Facts& f) {
  std::vector<fs::path> stamped, onTheWay;
  for (const fs::path& aim : f.aims) stamped.push_back(aim.parent_path());
  for (fs::path p = f.to.parent_path(); below(p, f.desktop); p = p.parent_path()) onTheWay.push_back(p);
  const auto bornOfMove = [&](const fs::path& folder) {
    const std::optional<Identity> id = identityOf(folder);
    return f.recordBirth != 0 && id && id->birth != 0 && id->birth >= f.recordBirth;
  };
  try {
    for (const std::vector<fs::path>* made : {&stamped, &onTheWay})
      for (const fs::path& folder : *made)
        if (standsKnown(folder) && S_ISDIR(statOf(folder).st_mode) && emptyAsMade(f, folder) &&
            (made == &stamped || bornOfMove(folder)))
          removeOwn(folder, false);
  } catch (const IOException&) {
  }
}

Result backWhere(const Facts& f, bool acted) {
  restoreLinks(f);
  removeFoldersMadeForIt(f);
  return said(Where::Back, kBack.arg(shown(f.from)), acted);
}

// Taken away since: neither the entry nor what was made of it stands where the move left it,
// and whatever stands in its place is another's.
Result gone(const Facts& f, bool acted) {
  if (standsKnown(f.from)) throw NotOurs{f.from};
  return said(Where::Gone, kGone.arg(shown(f.from), shown(f.target())), acted);
}

// An entry at the source's place that only its inode number ties to the source may be one made
// there since: nothing is said to be back, and nothing is acted on there.
Result unproven(const Facts& f, bool acted) {
  return said(Where::Unproven, kNotProved.arg(shown(f.from), shown(f.target())), acted);
}

// The move had sent the entry, and it is no longer there: the user has taken it away since, or
// the folder it was in. A copy that had had its name was whole; a rename leaves no line to show
// that it was made, only that the entry is gone from both places. What is left of the source
// stays.
Result sentAway(const Facts& f, const std::optional<fs::path>& removed, const std::optional<fs::path>& left,
                bool acted) {
  const fs::path target = f.target();
  QString line = !f.placed  ? kFolderTaken.arg(shown(f.from), shown(target), shown(removed.value_or(target)))
                 : removed ? kCopyFolderTaken.arg(shown(f.from), shown(target), shown(*removed))
                           : kCopyTaken.arg(shown(f.from), shown(target));
  if (left) line += kSourceLeft.arg(shown(f.from), shown(*left));
  else if (!standsKnown(f.from)) line += kNothingLeft.arg(shown(f.from));
  return said(Where::SentAway, line, acted);
}

Result whereNow(const Facts& f, bool acted) {
  const Home atHome = homeOf(f);
  if (atHome == Home::Proved) return backWhere(f, acted);
  if (isSource(f, f.target()) || isCopy(f, f.target()))
    return said(Where::Moved, kMoved.arg(shown(f.from), shown(f.target())), acted);
  if (atHome == Home::NumberOnly) return unproven(f, acted);
  // In neither place, and the folder it went into is not there: removed by the user, on whatever
  // disk, where its parent stands; otherwise out of reach.
  const fs::path into = f.target().parent_path();
  if (!standsKnown(f.from) && !standsKnown(into)) {
    if (const std::optional<fs::path> removed = removedSince(f, into)) return sentAway(f, removed, std::nullopt, acted);
    fail(kUnreachable.arg(shown(into)));
  }
  return gone(f, acted);
}

// A link that leads where the record says the moved one led: an entry of another kind under the
// source's identity (a number reused where no birth time is kept) is not it.
bool leadsTo(const fs::path& p, const fs::path& target) {
  struct stat st {};
  if (!lstatOk(p, st) || !S_ISLNK(st.st_mode)) return false;
  try {
    return targetFromAnywhere(p) == target;
  } catch (const IOException&) {
    return false;
  }
}

Result linkMoved(const Facts& f, bool acted) {
  const fs::path target = f.target();
  const std::optional<Identity> made = identityOf(target);
  const bool there = isLinkTo(target, *f.linkTarget) && made && bornAfterRecord(f, *made);
  const bool left = isSource(f, f.from) && leadsTo(f.from, *f.linkTarget);
  if (!left && standsKnown(f.from)) throw NotOurs{f.from};
  if (there && left) {
    removeName(f.from);
    acted = true;
  }
  if (there) return said(Where::Moved, kMoved.arg(shown(f.from), shown(target)), acted);
  if (left) return said(Where::Back, kBack.arg(shown(f.from)), acted);
  return gone(f, acted);
}

// A move to another file system: finished once its verified copy had its real name, undone
// before that.
Result acrossMoved(const Facts& f, bool acted) {
  const fs::path target = f.target();
  const std::optional<fs::path> aside = asideOf(f);
  const Home atHome = homeOf(f);
  const bool home = atHome != Home::No;
  if (isCopy(f, target)) {
    if (f.placed && f.undo && atHome == Home::NumberOnly) return unproven(f, acted);
    if (f.placed && f.undo && home) {
      // The source was made whole again and had its name back; only the copy was still to go.
      if (partOfCopy(target, f.from)) removeOwn(target, true);
      return backWhere(f, true);
    }
    if (f.placed || (aside && !standsKnown(f.from) && sameTree(*aside, target))) {
      // Killed between giving the copy its name and writing that down, the copy is whole;
      // it is written down first, since once the source is part removed only the record knows.
      if (!f.placed) MoveRecord::append(f.record, "placed");
      if (aside) removeOwn(*aside, false);
      return said(Where::Moved, kMoved.arg(shown(f.from), shown(target)), acted || aside);
    }
  } else if (f.placed) {
    std::optional<fs::path> removed;
    if (!standsKnown(target.parent_path()) && !(removed = removedSince(f, target.parent_path())))
      fail(kUnreachable.arg(shown(target.parent_path())));
    // Made whole again from the copy and compared with it before it had its name back.
    if (f.undo && atHome == Home::Proved) return backWhere(f, acted);
    if (f.undo && atHome == Home::NumberOnly) return unproven(f, acted);
    return sentAway(f, removed, aside, acted);
  }
  if (!aside && !home) {
    if (isCopy(f, target)) return said(Where::Moved, kMoved.arg(shown(f.from), shown(target)), acted);
    requireNoStrangeAside(f);
    // The source was taken away since: what was copied of it is all there is.
    if (!f.temps.empty() && standsKnown(f.temps.back()) && isCopy(f, f.temps.back())) {
      Result r;
      r.eachTime << kFragmentKept.arg(shown(f.from), shown(target), shown(f.temps.back()));
      r.keep = true;
      r.acted = acted;
      return r;
    }
    return whereNow(f, acted);
  }
  // Undone: what was copied so far goes, and the source gets its name back; an entry that stands
  // in its place since (a folder made there while the move waited) is not it, and keeps it.
  if (aside && !home && standsKnown(f.from)) throw NotOurs{f.from};
  const CopyLeft left = dropUnfinishedCopy(f);
  if (aside && !standsKnown(f.from)) renameBack(*aside, f.from, f.record);
  Result r = !aside && atHome == Home::NumberOnly ? unproven(f, acted || left == CopyLeft::Removed)
                                                 : backWhere(f, acted || left == CopyLeft::Removed || aside);
  if (f.back) r.once.clear();
  if (left == CopyLeft::Away) {
    // Said once that it is back; what is left on a drive that is away, each time.
    if (!f.back) MoveRecord::append(f.record, "back");
    r.eachTime << kCopyAway.arg(shown(f.from), shown(f.temps.back()));
    r.keep = true;
  } else if (left == CopyLeft::Removed && f.back) {
    r.once << kLeftCopyRemoved.arg(shown(f.from), shown(f.temps.back()));
  }
  return r;
}

Result moved(const Facts& f) {
  const bool acted = settleRenames(f);
  removeFreshLinks(f);
  if (f.linkTarget) return linkMoved(f, acted);
  if (f.across) return acrossMoved(f, acted);
  // Within one file system the move is one rename, after the links inside were rewritten.
  return whereNow(f, acted);
}

// Add Picture's copy: no part of it may stay in the picture folder.
Result copied(const Facts& f) {
  settleRenames(f);
  if (isCopy(f, f.to)) return Result{{}, {}, false, false, Where::Moved};
  const QString into = shown(f.to.parent_path());
  switch (dropUnfinishedCopy(f)) {
    case CopyLeft::Removed:
      return said(Where::Back, kCopyRemoved.arg(shown(f.from), into), true);
    case CopyLeft::Away: {
      Result r;
      r.eachTime << kCopyAway.arg(shown(f.from), shown(f.temps.back()));
      r.keep = true;
      return r;
    }
    case CopyLeft::None:
      break;
  }
  return said(Where::Back, kNotCopied.arg(shown(f.from), into));
}

// Where a save that ended whole kept the entry that stood at its place, which was not the file it
// had read.
QStringList keptNews(const Facts& f) {
  if (!f.kept || identityOf(f.kept->first) != f.kept->second || !standsKnown(f.to)) return {};
  struct stat st {};
  if (lstatOk(f.kept->first, st) && S_ISLNK(st.st_mode))
    return {kKeptLinkAt.arg(shown(f.to), shown(f.kept->first), shown(readLink(f.kept->first)))};
  return {kKeptAt.arg(shown(f.to), shown(f.kept->first))};
}

// A save stopped before its new file had the state file's name leaves that file beside it.
// One that set aside a file it had not read gives it its place back, or, once its own file has
// the place, says where that file is.
Result saved(const Facts& f) {
  Result r{{}, {}, false, false, Where::Moved};
  if (!f.temps.empty() && standsKnown(f.temps.back())) {
    const fs::path& temp = f.temps.back();
    if (!isCopy(f, temp) && (f.copy || !emptyAsMade(f, temp))) throw NotOurs{temp};
    removeOwn(temp, false);
    r.once << kSaveRemoved.arg(shown(temp));
    r.acted = true;
  }
  if (f.kept && identityOf(f.kept->first) == f.kept->second) {
    if (!standsKnown(f.to)) {
      renameBack(f.kept->first, f.to, f.record);
      r.once << kKeptBack.arg(shown(f.to));
      r.acted = true;
    } else {
      r.once << keptNews(f);
    }
  }
  return r;
}

// Whether the palettes file is no longer the one the deletion was made against: saved since. One
// that cannot be read proves nothing: that raises.
bool savedSince(const Facts& f) { return versionOf(MoveRecord::dataFolder() / kStateFile) != *f.state; }

// The entries under the program's own names that the record names, or that stand where it
// puts the source aside, and that stand now: beyond a link that changed since, in the folder it
// led to.
std::vector<fs::path> ownEntriesStanding(const Facts& f) {
  std::vector<fs::path> named = f.asides;
  named.insert(named.end(), f.temps.begin(), f.temps.end());
  for (const Relink& r : f.relinks) named.push_back(r.fresh);
  try {
    for (const fs::path& p : asideNamed(f)) named.push_back(p);
  } catch (const IOException&) {
  }
  std::vector<fs::path> standing;
  for (const fs::path& p : named) {
    const std::string name = p.filename().native();
    if (!isOwnName(name) && !name.starts_with(".tavelin-link-")) continue;
    const std::optional<fs::path> at = seenAt(f, p);
    if (at && stands(*at) && std::find(standing.begin(), standing.end(), *at) == standing.end()) standing.push_back(*at);
  }
  return standing;
}

QString withEntries(QString line, const std::vector<fs::path>& entries) {
  if (entries.empty()) return line;
  QStringList names;
  for (const fs::path& p : entries) names << shown(p);
  return line + kOwnEntries.arg(names.join(QStringLiteral(", ")));
}

QString stepWord(const std::string& kind) {
  if (kind == "copy") return QStringLiteral("copy");
  return QStringLiteral("move");
}


Deletion deletionOf(const Facts& f) {
  Deletion d;
  d.palette = shown(f.from.filename());
  d.alias = f.alias;
  d.record = f.record;
  d.folder = f.from;
  d.picturesAt = f.target();
  return d;
}

// What a start without the lock tells of a record that waits: what the move was doing, not where
// its entries are now, which only a start that holds the data folder looks into; for a deletion,
// what the start that settles it will do.
QString waitingLine(const Facts& f) {
  if (f.kind == "save") return kWaitingSave.arg(shown(f.to));
  if (!f.decidesPalette()) return kWaiting.arg(shown(f.from), stepWord(f.kind), shown(f.to));
  Deletion d = deletionOf(f);
  try {
    d.savedSince = savedSince(f);
  } catch (const std::exception&) {
  }
  return kWaitingDeletion.arg(namedPalette(d.palette, d.alias), shown(f.from), shown(f.to)) +
         whatTheNextStartDoes(d, kNextLockingStart);
}

// Which entry stands at the place, told of a leftover.
QString leftoverAt(const fs::path& p) {
  struct stat st {};
  if (!lstatOk(p, st)) return kLeftoverUnseen.arg(shown(p));
  if (S_ISDIR(st.st_mode)) return kLeftoverFolder.arg(shown(p));
  if (S_ISREG(st.st_mode)) return kLeftoverFile.arg(shown(p));
  if (S_ISLNK(st.st_mode)) return kLeftoverLink.arg(shown(p));
  return kLeftoverOther.arg(shown(p));
}

// The entries under the program's own names in the data folder and the palettes' folders that no
// record left accounts for; a folder that cannot be looked through is told as such. Nothing else
// is looked through: what a move leaves elsewhere, its record names.
void findUnaccounted(const std::set<fs::path>& accounted, Outcome& outcome) {
  std::set<fs::path> found, seen;
  // Each folder is listed once; with `inside`, the folders in it (not under those names) too.
  const std::function<void(const fs::path&, bool)> scan = [&](const fs::path& folder, bool inside) {
    struct stat st {};
    if (!seen.insert(folder).second) return;
    try {
      if (!standsKnown(folder) || !lstatOk(folder, st) || !S_ISDIR(st.st_mode)) return;
      for (const fs::path& entry : entriesOf(folder)) {
        if (isOwnName(entry.filename().native())) {
          if (!accounted.count(entry)) found.insert(entry);
        } else if (inside && lstatOk(entry, st) && S_ISDIR(st.st_mode)) {
          scan(entry, false);
        }
      }
    } catch (const IOException& error) {
      outcome.unlooked << kNotLookedThrough.arg(shown(folder), asSentence(error.message()));
    }
  };
  const fs::path data = MoveRecord::dataFolder();
  scan(data, false);
  scan(data / kPicturesFolder, true);
  for (const fs::path& entry : found) outcome.unaccounted << leftoverAt(entry);
}

// The places a move that waits for a later start still names, where no window may make an entry.
void reserveFor(const Facts& f) {
  if (f.kind == "save") return;
  if (f.kind != "copy") MoveRecord::reserve(f.from);
  MoveRecord::reserve(f.to);
  for (const fs::path& aim : f.aims) MoveRecord::reserve(aim);
}

// What a record without its whole head names, as far as its whole lines tell.
std::optional<Facts> namedIn(const MoveRecord::Record& record, const fs::path& desktop) {
  try {
    if (const std::optional<Facts> f = read(record, desktop).facts) return f;
  } catch (const std::exception&) {
  }
  return whatIsMoved(record, desktop);
}

Outcome examine(const fs::path& desktop, bool act) {
  Outcome outcome;
  MoveRecord::Found found = MoveRecord::left(act);
  outcome.notActedOn = found.unreadable;
  std::set<fs::path> accounted;
  const auto account = [&](const Facts& f) {
    for (const fs::path& p : ownEntriesStanding(f)) accounted.insert(p);
  };
  const auto leftAlone = [&](const QString& why, const std::optional<Facts>& f, const QString& advice = {}) {
    const std::vector<fs::path> entries = f ? ownEntriesStanding(*f) : std::vector<fs::path>{};
    for (const fs::path& p : entries) accounted.insert(p);
    outcome.notActedOn << withEntries(why, entries) + advice;
  };
  for (const MoveRecord::Record& record : found.records) {
    if (!record.whole) {
      const std::optional<Facts> named = namedIn(record, desktop);
      leftAlone(kNotWhole.arg(shown(record.file)) + (named ? whatItWasDoing(*named) : QString()), named, kMayDelete);
      continue;
    }
    std::optional<Facts> facts;
    std::optional<bool> stateSaved;
    try {
      Reading reading = read(record, desktop);
      facts = reading.facts;
      if (!reading.refusal.isEmpty()) {
        leftAlone(reading.refusal, facts, reading.advice);
        if (reading.throughLink) reserveFor(*facts);
        continue;
      }
      if (facts->settled && facts->decidesPalette()) {
        // Settled and told at an earlier start: only the record is left, and it only goes.
        QString line = kSettledBefore.arg(shown(record.file), namedPalette(shown(facts->from.filename()), facts->alias));
        try {
          if (act) {
            MoveRecord::remove(record.file);
            outcome.putRight << line + kSpentRemoved;
            continue;
          }
        } catch (const RuntimeException& error) {
          line += kSpentStays.arg(asSentence(error.message()));
        }
        outcome.notActedOn << line;
        continue;
      }
      if (!act && facts->ended) {
        // Its news is told; the record goes at a start that holds the data folder.
        outcome.savedNews << keptNews(*facts);
        continue;
      }
      if (!act) {
        leftAlone(waitingLine(*facts), facts, kItsRecord.arg(shown(record.file)));
        reserveFor(*facts);
        continue;
      }
      // A deletion is settled against the palettes file as it is now.
      if (facts->decidesPalette()) stateSaved = savedSince(*facts);
      if (!reading.unreachable.isEmpty()) fail(reading.unreachable);
      Result result;
      if (facts->kind == "copy") result = copied(*facts);
      else if (facts->kind == "save") result = saved(*facts);
      else result = moved(*facts);
      if (facts->decidesPalette()) {
        // The palette's own line says the rest; the move's only where it changed something, or
        // where it tells what the user took away since and what is left.
        if (!result.acted && result.where != Where::SentAway) result.once.clear();
        using Decision = Deletion::Decision;
        Deletion d = deletionOf(*facts);
        d.savedSince = stateSaved;
        d.recordStays = result.keep;
        d.alreadyTold = facts->back;
        d.sentAway = result.where == Where::SentAway;
        if (result.where == Where::Moved || d.sentAway) d.decision = Decision::Deleted;
        else if (result.where == Where::Back) d.decision = Decision::Kept;
        else if (result.where == Where::Gone) d.decision = Decision::KeptPicturesGone;
        else if (result.where == Where::Unproven) d.decision = Decision::Unproven;
        outcome.deletions.push_back(d);
        if (d.recordStays || d.decision == Decision::Waiting) {
          account(*facts);
          reserveFor(*facts);
        }
      } else if (!result.keep) {
        MoveRecord::remove(record.file);
      } else {
        account(*facts);
        reserveFor(*facts);
      }
      // What is left of the source is told with the move: not again among the entries no record
      // accounts for.
      if (result.where == Where::SentAway) account(*facts);
      QStringList& told = facts->kind != "save" ? outcome.putRight : facts->ended ? outcome.savedNews : outcome.saves;
      told << result.once;
      outcome.stillLeft << result.eachTime;
    } catch (const NotOurs& strange) {
      leftAlone(kStrange.arg(shown(record.file), shown(strange.entry)), facts);
      if (facts) reserveFor(*facts);
    } catch (const std::exception& error) {
      // An I/O error, or one of the program's: what it proves is unknown, and the record stays.
      if (facts) {
        account(*facts);
        reserveFor(*facts);
      }
      const auto* ours = dynamic_cast<const RuntimeException*>(&error);
      const QString why = asSentence(ours ? ours->message() : QString::fromLocal8Bit(error.what()));
      if (facts && facts->decidesPalette()) {
        // The palette's line tells why, and what the start that settles it will do.
        Deletion d = deletionOf(*facts);
        d.savedSince = stateSaved;
        d.recordStays = true;
        d.why = why;
        outcome.deletions.push_back(d);
      } else {
        outcome.stillLeft << kUnresolved.arg(shown(facts ? facts->from : record.file), why);
      }
    }
  }
  findUnaccounted(accounted, outcome);
  MoveRecord::startFindings(found.unseen);
  return outcome;
}

}  // namespace

Outcome recover(const fs::path& desktop) { return examine(desktop, true); }

Outcome describe(const fs::path& desktop) { return examine(desktop, false); }

QString namedPalette(const QString& palette, const QString& alias) {
  return alias.isEmpty() ? palette : QStringLiteral("%1 (%2)").arg(palette, alias);
}

QString whatTheNextStartDoes(const Deletion& deletion, const QString& start) {
  const QString leaves = kLeavesThem.arg(shown(deletion.picturesAt));
  if (deletion.savedSince.value_or(false)) return kSavedAlready.arg(start, leaves);
  return kIfSavedFirst.arg(start, leaves, shown(deletion.folder));
}

}  // namespace MoveRecovery
