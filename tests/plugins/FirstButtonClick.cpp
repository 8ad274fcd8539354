#include <QApplication>
#include <QGenericPlugin>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

// Loaded into the real program by tests (QT_QPA_GENERIC_PLUGINS=firstbuttonclick): clicks a
// palette button once, as soon as the palette window shows one, as a user would, so that a
// test can make the program fire its script without a window system to send input.
namespace {

class FirstButtonClick : public QObject {
 public:
  FirstButtonClick() {
    connect(&poll_, &QTimer::timeout, this, &FirstButtonClick::clickOnceShown);
    poll_.start(50);
  }

 private:
  void clickOnceShown() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible()) continue;
      for (QWidget* button : window->findChildren<QWidget*>())
        if (button->inherits("PaletteButton") && button->isVisible()) {
          poll_.stop();
          click(button);
          return;
        }
    }
  }
  static void click(QWidget* button) {
    const QPointF at(10, 10);
    const QPointF global = button->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
  }

  QTimer poll_;
};

}  // namespace

class FirstButtonClickPlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "FirstButtonClick.json")
 public:
  QObject* create(const QString&, const QString&) override { return new FirstButtonClick; }
};

#include "FirstButtonClick.moc"
