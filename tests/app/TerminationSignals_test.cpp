#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <nlohmann/json.hpp>

#include "support/TestEnvironment.h"

namespace {

const QString kBuiltProgram = QStringLiteral(TAVELIN_BUNDLE_DIR) + "/MacOS/Tavelin";

// How the real program is started.
struct Start {
  // Standard error goes there where given.
  int errorOutput = -1;
  QString program = kBuiltProgram;
  // A palette button is clicked once the window shows.
  bool clickAButton = false;
};

// The real program in its own process, with the test's HOME.
class RunningProgram {
 public:
  RunningProgram(const QString& home, const Start& start) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (start.errorOutput >= 0) {
      // Qt's own messages, many of them, as soon as it starts.
      env.insert("QT_LOGGING_RULES", "*.debug=true");
      process_.setChildProcessModifier([fd = start.errorOutput] { ::dup2(fd, STDERR_FILENO); });
    }
    if (start.clickAButton) {
      env.insert("QT_PLUGIN_PATH", QStringLiteral(TAVELIN_TEST_PLUGIN_DIR));
      env.insert("QT_QPA_GENERIC_PLUGINS", "firstbuttonclick");
    }
    process_.setProcessEnvironment(env);
    process_.setProgram(start.program);
    process_.start();
  }
  ~RunningProgram() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
    }
  }
  QProcess& process() { return process_; }
  void signal(int number) { ::kill(static_cast<pid_t>(process_.processId()), number); }

 private:
  QProcess process_;
};

// Waits, within a bound, for a file that something else makes.
bool appears(const QString& path) {
  for (int i = 0; i < 500 && !QFileInfo::exists(path); ++i) QThread::msleep(20);
  return QFileInfo::exists(path);
}

class TerminationSignalsTest : public TavelinTest {
 protected:
  // Starts the program, waits for its palette window, sends the signal and checks that it
  // ended and saved.
  void expectSavedOn(int signal, int errorOutput = -1) {
    QDir(data()).removeRecursively();
    RunningProgram program(homePath(), {.errorOutput = errorOutput});
    ASSERT_TRUE(program.process().waitForStarted());
    // The palette window makes its picture folder as it opens.
    ASSERT_TRUE(appears(data() + "/ButtonPictures"));
    QThread::msleep(200);

    program.signal(signal);
    expectEndedAndSaved(program);
  }

  // The program ended as Quit ends it, having saved a first run's palette with the window's place.
  void expectEndedAndSaved(RunningProgram& program) {
    ASSERT_TRUE(program.process().waitForFinished(20000));
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);

    const auto state = nlohmann::json::parse(readFile(data() + "/PreserveState.txt").toStdString());
    ASSERT_EQ(state.size(), 102u);
    EXPECT_EQ(state.at(0).at("CurrentPalette"), 0);
    EXPECT_EQ(state.at(0).at("WinWidth"), 640);
    EXPECT_EQ(state.at(101).at("paleAlias"), "Original");
  }

  QString data() const { return homePath() + "/.local/share/com.orvane.tavelin"; }

  // A copy of the program in a bundle of the test's own, whose firing script runs body.
  QString programWithScript(const QByteArray& body) {
    const QString bundle = homePath() + "/Tavelin.app/Contents";
    const QString script = bundle + "/Resources/FirePalette.scpt";
    writeFile(script, "#!/bin/sh\n" + body);
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(bundle + "/MacOS");
    EXPECT_TRUE(QFile::copy(kBuiltProgram, bundle + "/MacOS/Tavelin"));
    return bundle + "/MacOS/Tavelin";
  }
  QString resources() const { return homePath() + "/Tavelin.app/Contents/Resources"; }
};

}  // namespace

TEST_F(TerminationSignalsTest, TerminationSavesAsQuitDoes) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    expectSavedOn(signal);
  }
}

// A logout whose save fails asks what to do; a second request to end while the question waits
// ends the program as Quit Without Saving does, writing nothing anywhere.
TEST_F(TerminationSignalsTest, ASecondSignalWhileAFailedSaveAsksEndsWithoutSaving) {
  RunningProgram program(homePath(), {});
  ASSERT_TRUE(program.process().waitForStarted());
  ASSERT_TRUE(appears(data() + "/ButtonPictures"));
  QThread::msleep(200);
  // The data folder's drive goes away: a link to a place that is not there stands in its place.
  ASSERT_TRUE(QDir().rename(data(), homePath() + "/away"));
  ASSERT_TRUE(QFile::link(homePath() + "/not mounted/data", data()));

  program.signal(SIGTERM);
  EXPECT_FALSE(program.process().waitForFinished(1500));
  program.signal(SIGTERM);
  ASSERT_TRUE(program.process().waitForFinished(20000));
  EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.process().exitCode(), 0);
  EXPECT_FALSE(QFileInfo::exists(homePath() + "/away/PreserveState.txt"));
  EXPECT_FALSE(QFileInfo::exists(homePath() + "/not mounted"));
}

