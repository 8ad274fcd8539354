#include "moves/MoveRename.h"

#include <QFile>
#include <optional>

#include "common/ErrorGuard.h"
#include "common/TextCleanup.h"
#include "files/RuntimeException.h"
#include "moves/EntryMove.h"
#include "moves/MoveRecord.h"

namespace {

ReportLocation at(const QString& method) { return ReportLocation::moduleMethod("FileTools", method); }

// An extension this long is part of the name.
constexpr qsizetype kLongestExtension = 10;

// "n_" + name, with `cut` characters fewer at the end of the name before its extension;
// nothing once no character of the name would be left.
std::optional<QString> numberedName(qint64 n, const QString& name, qsizetype cut) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const qsizetype stemEnd = dot > 0 && name.size() - dot <= kLongestExtension ? dot : name.size();
  const QString stem = name.left(stemEnd);
  const qsizetype characters = stem.toUcs4().size();
  if (cut >= characters) return std::nullopt;
  return QString::number(n) + "_" + TextCleanup::leftCharacters(stem, characters - cut) + name.mid(stemEnd);
}

}  // namespace

namespace FileTools {

void MoveRenameIfNecessary(const FolderItem& item, const FolderItem& destination) {
  guarded(at("MoveRenameIfNecessary"), [&] {
    const QString name = item.name();
    const FolderItem source = item.parent();
    if (source.isNull()) throw MissingObjectException(QStringLiteral("%1 has no parent folder.").arg(item.path()));
    // Any entry standing there takes the name, a link to nothing included.
    const auto taken = [&](const QString& candidate, bool inSourceToo) {
      // A place that a stopped move may still put an entry in is taken too.
      const FolderItem there = destination.requiredChild(candidate);
      return there.entryStands() || MoveRecord::reserved(there.fsPath()) ||
             (inSourceToo && source.requiredChild(candidate).entryStands());
    };
    // Straight to the arrival name, never renamed in the source first: a failed move leaves
    // the item as it was. A name taken meanwhile sends the search on to the next number.
    if (!taken(name, false) && EntryMove::tryMoveInto(item, destination, name) == EntryMove::Result::Done) return;
    const qsizetype longest = destination.longestName();
    for (qint64 n = 1;; ++n) {
      for (qsizetype cut = 0;; ++cut) {
        const std::optional<QString> numbered = numberedName(n, name, cut);
        if (!numbered)
          throw IOException(QStringLiteral("No numbered name for %1 is short enough for %2.").arg(name, destination.path()));
        if (QFile::encodeName(*numbered).size() > longest) continue;
        if (taken(*numbered, true)) break;
        const EntryMove::Result result = EntryMove::tryMoveInto(item, destination, *numbered);
        if (result == EntryMove::Result::Done) return;
        if (result == EntryMove::Result::NameTaken) break;
      }
    }
  });
}

}  // namespace FileTools
