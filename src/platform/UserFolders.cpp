#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStandardPaths>

#include "files/EntryTree.h"
#include "files/RuntimeException.h"
#include "files/WholeFile.h"

namespace UserFolders {

FolderItem home() { return FolderItem(QDir::homePath()); }

namespace {

const QString kDesktopNotText = QStringLiteral(
    "The Desktop is set to %1, a path that is not valid UTF-8 text, so Tavelin cannot name it. Nothing is "
    "moved there: every file stays where it is.");
const QString kSettingsUnread = QStringLiteral(
    "Tavelin cannot tell where your Desktop is, since your folder settings cannot be read now. %1 Nothing is moved "
    "there: every file stays where it is.");

// The folder the user's folder settings set under the key ("DESKTOP"), byte for byte, read as
// Qt reads them: the last line that sets it counts. Nothing where no settings file stands.
// The file is read as every file the program reads, never waiting: settings that stand but
// cannot be read (a named pipe, a device, an I/O error) raise IOException with the reason.
std::optional<QByteArray> configuredFolder(const QByteArray& key) {
#ifdef Q_OS_MACOS
  Q_UNUSED(key);
  return std::nullopt;
#else
  QByteArray config = qgetenv("XDG_CONFIG_HOME");
  if (config.isEmpty()) config = qgetenv("HOME") + "/.config";
  const FolderItem file(QFile::decodeName(config + "/user-dirs.dirs"));
  if (!file.entryStands()) return std::nullopt;
  const QByteArray bytes = readWholeFile(file).bytes;
  std::optional<QByteArray> value;
  const QByteArray start = "XDG_" + key + "_DIR=";
  for (QByteArray line : bytes.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.startsWith(start)) value = line.mid(start.size());
  }
  if (!value) return value;
  if (value->size() > 2 && value->startsWith('"') && value->endsWith('"')) *value = value->mid(1, value->size() - 2);
  if (value->startsWith("$HOME")) value->replace(0, 5, qgetenv("HOME"));
  return value;
#endif
}

}  // namespace

FolderItem desktop() {
#ifdef Q_OS_MACOS
  return FolderItem(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
#else
  // Qt would read the settings through an open that waits for a named pipe's writer.
  std::optional<QByteArray> raw;
  try {
    raw = configuredFolder("DESKTOP");
  } catch (const IOException& error) {
    throw IOException(kSettingsUnread.arg(EntryTree::asSentence(error.message())));
  }
  if (!raw) return FolderItem(QDir::homePath() + QStringLiteral("/Desktop"));
  if (!FolderItem::isText(*raw)) throw IOException(kDesktopNotText.arg(FolderItem::shownName(*raw)));
  return FolderItem(QFile::decodeName(*raw));
#endif
}

FolderItem pictures() {
#ifdef Q_OS_MACOS
  return FolderItem(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
#else
  try {
    const std::optional<QByteArray> raw = configuredFolder("PICTURES");
    if (!raw) return FolderItem(QDir::homePath() + QStringLiteral("/Pictures"));
    if (FolderItem::isText(*raw)) return FolderItem(QFile::decodeName(*raw));
  } catch (const IOException&) {
  }
  return {};
#endif
}

FolderItem applicationSupport() {
#ifdef Q_OS_MACOS
  return FolderItem(QDir::homePath() + QStringLiteral("/Library/Application Support"));
#else
  return FolderItem(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
#endif
}

std::optional<QByteArray> untextualPath() {
  QList<QByteArray> paths{qgetenv("HOME")};
#ifndef Q_OS_MACOS
  // Only an absolute data home is used.
  if (const QByteArray data = qgetenv("XDG_DATA_HOME"); data.startsWith('/')) paths << data;
#endif
  for (const QByteArray& raw : paths)
    if (!FolderItem::isText(raw)) return raw;
  return std::nullopt;
}

std::optional<QByteArray> untextualSettingsPath() {
#ifndef Q_OS_MACOS
  if (const QByteArray config = qgetenv("XDG_CONFIG_HOME"); !FolderItem::isText(config)) return config;
#endif
  return std::nullopt;
}

}  // namespace UserFolders
