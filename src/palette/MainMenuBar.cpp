/*
 * Builds one shared menu bar from a table of entries and sends each chosen entry to whichever
 * window is active. Windows register, per entry name, a handler and one enable handler, and they
 * are forgotten when the window is destroyed. Choosing an entry runs the active window's handler.
 * Without one, Edit entries act on the focused text control and Quit closes all windows. The
 * enable handler runs before a menu opens, when its window is activated, and on a Ctrl shortcut,
 * so that enabled states are current.
 */
#include "palette/MainMenuBar.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include "common/ErrorGuard.h"
#include "common/QuitRequest.h"
#include "files/RuntimeException.h"

namespace {

// Menu rows start a menu, separators get no trigger connection, and Quit alone gets the quit menu
// role.
enum class Kind { Menu, Item, Quit, Separator };

struct EntrySpec {
  Kind kind;
  const char* name;
  const char16_t* caption;
  const char* shortcut;  // "Cmd+<key>"; empty for none
  bool autoEnabled;      // no: enabled only by the window's enable handler
  // The File menu row is false here, so that menu is never shown; its Quit item still works
  // through the window binding in showIn.
  bool visible;
};

const char16_t* const kSeparator = u"-";

// The whole bar in display order: a menu row, then its items.
const EntrySpec kEntries[] = {
    {Kind::Menu, "FileMenu", u"&File", "", true, false},
    {Kind::Quit, "FileQuit", u"&Quit", "Cmd+Q", true, true},

    {Kind::Menu, "EditMenu", u"&Edit", "", true, true},
    {Kind::Item, "EditUndo", u"&Undo", "Cmd+Z", true, true},
    {Kind::Separator, "EditSeparator1", kSeparator, "", true, true},
    {Kind::Item, "EditCut", u"Cu&t", "Cmd+X", true, true},
    {Kind::Item, "EditCopy", u"&Copy", "Cmd+C", true, true},
    {Kind::Item, "EditPaste", u"&Paste", "Cmd+V", true, true},
    {Kind::Item, "EditClear", u"&Delete", "", true, true},
    {Kind::Separator, "EditSeparator2", kSeparator, "", true, true},
    {Kind::Item, "EditSelectAll", u"Select &All", "Cmd+A", true, true},

    {Kind::Menu, "miPalette", u"Palette", "", true, true},
    {Kind::Item, "miSwitchPalette", u"Switch Palette", "Cmd+P", true, true},
    {Kind::Separator, "miSepLine", kSeparator, "", true, true},
    {Kind::Item, "miPalette00", u"P00", "Cmd+0", false, true},
    {Kind::Item, "miPalette01", u"P01", "Cmd+1", false, true},
    {Kind::Item, "miPalette02", u"P02", "Cmd+2", false, true},
    {Kind::Item, "miPalette03", u"P03", "Cmd+3", false, true},
    {Kind::Item, "miPalette04", u"P04", "Cmd+4", false, true},
    {Kind::Item, "miPalette05", u"P05", "Cmd+5", false, true},
    {Kind::Item, "miPalette06", u"P06", "Cmd+6", false, true},
    {Kind::Item, "miPalette07", u"P07", "Cmd+7", false, true},
    {Kind::Item, "miPalette08", u"P08", "Cmd+8", false, true},
    {Kind::Item, "miPalette09", u"P09", "Cmd+9", true, true},

    {Kind::Menu, "mbConfigure", u"Configure", "", true, true},
    {Kind::Item, "miConstruct", u"Grid Construct", "", true, true},
    {Kind::Item, "miButPic", u"Button Pictures", "", true, true},
    {Kind::Separator, "miSepLineConfigure", kSeparator, "", true, true},
    {Kind::Item, "miNewPalette", u"New Palette\u2026", "", true, true},
    {Kind::Item, "miRenamePalette", u"Rename Palette Alias\u2026", "", true, true},
    {Kind::Item, "miDeletePalette", u"Delete Palette\u2026", "", true, true},
};

// Cmd is Qt's Ctrl, which Qt shows as Command on macOS.
QKeySequence keySequence(const char* shortcut) {
  // "Cmd+Q" becomes "Ctrl+Q"; an empty shortcut parses to an empty sequence, which leaves the
  // action without a shortcut.
  QString text = QString::fromLatin1(shortcut);
  text.replace(QStringLiteral("Cmd+"), QStringLiteral("Ctrl+"));
  return QKeySequence::fromString(text, QKeySequence::PortableText);
}

// Applies one table row to an action, which is either a menu's own action or an item; separators
// get neither text nor shortcut.
void setProperties(QAction* action, const EntrySpec& spec) {
  action->setObjectName(QString::fromLatin1(spec.name));
  action->setEnabled(spec.autoEnabled);
  if (spec.kind == Kind::Separator) {
    action->setSeparator(true);
  } else {
    action->setText(QString::fromUtf16(spec.caption));
  }
  action->setVisible(spec.visible);
  if (spec.kind != Kind::Separator) action->setShortcut(keySequence(spec.shortcut));
  // QuitRole lets Qt place Quit in the application menu on macOS; every other entry stays where
  // the table puts it.
  if (spec.kind == Kind::Quit) action->setMenuRole(QAction::QuitRole);
  else action->setMenuRole(QAction::NoRole);
}

bool isEditEntry(const QString& name) { return name.startsWith(QStringLiteral("Edit")); }

// The standard edit commands on a text control of either kind.
template <class TextArea>
void textAreaCommand(TextArea* area, const QString& name) {
  // Commands that change text are skipped on read-only controls; Copy and Select All still work
  // there.
  const bool writable = !area->isReadOnly();
  if (name == QLatin1String("EditUndo")) {
    if (writable) area->undo();
  } else if (name == QLatin1String("EditCut")) {
    if (writable) area->cut();
  } else if (name == QLatin1String("EditCopy")) {
    area->copy();
  } else if (name == QLatin1String("EditPaste")) {
    if (writable) area->paste();
  } else if (name == QLatin1String("EditClear")) {
    // Removes nothing when there is no selection, matching the line edit's Delete.
    if (writable) area->textCursor().removeSelectedText();
  } else if (name == QLatin1String("EditSelectAll")) {
    area->selectAll();
  }
}

void lineEditCommand(QLineEdit* field, const QString& name) {
  const bool writable = !field->isReadOnly();
  if (name == QLatin1String("EditUndo")) {
    if (writable) field->undo();
  } else if (name == QLatin1String("EditCut")) {
    if (writable) field->cut();
  } else if (name == QLatin1String("EditCopy")) {
    field->copy();
  } else if (name == QLatin1String("EditPaste")) {
    if (writable) field->paste();
  } else if (name == QLatin1String("EditClear")) {
    // del() alone would remove the character after the cursor when nothing is selected.
    if (writable && field->hasSelectedText()) field->del();
  } else if (name == QLatin1String("EditSelectAll")) {
    field->selectAll();
  }
}


// The QPointer becomes null once the bar is destroyed, so shared() then makes a new one.
QPointer<MainMenuBar>& sharedBar() {
  static QPointer<MainMenuBar> bar;
  return bar;
}

}  // namespace

