#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <vector>


// A location in the file system, file or folder, existing or not. A default-constructed
// item is "no item": every operation on it but isNull() raises MissingObjectException.
// Symbolic links stand in for aliases. An item is the directory entry itself: look-ups
// through it (exists, isFolder, children, reading) follow a link, while remove, rename,
// move and copy act on the link and never on what it points to, so nothing outside the
// program's folders is touched through one.
class FolderItem {
 public:
  FolderItem() = default;
  explicit FolderItem(const QString& path);

  bool isNull() const { return path_.isEmpty(); }
  QString path() const;  // the full native path
  std::filesystem::path fsPath() const;  // the same, as the system's bytes
  QString name() const;
  FolderItem parent() const;

  // The entry of that name inside this folder; no item when the name cannot name an entry
  // (empty, ".", "..", holding "/" or NUL).
  FolderItem child(const QString& name) const;
  // As child(), and raises MissingObjectException where the name cannot name an entry.
  FolderItem requiredChild(const QString& name) const;

  bool exists() const;  // a file or a folder stands there
  // The entry itself stands there: also a link to nothing, which exists() does not see.
  bool entryStands() const;
  bool isFolder() const;
  bool isLink() const;  // the entry itself is a symbolic link
  // The longest entry name, in bytes, that the file system of this folder takes.
  qsizetype longestName() const;

  // Each raises IOException when the file system refuses.
  void createFolder() const;
  // Creates this folder and any missing parents; nothing when an item already stands here.
  void createFolders() const;
  void remove() const;  // a file, or an empty folder
  void setName(const QString& newName) const;

  // The names of this folder's entries (not "." and "..", hidden ones included; a symbolic
  // link's own name, not its target's), in listing order. Raises IOException when the folder
  // cannot be listed: what it holds is then unknown, never none.
  QStringList childNames() const;
  // A folder, or a link to one, whose listing shows no entry at all (hidden ones count). A
  // listing that fails shows nothing: false.
  bool isEmptyFolder() const;

  // The names of this folder's entries that are not valid UTF-8 text, as the system holds
  // them: no item can name such an entry.
  QList<QByteArray> untextualChildNames() const;
  // Whether a name or path as the system holds it survives being read as text unchanged.
  static bool isText(const QByteArray& raw);
  // A name as the system holds it, shown as text: bytes that are not UTF-8 as "\xFF".
  static QString shownName(const QByteArray& rawName);

  friend bool operator==(const FolderItem& a, const FolderItem& b) { return a.path_ == b.path_; }

 private:
  void requireItem() const;
  QString path_;
};

// The folders made for entries about to go into them, so that they can go again where none
// did. Only a folder made here is removed, and only while it is empty: a plain remove refuses
// anything else, a link in its place included.
class FoldersMade {
 public:
  // Makes the folder and every missing folder above it. Raises IOException where the file
  // system refuses one; undo() still removes those made before.
  void make(const FolderItem& folder);
  // Removes the folders made, deepest first, where they are still empty.
  void undo();

 private:
  std::vector<FolderItem> made_;
};
