#include "shell/operators/UsersTransfer.h"

#include <QFile>
#include <algorithm>

#include "db/DataMod.h"
#include "platform/fs/IoError.h"
#include "shell/operators/OperStore.h"
#include "store/FileTable.h"
#include "store/records/RecordsOper.h"
#include "store/TypedFile.h"

namespace lmw::shell {

void MoveUsers(TDataMod& dm, QStringList& memo) {
  memo.clear();
  memo.append(QStringLiteral("Старт ... TAB"));
  const int errors = dm.errorCount();
  TypedFile<TProt> f(OperFilePath());
  f.open();
  const qint64 n = f.count();
  int32_t top = static_cast<int32_t>(n);
  for (qint64 i = 0; i < n; ++i) {
    const TProt r = OperRecordForTable(f.read(i), static_cast<int32_t>(n));
    dm.UpdateOper(r);
    top = std::max(top, r.Kod());
  }
  f.close();
  // New operators made in SQL mode must not take a transferred code.
  dm.ConnectDB();
  dm.ScriptM.clear();
  dm.ScriptM.add(QStringLiteral("SET GENERATOR OPER_TAB_GEN TO %1 ;").arg(qint64(top) + 1));
  dm.ScriptM.execute();
  if (dm.TransW2.active()) dm.TransW2.commit();

  QFile rights(fileTable().fuserrgt.path);
  if (rights.exists()) {
    if (!rights.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Ошибка чтения файла"), rights.fileName(), 0);
    const QByteArray all = rights.readAll();
    constexpr int kRec = 201;
    for (int i = 0; (i + 1) * kRec <= all.size(); ++i) {
      QString text(kRec, QLatin1Char('0'));
      for (int b = 0; b < kRec; ++b)
        if (all[i * kRec + b] != 0) text[b] = QLatin1Char('1');
      dm.UpdateOperRGT(i, text);
    }
  }
  const int failed = dm.errorCount() - errors;
  if (failed > 0) memo.append(QStringLiteral("Ошибок записи: %1 (последняя: %2)").arg(failed).arg(dm.lastError()));
  memo.append(QStringLiteral("Завершено."));
}

}  // namespace lmw::shell
