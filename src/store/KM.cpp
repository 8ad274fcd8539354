/*
 * Keeps the palette list DP, the index of the current palette and the mirror variables of that
 * palette, and moves the store between palettes. Activation points aBtn at the chosen record's
 * button array and copies its grid size and texts into the mirrors. Saving copies the mirrors back
 * only while paletteContentChange is set, so the mirrors must be written back before another
 * palette is loaded. A new palette is made in two steps: prepareNewSlot builds every record and
 * reserves room, then commitNewSlot makes only changes that cannot throw. Most public methods run
 * their body through guarded under the method's name.
 */
#include "store/KM.h"

#include <functional>
#include <optional>
#include <vector>

#include "common/ErrorGuard.h"
#include "common/StringUtils.h"
#include "files/RuntimeException.h"
#include "store/StoreDetail.h"

namespace {

// Shown in a message box, not thrown, when DefaultValuesPalette gets an index outside DP.
const QString kIndexOutOfRange =
    QStringLiteral("Inappropriate index value passed for DefaultValuesPalette method.");
const QString kAlreadyActive = QStringLiteral(
    "You are trying to change to the currently active palette. There is nothing to do.");
const QString kNoSuchAlias =
    QStringLiteral("IndexFromAlias method called and no dictionary in KM.DicPalette found with the alias: ");

// Fifty-two letters, lower case first. MakeAlphabetShortcuts makes one shortcut of each, and
// makeDefaultButtons hands them to buttons 0 to 51 in this order.
const QString kAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
// Only lower-case letters go into the five-letter placeholder alias.
const QString kPlaceholderLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");

using KM::detail::kButtonCount;
using KM::detail::kmMethod;
using KM::detail::twoDigits;

// Lays the buttons out ten to a row, so button 37 gets row 3 and column 7. Buttons 0 to 51 take
// the shortcut letter at their own position. aAlphabetShortcut must therefore be filled by
// MakeAlphabetShortcuts first, or this throws at button 0; later buttons get noneMark.
BtnArrayRef makeDefaultButtons() {
  auto buttons = std::make_shared<BtnArray>();
  buttons->reserve(kButtonCount);
  for (int n = 0; n < kButtonCount; ++n) {
    Btn b;
    b.ID = n;
    b.sID = twoDigits(n);
    b.Row = n / 10;
    b.Col = n % 10;
    if (n <= 51) {
      if (n >= KM::aAlphabetShortcut.size())
        throw OutOfBoundsException(QStringLiteral("The shortcut alphabet has no entry %1.").arg(n));
      b.Shortcut = KM::aAlphabetShortcut.at(n);
    } else {
      b.Shortcut = KM::noneMark;
    }
    b.Vis = true;
    buttons->push_back(std::move(b));
  }
  return buttons;
}

// Copies only the grid size and texts; the button array is linked to aBtn separately.
void loadMirrors(const PaletteRecord& record) {
  KM::numRows = record.i_NumRows;
  KM::numColumns = record.i_NumColumns;
  KM::paleName = record.s_Name;
  KM::paleAlias = record.s_Alias;
  KM::paleWinTitle = record.s_WinTitle;
}

// Used by SavePaletteToDP and commitNewSlot to store mirror edits back into a record.
void writeMirrors(PaletteRecord& record) {
  record.i_NumRows = KM::numRows;
  record.i_NumColumns = KM::numColumns;
  record.s_Name = KM::paleName;
  record.s_Alias = KM::paleAlias;
  record.s_WinTitle = KM::paleWinTitle;
}

QString placeholderAlias() { return StringUtils::Random(5, kPlaceholderLetters); }

// A slot as a deletion resets it, or as a new one is appended, but for its alias.
PaletteRecord defaultRecord(qint64 i) {
  PaletteRecord record;
  record.i_NumRows = 10;
  record.i_NumColumns = 10;
  record.s_Name = "P" + twoDigits(i);
  record.s_WinTitle = "KM P" + twoDigits(i);
  record.a_Btn = makeDefaultButtons();
  return record;
}

// Freed slots stay in DP, so the slots after them keep their indexes and their names.
bool freed(const PaletteRecord& record) { return record.s_Alias.compare(KM::noneMark, Qt::CaseInsensitive) == 0; }

// A palette about to be created in the slot at that index: a freed slot, or one at the end of
// the list or past it, the slots between then appended freed. Made complete before anything of
// the store changes.
struct NewSlot {
  // Stays -1 until prepareNewSlot sets it.
  qint64 index = -1;
  // Records for the slots from the current end up to index; every one but the last is marked
  // freed.
  std::vector<PaletteRecord> appended;
  BtnArrayRef buttons;  // for a freed slot that lost its buttons
};

// With three slots and index 5, it builds records for slots 3, 4 and 5, marks 3 and 4 freed, and
// reserves room for six. With index 1 it only checks that slot 1 is freed and prepares fresh
// buttons if that record is not complete. Anything that throws here does so before the store
// changes.
NewSlot prepareNewSlot(qint64 index) {
  NewSlot slot;
  slot.index = index;
  const auto size = static_cast<qint64>(KM::DP.size());
  if (index < size) {
    if (!freed(KM::detail::recordAt(index)))
      throw OutOfBoundsException(QStringLiteral("Palette slot %1 is not free for a new palette.").arg(index));
    // Built now, so that commit has nothing left to allocate for the buttons.
    if (!KM::DP[static_cast<size_t>(index)].complete()) slot.buttons = makeDefaultButtons();
    return slot;
  }
  for (qint64 i = size; i <= index; ++i) {
    slot.appended.push_back(defaultRecord(i));
    if (i < index) slot.appended.back().s_Alias = KM::noneMark;
  }
  KM::DP.reserve(static_cast<size_t>(index) + 1);  // so that the appends below cannot fail
  return slot;
}

// Nothing here can fail, so the store is never left between two palettes.
void commitNewSlot(NewSlot& slot, const QString& alias) {
  KM::paletteActiveChange = true;
  // Pending edits of the palette being left are written back before the new record overwrites the
  // mirrors. The range check covers an idxCP of -1 before any palette is loaded.
  if (KM::paletteContentChange && KM::idxCP >= 0 && KM::idxCP < static_cast<qint64>(KM::DP.size()))
    writeMirrors(KM::DP[static_cast<size_t>(KM::idxCP)]);
  // Detached, not linked: CreateNewPaletteAndActivate links aBtn after the commit.
  KM::aBtn = std::make_shared<BtnArray>();
  for (PaletteRecord& record : slot.appended) KM::DP.push_back(std::move(record));
  // Taken after the appends, when slot.index lies inside DP in both cases.
  PaletteRecord& record = KM::DP[static_cast<size_t>(slot.index)];
  if (slot.buttons) record.a_Btn = slot.buttons;
  record.s_Alias = alias;
  KM::idxCP = slot.index;
  loadMirrors(record);
  // Raised so that the next SavePaletteToDP writes the mirrors into the new record.
  KM::paletteContentChange = true;
}

}  // namespace

