/*
 * Tests the Change Name/Alias window on the ManageTest fixture, where the current palette is P05,
 * with alias "Rubus" and title "My Palette". Each test opens the window through openAndDrive and
 * works its controls inside the callback. It then checks the store (KM::DP, KM::paleAlias), the
 * calls recorded by the view and the log. Typing in either field only changes what the field
 * shows. Only Accept Change writes to the store and the view, and it does not write when Open has
 * failed.
 */
#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "ManageFixture.h"
#include "manage/winChangeAlias.h"
#include "support/TitleTyping.h"

namespace {

using ChangeAliasTest = ManageTest;

// Moves the caret first and then sends each character as a key click, so the field's own filtering
// runs as it does for a user; setText would go around that filtering.
void typeAt(QLineEdit* field, int position, const QString& text) {
  field->setCursorPosition(position);
  QTest::keyClicks(field, text);
}

}  // namespace

TEST_F(ChangeAliasTest, OpensOnTheCurrentPalette) {
  openAndDrive<winChangeAlias>([](winChangeAlias& w) {
    EXPECT_EQ(w.windowTitle(), "Change Name/Alias");
    EXPECT_EQ(w.labNameID->text(), "P05");
    EXPECT_EQ(w.tfAlias->text(), "Rubus");
    EXPECT_EQ(w.tfWinTitle->text(), "My Palette");
    EXPECT_TRUE(w.tfAlias->hasFrame());
    EXPECT_FALSE(w.tfWinTitle->hasFrame());
    EXPECT_EQ(w.pbMakeChange->geometry(), QRect(370, 360, 110, 20));
    EXPECT_EQ(w.labInfo->text(),
              "The Name/Alias is the human friendly name for a palette. This can be changed here if desired. The "
              "name cannot be too long and it has to be unique.");
  });
  // Opening and closing the window leaves the recorded view calls empty.
  EXPECT_TRUE(view.calls.isEmpty());
}

