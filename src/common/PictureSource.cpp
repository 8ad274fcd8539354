#include "common/PictureSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>

#include "files/EntryTree.h"

namespace {

// Why a file could not be read, in the user's words.
const QString kLinkToNothing = QStringLiteral("it is a link to %1, which is not there now");

}  // namespace

PictureSource::PictureSource(const QString& path) : path_(path) {
  if (!path.isEmpty()) openRegular(QFile::encodeName(path));
}

void PictureSource::openRegular(const QByteArray& name) {
  if (const int e = EntryTree::fault(EntryTree::Step::Open, name.toStdString())) return fail(e);
  struct stat st {};
  if (::stat(name.constData(), &st) != 0) {
    const int error = errno;
    // A link to a file on a drive that is away: the picture is there, only not to be read now.
    if ((error == ENOENT || error == ENOTDIR) && ::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
      failure_ = kLinkToNothing.arg(QFileInfo(path_).symLinkTarget());
      return;
    }
    return fail(error);
  }
  if (!S_ISREG(st.st_mode)) return;
  // Should a pipe take the file's place meanwhile, the open does not wait for a writer, and
  // what was opened is looked at again.
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(errno);
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) {
    const int error = errno;
    ::close(fd);
    return fail(error);
  }
  if (!S_ISREG(opened.st_mode)) {
    ::close(fd);
    return;
  }
  if (!open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    failure_ = errorString();
  }
}

// Only no entry at the path is no file; any other look that failed proves nothing.
void PictureSource::fail(int error) {
  if (error != 0 && error != ENOENT && error != ENOTDIR) failure_ = EntryTree::reason(error);
}

qint64 PictureSource::readData(char* data, qint64 maxSize) {
  // After a failed read, what follows in the file is unknown too.
  if (!failure_.isEmpty()) return -1;
  if (const int e = EntryTree::fault(EntryTree::Step::Read, QFile::encodeName(path_).toStdString())) {
    failure_ = EntryTree::reason(e);
    return -1;
  }
  const qint64 read = QFile::readData(data, maxSize);
  if (read < 0) failure_ = errorString().isEmpty() ? EntryTree::reason(EIO) : errorString();
  return read;
}
