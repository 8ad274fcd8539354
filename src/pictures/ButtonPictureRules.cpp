/*
 * Implements the rules for a palette's button pictures: a two-character key taken from the name, a
 * two-digit test, case folding of keys, an inclusive side range, whole-file reading, and a listing
 * of a folder's entries in code-point order without the program's own names.
 */
#include "pictures/ButtonPictureRules.h"

#include <algorithm>

#include "common/PictureFile.h"
#include "common/StringUtils.h"
#include "common/TextCleanup.h"

namespace {

// Both bounds count: sides of 51 and 69 fit, while 50 and 70 do not.
bool sideFits(int side) {
  return side >= ButtonPictureRules::kSmallestSide && side <= ButtonPictureRules::kLargestSide;
}

}  // namespace

namespace ButtonPictureRules {

QString pictureKey(const QString& name) { return TextCleanup::leftCodePoints(name, 2); }

bool startsWithTwoDigits(const QString& name) { return PictureFile::buttonNumber(name).has_value(); }

// Case folding makes keys such as "0A" and "0a" one key.
QString caseFreeKey(const QString& key) { return key.toCaseFolded(); }

SizeFault sizeFault(const QSize& size) {
  if (!sideFits(size.width())) return SizeFault::Width;
  if (!sideFits(size.height())) return SizeFault::Height;
  return SizeFault::None;
}

PictureFile::Reading open(const FolderItem& file) { return PictureFile::readWhole(file.path()); }

std::vector<FolderItem> sortedEntries(const FolderItem& folder) {
  QStringList names = folder.childNames();
  names.removeIf(PictureFile::isOwnName);
  std::sort(names.begin(), names.end(), StringUtils::lessByCodePoint);
  std::vector<FolderItem> entries;
  for (const QString& name : names) {
    const FolderItem entry = folder.child(name);
    // A name whose child comes back as no item is left out of the list.
    if (!entry.isNull()) entries.push_back(entry);
  }
  return entries;
}

}  // namespace ButtonPictureRules
