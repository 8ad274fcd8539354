/*
 * Reads the program's picture files: it maps file names to button numbers, lists and sorts a
 * folder's files, and decodes either a clipped top-left corner or the whole picture. Every read
 * goes through a PictureSource, and its failure() is checked only after decoding, so a read error
 * makes the outcome unknown rather than "no picture". A whole read also asks PictureStreamEnd
 * whether a JPEG or PNG stream reaches its end mark. CornerReader spreads readCorner over at most
 * four threads that share an atomic index, and take() works on the calling thread before joining
 * them.
 */
#include "common/PictureFile.h"

#include <QImageReader>
#include <algorithm>

#include "common/FileTools.h"
#include "common/PictureSource.h"
#include "common/PictureStreamEnd.h"
#include "common/StringUtils.h"
#include "files/EntryTree.h"
#include "files/RuntimeException.h"

namespace {

bool decodable(const QSize& size) {
  // The product is taken in 64 bits because 50000 × 50000 already overflows int; an invalid size,
  // where no header could be read, is never decodable.
  return size.isValid() && static_cast<qint64>(size.width()) * size.height() <= PictureFile::kMaxDecodedPixels;
}

// What the open file holds, as far as it could be read.
PictureFile::Reading wholeOf(PictureSource& source) {
  using PictureFile::Found;
  if (!source.isOpen()) return {};
  QImageReader reader(&source);
  const QSize size = reader.size();
  if (!size.isValid()) return {};
  // The header's size is kept with a null image, so an oversized picture still counts as one.
  if (!decodable(size)) return {Found::Picture, size, {}, {}};
  const QByteArray format = reader.format();
  QImage image = reader.read();
  // complete() seeks back to the start, so it runs only after decoding is over.
  if (image.isNull() || !PictureStreamEnd::complete(source, format)) return {};
  const QSize decoded = image.size();
  return {Found::Picture, decoded, std::move(image), {}};
}

}  // namespace

namespace PictureFile {

std::optional<int> buttonNumber(const QString& fileName) {
  if (fileName.size() < 2) return std::nullopt;
  const QChar tens = fileName.at(0), ones = fileName.at(1);
  const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
  if (!digit(tens) || !digit(ones)) return std::nullopt;
  // For "05Face.png" this gives 0 × 10 + 5 = 5, so any result lies in 0–99.
  return (tens.unicode() - '0') * 10 + (ones.unicode() - '0');
}

std::optional<int> paletteButtonNumber(const QString& fileName) {
  // A one-character name accepted by IsPosInteger is its own number; every other name falls back
  // to the two-digit rule.
  if (fileName.size() == 1 && StringUtils::IsPosInteger(fileName)) return fileName.toInt();
  return buttonNumber(fileName);
}

bool isOwnName(const QString& name) { return EntryTree::isOwnName(QFile::encodeName(name).toStdString()); }

QStringList sortedFileNames(const FolderItem& folder) {
  QStringList names;
  FileTools::FolderFilesToArray(folder, names);
  // The program's own entries go before sorting, so they never compete for a button.
  names.removeIf(isOwnName);
  std::sort(names.begin(), names.end(), StringUtils::lessByCodePoint);
  return names;
}

QStringList shownFileNames(const FolderItem& folder) {
  try {
    return sortedFileNames(folder);
  } catch (const IOException&) {
    return {};
  }
}

std::optional<QImage> readCorner(const QString& path, int clip) {
  PictureSource source(path);
  QImage corner;
  if (source.isOpen()) {
    QImageReader reader(&source);
    const QSize size = reader.size();
    if (decodable(size)) {
      // The clip is clamped to the picture, so clip 64 on a 40×100 picture reads 40×64.
      reader.setClipRect(QRect(0, 0, std::min(clip, size.width()), std::min(clip, size.height())));
      corner = reader.read();
    }
  }
  // A JPEG reader fills what it could not read with grey: that is no picture of the file.
  if (!source.failure().isEmpty()) return std::nullopt;
  // A null image here means the file was read and is no picture.
  return corner;
}

CornerReader::CornerReader(QStringList paths, int clip)
    : paths_(std::move(paths)), clip_(clip), pictures_(static_cast<size_t>(paths_.size())) {
  // A few threads are enough to hide the file reads; more only cost their start.
  const qsizetype helpers =
      std::min<qsizetype>(std::min(std::thread::hardware_concurrency(), 4u), (paths_.size() + 7) / 8);
  for (qsizetype k = 0; k < helpers; ++k) pool_.emplace_back([this] { work(); });
}

// Joining here keeps every thread from writing into pictures_ after it is destroyed.
CornerReader::~CornerReader() { pool_.clear(); }

void CornerReader::work() {
  // Each increment claims one index, so each path is read once and each slot is written by a
  // single thread.
  for (qsizetype i = next_++; i < paths_.size(); i = next_++)
    pictures_[static_cast<size_t>(i)] = readCorner(paths_.at(i), clip_);
}

std::vector<std::optional<QImage>> CornerReader::take() {
  work();
  // pictures_ is complete only after every helper has ended, so it is moved out after the join,
  // never before.
  pool_.clear();  // joins
  return std::move(pictures_);
}

Reading readWhole(const QString& path) {
  PictureSource source(path);
  Reading whole = wholeOf(source);
  // Whatever the bytes that were read seemed to be, the file as a whole is unknown.
  if (!source.failure().isEmpty()) return {Found::Unreadable, {}, {}, source.failure()};
  return whole;
}

}  // namespace PictureFile
