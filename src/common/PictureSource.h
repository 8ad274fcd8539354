#pragma once

#include <QFile>
#include <QString>

// A picture file opened to be read, as every picture is. Only a regular file is opened (a
// link to one counts): a named pipe among the pictures would block the program for ever, and
// a device may act on being opened. The first look, open or read that fails is kept, since a
// file that could not be read is not thereby no picture; so is a link whose file is not there.
class PictureSource : public QFile {
 public:
  // Open unless no regular file stands at the path or it could not be opened.
  explicit PictureSource(const QString& path);

  // Why the file could not be read, as the system says it ("Input/output error"); empty while
  // every look and read has succeeded, also for a path where no regular file stands.
  QString failure() const { return failure_; }

  // The path, so that a picture reader takes the format its suffix names, as for a file it
  // opens itself.
  QString fileName() const override { return path_; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  // Lines too are read through readData, so that no read escapes its check.
  qint64 readLineData(char* data, qint64 maxSize) override { return QIODevice::readLineData(data, maxSize); }

 private:
  void openRegular(const QByteArray& name);
  void fail(int error);

  const QString path_;
  QString failure_;
};
