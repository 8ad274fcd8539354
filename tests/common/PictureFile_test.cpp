/*
 * Checks PictureFile's readers. readWhole gives a Reading with found, size, image and reason, and
 * readCorner an optional image of at most the top-left n × n area. The tests tell three outcomes
 * apart: a decoded picture, no picture (a folder, pipe, missing, foreign, truncated or cut file),
 * and an unreadable file. ScopedMoveFault with failingPictures makes a file unreadable by failing
 * its open or a read with a given errno. readCorner shows the three outcomes as an image, a null
 * image or an empty optional, and buttonNumber reads the two leading characters of a name.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <cerrno>

#include "common/PictureFile.h"
#include "support/MoveFaults.h"
#include "support/PictureFaults.h"
#include "support/TestEnvironment.h"

using PictureFileTest = TavelinTest;
using PictureFile::Found;

namespace {
// Saves a red picture of the given size and format and returns the path so callers can keep it.
QString savePicture(const QString& path, QSize size, QImage::Format format = QImage::Format_RGB32) {
  QImage image(size, format);
  image.fill(Qt::red);
  EXPECT_TRUE(image.save(path)) << path.toStdString();
  return path;
}
}  // namespace

TEST_F(PictureFileTest, ReadsOnlyWhatIsDrawnAndOnlyFromRegularFiles) {
  const QString dir = homePath();
  const QString small = savePicture(dir + "/69.png", {69, 50});
  // 69 × 50 is cut to the 64-pixel corner in width only, giving 64 × 50.
  EXPECT_EQ(PictureFile::readCorner(small, 64)->size(), QSize(64, 50));
  const PictureFile::Reading whole = PictureFile::readWhole(small);
  EXPECT_EQ(whole.found, Found::Picture);
  EXPECT_EQ(whole.size, QSize(69, 50));
  EXPECT_EQ(whole.image.size(), QSize(69, 50));

  // A huge picture is small on disk but never decoded; its header tells its size.
  const QString huge = savePicture(dir + "/huge.png", {5000, 5000}, QImage::Format_Mono);
  // readCorner gives a null image for it, while readWhole still reports a picture with its header
  // size and no image.
  EXPECT_EQ(PictureFile::readCorner(huge, 64), QImage());
  const PictureFile::Reading undecoded = PictureFile::readWhole(huge);
  EXPECT_EQ(undecoded.found, Found::Picture);
  EXPECT_EQ(undecoded.size, QSize(5000, 5000));
  EXPECT_TRUE(undecoded.image.isNull());

  // A named pipe would block an open for ever; a folder or a missing file is no picture.
  const QString fifo = dir + "/05 notes.txt";
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QDir().mkdir(dir + "/07.png");
  // A pipe, a folder, missing paths (also one below a missing name) and the empty path all give no
  // picture with an empty reason, and readCorner gives a null image rather than an empty optional.
  for (const QString& path : {fifo, dir + "/07.png", dir + "/missing.png", dir + "/missing.png/08.png", QString()}) {
    const PictureFile::Reading none = PictureFile::readWhole(path);
    EXPECT_EQ(none.found, Found::NoPicture) << path.toStdString();
    EXPECT_EQ(none.reason, "");
    EXPECT_EQ(PictureFile::readCorner(path, 64), QImage());
  }

  // A link to a picture is read through.
  ASSERT_TRUE(QFile::link(small, dir + "/linked.png"));
  EXPECT_EQ(PictureFile::readCorner(dir + "/linked.png", 64)->size(), QSize(64, 50));
}

namespace {
// A fixed pixel pattern, the same at each call, so the encoded files are deterministic and not
// trivially small; at x = 1, y = 1 the colour is (48, 1, 54).
QImage noise() {
  QImage image(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x + y * 53) % 256));
  return image;
}

// Encodes the noise through a temporary file, reads its bytes back and removes the file;
// progressive sets the JPEG scan mode.
QByteArray encoded(const char* format, bool progressive) {
  const QString path = QDir::tempPath() + "/tavelin-encoded-" + format;
  QImageWriter writer(path, format);
  writer.setProgressiveScanWrite(progressive);
  EXPECT_TRUE(writer.write(noise())) << format;
  const QByteArray bytes = readFile(path);
  QFile::remove(path);
  return bytes;
}
}  // namespace

TEST_F(PictureFileTest, TruncatedOrForeignFilesAreNoPicture) {
  const QString dir = homePath();
  ASSERT_TRUE(noise().save(dir + "/whole.png"));
  const QByteArray bytes = readFile(dir + "/whole.png");
  // Half of a valid PNG must not pass as a picture.
  writeFile(dir + "/cut.png", bytes.left(bytes.size() / 2));
  writeFile(dir + "/05notes.txt", "not a picture");

  EXPECT_EQ(PictureFile::readWhole(dir + "/whole.png").found, Found::Picture);
  EXPECT_EQ(PictureFile::readWhole(dir + "/cut.png").found, Found::NoPicture);
  EXPECT_EQ(PictureFile::readWhole(dir + "/05notes.txt").found, Found::NoPicture);
  EXPECT_EQ(PictureFile::readCorner(dir + "/05notes.txt", 64), QImage());
}

TEST_F(PictureFileTest, ButtonNumberFromTheFirstTwoCharacters) {
  const std::pair<QString, std::optional<int>> cases[] = {
      {"05Face.png", 5}, {"99.png", 99}, {"00", 0},        {"5.png", std::nullopt},
      {"5", std::nullopt}, {"", std::nullopt}, {"ab05.png", std::nullopt}, {"0a.png", std::nullopt},
      {u"\u0660\u0661.png"_qs, std::nullopt},  // Arabic-Indic digits are not button numbers
  };
  for (const auto& [name, number] : cases) EXPECT_EQ(PictureFile::buttonNumber(name), number) << name.toStdString();
}

// Qt's JPEG reader shows a cut-off file grey-filled and its PNG reader does without the end
// chunk's checksum: every cut must still be no picture.
TEST_F(PictureFileTest, AFileCutAnywhereBeforeItsEndMarkIsNoPicture) {
  // Three encodings of the same 64 × 64 noise: baseline JPEG, progressive JPEG and PNG.
  const QByteArray baseline = encoded("jpeg", false);
  const QByteArray progressive = encoded("jpeg", true);
  const QByteArray png = encoded("png", false);
  // A camera's thumbnail carries its own end mark inside the first segment.
  const QByteArray thumbnail = "\xFF\xE1" + QByteArray("\x00\x0C", 2) + QByteArray("Exif\0\0\xFF\xD8\xFF\xD9", 10);
  // The segment goes in right after the file's first two bytes, so its inner end mark comes before
  // any picture data.
  const QByteArray withThumbnail = baseline.left(2) + thumbnail + baseline.mid(2);
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {{"baseline.jpg", baseline}, {"progressive.jpg", progressive},
                        {"thumbnail.jpg", withThumbnail}, {"picture.png", png}};
  // One name with an unknown extension serves all cases, so the reader must tell the format from
  // the content.
  const QString path = homePath() + "/05.pic";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(path, c.bytes);
    EXPECT_EQ(PictureFile::readWhole(path).image.size(), QSize(64, 64));
    // Bytes after the end still give the whole picture.
    writeFile(path, c.bytes + "trailing bytes after the end");
    EXPECT_EQ(PictureFile::readWhole(path).image.size(), QSize(64, 64));
    // Cuts of 1, 2 and 4 bytes test the very end, while a third and four fifths reach deep: for
    // 3000 bytes they leave 2000 and 600 bytes.
    for (qsizetype cut : {qsizetype(1), qsizetype(2), qsizetype(4), c.bytes.size() / 3, c.bytes.size() * 4 / 5}) {
      writeFile(path, c.bytes.left(c.bytes.size() - cut));
      EXPECT_EQ(PictureFile::readWhole(path).found, Found::NoPicture) << "cut " << cut;
    }
  }
}

// A file that could not be read is unknown, wherever the read failed: never "no picture", and
// never the picture it seemed to be; the reason is the system's own.
TEST_F(PictureFileTest, AFileThatCannotBeReadIsUnknownNotNoPicture) {
  const QString dir = homePath();
  saveNoisyPicture(dir + "/noise.png");
  saveNoisyPicture(dir + "/noise.jpg", 300);
  writeFile(dir + "/notes.txt", "not a picture");
  struct Case {
    const char* name;
    PictureFault fault;
  };
  const Case cases[] = {
      {"its open fails", {"noise.png", EIO}},
      {"no picture, but its open fails", {"notes.txt", EACCES}},
      {"its first read fails", {"noise.png", EIO, 1}},
      {"a read in the middle of the picture fails", {"noise.png", ESTALE, 2}},
      // Qt's JPEG reader shows the rest grey.
      {"a read in the middle of a JPEG fails", {"noise.jpg", EIO, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir + "/" + QString::fromStdString(c.fault.name);
    {
      // The fault lives only for this block. readWhole must report Unreadable with the errno's
      // generic message and no image, even for the file that holds no picture.
      const ScopedMoveFault fault(failingPictures({c.fault}));
      const PictureFile::Reading unread = PictureFile::readWhole(path);
      EXPECT_EQ(unread.found, Found::Unreadable);
      EXPECT_EQ(unread.reason, QString::fromStdString(std::generic_category().message(c.fault.error)));
      EXPECT_TRUE(unread.image.isNull());
    }
    {
      // A fresh fault for readCorner, which shows an unreadable file as an empty optional.
      const ScopedMoveFault fault(failingPictures({c.fault}));
      EXPECT_EQ(PictureFile::readCorner(path, 64), std::nullopt);
    }
    // Once the faults are gone the same file reads normally again, so the failure left nothing
    // behind.
    EXPECT_NE(PictureFile::readWhole(path).found, Found::Unreadable);
  }
}
