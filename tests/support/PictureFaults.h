#pragma once

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "files/EntryTree.h"
#include "support/TestEnvironment.h"

// A picture file that cannot be read, as on a flaky disk or network folder: its open fails
// with the errno, or, where fromRead is given, every read of it from that one on.
struct PictureFault {
  std::string name;  // the file's name, in whatever folder
  int error;
  int fromRead = 0;
};

// The fault for ScopedMoveFault. Each file's reads are counted over all its openings.
inline EntryTree::Fault failingPictures(std::vector<PictureFault> faults) {
  auto reads = std::make_shared<std::vector<int>>(faults.size());
  return [faults = std::move(faults), reads](EntryTree::Step step, const std::filesystem::path& path,
                                             const std::filesystem::path&) {
    for (size_t i = 0; i < faults.size(); ++i) {
      const PictureFault& f = faults[i];
      if (path.filename() != f.name) continue;
      if (f.fromRead == 0) return step == EntryTree::Step::Open ? f.error : 0;
      if (step == EntryTree::Step::Read && ++(*reads)[i] >= f.fromRead) return f.error;
    }
    return 0;
  };
}

// A side × side picture of noise, its file larger than one read of it (Qt reads 16 KiB at a
// time), so that a read that fails after the first fails in the middle of the picture. The
// suffix names the format; a JPEG is written progressive, so even its corner is read only with
// the whole file.
inline void saveNoisyPicture(const QString& path, int side = 64) {
  QImage image(side, side, QImage::Format_ARGB32);
  std::mt19937 random(7);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) image.setPixel(x, y, static_cast<QRgb>(random()));
  writeFile(path, {});
  QImageWriter writer(path);
  writer.setProgressiveScanWrite(true);
  ASSERT_TRUE(writer.write(image)) << path.toStdString();
  ASSERT_GT(QFileInfo(path).size(), 16 * 1024);
}
