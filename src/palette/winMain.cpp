#include "palette/winMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cerrno>
#include <optional>

#include "app/App.h"
#include "common/Controls.h"
#include "common/DisplayText.h"
#include "common/ErrorGuard.h"
#include "common/Fonts.h"
#include "common/GeneralMethods.h"
#include "common/PictureFile.h"
#include "common/StringUtils.h"
#include "common/winShowText.h"
#include "files/EntryTree.h"
#include "files/RuntimeException.h"
#include "palette/WinScrn.h"
#include "palette/x_FirePalette.h"
#include "platform/Dialogs.h"
#include "platform/KeyModifiers.h"
#include "store/KM.h"
#include "store/PictureFolders.h"
#include "store/StateFilePlace.h"

namespace {

// Texts the user sees.
const QString kLaidOutTitle = QStringLiteral("Tavelin");
const QString kLaidOutTip = QStringLiteral("Tip");
const QString kLaidOutMark = QStringLiteral("*");
const QString kNoInformation = QStringLiteral("No Additional Information about this button.");

const QString kSaveFailed = QStringLiteral("Tavelin could not save your palettes.\n\nFile: %1\nReason: %2");
// The advice after a failed save, for its cause, then what quitting without saving does.
const QString kDiskFull = QStringLiteral(
    "The disk that holds the palettes file is full. Keep Tavelin open, free some space on that disk, then quit "
    "again.");
const QString kReadOnly = QStringLiteral(
    "The palettes file is on a read-only file system, so Tavelin can save there only once it is mounted with "
    "writing allowed. Keep Tavelin open until then, and quit again.");
const QString kNotAllowed = QStringLiteral(
    "You are not allowed to change the palettes file or the folder it is in. Keep Tavelin open, give yourself the "
    "right to read and write both, then quit again.");
const QString kCannotLookNow = QStringLiteral(
    "The place of the palettes file cannot be looked at now: a drive or a network folder it is on may be away or "
    "failing. Keep Tavelin open until that place can be reached again, then quit again.");
const QString kFileLinkAwayNow = QStringLiteral(
    "The place of the palettes file cannot be looked at now: %1 is a link, and a drive or a network folder it leads "
    "to may be away or failing. Keep Tavelin open until that place can be reached again, or until you have removed "
    "the link or pointed it into a folder that stands, then quit again.");
const QString kFolderLinkAwayNow = QStringLiteral(
    "The place of the palettes file cannot be looked at now: its folder %1 is a link, and a drive or a network "
    "folder it leads to may be away or failing. Keep Tavelin open until that place can be reached again, or until "
    "you have removed the link or pointed it at a folder that stands, then quit again.");
const QString kNotInThisRun =
    QStringLiteral("Tavelin cannot save the palettes in this run: quitting again would not save them either.");
const QString kOtherCause =
    QStringLiteral("Keep Tavelin open, put right what the reason above names, then quit again.");
const QString kQuitLoses =
    QStringLiteral(" Quit Without Saving loses the changes of this session; the file keeps what it held before.");
const QString kKeepOpen = QStringLiteral("Keep Tavelin Open");
const QString kQuitWithoutSaving = QStringLiteral("Quit Without Saving");
const QString kNoDataFolder = QStringLiteral("The application data folder is not available.");
const QString kNoStateText = QStringLiteral("The palettes could not be made into the state file's text.");
const QString kSaveFailedLogLine = QStringLiteral("winMain.Close: the state file was not saved: %1");
// What a save found at the state file's place and kept aside, why, and where the palettes went.
const QString kUnreadAtStartFile = QStringLiteral("Tavelin could not read the palettes file at %1 when it started.");
const QString kUnreadAtStartLink =
    QStringLiteral("Tavelin could not read the palettes file at %1, a link to %2, when it started.");
const QString kAppearedFile = QStringLiteral("A file appeared at %1 after Tavelin started.");
const QString kAppearedLink = QStringLiteral("A link to %2 appeared at %1 after Tavelin started.");
const QString kChangedFile = QStringLiteral("The palettes file at %1 changed after Tavelin read it.");
const QString kChangedLink = QStringLiteral("The palettes file at %1, a link to %2, changed after Tavelin read it.");
const QString kKeptFile = QStringLiteral(" Tavelin has kept that file unchanged as %1.");
const QString kKeptLink = QStringLiteral(" Tavelin has kept the link unchanged as %1.");
const QString kKeptEntry = QStringLiteral(" Tavelin has kept what stood there unchanged as %1.");
const QString kSavedNewFile = QStringLiteral("\n\nTavelin has saved the palettes in a new file at %1.");
const QString kSavedNewFileForLink = QStringLiteral(
    "\n\nTavelin has saved the palettes in a new file at %1, in the link's place; the file the link leads to is "
    "left as it was.");
const QString kKeptAtSaveLogLine =
    QStringLiteral("winMain.Close: what stood at %1, which this run had not read, was kept as %2");

// Told once at start, as a data folder that cannot be reached is.
const QString kPicturesUnreached = QStringLiteral(
    "Tavelin cannot reach the folder of the palettes' pictures. %1\n\n"
    "The buttons show their numbers until it can be reached, and Tavelin makes nothing in its place. Until then, "
    "no palette can be made or deleted.");
const QString kWindow = QStringLiteral("winMain");

const QColor kStripLaidOut(0xFE, 0xFB, 0x00);
const QColor kStripOpen(0xFE, 0xFF, 0x96);
const QColor kTipColour(0x93, 0x51, 0x00);
const QColor kShortcutLabelColour(0xFF, 0x93, 0x00);
const QColor kNumberLabelColour(0x00, 0x00, 0x00);
const QColor kLetterColour(0xDC, 0x6E, 0x00);
// Black whatever the style's text colour: a dark appearance would draw white numbers.
const QColor kNumberColour(0x00, 0x00, 0x00);
// White at transparency 75 of 255.
const QColor kBadgeFill(0xFF, 0xFF, 0xFF, 255 - 75);

constexpr int kBadgeSize = 13;
constexpr int kNumberLabelWidth = 45;
constexpr int kShortcutLabelWidth = 20;
constexpr int kStripRectWidth = 640;
constexpr int kMaxCells = 10;

QString twoDigits(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The button canvases name their control "cnBut Set" (MouseDown: "cnButSet") on the label
// line but "cnBut" on the first line, so their locations are built here.
ReportLocation buttonLocation(const QString& member, const QString& control, const QString& event) {
  return ReportLocation::custom(kWindow + ".cnBut." + member,
                                {"WINDOW: " + kWindow, "CONTROL: " + control, "EVENT: " + event});
}
// Paint and hover run often; their locations are built once.
const ReportLocation kPaintAt = buttonLocation("Paint", "cnBut Set", "Paint");
const ReportLocation kEnterAt = buttonLocation("MouseEnter", "cnBut Set", "Mouse Enter");
const ReportLocation kExitAt = buttonLocation("MouseExit", "cnBut Set", "MouseExit");

const QFont& numberFont() {
  static const QFont font = Fonts::named(QStringLiteral("Helvetica"), 24);
  return font;
}
const QFont& letterFont() {
  static const QFont font = Fonts::named(QStringLiteral("Menlo"), 12, QFont::Monospace);
  return font;
}

// Width and height of "01" in the number font, wrapped at the button's width; the same for
// every button, so measured once.
QSizeF numberMeasure(qreal wrapWidth) {
  static qreal measuredFor = -1;
  static QSizeF size;
  if (wrapWidth != measuredFor) {
    const QFontMetricsF metrics(numberFont());
    size = QSizeF(metrics.horizontalAdvance(QStringLiteral("01")),
                  metrics.boundingRect(QRectF(0, 0, wrapWidth, 1e6), Qt::TextWordWrap, QStringLiteral("01")).height());
    measuredFor = wrapWidth;
  }
  return size;
}

// Where the file or its folder is a link, what else ends the wait: the link mended or removed.
QString cannotLookNow(const FolderItem& file) {
  if (file.isLink()) return kFileLinkAwayNow.arg(file.path());
  if (file.parent().isLink()) return kFolderLinkAwayNow.arg(file.parent().path());
  return kCannotLookNow;
}

// The advice for a save of the file that failed with that errno (0: none known).
QString adviceAfterFailedSave(qint64 error, const FolderItem& file) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case EROFS:
      return kReadOnly;
    case EACCES:
    case EPERM:
      return kNotAllowed;
    case EIO:
    case ENOENT:
    case ENOTDIR:
    case ESTALE:
    case ENXIO:
    case ENODEV:
    case ETIMEDOUT:
    case ENOTCONN:
    case EHOSTDOWN:
      return cannotLookNow(file);
    default:
      return kOtherCause;
  }
}