TEST_F(ChangeAliasTest, TitleFieldHoldsACleanTitleWhileTyping) {
  struct Case {
    const char* name;
    std::function<void(QLineEdit*)> edit;
    QString shown;
  };
  // "My Palette" has 10 characters, so position 10 is its end and position 2 falls just before its
  // existing space. In the last case, 10 characters plus 20 typed x's would make 30, but only 15
  // x's are kept, for 25 in all.
  const Case cases[] = {
      {"space at the end vanishes", [](QLineEdit* f) { typeAt(f, 10, " "); }, "My Palette"},
      {"space between two characters stays", [](QLineEdit* f) { typeAt(f, 1, " "); }, "M y Palette"},
      {"two spaces become one", [](QLineEdit* f) { typeAt(f, 2, " "); }, "My Palette"},
      {"digit in front", [](QLineEdit* f) { typeAt(f, 0, "3"); }, "A3My Palette"},
      {"punctuation removed", [](QLineEdit* f) { typeAt(f, 5, "(&)"); }, "My Palette"},
      {"26th character dropped", [](QLineEdit* f) { typeAt(f, 10, QString(20, 'x')); },
       "My Palette" + QString(15, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens a fresh window, so the edits of one case never reach the next.
    openAndDrive<winChangeAlias>([&](winChangeAlias& w) {
      c.edit(w.tfWinTitle);
      EXPECT_EQ(w.tfWinTitle->text(), c.shown);
    });
  }
  // Emptied, the field takes two random capitals.
  openAndDrive<winChangeAlias>([](winChangeAlias& w) {
    // Selecting all and pressing Backspace empties the field through its edit handling rather than
    // by setText.
    w.tfWinTitle->selectAll();
    QTest::keyClick(w.tfWinTitle, Qt::Key_Backspace);
    EXPECT_TRUE(QRegularExpression("^[A-Z]{2}$").match(w.tfWinTitle->text()).hasMatch());
  });
  // Nothing reaches the store before Accept Change.
  EXPECT_EQ(KM::paleWinTitle, "My Palette");
  // The title edits above never reached the view either.
  EXPECT_TRUE(view.calls.isEmpty());
}

TEST_F(ChangeAliasTest, TitleFieldTakesTypingAndPastesUpTo25Characters) {
  // The shared title-typing cases run against the title field of an open window.
  openAndDrive<winChangeAlias>([](winChangeAlias& w) { TitleTyping::runCases(w.tfWinTitle, 30); });
  // Nothing reaches the store before Accept Change.
  EXPECT_EQ(KM::paleWinTitle, "My Palette");
}

TEST_F(ChangeAliasTest, AliasFieldTakes30TypedCharactersButShowsALongerStoredAliasWhole) {
  openAndDrive<winChangeAlias>([](winChangeAlias& w) {
    // Rubus has 5 characters and 40 x's are typed, but only 25 are kept, which stops the field at
    // 30.
    typeAt(w.tfAlias, 5, QString(40, 'x'));
    EXPECT_EQ(w.tfAlias->text(), "Rubus" + QString(25, 'x'));
  });
  const QString stored = "An alias made in the New Palette window & kept";
  KM::paleAlias = stored;
  // Opening shows a stored alias of more than 30 characters in full, refuses a typed character at
  // the front, and still lets Backspace shorten the alias from its end.
  openAndDrive<winChangeAlias>([&](winChangeAlias& w) {
    EXPECT_EQ(w.tfAlias->text(), stored);
    typeAt(w.tfAlias, 0, "x");
    EXPECT_EQ(w.tfAlias->text(), stored);
    w.tfAlias->end(false);
    QTest::keyClick(w.tfAlias, Qt::Key_Backspace);
    EXPECT_EQ(w.tfAlias->text(), stored.chopped(1));
  });
}

// At 30 characters, a character typed piece by piece that cannot be finished goes whole; one
// that is whole on its own stays when the key that would join it is refused.
TEST_F(ChangeAliasTest, AliasFieldLeavesOutWholeACharacterTypedPieceByPiece) {
  using namespace TitleTyping;
  // Four more characters ("yyyy") bring this to 29, so the next character typed is the 30th.
  const QString filled = "Rubus" + QString(20, 'x');  // 25 characters
  const QString familyInside = "Rubus" + kFamilyOfThree + QString(20, 'x');
  const struct {
    const char* name;
    QString start, typed, field;
    // When the caret is -1, it is placed at the end with end(false). Any other value is passed to
    // setCursorPosition, which counts UTF-16 units.
    int caret = -1;  // -1: at the end
  } cases[] = {
      {"flag as the 30th character", filled + "yyyy", kFlag, filled + "yyyy"},
      {"family of four after 26 characters", filled + "y", kFamilyOfFour + "z", filled + "yz"},
      // Its first three make a family of their own, which the joiner refused after them leaves.
      {"family of four after 25 characters", filled, kFamilyOfFour + "z", filled + kFamilyOfFour.left(8)},
      {"skin tone after the 30th character", filled + "yyyy", kThumb + kSkinTone, filled + "yyyy" + kThumb},
      {"accent after the 30th character", filled + "yyyy", "e" + kAccent, filled + "yyyye"},
      {"joiner after the 30th character", filled + "yyyy", kMan + kJoiner + kMan, filled + "yyyy" + kMan},
      {"joiner after a family at the end", filled + kFamilyOfThree, kJoiner, filled + kFamilyOfThree},
      {"skin tone after a family at the end", filled + kFamilyOfThree, kSkinTone, filled + kFamilyOfThree},
      {"joiner after a family in the middle", familyInside, kJoiner, familyInside, 13},
      {"skin tone after a family in the middle", familyInside, kSkinTone, familyInside, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The alias is stored before the window opens, so the window loads it as its starting text.
    KM::paleAlias = c.start;
    openAndDrive<winChangeAlias>([&](winChangeAlias& w) {
      // The field takes the focus before the keys are sent, so that typeKeys reaches it.
      w.tfAlias->setFocus();
      if (c.caret < 0) w.tfAlias->end(false);
      else w.tfAlias->setCursorPosition(c.caret);
      typeKeys(w.tfAlias, c.typed);
      EXPECT_EQ(w.tfAlias->text(), c.field);
    });
  }
}

TEST_F(ChangeAliasTest, AcceptStoresAndClosesCancelDropsTheEdits) {
  // Cancel closes the window, so openAndDrive returns false, and both edits are dropped.
  EXPECT_FALSE(openAndDrive<winChangeAlias>([](winChangeAlias& w) {
    typeAt(w.tfAlias, 5, " Tools");
    typeAt(w.tfWinTitle, 10, " X");
    w.pbCancel->click();
  }));
  EXPECT_EQ(KM::DP.at(5).s_Alias, "Rubus");
  EXPECT_TRUE(view.calls.isEmpty());

  const bool open = openAndDrive<winChangeAlias>([](winChangeAlias& w) {
    // setText puts the alias in directly. On Accept the store keeps it as "alias101", not as the
    // text that was put in.
    w.tfAlias->setText("alias1");
    typeAt(w.tfWinTitle, 10, "s");
    w.pbMakeChange->click();
  });
  EXPECT_FALSE(open);
  EXPECT_EQ(KM::DP.at(5).s_Alias, "alias101");
  EXPECT_EQ(KM::DP.at(5).s_WinTitle, "My Palettes");
  // Accept sends the tooltip first and then the window title, and marks the palette's content and
  // its active state as changed.
  EXPECT_EQ(view.calls, (QStringList{"tip:alias101", "title:My Palettes"}));
  EXPECT_TRUE(KM::paletteContentChange);
  EXPECT_TRUE(KM::paletteActiveChange);
}

TEST_F(ChangeAliasTest, AcceptAfterAFailedOpenClosesWithoutStoring) {
  // Without a data folder the preview cannot load, and Open stops before the fields.
  App::current().appSupportFolder = FolderItem();
  const bool open = openAndDrive<winChangeAlias>([](winChangeAlias& w) {
    // The fields keep their unfilled defaults, "ID" and an empty alias. Accept then only closes
    // the window, and logs the one Open exception.
    EXPECT_EQ(w.labNameID->text(), "ID");
    EXPECT_EQ(w.tfAlias->text(), "");
    w.pbMakeChange->click();
  });
  EXPECT_FALSE(open);
  EXPECT_EQ(logLines, QStringList{"Exception - winChangeAlias.Open"});
  EXPECT_EQ(KM::DP.at(5).s_Alias, "Rubus");
  EXPECT_EQ(KM::paleAlias, "Rubus");
  EXPECT_EQ(KM::DP.at(5).s_WinTitle, "My Palette");
  EXPECT_TRUE(view.calls.isEmpty());
  EXPECT_FALSE(KM::paletteContentChange);
  EXPECT_FALSE(KM::paletteActiveChange);
}

TEST_F(ChangeAliasTest, HelpShowsItsPageAndKeepsTheEdits) {
  const bool open = openAndDrive<winChangeAlias>([](winChangeAlias& w) {
    typeAt(w.tfAlias, 5, "X");
    // Help opens its page and leaves the window open. The edit typed before it is still in the
    // field and still not stored.
    EXPECT_EQ(helpTitleOpenedBy([&] { w.pbHelpChgAlias->click(); }), "Help: Change the Alias");
    EXPECT_EQ(w.tfAlias->text(), "RubusX");
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(KM::DP.at(5).s_Alias, "Rubus");
}
