#pragma once
// The principal exchange's store (talver.json: accounts 0 to 21) moved into
// the embedded database by the program's own transfer, on 15.03.2024; the
// reference's files; readers of the files as the principal and the order
// intake read them; script doubles that record how they were started.
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "base/Globals.h"
#include "exchange/makers/engine/MakerTestEnv.h"
#include "exchange/makers/xml/XmlSetsTestEnv.h"
#include "exchange/makers/familyc/principals/TalverExchange.h"
#include "platform/proc/Launcher.h"
#include "store/NamedLists.h"

namespace lmw::test::talver {

inline QString talverJson() { return fixturePath(QStringLiteral("exchange/makers/familyc/principals/talver.json")); }

struct TalverStore {
  ReportEnv env;
  QString exp;
  TalverStore() {
    globals().KSMax = 21;
    AssignFileNames();
    runFixture({reportFixture(QStringLiteral("store.py")), globals().DirBase, talverJson()});
    AssignFileNames();
    InstallKlientDir();
    KlientDir().ClearReadFlags();
    NamedLists& l = namedLists();
    l = NamedLists{};
    LoadGrupNameFile(fileTable().grname.path, l.GrupNames);
    LoadGrupNameFile(fileTable().provname.path, l.ProvNames);
    globals().ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    globals().LongTimeFormat = QStringLiteral("HH:mm:ss");
    exp = globals().DirBase + QStringLiteral("/talver");
    QDir().mkpath(exp);
  }
};

// The reference's files for the arguments: name to bytes.
inline QMap<QString, QByteArray> reference(QJsonObject args) {
  args[QStringLiteral("now")] = QJsonArray{15, 3, 2024, 10, 20, 30};
  const QByteArray out = runFixture({reportFixture(QStringLiteral("talver.py")), talverJson(),
                                     QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact))});
  QMap<QString, QByteArray> m;
  const QJsonObject o = QJsonDocument::fromJson(out).object();
  for (auto it = o.begin(); it != o.end(); ++it) m[it.key()] = QByteArray::fromBase64(it.value().toString().toLatin1());
  return m;
}

// The store in the embedded database, the exchange folder set.
class TalverSqlFixture : public SqlFixture {
 protected:
  std::unique_ptr<TalverStore> store;
  void SetUp() override {
    store = std::make_unique<TalverStore>();
    SqlFixture::SetUp();
    const QString failed = moveStoreToDatabase();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    ASSERT_TRUE(maker::makerRepStorage().RunsPrincipalExchange());
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    store.reset();
  }
  QString exp() const { return store->exp; }
  maker::talver::TalverExchange exchange(const QString& setGrK = QStringLiteral("201;")) {
    maker::talver::TalverExchange x;
    x.C.MobDir = QStringLiteral(" ") + exp() + QStringLiteral(" ");
    x.Profile.SetGrK = setGrK;
    return x;
  }
};

// Python's json reads the file; its error, empty when it did.
inline QString pythonJsonError(const QString& path) {
  QProcess p;
  p.start(
      QStringLiteral("/usr/bin/python3"),
      {QStringLiteral("-c"), QStringLiteral("import json,sys; json.load(open(sys.argv[1], encoding='utf-8'))"), path});
  if (!p.waitForFinished(30000)) return QStringLiteral("python did not end");
  return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
}

// The order file's "Info" values as the intake takes them: line by line, the
// text between a start and an end tag on one line; and the count of "Baza"
// start tags.
inline QJsonObject intakeInfo(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import json, re, sys
info, baza, inside = {}, 0, False
for line in open(sys.argv[1], encoding="utf-8"):
    s = line.strip()
    if s == "<Baza>":
        baza += 1
    if s == "<Info>":
        inside = True
    elif s == "</Info>":
        inside = False
    elif inside:
        m = re.match(r"^<(\w+)>(.*)</(\w+)>$", s)
        if m and m.group(1) == m.group(3):
            info[m.group(1)] = m.group(2)
info["baza"] = baza
print(json.dumps(info))
)"),
                                               path});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The real launcher, waiting for each script to end (so that the test reads
// what it left behind, without sleeping).
struct WaitingLauncher : proc::Launcher {
  qint64 start(const QString& path, const QStringList& args, const QString& cwd) override {
    const qint64 pid = proc::Launcher::start(path, args, cwd);
    if (pid > 0) {
      int st = 0;
      ::waitpid(pid_t(pid), &st, 0);
    }
    ++started;
    return pid;
  }
  int started = 0;
};
struct ScopedWaitingLauncher {
  ScopedWaitingLauncher() { proc::setLauncher(&l); }
  ~ScopedWaitingLauncher() { proc::setLauncher(nullptr); }
  WaitingLauncher l;
};

// A script double: records its arguments (one a line) and its folder into
// record; extra runs after that.
inline void writeScript(const QString& path, const QString& record, const QString& extra = {}) {
  writeFile(path,
            (QStringLiteral("#!/bin/sh\n: > '") + record + QStringLiteral("'\nfor a in \"$@\"; do echo \"$a\" >> '") +
             record + QStringLiteral("'; done\npwd >> '") + record + QStringLiteral("'\n") + extra)
                .toUtf8());
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

}  // namespace lmw::test::talver
