#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "files/FolderItem.h"

// The one way the program reads picture files, each opened as a PictureSource. A picture is
// decoded no larger than it is used, so no folder content can exhaust memory.
namespace PictureFile {

// Larger pictures are never decoded: no button picture comes near it.
inline constexpr qint64 kMaxDecodedPixels = 1024 * 1024;

// The button a file in a picture folder belongs to: the number its first two characters
// spell when both are digits 0-9 ("05Face.png" is 5); nothing for any other name.
std::optional<int> buttonNumber(const QString& fileName);

// The button the palette window shows a file on: the number its first two characters spell
// when both are digits 0-9, and also a name that is a single digit ("7" is button 07).
std::optional<int> paletteButtonNumber(const QString& fileName);

// Whether the name is one only the program gives, to an entry of its own while it moves or
// saves it: such an entry, left by a stop, is none of a folder's pictures.
bool isOwnName(const QString& name);

// The plain, non-hidden files of a picture folder, sorted by code point, so that which of two
// files for one button comes last never depends on the file system; none for a missing folder.
// None under the program's own names. Raises IOException when the folder cannot be listed.
QStringList sortedFileNames(const FolderItem& folder);
// As sortedFileNames, for a window that only shows the pictures: a folder that cannot be
// listed shows none, as a picture that cannot be read shows none.
QStringList shownFileNames(const FolderItem& folder);

// The picture's top-left corner of at most clip × clip pixels. Null when the file is not a
// regular file, not a picture, damaged or larger than kMaxDecodedPixels; nothing when it could
// not be read, since whether it is a picture is then unknown.
std::optional<QImage> readCorner(const QString& path, int clip);

// readCorner for each path, decoded side by side on a few threads that start at once, so
// the caller can do other work meanwhile; take() helps finish them and answers the pictures
// in path order. Every thread has ended when take() or the destructor returns, so the caller
// sees one ordinary call.
class CornerReader {
 public:
  CornerReader(QStringList paths, int clip);
  ~CornerReader();
  CornerReader(const CornerReader&) = delete;
  CornerReader& operator=(const CornerReader&) = delete;

  std::vector<std::optional<QImage>> take();

 private:
  void work();

  const QStringList paths_;
  const int clip_;
  std::vector<std::optional<QImage>> pictures_;
  std::atomic<qsizetype> next_{0};
  std::vector<std::jthread> pool_;
};

// What reading a file found: a picture, no picture (no regular file, or bytes that are not a
// whole picture), or nothing known, since the file could not be opened or read.
enum class Found { Picture, NoPicture, Unreadable };

struct Reading {
  Found found = Found::NoPicture;
  QSize size;      // a picture's
  QImage image;    // a picture's, null where it is too large to decode
  QString reason;  // why the file could not be read, as the system says it
};

// The whole picture, decoded to its end, following a link. A JPEG or PNG file that stops
// before its end mark is no picture. A header that declares more than kMaxDecodedPixels still
// makes a picture of that size, left undecoded. A read that fails anywhere, in the header, the
// picture or past it, leaves the file unread.
Reading readWhole(const QString& path);

}  // namespace PictureFile
