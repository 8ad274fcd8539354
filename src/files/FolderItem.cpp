/*
 * Wraps one cleaned absolute path, or an empty one meaning no item, and answers questions about
 * the entry there through QFileInfo, POSIX calls and the standard file system library. Each
 * non-static FolderItem member other than isNull reaches requireItem before it touches the path,
 * so using an empty item raises MissingObjectException. createFolders hands the walk up the tree
 * to FoldersMade, which records only the folders it created itself, so that undo can take those
 * away again, deepest first.
 */
#include "files/FolderItem.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "files/EntryTree.h"
#include "files/RuntimeException.h"

// An empty path stays empty, which makes the item null. Any other path is made absolute against
// the working directory and cleaned, so "a/../b" from /home becomes "/home/b", and operator== then
// compares such paths alike.
FolderItem::FolderItem(const QString& path)
    : path_(path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath())) {}

void FolderItem::requireItem() const {
  if (isNull()) throw MissingObjectException(QStringLiteral("The folder item does not exist."));
}

QString FolderItem::path() const {
  requireItem();
  return QDir::toNativeSeparators(path_);
}

std::filesystem::path FolderItem::fsPath() const {
  requireItem();
  return std::filesystem::path(QFile::encodeName(path_).toStdString());
}

QString FolderItem::name() const {
  requireItem();
  return QFileInfo(path_).fileName();
}

FolderItem FolderItem::parent() const {
  requireItem();
  const QString up = QFileInfo(path_).absolutePath();
  // The root's containing path is the root itself, so the root has no parent and yields no item.
  return up == path_ ? FolderItem() : FolderItem(up);
}

FolderItem FolderItem::child(const QString& name) const {
  requireItem();
  // These names would point outside this folder or could not be passed to the system, so they give
  // no item rather than an error.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
      name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
    return {};
  return FolderItem(path_ + QLatin1Char('/') + name);
}

FolderItem FolderItem::requiredChild(const QString& name) const {
  FolderItem item = child(name);
  if (item.isNull()) throw MissingObjectException(QStringLiteral("%1 cannot name an item.").arg(name));
  return item;
}

bool FolderItem::exists() const {
  requireItem();
  return QFileInfo::exists(path_);
}

bool FolderItem::entryStands() const {
  requireItem();
  const QFileInfo info(path_);
  return info.exists() || info.isSymLink();
}

bool FolderItem::isFolder() const {
  requireItem();
  return QFileInfo(path_).isDir();
}

bool FolderItem::isLink() const {
  requireItem();
  return QFileInfo(path_).isSymLink();
}

qsizetype FolderItem::longestName() const {
  requireItem();
  constexpr qsizetype kUsual = 255;
  // pathconf gives -1 when it fails or knows no limit, and the usual 255 stands in for either
  // case.
  const long longest = ::pathconf(QFile::encodeName(path_).constData(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<qsizetype>(longest) : kUsual;
}

void FolderItem::createFolder() const {
  requireItem();
  if (!QDir().mkdir(path_))
    throw IOException(QStringLiteral("Could not create the folder %1.").arg(path_));
  // A move into it may follow at once: the folder outlasts a power cut before anything does.
  EntryTree::syncFolder(parent().fsPath());
}

void FolderItem::createFolders() const {
  // A folder, or a file, that already stands here returns at once without any check of its kind.
  if (exists()) return;
  FoldersMade().make(*this);
  // A link in its place that leads nowhere makes no folder.
  if (!exists()) throw IOException(QStringLiteral("Could not create the folder %1.").arg(path_));
}

void FolderItem::remove() const {
  requireItem();
  const QFileInfo info(path_);
  // Only a real folder goes by rmdir, which refuses one that still holds entries. A file or any
  // link, even one leading to a folder, goes by QFile::remove, which unlinks the entry itself.
  const bool ok = info.isDir() && !info.isSymLink() ? QDir().rmdir(path_) : QFile::remove(path_);
  if (!ok) throw IOException(QStringLiteral("Could not remove %1.").arg(path_));
}

void FolderItem::setName(const QString& newName) const {
  requireItem();
  const FolderItem target = parent().child(newName);
  // The new name passes through child, so "..", an empty name or one holding "/" is refused here
  // rather than moving the entry into another folder.
  if (target.isNull() || !QDir().rename(path_, target.path_))
    throw IOException(QStringLiteral("Could not rename %1 to %2.").arg(path_, newName));
}

QStringList FolderItem::childNames() const {
  requireItem();
  QStringList names;
  for (const std::filesystem::path& entry : EntryTree::entriesOf(fsPath()))
    names << QFile::decodeName(QByteArray::fromStdString(entry.filename().native()));
  return names;
}

bool FolderItem::isEmptyFolder() const {
  if (!isFolder()) return false;
  try {
    // A listing that throws IOException counts as not empty.
    return childNames().isEmpty();
  } catch (const IOException&) {
    return false;
  }
}

// Decoding and then encoding returns the same bytes only when nothing was replaced. For example, a
// lone 0xFF byte decodes to a replacement character, which encodes to other bytes.
bool FolderItem::isText(const QByteArray& raw) { return QFile::encodeName(QFile::decodeName(raw)) == raw; }

QList<QByteArray> FolderItem::untextualChildNames() const {
  requireItem();
  QList<QByteArray> names;
  std::error_code ec;
  // An error while opening or advancing ends the loop quietly and returns the names gathered so
  // far.
  for (std::filesystem::directory_iterator it(fsPath(), ec), end; !ec && it != end; it.increment(ec)) {
    const QByteArray raw = QByteArray::fromStdString(it->path().filename().native());
    if (!isText(raw)) names << raw;
  }
  return names;
}

QString FolderItem::shownName(const QByteArray& rawName) {
  QString shown;
  for (qsizetype i = 0; i < rawName.size();) {
    // The shortest run from here that is one whole UTF-8 character.
    qsizetype length = 1;
    while (length <= 4 && i + length <= rawName.size() && !isText(rawName.mid(i, length))) ++length;
    // For "\xC3\xA9", length 1 fails and length 2 passes, so é is appended and the scan moves on
    // two bytes.
    if (length <= 4 && i + length <= rawName.size()) {
      shown += QString::fromUtf8(rawName.mid(i, length));
      i += length;
    } else {
      // A byte that starts no character within four bytes, or a run cut short by the end, is shown
      // in hex, so 0xFF becomes \xFF and the scan moves on one byte.
      shown += QStringLiteral("\\x") + QByteArray(1, rawName.at(i)).toHex().toUpper();
      ++i;
    }
  }
  return shown;
}

void FoldersMade::make(const FolderItem& folder) {
  std::vector<FolderItem> missing;
  // The walk stops at the first entry that stands, even a link to nothing, so only truly absent
  // levels are collected, deepest first.
  for (FolderItem at = folder; !at.entryStands(); at = at.parent()) missing.push_back(at);
  // Reverse order creates the shallowest folder first, so each parent exists before its child.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    try {
      it->createFolder();
      // A folder is recorded only after this call created it, so undo never removes one that was
      // already there.
      made_.push_back(*it);
    } catch (const IOException&) {
      // One made meanwhile by another is there all the same, but not this one's to remove.
      if (!it->isFolder()) throw;
    }
  }
}

void FoldersMade::undo() {
  // Deepest first lets each parent be empty when its turn comes. Results are discarded, and
  // clearing the list makes a second undo do nothing.
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) (void)EntryTree::removeEntry(it->fsPath(), true);
  made_.clear();
}
