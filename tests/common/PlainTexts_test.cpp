/*
 * Checks that a user text with markup is shown as written, in plain-text labels. It covers
 * Dialogs::messageBox, the GeneralMethods::MesDlg dialog and the winReportError window that
 * ErrorHandling::HandleException opens.
 */
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "common/ErrorHandling.h"
#include "common/GeneralMethods.h"
#include "common/ModalSeam.h"
#include "common/winReportError.h"
#include "files/RuntimeException.h"
#include "platform/Dialogs.h"
#include "support/TestEnvironment.h"

namespace {

// Tags and an ampersand, which would change if rendered as rich text.
const QString kMarkup = QStringLiteral("found with the alias: A<b>x</b> & <i>y</i>");

// The labels of a message box that show text, each as it renders: plain text keeps every
// character, markup would drop the tags.
QStringList shownTexts(const QWidget& box) {
  QStringList out;
  for (const QLabel* label : box.findChildren<QLabel*>())
    if (!label->text().isEmpty() && label->textFormat() == Qt::PlainText) out << label->text();
  return out;
}

}  // namespace

using PlainTextsTest = TavelinTest;

TEST_F(PlainTextsTest, MessagesAndReportsShowUserTextsAsWritten) {
  // The real message box, answered once it is up.
  Dialogs::setMessageBoxHandler({});
  QStringList boxTexts;
  // Fires once the modal box's own event loop runs, reads its texts and closes the box.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    boxTexts = shownTexts(*box);
    box->accept();
  });
  Dialogs::messageBox(kMarkup);
  EXPECT_EQ(boxTexts, QStringList{kMarkup});

  QStringList dialogTexts;
  ModalSeam::ScopedDriver<QMessageBox> driver([&](QMessageBox& box) {
    dialogTexts = shownTexts(box);
    box.buttons().first()->click();
  });
  // Both the message and the second, tagged text must show unchanged.
  GeneralMethods::MesDlg(kMarkup, "<b>/tmp/P05</b>", "OK", false, {});
  // The label order from findChildren is not fixed, so the lists are compared sorted.
  std::sort(dialogTexts.begin(), dialogTexts.end());
  EXPECT_EQ(dialogTexts, (QStringList{"<b>/tmp/P05</b>", kMarkup}));

  ErrorHandling::HandleException(IOException(kMarkup), "KM.IndexFromAlias");
  winReportError* report = nullptr;
  // The report window is found as a visible top-level winReportError.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* r = qobject_cast<winReportError*>(w); r && r->isVisible()) report = r;
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->labMessage->textFormat(), Qt::PlainText);
  EXPECT_TRUE(report->labMessage->text().endsWith("ERROR MESSAGE: " + kMarkup));
}