// Created lazily and without a parent, so it is not owned by any window.
MainMenuBar& MainMenuBar::shared() {
  QPointer<MainMenuBar>& bar = sharedBar();
  if (!bar) bar = new MainMenuBar;
  return *bar;
}

void MainMenuBar::showIn(QMainWindow& window) {
#ifdef Q_OS_MACOS
  // On macOS a parentless QMenuBar serves as the application-wide bar, so creating it is enough.
  Q_UNUSED(window)
  shared();
#else
  MainMenuBar& bar = shared();
  window.setMenuBar(&bar);
  // Setting a menu bar does not invalidate a layout that was already activated.
  window.layout()->invalidate();
  // Qt turns off the shortcuts of a hidden menu; bound to the window as well, Quit's Cmd+Q
  // still works although its File menu is never shown.
  if (QAction* quit = bar.entry(QStringLiteral("FileQuit"))) window.addAction(quit);
#endif
}

// Builds the four menus in the table's display order; each call adds one menu.
MainMenuBar::MainMenuBar() : QMenuBar(nullptr) {
  Untitled0();
  Untitled1();
  Untitled2();
  Untitled3();
}

void MainMenuBar::Untitled0() { buildMenu(QStringLiteral("FileMenu")); }
void MainMenuBar::Untitled1() { buildMenu(QStringLiteral("EditMenu")); }
void MainMenuBar::Untitled2() { buildMenu(QStringLiteral("miPalette")); }
void MainMenuBar::Untitled3() { buildMenu(QStringLiteral("mbConfigure")); }

// Skips rows until the menu row named menuName, then adds every following row until the next menu
// row. A name not in the table adds nothing.
void MainMenuBar::buildMenu(const QString& menuName) {
  QMenu* menu = nullptr;
  for (const EntrySpec& spec : kEntries) {
    const QString name = QString::fromLatin1(spec.name);
    if (spec.kind == Kind::Menu) {
      if (menu) return;  // the next menu's row ends this one
      if (name != menuName) continue;
      menu = new QMenu(this);
      setProperties(menu->menuAction(), spec);
      addMenu(menu);
      // Lets the active window set enabled states just before this menu opens.
      connect(menu, &QMenu::aboutToShow, this, &MainMenuBar::runEnableHandler);
    } else if (menu) {
      auto* action = new QAction(menu);
      setProperties(action, spec);
      menu->addAction(action);
      if (spec.kind != Kind::Separator)
        connect(action, &QAction::triggered, this, [this, name] { choose(name); });
    }
  }
}

