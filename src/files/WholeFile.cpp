/*
 * Reads the file once through EntryTree and versions those same bytes, so the two always match.
 */
#include "files/WholeFile.h"

#include "files/EntryTree.h"

WholeFile readWholeFile(const FolderItem& file) {
  const std::string bytes = EntryTree::readRegularFile(file.fsPath());
  return WholeFile{QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), EntryTree::versionOfBytes(bytes)};
}