QString keptAtSave(const StateFilePlace::Kept& kept, const FolderItem& file) {
  using Why = StateFilePlace::Kept::Why;
  const bool link = !kept.linkTarget.isEmpty();
  QString why;
  switch (kept.why) {
    case Why::UnreadAtStart:
      why = link ? kUnreadAtStartLink.arg(file.path(), kept.linkTarget) : kUnreadAtStartFile.arg(file.path());
      break;
    case Why::AppearedSince:
      why = link ? kAppearedLink.arg(file.path(), kept.linkTarget) : kAppearedFile.arg(file.path());
      break;
    case Why::ChangedSince:
      why = link ? kChangedLink.arg(file.path(), kept.linkTarget) : kChangedFile.arg(file.path());
      break;
  }
  return why + (link ? kKeptLink : kept.file ? kKeptFile : kKeptEntry).arg(kept.item.path()) +
         (link ? kSavedNewFileForLink : kSavedNewFile).arg(file.path());
}

// Why a save failed, as the user is told it.
struct SaveFailure {
  QString file;
  QString reason;
  QString advice;
};

// Saves the palettes; what failed, where it did. At a signal nobody may be there to answer: what
// was kept aside is told at the next start.
std::optional<SaveFailure> savePalettes(bool signalled) {
  const FolderItem folder = App::current().appSupportFolder;
  const FolderItem file = folder.isNull() ? FolderItem() : folder.child(KM::stateFileName);
  SaveFailure failure{file.isNull() ? KM::stateFileName : file.path(), kNoDataFolder, kNotInThisRun};
  if (!file.isNull()) {
    // A state text that could not be built is never written over the stored one.
    const std::optional<QString> text = KM::JSON_CreateData();
    if (!text || text->isEmpty()) {
      failure.reason = kNoStateText;
    } else {
      try {
        const StateFilePlace::Kept kept = StateFilePlace::save(file, *text, signalled);
        if (!kept.item.isNull()) {
          SystemLog::write(kKeptAtSaveLogLine.arg(file.path(), kept.item.path()));
          if (!signalled) Dialogs::messageBox(keptAtSave(kept, file));
        }
        return std::nullopt;
      } catch (const RuntimeException& error) {
        failure.reason = error.message();
        failure.advice = adviceAfterFailedSave(error.errorNumber(), file);
      }
    }
  }
  SystemLog::write(kSaveFailedLogLine.arg(failure.reason));
  return failure;
}

