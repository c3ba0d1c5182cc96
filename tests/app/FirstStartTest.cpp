// Several workstations starting the program at the same moment on one data
// folder, empty or left partial, with the network switch on and off, some of
// them killed on the way. Each workstation is this test program again, run
// with the disabled suite below: it starts the real program with an
// unattended job and tells the test, line by line, every box it was shown.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "base/text/CodePage.h"
#include "base/messages/MessageBox.h"
#include "shell/Config.h"
#include "shell/menu/MainF.h"
#include "store/lock/StationPresence.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

// The workstation's side: every box goes to the test as one line; the new
// folder's question is answered yes, as a user does.
class LineBoxes : public MessagePresenter {
 public:
  MsgResult present(const MsgRequest& r) override {
    QString text = r.text;
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    std::printf("box %c %s\n", r.icon == MsgIcon::Error ? 'E' : 'I', text.toUtf8().constData());
    std::fflush(stdout);
    if (r.text.contains(QStringLiteral("Создать в ней новую базу данных"))) return MsgResult::Yes;
    return r.defaultButton;
  }
};

// The workstation's program folder from the test, its boxes told, the
// program wired; "ready" out, and the test's "go" awaited, so that every
// workstation is ready before any starts.
class StationSide {
 public:
  StationSide() : prog_(qEnvironmentVariable("LMW_STATION_PROG")) {
    setMessagePresenter(&boxes_);
    SetProgramLocation(prog_, QStringLiteral("lmw"));
    app::InstallProgram();
    say("ready");
    awaitLine();
  }
  ~StationSide() { setMessagePresenter(nullptr); }
  const QString& prog() const { return prog_; }
  static void say(const QByteArray& line) {
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
  }
  static void awaitLine() {
    std::string line;
    std::getline(std::cin, line);
  }

 private:
  QString prog_;
  LineBoxes boxes_;
};

TEST(DISABLED_FirstStartStation, Starts) {
  StationSide side;
  const int rc = app::RunLmw(
      {QStringLiteral("not_tit"), QStringLiteral("DBCOPY"), side.prog() + QStringLiteral("/COPY")},
      [](shell::TMainF*) { return 0; });
  side.say("rc=" + QByteArray::number(rc));
}

// A workstation that starts and goes on working (its store made and its
// place on the folder taken, as at the login) until the test ends it.
TEST(DISABLED_FirstStartStation, Works) {
  StationSide side;
  int rc = 0;
  try {
    shell::MainFormCreate({QStringLiteral("not_tit")}, {});
  } catch (const shell::ProgramEnd& e) {
    rc = e.code();
  }
  side.say("rc=" + QByteArray::number(rc));
  side.say("working");
  side.awaitLine();
  shell::MainFormClose();
}