// A logout whose save keeps aside a file that appeared meanwhile waits for nobody: the program
// ends, and the save's record stays for the next start to tell.
TEST_F(TerminationSignalsTest, ASignalWhoseSaveKeepsAFileAsideEndsWithoutWaiting) {
  RunningProgram program(homePath(), {});
  ASSERT_TRUE(program.process().waitForStarted());
  ASSERT_TRUE(appears(data() + "/ButtonPictures"));
  writeFile(data() + "/PreserveState.txt", "a copy the user put back");
  QThread::msleep(200);

  program.signal(SIGTERM);
  expectEndedAndSaved(program);
  const QStringList kept = QDir(data()).entryList({"PreserveState-kept-*"}, QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(readFile(data() + "/" + kept[0]), "a copy the user put back");
  EXPECT_EQ(QDir(data() + "/MovesInProgress").entryList(QDir::Files).size(), 1);
}

// Started as "Tavelin 2>&1 | viewer" with the viewer closed or never reading, or from a
// terminal that stopped reading (a stalled remote session): its writes to standard error
// neither end nor hang the program.
TEST_F(TerminationSignalsTest, AStandardErrorWithoutAReaderNeitherEndsNorHangsTheProgram) {
  enum class Stream { PipeReaderGone, PipeNotRead, TerminalNotRead };
  for (const Stream stream : {Stream::PipeReaderGone, Stream::PipeNotRead, Stream::TerminalNotRead}) {
    SCOPED_TRACE(static_cast<int>(stream));
    // ends[0] is the reading end, never read (or closed at once); ends[1] the program's.
    int ends[2] = {-1, -1};
    if (stream == Stream::TerminalNotRead) {
      ends[0] = ::posix_openpt(O_RDWR | O_NOCTTY);
      ASSERT_GE(ends[0], 0);
      ASSERT_EQ(::grantpt(ends[0]), 0);
      ASSERT_EQ(::unlockpt(ends[0]), 0);
      ends[1] = ::open(::ptsname(ends[0]), O_RDWR | O_NOCTTY);
      ASSERT_GE(ends[1], 0);
    } else {
      ASSERT_EQ(::pipe(ends), 0);
    }
    if (stream == Stream::PipeReaderGone) {
      ::close(ends[0]);
      ends[0] = -1;
    }
    expectSavedOn(SIGTERM, ends[1]);
    for (const int fd : ends)
      if (fd >= 0) ::close(fd);
  }
}

// Signals arriving by the hundred while the program waits for its script (or moves files, or
// puts moves right at start) are one request to quit, taken up once it is free.
TEST_F(TerminationSignalsTest, AFloodOfSignalsWhileAScriptRunsEndsAndSavesOnceItIsDone) {
#ifdef Q_OS_MACOS
  GTEST_SKIP() << "the script here is a shell script; macOS runs the bundle's script through osascript";
#endif
  const QString program = programWithScript(": > \"$(dirname \"$0\")/started\"\nsleep 3\n");
  RunningProgram running(homePath(), {.program = program, .clickAButton = true});
  ASSERT_TRUE(running.process().waitForStarted());
  ASSERT_TRUE(appears(resources() + "/started"));
  for (int i = 0; i < 600; ++i) {
    running.signal(SIGINT);
    QThread::usleep(1000);
  }
  expectEndedAndSaved(running);
}

// Neither the program's own descriptors nor one it was started with reach the script.
TEST_F(TerminationSignalsTest, TheScriptInheritsNoDescriptorOfTheProgram) {
#ifdef Q_OS_MACOS
  GTEST_SKIP() << "the script here is a shell script; macOS runs the bundle's script through osascript";
#endif
  const QString program =
      programWithScript("cd \"$(dirname \"$0\")\" && ls /proc/self/fd > listing.part && mv listing.part listing\n");
  // Left open across exec, as a careless parent leaves one.
  const int inherited = ::open(QFile::encodeName(program).constData(), O_RDONLY);
  ASSERT_GE(inherited, 0);
  RunningProgram running(homePath(), {.program = program, .clickAButton = true});
  ::close(inherited);
  ASSERT_TRUE(running.process().waitForStarted());
  ASSERT_TRUE(appears(resources() + "/listing"));
  // Standard input, output and error, and the listing's own.
  EXPECT_EQ(QString::fromLatin1(readFile(resources() + "/listing")).split('\n', Qt::SkipEmptyParts),
            (QStringList{"0", "1", "2", "3"}));
  running.signal(SIGTERM);
  expectEndedAndSaved(running);
}