QLabel* stripLabel(QWidget* parent, const QString& text, const QFont& font, const QColor& colour) {
  QLabel* label = plainLabel(parent, text, QRect(), colour, Qt::AlignCenter);
  label->setFont(font);
  return label;
}

}  // namespace

// ---- PaletteButton ----

PaletteButton::PaletteButton(winMain& owner, int index, QWidget* parent)
    : QWidget(parent), owner_(owner), index_(index) {
  setFocusPolicy(Qt::NoFocus);
}

void PaletteButton::setBackdrop(const QPixmap& picture) {
  backdrop_ = picture;
  update();
}

void PaletteButton::paintEvent(QPaintEvent*) {
  QPainter g(this);
  if (!backdrop_.isNull()) g.drawPixmap(0, 0, backdrop_);
  owner_.cnBut_Paint(index_, g);
}

void PaletteButton::enterEvent(QEnterEvent*) { owner_.cnBut_MouseEnter(index_); }
void PaletteButton::leaveEvent(QEvent*) { owner_.cnBut_MouseExit(index_); }

void PaletteButton::mousePressEvent(QMouseEvent* event) {
  if (!KeyModifiers::isClick(event->button(), event->modifiers())) return;
  const QPoint at = event->position().toPoint();
  pressedButton_ = event->button();
  pressTaken_ = owner_.cnBut_MouseDown(index_, at.x(), at.y());
}

void PaletteButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != pressedButton_ || !pressTaken_) return;
  pressTaken_ = false;
  // Qt delivers the release to the pressed button wherever the pointer is.
  const QPoint at = event->position().toPoint();
  owner_.cnBut_MouseUp(index_, at.x(), at.y());
}

// ---- BorderedRect ----

BorderedRect::BorderedRect(QWidget* parent)
    : QWidget(parent),
      FillColor(kStripLaidOut),
      BorderColorTopLeft(kStripLaidOut),
      BorderColorBottomRight(kStripLaidOut) {}

void BorderedRect::paintEvent(QPaintEvent*) {
  QPainter g(this);
  const QRect r = rect();
  g.fillRect(r, FillColor);
  g.fillRect(QRect(r.left(), r.top(), r.width(), 1), BorderColorTopLeft);
  g.fillRect(QRect(r.left(), r.top(), 1, r.height()), BorderColorTopLeft);
  g.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), BorderColorBottomRight);
  g.fillRect(QRect(r.right(), r.top(), 1, r.height()), BorderColorBottomRight);
}

// ---- winMain: layout ----

winMain::winMain() {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
  setWindowTitle(kLaidOutTitle);
  setFocusPolicy(Qt::StrongFocus);

  content = new QWidget(this);
  setCentralWidget(content);
  // The window is as large as its content (plus an in-window menu bar) and cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // Created in this order; the strip is then stacked above the buttons so that the row just
  // below the grid, which reaches into the strip, stays under it.
  rectBackgroundTip = new BorderedRect(content);
  for (int i = 0; i < kButtonCount; ++i) {
    auto* button = new PaletteButton(*this, i, content);
    button->setGeometry(kButtonSize * (i % 10), kButtonSize * (i / 10), kButtonSize, kButtonSize);
    cnBut[static_cast<size_t>(i)] = button;
  }
  labTip = stripLabel(content, kLaidOutTip, QApplication::font(), kTipColour);
  QFont shortcutFont = Fonts::named(QStringLiteral("Menlo"), 18, QFont::Monospace);
  shortcutFont.setBold(true);
  labSeeSC = stripLabel(content, kLaidOutMark, shortcutFont, kShortcutLabelColour);
  labSeeNum = stripLabel(content, kLaidOutMark, letterFont(), kNumberLabelColour);
  labSeeNum->installEventFilter(this);
  rectBackgroundTip->raise();
  labTip->raise();
  labSeeSC->raise();
  labSeeNum->raise();

  setContentSize(kMaxCells * kButtonSize, kMaxCells * kButtonSize + kStripHeight);

  MainMenuBar::showIn(*this);
  AddMenuHandlers();

  KM::paletteView = this;
  Event_Open();
}

winMain::~winMain() {
  if (KM::paletteView == this) KM::paletteView = nullptr;
}

void winMain::setContentSize(int width, int height) {
  content->setFixedSize(width, height);
  const int stripTop = height - kStripHeight;
  rectBackgroundTip->setGeometry(width - kStripRectWidth, stripTop, kStripRectWidth, kStripHeight);
  labSeeNum->setGeometry(0, stripTop, kNumberLabelWidth, kStripHeight);
  // With one column the tip has no room left.
  labTip->setGeometry(kNumberLabelWidth, stripTop,
                      std::max(0, width - kNumberLabelWidth - kShortcutLabelWidth), kStripHeight);
  labSeeSC->setGeometry(width - kShortcutLabelWidth, stripTop, kShortcutLabelWidth, kStripHeight);
  layout()->activate();
}

