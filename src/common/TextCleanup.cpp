/*
 * Cleans palette titles and aliases by running a fixed list of steps, and counts and cuts text in
 * code points without splitting a grapheme cluster. onePass applies each step once in list order,
 * while titleSettled goes back to the first step after every change until nothing changes. The
 * cluster helpers use QTextBoundaryFinder and let TypingLimit tell a finished character from one
 * still being typed.
 */
#include "common/TextCleanup.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "common/StringUtils.h"

namespace {

// Titles and changed aliases lose every character of the long set; new aliases lose only the short
// set, which keeps "&" and "*".
const QString kLongSet = QStringLiteral(",;:.'][()&*");
const QString kShortSet = QStringLiteral(",;:.'][()");
const QString kFillAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
// With kNoCut as the cut, the last step leaves the text at any length.
constexpr qsizetype kNoCut = -1;
constexpr uint kJoiner = 0x200D;

bool isRegionalIndicator(uint c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }
// A subdivision flag's letters, which only its cancel tag (U+E007F) ends.
bool isTagLetter(uint c) { return c >= 0xE0020 && c <= 0xE007E; }

bool beginsWithLetter(const QString& text) {
  if (text.isEmpty()) return false;
  // A surrogate pair is tested whole, never as its high half alone.
  const QString first = text.left(text.at(0).isHighSurrogate() ? 2 : 1);
  return StringUtils::IsLowercase(first) || StringUtils::IsUppercase(first);
}

using Step = QString (*)(const QString&, const QString&, qsizetype);

// The order matters: trimming runs before removal, so removal can leave a leading space that one
// pass then prefixes with "A"; ". a" becomes "A a".
const Step kSteps[] = {
    [](const QString& t, const QString&, qsizetype) { return t.trimmed(); },
    [](const QString& t, const QString& set, qsizetype) { return StringUtils::Remove(t, set); },
    [](const QString& t, const QString&, qsizetype) {
      return StringUtils::ReplaceDoubledCharWithSingle(t, QStringLiteral(" "));
    },
    [](const QString& t, const QString&, qsizetype) {
      // A text that removal emptied, such as "()", is given two random capitals, so the result is
      // never empty.
      return t.isEmpty() ? StringUtils::Random(2, kFillAlphabet) : t;
    },
    [](const QString& t, const QString&, qsizetype) { return beginsWithLetter(t) ? t : "A" + t; },
    [](const QString& t, const QString&, qsizetype cut) {
      return cut == kNoCut ? t : TextCleanup::leftCharacters(t, cut);
    },
};

QString onePass(QString text, const QString& set, qsizetype cut) {
  // Each step sees only the result of the one before it, once.
  for (const Step step : kSteps) text = step(text, set, cut);
  return text;
}

}  // namespace

namespace TextCleanup {

// This counts code points, so "e" followed by a combining accent counts as 2.
qsizetype characters(const QString& text) { return text.toUcs4().size(); }

QString leftCharacters(const QString& text, qsizetype count) {
  if (count <= 0) return {};
  // A text can never have more code points than UTF-16 units.
  if (text.size() <= count) return text;  // no more code points than units
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
  qsizetype kept = 0, points = 0;
  // toNextBoundary answers -1 past the end, which ends the loop; for "ab🇫🇷" with count 3 the
  // points run 1, 2, 4, so "ab" is kept.
  for (qsizetype end = clusters.toNextBoundary(); end > kept; end = clusters.toNextBoundary()) {
    points += characters(text.mid(kept, end - kept));
    if (points > count) break;
    kept = end;
  }
  return text.left(kept);
}

bool endsUnfinished(const QString& text, const QString& next) {
  const QList<uint> last = text.mid(lastCharacterStart(text)).toUcs4();
  if (last.isEmpty()) return false;
  // A trailing joiner or tag letter means more is still to come.
  if (last.last() == kJoiner || isTagLetter(last.last())) return true;
  // A joined sequence that ends in an emoji is whole however it might go on; half a flag is not.
  return last.size() == 1 && isRegionalIndicator(last.first()) && continuing(text, next) > 0;
}

qsizetype lastCharacterStart(const QString& text) {
  if (text.isEmpty()) return 0;
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
  clusters.toEnd();
  // The max turns -1, where no boundary was found, into 0.
  return std::max<qsizetype>(clusters.toPreviousBoundary(), 0);
}

qsizetype continuing(const QString& text, const QString& next) {
  if (text.isEmpty() || next.isEmpty()) return 0;
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text + next);
  clusters.setPosition(text.size());
  if (clusters.isAtBoundary()) return 0;
  // For text "🇫" and next "🇷" the pair is one cluster, so the boundary is 4 and 4 − 2 = 2 units
  // continue.
  return clusters.toNextBoundary() - text.size();
}

QString leftCodePoints(const QString& text, qsizetype count) {
  if (count <= 0) return {};
  qsizetype units = 0;
  for (qsizetype seen = 0; units < text.size() && seen < count; ++seen)
    units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
  return text.left(units);
}

QString title(const QString& text) { return onePass(text, kLongSet, kTitleLength); }

// For ". a", the removal step gives " a" and the steps restart; trimming then gives "a", which
// already begins with a letter, so the result is "a" where one pass gives "A a".
QString titleSettled(const QString& text, const Change& onChange) {
  QString current = text;
  for (;;) {
    bool changed = false;
    for (const Step step : kSteps) {
      QString next = step(current, kLongSet, kTitleLength);
      if (next != current) {
        // onChange may rewrite next, and whatever it leaves becomes the current text.
        if (onChange) onChange(current, next);
        current = next;
        changed = true;
        break;
      }
    }
    // Every change shortens the text or gives it a leading letter, so this ends.
    if (!changed) return current;
  }
}

QString newAlias(const QString& text) { return onePass(text, kShortSet, kNoCut); }

QString changedAlias(const QString& text) { return onePass(text, kLongSet, kChangedAliasLength); }

QString withUniquenessSuffix(const QString& alias, const QStringList& takenAliases) {
  QString candidate = alias;
  // The suffix goes to two digits with a zero fill and lengthens past 99; the comparison ignores
  // letter case, so "x01" blocks "X01".
  for (int n = 1; takenAliases.contains(candidate, Qt::CaseInsensitive); ++n)
    candidate += QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
  return candidate;
}

}  // namespace TextCleanup