class Station {
 public:
  Station(const QString& root, int n, const QString& data, const char* role = "Starts")
      : prog_(root + QStringLiteral("/P%1").arg(n)) {
    QDir().mkpath(prog_ + QStringLiteral("/TMP"));
    test::writeFile(prog_ + QStringLiteral("/lmw.cnf"),
                    cp::toCp1251(QStringLiteral("RDIR=%1#\r\nTDIR=%2/TMP#\r\nFDIR=%1/BLANK#\r\n").arg(data, prog_)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LMW_STATION_PROG"), prog_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    proc_.setProcessEnvironment(env);
    proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc_.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=DISABLED_FirstStartStation.") + QLatin1String(role)});
  }
  bool waitFor(const QByteArray& text) {
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&proc_, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
    QObject::connect(&proc_, &QProcess::finished, &loop, &QEventLoop::quit);
    limit.start(60000);
    // What came while another workstation was waited for is read first.
    for (seen_ += proc_.readAllStandardOutput();
         !seen_.contains(text) && limit.isActive() && proc_.state() != QProcess::NotRunning;
         seen_ += proc_.readAllStandardOutput())
      loop.exec();
    return seen_.contains(text);
  }
  void go() {
    proc_.write("go\n");
    proc_.waitForBytesWritten(10000);
  }
  // A workstation that has already ended has no process id (0): kill(0, …)
  // would take down this test's whole process group, the test runner with it.
  void kill() {
    const auto pid = static_cast<pid_t>(proc_.processId());
    if (pid > 0 && proc_.state() != QProcess::NotRunning) ::kill(pid, SIGKILL);
    killed_ = true;
  }
  bool finish() {
    // waitForFinished is false for a process already seen to end (while the
    // test waited for another workstation or a file).
    const bool ended = proc_.state() == QProcess::NotRunning || proc_.waitForFinished(60000);
    seen_ += proc_.readAllStandardOutput();
    return ended;
  }
  bool killed() const { return killed_; }
  int exitCode() const { return proc_.exitStatus() == QProcess::NormalExit ? proc_.exitCode() : -1; }
  const QByteArray& seen() const { return seen_; }
  // The error boxes it was shown.
  QStringList errors() const {
    QStringList out;
    for (const QByteArray& l : seen_.split('\n'))
      if (l.startsWith("box E ")) out << QString::fromUtf8(l.mid(6));
    return out;
  }

 private:
  QString prog_;
  QProcess proc_;
  QByteArray seen_;
  bool killed_ = false;
};

// Waits until a file is in a folder (or the bounded wait ends).
void waitForFile(const QString& folder, const QString& name) {
  QFileSystemWatcher watcher({folder});
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, &QEventLoop::quit);
  limit.start(30000);
  while (!QFileInfo::exists(folder + QLatin1Char('/') + name) && limit.isActive()) loop.exec();
}

// The files of a data folder and their bytes, but for what differs between
// any two starts: the shared settings (a new hub code each), the logs, the
// lock's own files and the temporary files.
std::map<QString, QByteArray> contents(const QString& data) {
  std::map<QString, QByteArray> out;
  const QDir root(data);
  for (QDirIterator it(data, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
    const QString path = it.next();
    const QString rel = root.relativeFilePath(path);
    // A workstation killed while it replaced a file leaves the hidden copy it
    // was writing (".name.XXXXXX") beside the file, which stays whole.
    static const QRegularExpression replacing(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}$"));
    if (replacing.match(it.fileName()).hasMatch()) continue;
    if (rel == QLatin1String("COMMON/Global.ini") || rel.endsWith(QLatin1String(".log")) ||
        rel == QLatin1String("COMMON/infolog.txt") || rel == QLatin1String("dat/binfo.dat") ||
        rel == QLatin1String("dat/blockf.dat") || rel == QLatin1String("dat/stations.b") ||
        rel == QLatin1String("COMMON/preblock.b") ||
        rel == QLatin1String("COMMON/secret.key"))  // each folder's own, random (checked below)
      continue;
    out[rel] = test::readFile(path);
  }
  return out;
}

int32_t int32At(const QByteArray& b, int i) {
  if (b.size() < (i + 1) * 4) return -1;
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + i * 4;
  return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

struct StartCase {
  const char* what;
  bool partial;
  bool network;
};

class FirstStart : public ::testing::TestWithParam<StartCase> {
 protected:
  QTemporaryDir tmp;

  // A data folder as the case begins: an empty folder, or one a lone start
  // made and a cut start and lost files left partial, its counters in use.
  QString folder(const QString& name) {
    const QString data = tmp.filePath(name);
    QDir().mkpath(data + QStringLiteral("/dat"));
    QDir().mkpath(data + QStringLiteral("/COMMON"));
    if (GetParam().network) test::writeFile(data + QStringLiteral("/COMMON/Global.ini"), "[System]\r\nNetWork=1\r\n");
    if (GetParam().partial) {
      lone(data, name + QStringLiteral("-first"));
      for (const char* f : {"dat/baza.dat", "dat/initb_kc.dat", "dat/nz_a.dat", "dat/grname.dat", "dat/vkurs.dat",
                            "dat/numwp.dat", "dat/bform.dat", "COMMON/balans.dat"})
        QFile::remove(data + QLatin1Char('/') + QLatin1String(f));
      test::writeFile(data + QStringLiteral("/COMMON/l_nn.dat"), QByteArray("\x88\x13\0\0", 4));  // 5000
      test::writeFile(data + QStringLiteral("/COMMON/lastn.dat"),
                      QByteArray("\x07\0\0\0\x07\0\0\0\x07\0\0\0\x07\0\0\0", 16));
    }
    return data;
  }
  // One workstation starting alone: it must go through without an error.
  void lone(const QString& data, const QString& name) {
    Station s(tmp.filePath(name), 0, data);
    ASSERT_TRUE(s.waitFor("ready")) << s.seen().toStdString();
    s.go();
    ASSERT_TRUE(s.finish());
    EXPECT_TRUE(s.seen().contains("rc=0")) << s.seen().toStdString();
    EXPECT_EQ(s.exitCode(), 0) << s.seen().toStdString();
    EXPECT_TRUE(s.errors().isEmpty()) << s.errors().join('\n').toStdString();
  }
};

TEST_P(FirstStart, EveryWorkstationStartsOrIsToldWhyAndTheFolderEndsWhole) {
  const StartCase& c = GetParam();
  const QString reference = folder(QStringLiteral("REF"));
  lone(reference, QStringLiteral("REF-lone"));
  const QString data = folder(QStringLiteral("DATA"));
  constexpr int kStations = 6;
  std::vector<std::unique_ptr<Station>> stations;
  for (int i = 0; i < kStations; ++i) stations.push_back(std::make_unique<Station>(tmp.filePath("S"), i, data));
  for (auto& s : stations) ASSERT_TRUE(s->waitFor("ready")) << s->seen().toStdString();
  for (auto& s : stations) s->go();
  // One is killed at once, one as the goods base appears: a start cut short.
  stations[0]->kill();
  waitForFile(data + QStringLiteral("/dat"), QStringLiteral("baza.dat"));
  stations[1]->kill();
  int started = 0;
  const QString refusal = PresenceRefusalText(c.network, data);
  for (auto& s : stations) {
    const bool ended = s->finish();
    if (s->killed()) continue;
    ASSERT_TRUE(ended) << s->seen().toStdString();
    SCOPED_TRACE(s->seen().toStdString());
    EXPECT_EQ(s->exitCode(), 0);
    const QStringList errors = s->errors();
    if (s->seen().contains("rc=0")) {
      ++started;
      EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
      continue;
    }
    // Refused only for another workstation's presence without the switch,
    // and told so.
    EXPECT_FALSE(c.network) << "a network workstation was refused";
    EXPECT_TRUE(s->seen().contains("rc=1"));
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_EQ(errors[0], QString(refusal).replace(QLatin1Char('\n'), QLatin1Char(' ')));
  }
  if (c.network) {
    EXPECT_EQ(started, kStations - 2);
  }
  // A start after them all finds the folder whole (or makes what the killed
  // ones left undone) and leaves it as a lone start leaves it.
  lone(data, QStringLiteral("LAST"));
  const auto got = contents(data), want = contents(reference);
  ASSERT_GT(want.size(), 80u);  // every record file of a new store
  for (const auto& [rel, bytes] : want) {
    const auto it = got.find(rel);
    if (it == got.end()) {
      ADD_FAILURE() << "missing " << rel.toStdString();
      continue;
    }
    EXPECT_EQ(it->second.size(), bytes.size()) << rel.toStdString();
    EXPECT_TRUE(it->second == bytes) << rel.toStdString();
  }
  for (const auto& [rel, bytes] : got)
    EXPECT_TRUE(want.count(rel)) << "left behind: " << rel.toStdString();
  EXPECT_EQ(QFileInfo(data + QStringLiteral("/COMMON/secret.key")).size(),
            QFileInfo(reference + QStringLiteral("/COMMON/secret.key")).size());
  // The rates file holds its six slots; the counters in use were not reset.
  EXPECT_EQ(QFileInfo(data + QStringLiteral("/dat/vkurs.dat")).size(), 36);
  if (c.partial) {
    EXPECT_EQ(int32At(got.at(QStringLiteral("COMMON/l_nn.dat")), 0), 5000);
    EXPECT_EQ(int32At(got.at(QStringLiteral("COMMON/lastn.dat")), 3), 7);
  }
}

TEST(FirstStartAlone, AWorkstationWithoutNetworkModeWorksAloneAndAnotherIsToldWhy) {
  // Without the network switch a second workstation used to start beside the
  // first and their documents overwrote each other's.
  QTemporaryDir tmp;
  const QString data = tmp.filePath(QStringLiteral("DATA"));
  QDir().mkpath(data + QStringLiteral("/dat"));
  Station first(tmp.filePath(QStringLiteral("A")), 0, data, "Works");
  ASSERT_TRUE(first.waitFor("ready")) << first.seen().toStdString();
  first.go();
  ASSERT_TRUE(first.waitFor("working")) << first.seen().toStdString();
  ASSERT_TRUE(first.seen().contains("rc=0")) << first.seen().toStdString();
  // A second one without the switch, then one with it (the switch changed
  // in the shared settings while the first still works without it).
  for (const bool network : {false, true}) {
    SCOPED_TRACE(network ? "network on" : "switch off");
    if (network) test::writeFile(data + QStringLiteral("/COMMON/Global.ini"), "[System]\r\nNetWork=1\r\n");
    Station second(tmp.filePath(network ? QStringLiteral("C") : QStringLiteral("B")), 0, data);
    ASSERT_TRUE(second.waitFor("ready"));
    second.go();
    ASSERT_TRUE(second.finish());
    EXPECT_TRUE(second.seen().contains("rc=1")) << second.seen().toStdString();
    ASSERT_EQ(second.errors().size(), 1) << second.seen().toStdString();
    EXPECT_EQ(second.errors()[0], PresenceRefusalText(network, data).replace(QLatin1Char('\n'), QLatin1Char(' ')));
  }
  // Once the first has ended, the next starts.
  first.go();
  ASSERT_TRUE(first.finish());
  EXPECT_EQ(first.exitCode(), 0) << first.seen().toStdString();
  Station later(tmp.filePath(QStringLiteral("D")), 0, data);
  ASSERT_TRUE(later.waitFor("ready"));
  later.go();
  ASSERT_TRUE(later.finish());
  EXPECT_TRUE(later.seen().contains("rc=0")) << later.seen().toStdString();
  EXPECT_TRUE(later.errors().isEmpty()) << later.seen().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Folders, FirstStart,
                         ::testing::Values(StartCase{"EmptyFolderNetworkOn", false, true},
                                           StartCase{"EmptyFolderSwitchOff", false, false},
                                           StartCase{"PartialFolderNetworkOn", true, true},
                                           StartCase{"PartialFolderSwitchOff", true, false}),
                         [](const ::testing::TestParamInfo<StartCase>& i) { return std::string(i.param.what); });

}  // namespace
