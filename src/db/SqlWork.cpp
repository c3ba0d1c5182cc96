#include "db/SqlWork.h"

#include <QDir>
#include <QFileInfo>

#include "base/Globals.h"
#include "db/DataMod.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/FlatStoreLock.h"

namespace lmw {

TSqlWork::TSqlWork(TDataMod& dm, Ask ask) : dm_(dm), ask_(std::move(ask)) {}

void TSqlWork::attach() {
  if (!DataBase.isOpen()) DataBase.open(TDataMod::connectParams());
}

QString TSqlWork::warnText(Warn w) {
  const char* what = nullptr;
  switch (w) {
    case Warn::None: return QString();
    case Warn::Lists: what = "все списки"; break;
    case Warn::Clients: what = "все клиенты"; break;
    case Warn::Money: what = "все операции"; break;
    case Warn::Documents: what = "все документы"; break;
  }
  return QStringLiteral("При полной работе с SQL %1 будут уничтожены безвозвратно ! Продолжить ?")
      .arg(QString::fromUtf8(what));
}

bool TSqlWork::RunTransfer(Warn warn, bool backup, const std::function<void()>& transfer) {
  if (warn != Warn::None && !ask_(warnText(warn), true)) return false;
  if (backup) BackUpBeforeMove();
  if (!ask_(QStringLiteral("Продолжить операцию ?"), false)) return false;
  FlatStoreLocker lock(1);
  transfer();
  return true;
}

QString TSqlWork::backupName(const QString& dataDir, const QDateTime& at) {
  return fs::joinPath(dataDir,
                      QStringLiteral("\\DB\\lismar-soft_") + at.toString(QStringLiteral("dd-MM-yyyy_hh-mm")) +
                          QStringLiteral(".nbk"));
}

QString TSqlWork::BackUpBeforeMove() {
  const QString name = backupName(globals().DirBase, sys::clock().now());
  // The server writes the file; a local engine writes it here, where the
  // folder may not exist yet.
  if (TDataMod::connectParams().host.isEmpty()) QDir().mkpath(QFileInfo(name).absolutePath());
  dm_.BackUpDB(name);
  return name;
}

bool TSqlWork::RunStep(SchemaStep step) {
  SchemaRunner runner(TDataMod::connectParams());
  const bool ok = runner.run(step);
  Memo = runner.memo();
  return ok;
}

void TSqlWork::IndexOff() {
  Memo.append(QStringLiteral("Старт ..."));
  dm_.AlterIndex(false);
  LabInd = QStringLiteral("Индексы отключены");
  Memo.append(QStringLiteral("Завершено."));
}

void TSqlWork::IndexOn() {
  Memo.append(QStringLiteral("Старт ..."));
  dm_.AlterIndex(true);
  LabInd = QStringLiteral("Индексы включены");
  Memo.append(QStringLiteral("Завершено."));
}

void TSqlWork::IndexRebuild() { dm_.ReActivIndex(&Memo); }

void TSqlWork::Info() {
  Memo.clear();
  Memo.append(QStringLiteral("Старт ..."));
  attach();
  const auto [major, minor] = DataBase.odsVersion();
  Memo.append(QStringLiteral("InfoOdsVersion       ") + QString::number(major));
  Memo.append(QStringLiteral("InfoOdsMinorVersion  ") + QString::number(minor));
  Memo.append(QStringLiteral("Завершено."));
}

void TSqlWork::DblControl(bool correct) {
  Memo.clear();
  if (correct)
    dm_.CorrectDbl(&Memo);
  else
    dm_.SelectDbl(&Memo);
}

}  // namespace lmw