// Linear search over menus and their items; returns nullptr for an unknown name.
QAction* MainMenuBar::entry(const QString& name) const {
  for (QAction* action : entries())
    if (action->objectName() == name) return action;
  return nullptr;
}

// Includes each menu's own action, and separators too, so menu rows can also be looked up by name.
QList<QAction*> MainMenuBar::entries() const {
  QList<QAction*> out;
  for (QAction* menuAction : actions()) {
    out << menuAction;
    if (QMenu* menu = menuAction->menu()) out << menu->actions();
  }
  return out;
}

// Connects to destroyed only on a window's first registration; a window already in either map
// would otherwise get duplicate connections.
void MainMenuBar::forgetWhenDestroyed(QWidget* window) {
  if (handlers_.contains(window) || enableHandlers_.contains(window)) return;
  connect(window, &QObject::destroyed, this, [this](QObject* gone) {
    handlers_.remove(gone);
    enableHandlers_.remove(gone);
  });
}

void MainMenuBar::AddMenuHandler(QWidget* window, const QString& name, Handler handler) {
  forgetWhenDestroyed(window);
  handlers_[window][name] = std::move(handler);
}

void MainMenuBar::SetEnableHandler(QWidget* window, std::function<void()> handler) {
  forgetWhenDestroyed(window);
  // Installs the filter only once per window, on its first enable handler.
  if (!enableHandlers_.contains(window)) window->installEventFilter(this);
  enableHandlers_[window] = std::move(handler);
}

// With no handler for the active window, value() yields an empty function and nothing runs.
void MainMenuBar::runEnableHandler() {
  // A copy: the handler may close its window, which drops the stored one.
  const std::function<void()> handler = enableHandlers_.value(QApplication::activeWindow());
  if (handler) handler();
}

// Runs the enable handler before a Ctrl shortcut is matched and on activation, so a shortcut never
// reaches an entry whose state is stale. The event is always passed on.
bool MainMenuBar::eventFilter(QObject* watched, QEvent* event) {
  const bool cmdKey = event->type() == QEvent::ShortcutOverride &&
                      (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier);
  if ((cmdKey || event->type() == QEvent::WindowActivate) &&
      watched == QApplication::activeWindow())
    runEnableHandler();
  return QMenuBar::eventFilter(watched, event);
}

// A handler registered by the active window takes precedence. Otherwise, Edit entries go to the
// focused widget and Quit closes all windows, while any other entry does nothing.
void MainMenuBar::choose(const QString& name) {
  // A copy: the handler may close its window, which drops the stored one.
  const Handler handler = handlers_.value(QApplication::activeWindow()).value(name);
  if (handler) {
    handler();
    return;
  }
  if (isEditEntry(name)) editCommand(QApplication::focusWidget(), name);
  else if (name == QLatin1String("FileQuit")) QuitRequest::closeAllWindows();
}

// A spin box is replaced by its inner line edit before the type checks. Returns false when the
// control is none of the supported text kinds, in which case nothing is done.
bool MainMenuBar::editCommand(QWidget* control, const QString& name) {
  if (auto* box = qobject_cast<QAbstractSpinBox*>(control)) control = box->findChild<QLineEdit*>();
  if (auto* field = qobject_cast<QLineEdit*>(control)) {
    lineEditCommand(field, name);
  } else if (auto* area = qobject_cast<QTextEdit*>(control)) {
    textAreaCommand(area, name);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
    textAreaCommand(plain, name);
  } else {
    return false;
  }
  return true;
}

// Doubles each ampersand so Qt shows it instead of treating it as a mnemonic: "R&D" becomes
// "R&&D".
QString MainMenuBar::literalCaption(const QString& text) {
  QString out = text;
  return out.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Returns guarded's result, which is true when body completes. When guarded itself throws, it
// writes the location's log line and returns false instead of propagating.
bool guardedMenuHandler(const QString& window, const QString& entry,
                        const std::function<void()>& body) {
  const auto location = ReportLocation::menuItem(window, entry);
  try {
    return guarded(location, [&] {
      body();
      return true;
    });
  } catch (...) {
    // The report failed as well, or answered that the error should be raised again.
    SystemLog::write(location.logLine());
    return false;
  }
}

// Unlike entry(), an unknown name throws instead of returning null, so callers may use the result
// directly.
QAction* MainMenuEntries::at(const char* name) {
  QAction* found = MainMenuBar::shared().entry(QString::fromLatin1(name));
  if (!found)
    throw MissingObjectException(QStringLiteral("The menu bar has no entry named ") +
                                 QString::fromLatin1(name));
  return found;
}