QPoint winMain::contentOrigin() const {
  layout()->activate();
  return content->mapToGlobal(QPoint(0, 0));
}

void winMain::moveContentTo(qint64 top, qint64 left) {
  layout()->activate();
  const QPoint offset = content->pos();
  setGeometry(QRect(QPoint(static_cast<int>(left) - offset.x(), static_cast<int>(top) - offset.y()), size()));
}

qint64 winMain::Top() const { return contentOrigin().y(); }
qint64 winMain::Left() const { return contentOrigin().x(); }
qint64 winMain::Height() const { return content->height(); }
qint64 winMain::Width() const { return content->width(); }

void winMain::setPaletteTitle(const QString& title) { setWindowTitle(DisplayText::windowTitle(title)); }
void winMain::setTipText(const QString& text) { labTip->setText(DisplayText::shown(text)); }
void winMain::setNumberText(const QString& text) { labSeeNum->setText(text); }

// ---- winMain: redraw ----

void winMain::RedrawGrid() {
  guarded(ReportLocation::windowMethod(kWindow, "RedrawGrid"), [&] {
    const FolderItem folder = App::current().appSupportFolder.child(PictureFolders::kPicturesFolder).child(KM::paleName);
    std::vector<qint64> numbers;
    QStringList paths;
    for (const QString& name : PictureFile::shownFileNames(folder)) {
      const std::optional<int> n = PictureFile::paletteButtonNumber(name);
      if (!n) continue;
      numbers.push_back(*n);
      paths << folder.child(name).path();
    }
    // Only the top-left corner of a picture is ever drawn. The pictures are decoded while
    // the window takes its size, and are all in before this returns.
    PictureFile::CornerReader reader(paths, kButtonSize);

    // The size limits of the window: 1 to 10 rows and columns.
    const qint64 columns = std::clamp<qint64>(KM::numColumns, 1, kMaxCells);
    const qint64 rows = std::clamp<qint64>(KM::numRows, 1, kMaxCells);
    setContentSize(static_cast<int>(columns) * kButtonSize, static_cast<int>(rows) * kButtonSize + kStripHeight);

    // In file order, so that of two files for one button the later one shows. A file that
    // could not be read takes no button: it shows its other picture, or its number.
    const std::vector<std::optional<QImage>> pictures = reader.take();
    hasPicture.clear();
    for (size_t i = 0; i < numbers.size(); ++i) {
      if (!pictures[i]) continue;
      hasPicture.push_back(numbers[i]);
      cnBut.at(static_cast<size_t>(numbers[i]))->setBackdrop(QPixmap::fromImage(*pictures[i]));
    }

    // Every button is painted afresh: one that got no picture now shows its number.
    for (size_t i = 0; i < kButtonCount; ++i) {
      cnBut[i]->setVisible(KM::aBtn->at(i).Vis);
      cnBut[i]->update();
    }
  });
}

void winMain::EraseAllPictures() {
  guarded(ReportLocation::windowMethod(kWindow, "EraseAllPictures"), [&] {
    // No button holds a picture any more, so each paints its number until the next redraw.
    hasPicture.clear();
    for (PaletteButton* button : cnBut) button->setBackdrop(BlankPic);
  });
}

void winMain::Print(const QString&) {
  guarded(ReportLocation::windowMethod(kWindow, "Print"), [] {});
}

QString winMain::rsRowColFromNum(qint64 n) {
  return guarded(ReportLocation::windowMethod(kWindow, "rsRowColFromNum"), [n] { return twoDigits(n); });
}

// ---- winMain: buttons ----