namespace KM {

// A negative or too-large index throws instead of reading past the vector.
PaletteRecord& detail::recordAt(qint64 i) {
  if (i < 0 || i >= static_cast<qint64>(DP.size()))
    throw OutOfBoundsException(QStringLiteral("No palette slot %1 (the list has %2).").arg(i).arg(DP.size()));
  return DP[static_cast<size_t>(i)];
}

// Also requires a full button array, which ActivatePalette and JSON_CreateData rely on.
const PaletteRecord& detail::completeRecordAt(qint64 i) {
  const PaletteRecord& record = recordAt(i);
  if (!record.complete())
    throw MissingObjectException(QStringLiteral("Palette slot %1 does not hold 100 buttons.").arg(i));
  return record;
}

// Replaces aAlphabetShortcut with one single-letter string per character of kAlphabet, 52 in all.
void MakeAlphabetShortcuts() {
  guarded(kmMethod("MakeAlphabetShortcuts"), [] {
    QStringList letters;
    for (QChar c : kAlphabet) letters << QString(c);
    aAlphabetShortcut = letters;
  });
}

// Makes slot 0 current under the alias Original and mirrors it, leaving aBtn detached. It raises
// paletteContentChange so that the record counts as changed; startUnread clears the flag again.
void CreateFirstPalette() {
  guarded(kmMethod("CreateFirstPalette"), [] {
    DP.emplace_back();
    idxCP = 0;
    PaletteRecord& record = detail::recordAt(idxCP);
    record.i_NumRows = 10;
    record.i_NumColumns = 10;
    record.s_Name = QStringLiteral("P00");
    record.s_Alias = QStringLiteral("Original");
    record.s_WinTitle = QStringLiteral("KM Palette");
    record.a_Btn = makeDefaultButtons();
    loadMirrors(record);
    paletteContentChange = true;
  });
}

// Resets a slot that already exists to its defaults under a random placeholder alias. It changes
// neither the mirrors nor aBtn, so resetting the current slot leaves both showing the old values.
void DefaultValuesPalette(qint64 i) {
  guarded(kmMethod("DefaultValuesPalette"), [i] {
    if (i < 0 || i >= static_cast<qint64>(DP.size())) {
      Dialogs::messageBox(kIndexOutOfRange);
      return;
    }
    PaletteRecord record = defaultRecord(i);
    record.s_Alias = placeholderAlias();
    detail::recordAt(i) = std::move(record);
  });
}

void ActivatePalette(qint64 i) {
  guarded(kmMethod("ActivatePalette"), [i] {
    // Checked before anything changes, so a bad index leaves the current palette usable.
    const PaletteRecord& record = detail::completeRecordAt(i);
    // Skipped when nothing is current yet, as on the first activation.
    if (idxCP != -1) BreakBtnLinkToDP();
    idxCP = i;
    // Shares the record's array, so button edits reach DP at once, while mirror edits wait for
    // SavePaletteToDP.
    aBtn = record.a_Btn;
    loadMirrors(record);
  });
}

void BreakBtnLinkToDP() {
  // A fresh empty array, so later edits no longer reach the record aBtn shared.
  guarded(kmMethod("BreakBtnLinkToDP"), [] { aBtn = std::make_shared<BtnArray>(); });
}

void SavePaletteToDP() {
  guarded(kmMethod("SavePaletteToDP"), [] {
    // Raised even when there is nothing to write; with paletteContentChange clear, the mirrors
    // stay unsaved.
    paletteActiveChange = true;
    if (!paletteContentChange) return;
    writeMirrors(detail::recordAt(idxCP));
  });
}

PaletteView& PaletteWindow() {
  // Callers that redraw need the window open; otherwise this throws.
  if (!paletteView) throw MissingObjectException(QStringLiteral("The palette window is not open."));
  return *paletteView;
}

void RedrawPalette(PaletteView& window) {
  window.EraseAllPictures();
  window.RedrawGrid();
  window.setPaletteTitle(paleWinTitle);
}

void ShowCurrentPalette(PaletteView& window) {
  RedrawPalette(window);
  window.setTipText(paleAlias);
  window.setNumberText(paleName);
}

void ChangeToPalette(qint64 i) {
  guarded(kmMethod("ChangeToPalette"), [i] {
    // Reselecting the current palette only shows a message and changes nothing.
    if (i == idxCP) {
      Dialogs::messageBox(kAlreadyActive);
      return;
    }
    // Must come before ActivatePalette, which overwrites the mirrors of the palette being left.
    SavePaletteToDP();
    ActivatePalette(i);
    ShowCurrentPalette(PaletteWindow());
    paletteActiveChange = true;
  });
}

// Say P00 to P02 stand, slot 1 is freed and its name passes the test: the result is 1. If no freed
// slot passes and the test refuses P03, the search goes on past the end and returns 4.
qint64 NewPaletteIndex(const std::function<bool(const QString& name)>& nameFree) {
  for (qint64 i = 0; i < static_cast<qint64>(DP.size()); ++i) {
    const PaletteRecord& record = DP[static_cast<size_t>(i)];
    if (freed(record) && nameFree(record.s_Name)) return i;
  }
  qint64 i = static_cast<qint64>(DP.size());
  while (!nameFree("P" + twoDigits(i))) ++i;
  return i;
}

void CreateNewPalette(const QString& alias) {
  guarded(kmMethod("CreateNewPalette"), [&alias] {
    // The test accepts every name, so this takes the first freed slot or the current end.
    NewSlot slot = prepareNewSlot(NewPaletteIndex([](const QString&) { return true; }));
    commitNewSlot(slot, alias);
  });
}

bool CreateNewPaletteAndActivate(const QString& alias, qint64 index) {
  return guarded(kmMethod("CreateNewPalette"), [&] {
    NewSlot slot = prepareNewSlot(index);
    commitNewSlot(slot, alias);
    aBtn = DP[static_cast<size_t>(idxCP)].a_Btn;
    return true;
  });
}

qint64 IndexFromAlias(const QString& alias) {
  return guarded(kmMethod("IndexFromAlias"), [&alias]() -> qint64 {
    // Compares without regard to letter case; where aliases repeat, the lowest slot wins.
    for (qint64 i = 0; i < static_cast<qint64>(DP.size()); ++i)
      if (detail::recordAt(i).s_Alias.compare(alias, Qt::CaseInsensitive) == 0) return i;
    Dialogs::messageBox(kNoSuchAlias + alias);
    return -1;
  });
}

qint64 CountActivePalette() {
  return guarded(kmMethod("CountActivePalette"), []() -> qint64 {
    qint64 count = 0;
    for (const PaletteRecord& record : DP)
      if (!freed(record)) ++count;
    return count;
  });
}

QStringList AllAliases() {
  QStringList aliases;
  aliases.reserve(static_cast<qsizetype>(DP.size()));
  for (const PaletteRecord& record : DP) aliases << record.s_Alias;
  return aliases;
}

QString sID_FromShortcut(const QString& key) {
  return guarded(kmMethod("sID_FromShortcut"), [&key]() -> QString {
    // Searches the current aBtn in button order; the first button with that shortcut wins.
    for (int n = 0; n < kButtonCount; ++n) {
      const Btn& button = aBtn->at(static_cast<size_t>(n));
      if (button.Shortcut == key) return button.sID;
    }
    return {};
  });
}

// aAlphabetShortcut is emptied too, so MakeAlphabetShortcuts must run again before any buttons are
// built.
void resetToInitialValues() {
  DP.clear();
  idxCP = -1;
  aBtn = std::make_shared<BtnArray>();
  numRows = 0;
  numColumns = 0;
  paleName.clear();
  paleAlias.clear();
  paleWinTitle.clear();
  idxCurrentBtn = 0;
  aAlphabetShortcut.clear();
  paletteContentChange = false;
  paletteActiveChange = false;
  reusablePaletteName.clear();
  initialWinTop = 0;
  initialWinLeft = 0;
  initialWinHeight = 0;
  initialWinWidth = 0;
}

}  // namespace KM
