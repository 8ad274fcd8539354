#pragma once

#include <QByteArray>
#include <string>

#include "files/FolderItem.h"

// A regular file's bytes (following a link), read whole through one opening, with their
// version (EntryTree::versionOf). Raises IOException when it is no regular file, and when it
// cannot be opened or read: what it holds is then unknown.
struct WholeFile {
  QByteArray bytes;
  std::string version;
};
WholeFile readWholeFile(const FolderItem& file);