void winMain::cnBut_Paint(int index, QPainter& g) {
  guarded(kPaintAt, [&] {
    const PaletteButton& button = *cnBut.at(static_cast<size_t>(index));
    const qreal W = button.width(), H = button.height();

    if (std::find(hasPicture.begin(), hasPicture.end(), index) == hasPicture.end()) {
      g.setFont(numberFont());
      // Every button measures "01", so all numbers stand at the same place.
      const QSizeF measured = numberMeasure(W);
      const qreal tw = measured.width(), th = measured.height();
      g.setPen(kNumberColour);
      g.drawText(QPointF((W - tw) / 2, (H - th) / 2 + th), twoDigits(index));
    }

    const Btn& btn = KM::aBtn->at(static_cast<size_t>(index));
    if (btn.ShortcutShow && btn.Shortcut != KM::noneMark) {
      g.setFont(letterFont());
      g.fillRect(QRectF(W - kBadgeSize, H - kBadgeSize, kBadgeSize, kBadgeSize), kBadgeFill);
      g.setPen(kLetterColour);
      g.drawText(QPointF(W - 10, H - 3), btn.Shortcut);
    }
  });
}

void winMain::cnBut_MouseEnter(int index) {
  guarded(kEnterAt, [&] {
    labSeeNum->setText(KM::paleName + " " + twoDigits(index));
    const Btn& btn = KM::aBtn->at(static_cast<size_t>(index));
    setTipText(btn.Tip);
    labSeeSC->setText(btn.Shortcut);
  });
}

void winMain::cnBut_MouseExit(int) {
  guarded(kExitAt, [&] {
    setTipText(KM::paleAlias);
    labSeeNum->setText(KM::paleName);
    labSeeSC->setText(QString());
  });
}

bool winMain::cnBut_MouseDown(int, int, int) {
  return guarded(buttonLocation("MouseDown", "cnButSet", "MouseDown"), [] { return true; });
}

void winMain::cnBut_MouseUp(int index, int, int) {
  guarded(buttonLocation("MouseUp", "cnBut Set", "MouseUp"), [&] {
    // Only Option decides; Shift, Control and Command change nothing.
    if (!KeyModifiers::optionKey()) {
      x_FirePalette::FirePalette({KM::paleName, twoDigits(index)});
      return;
    }
    const Btn& btn = KM::aBtn->at(static_cast<size_t>(index));
    if (btn.Info.isEmpty() && btn.Tip.isEmpty()) {
      Dialogs::messageBox(kNoInformation);
      return;
    }
    KM::idxCurrentBtn = index;
    winShowText::instance().ShowModal();
  });
}

bool winMain::labSeeNum_MouseDown(int, int) {
  return guarded(ReportLocation::controlEvent(kWindow, "labSeeNum", "MouseDown"), [] { return true; });
}

void winMain::labSeeNum_MouseUp(int, int) {
  guarded(ReportLocation::controlEvent(kWindow, "labSeeNum", "MouseUp"), [&] {
    EraseAllPictures();
    RedrawGrid();
  });
}

bool winMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched != labSeeNum) return QMainWindow::eventFilter(watched, event);
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
    return QMainWindow::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = mouse->position().toPoint();
  if (event->type() == QEvent::MouseButtonPress) {
    if (!KeyModifiers::isClick(mouse->button(), mouse->modifiers())) return true;
    labSeeNumPressedButton_ = mouse->button();
    labSeeNumPressTaken_ = labSeeNum_MouseDown(at.x(), at.y());
  } else if (labSeeNumPressTaken_ && mouse->button() == labSeeNumPressedButton_) {
    labSeeNumPressTaken_ = false;
    labSeeNum_MouseUp(at.x(), at.y());
  }
  return true;
}

// ---- winMain: opening and closing ----

void winMain::Event_Open() {
  guarded(ReportLocation::windowEvent(kWindow, "Open"), [&] {
    if (App::current().dataFolderReached())
      if (const std::optional<QString> why = PictureFolders::made(App::current().appSupportFolder))
        Dialogs::messageBox(kPicturesUnreached.arg(*why));
    RedrawGrid();
    setPaletteTitle(KM::paleWinTitle);
    rectBackgroundTip->FillColor = kStripOpen;
    rectBackgroundTip->BorderColorTopLeft = kStripOpen;
    rectBackgroundTip->BorderColorBottomRight = kStripOpen;
    rectBackgroundTip->update();
    // Only the place is restored: the size always follows the palette's rows and columns,
    // which the Grid Construct window may have changed without a redraw before the save.
    if (WinScrn::IsWithinMainScreenTLBR(KM::initialWinTop, KM::initialWinLeft, KM::initialWinHeight,
                                        KM::initialWinWidth))
      moveContentTo(KM::initialWinTop, KM::initialWinLeft);
    setTipText(KM::paleAlias);
    labSeeNum->setText(KM::paleName);
  });
}

