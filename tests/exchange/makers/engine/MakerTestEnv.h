#pragma once
// The manufacturer reports' store: the shared report fixture written from
// maker.json, the directory and the named lists read from it, the report
// date 15.03.2024 in the shared conditions; runs of a window's row and the
// reference's files.
#include <QDir>
#include <QProcess>
#include <QFileInfo>
#include <QJsonObject>
#include <QPixmap>
#include <QWidget>

#include "base/text/CodePage.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "reports/ReportsFixture.h"
#include "platform/sys/SecretBox.h"
#include "store/NamedLists.h"
#include "support/SqlFixture.h"

namespace lmw::test {

inline QString makerJson() { return fixturePath(QStringLiteral("exchange/makers/engine/maker.json")); }

struct MakerEnv {
  ReportEnv env;
  QString exp;
  explicit MakerEnv(const QString& json = makerJson()) {
    globals().KSMax = 5;
    AssignFileNames();
    runFixture({reportFixture(QStringLiteral("store.py")), globals().DirBase, json});
    AssignFileNames();
    InstallKlientDir();
    KlientDir().ClearReadFlags();
    NamedLists& l = namedLists();
    l = NamedLists{};
    LoadGrupNameFile(fileTable().mgname.path, l.ManagerNames);
    LoadGrupNameFile(fileTable().channame.path, l.ChanNames);
    LoadGrupNameFile(fileTable().grname.path, l.GrupNames);
    exp = globals().DirBase + QStringLiteral("/export");
    setEnd(15, 3, 24);
  }
  static void setEnd(int d, int m, int yy) {
    TParamRec& p = CurParamRec();
    p.de = uint16_t(d);
    p.me = uint16_t(m);
    p.ge = uint16_t(yy);
  }
  // A run of the class's row with groups 1 and 2 ticked.
  maker::MakerRun run(const char* cls, const QString& local = {}) const {
    maker::MakerRun r;
    r.row = maker::FindMakerWindow(QString::fromLatin1(cls));
    r.component = QString::fromLatin1(cls).mid(1);
    r.settings.values[QStringLiteral("Dir")] = exp;
    r.settings.values[QStringLiteral("LocalBaseName")] = local;
    r.settings.groups = {{1, true}, {2, true}, {3, false}};
    return r;
  }
  // The reference's files: stem to bytes.
  static QMap<QString, QByteArray> reference(const QJsonObject& args, const QString& json = makerJson()) {
    const QByteArray out = runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("maker"), json,
                                       QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact))});
    QMap<QString, QByteArray> m;
    const QJsonObject o = QJsonDocument::fromJson(out).object();
    for (auto it = o.begin(); it != o.end(); ++it) m[it.key()] = QByteArray::fromBase64(it.value().toString().toLatin1());
    return m;
  }
};

// The information log of the COMMON folder (empty before its first line).
inline QString infolog() {
  const QString path = globals().DirCommon + QStringLiteral("/infolog.txt");
  return QFileInfo::exists(path) ? cp::fromCp1251(readFile(path)) : QString();
}

// How many data lines of the files Python's csv reader (Windows-1251, the
// separator given, quotes honoured) finds with another field count than
// the header's plus extra: -1 when the reader did not run.
inline int csvMisfits(const QStringList& paths, const QString& separator, int extra = 0) {
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QStringLiteral(R"(
import csv, sys
bad = 0
for p in sys.argv[3:]:
    rows = list(csv.reader(open(p, encoding="cp1251", newline=""), delimiter=sys.argv[1]))
    bad += sum(1 for row in rows[1:] if len(row) != len(rows[0]) + int(sys.argv[2]))
print(bad)
)"), separator, QString::number(extra)} + paths);
  if (!py.waitForFinished(30000) || py.exitCode() != 0) return -1;
  return py.readAllStandardOutput().trimmed().toInt();
}

// The firm's mail account on a loopback server's port ("shop", "s3cret"
// sealed), dates written in full.
inline void setMailAccount(int port) {
  Globals& g = globals();
  g.MailSMTP = QStringLiteral("127.0.0.1");
  g.MailPort = QString::number(port);
  g.MailUser = QStringLiteral("shop");
  g.MailPas = sys::SecretBox::forInstallation(g.DirCommon).seal(QStringLiteral("s3cret"));
  g.MailAdres = QStringLiteral("shop@firm.ru");
  g.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
}

// The store moved into the connected database by the program's own
// transfer (no accounts of its own); the transfer's memo when it failed.
inline QString moveStoreToDatabase() {
  writeFile(fileTable().bz_pk.path, QByteArray());
  QStringList memo;
  TStoreTransfer t(DataMod(), memo);
  t.MoveKlient();
  t.MoveInitBaza();
  t.MoveBaza();
  t.MoveDoc();
  KlientDir().ClearReadFlags();
  return memo.join('\n').contains(QStringLiteral("Ошибок")) ? memo.join('\n') : QString();
}

// The store of a description moved into the embedded database.
class MakerSqlFixture : public SqlFixture {
 protected:
  std::unique_ptr<MakerEnv> env;
  virtual QString json() const { return makerJson(); }
  void SetUp() override {
    env = std::make_unique<MakerEnv>(json());
    SqlFixture::SetUp();
    const QString failed = moveStoreToDatabase();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    ASSERT_EQ(maker::makerRepStorage().side(), StoreSide::Sql);
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    env.reset();
  }
};

// A picture of the window as the screen shows it, for a person to look at
// (written when LMW_WALK_SHOTS names a folder, as the acceptance walk does).
inline void makerShot(QWidget* w, const QString& name) {
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

inline QStringList csvFiles(const QString& dir) {
  return QDir(dir).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
}

}  // namespace lmw::test
