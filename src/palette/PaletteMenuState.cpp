/*
 * Works out which of the ten palette menu entries, 00 to 09, can be chosen and what they say, then
 * applies that to the menu bar. paletteMenuState builds the entries from the palette list and the
 * current index. applyPaletteMenuState looks each entry up by name.
 */
#include "palette/PaletteMenuState.h"

#include <QAction>
#include <algorithm>

#include "common/DisplayText.h"
#include "files/RuntimeException.h"
#include "palette/MainMenuBar.h"
#include "store/KM.h"

namespace {
const QString kAliasGap = QStringLiteral("     ");

QString twoDigits(qint64 k) { return QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')); }

// A slot whose alias equals KM::noneMark, in any case, counts as freed.
bool isFreed(const PaletteRecord& record) {
  return record.s_Alias.compare(KM::noneMark, Qt::CaseInsensitive) == 0;
}
}  // namespace

PaletteMenuItems paletteMenuState(const std::vector<PaletteRecord>& palettes, qint64 idxCP) {
  const qint64 last = static_cast<qint64>(palettes.size()) - 1;
  PaletteMenuItems items;
  // Entry 00 is offered whenever slot 0 exists; with no palette at all there is nothing
  // to change to.
  items[0].enabled = last >= 0;
  // Example: with three palettes and idxCP 1, last is 2, so entries 00 and 02 end enabled. Entry
  // 00 is never disabled for being freed.
  for (qint64 k = 1; k <= 9; ++k) items[k].enabled = k <= last;
  for (qint64 k = 1; k <= std::min<qint64>(last, 9); ++k)
    if (isFreed(palettes.at(k))) items[k].enabled = false;
  if (idxCP >= 0 && idxCP <= 9) items[idxCP].enabled = false;
  for (qint64 k = 0; k <= std::min<qint64>(last, 9); ++k) {
    const PaletteRecord& record = palettes.at(k);
    // A freed slot keeps no text, so its entry keeps its current caption.
    if (!isFreed(record)) items[k].text = "P" + twoDigits(k) + kAliasGap + record.s_Alias;
  }
  return items;
}

QString paletteEntryName(int k) { return "miPalette" + twoDigits(k); }

void applyPaletteMenuState(MainMenuBar& bar, const PaletteMenuItems& items) {
  for (int k = 0; k < 10; ++k) {
    QAction* entry = bar.entry(paletteEntryName(k));
    // A missing entry throws partway through, leaving the earlier entries already updated.
    if (!entry)
      throw MissingObjectException("The menu bar has no entry named " + paletteEntryName(k));
    entry->setEnabled(items[k].enabled);
    if (items[k].text) entry->setText(MainMenuBar::literalCaption(DisplayText::shown(*items[k].text)));
  }
}