bool winMain::Event_Close() {
  return guarded(ReportLocation::windowEvent(kWindow, "Close"), [&] {
    if (!saveStateOrAsk()) return false;
    // From here the window is closing: the request the loop below sends it is harmless.
    closed_ = true;
    // Every window still open is asked to close, last first.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) windows.append(window);
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
      QWidget* window = windows.at(i);
      if (window && window->isVisible()) window->close();
    }
    return true;
  }, true);
}

bool winMain::saveStateOrAsk() {
  const bool geometryChanged = Top() != KM::initialWinTop || Left() != KM::initialWinLeft ||
                               Height() != KM::initialWinHeight || Width() != KM::initialWinWidth;
  if (!KM::paletteContentChange && !KM::paletteActiveChange && !geometryChanged) return true;
  // A palettes file that could not be read at start is not set aside for a moved window alone.
  if (!KM::paletteContentChange && !KM::paletteActiveChange && StateFilePlace::unreadAtStart()) return true;
  KM::SavePaletteToDP();
  App& app = App::current();
  const std::optional<SaveFailure> failure = savePalettes(app.quittingOnSignal());
  if (!failure) return true;
  // The report windows close with everything else, so the user is asked here, before
  // anything is lost; keeping the program open is the default.
  app.setAskingAfterFailedSave(true);
  const qint64 answer = GeneralMethods::MesDlg(kSaveFailed.arg(failure->file, EntryTree::asSentence(failure->reason)),
                                               failure->advice + kQuitLoses, kKeepOpen, false, kQuitWithoutSaving);
  app.setAskingAfterFailedSave(false);
  if (answer == 2) return true;
  if (!app.endWithoutSaving()) return false;
  // The system asks to end while the question waits: one more try, since the cause may have
  // been put right meanwhile, and the end whatever it gives.
  savePalettes(true);
  return true;
}

void winMain::closeEvent(QCloseEvent* event) {
  // Once the state is handled a close always goes through, and saves once per run; a save
  // that failed may keep the window open at the user's choice.
  if (!closed_ && !Event_Close()) {
    event->ignore();
    return;
  }
  closed_ = true;
  event->accept();
}

// ---- winMain: shortcut keys ----

bool winMain::Event_KeyDown(const QString& key) {
  return guarded(ReportLocation::windowEvent(kWindow, "KeyDown"), [&] {
    const bool letter = std::any_of(KM::aAlphabetShortcut.begin(), KM::aAlphabetShortcut.end(),
                                    [&](const QString& a) { return a.compare(key, Qt::CaseInsensitive) == 0; });
    if (!letter) {
      Dialogs::beep();
      return true;
    }
    const QString sID = KM::sID_FromShortcut(key);
    if (sID.isEmpty()) {
      Dialogs::beep();
      return true;
    }
    if (sID.size() != 2 || !StringUtils::IsPosInteger(sID))
      throw OutOfBoundsException(QStringLiteral("The button number \"%1\" is not two digits.").arg(sID));
    const qint64 row = sID.at(0).digitValue();
    const qint64 column = sID.at(1).digitValue();
    if (row > KM::numRows - 1 || column > KM::numColumns - 1) {
      Dialogs::beep();
      return true;
    }
    // Visibility as the last redraw left it.
    if (cnBut.at(static_cast<size_t>(sID.toInt()))->isHidden()) {
      Dialogs::beep();
      return true;
    }
    x_FirePalette::FirePalette({KM::paleName, sID});
    return true;
  });
}

void winMain::keyPressEvent(QKeyEvent* event) {
  // A modifier pressed on its own is part of a key still to come.
  if (KeyModifiers::isModifierKey(event->key())) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  if (Event_KeyDown(event->text()))
    event->accept();
  else
    QMainWindow::keyPressEvent(event);
}
