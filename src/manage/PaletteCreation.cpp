#include "manage/PaletteCreation.h"

#include "app/App.h"
#include "common/TextCleanup.h"
#include "files/EntryTree.h"
#include "files/RuntimeException.h"
#include "platform/Dialogs.h"
#include "store/KM.h"
#include "store/PictureFolders.h"

namespace {

const QString kNotMade = QStringLiteral(
    "Tavelin cannot make a new palette now: it cannot see which picture folders hold pictures. %1\n\n"
    "Nothing has changed. Make the palette once that folder can be reached.");

}  // namespace

namespace PaletteCreation {

QString aliasFromText(const QString& fieldText) {
  return TextCleanup::withUniquenessSuffix(TextCleanup::newAlias(fieldText), KM::AllAliases());
}

bool createFromAliasText(const QString& fieldText) {
  const QString alias = aliasFromText(fieldText);
  // Asked before the store changes: a palette nobody can see is not worth creating.
  PaletteView& window = KM::PaletteWindow();
  // A Name/ID is reused: a palette never takes one whose folder holds another's pictures.
  const FolderItem dataFolder = App::current().appSupportFolder;
  qint64 index = -1;
  try {
    index = KM::NewPaletteIndex([&](const QString& name) { return PictureFolders::freeFor(dataFolder, name); });
  } catch (const IOException& error) {
    Dialogs::messageBox(kNotMade.arg(EntryTree::asSentence(error.message())));
    return false;
  }
  if (!KM::CreateNewPaletteAndActivate(alias, index)) return false;
  KM::ShowCurrentPalette(window);
  return true;
}

}  // namespace PaletteCreation
