// Window locks across workstations, the outside-warehouse document marks and
// the small event logs.
#include <optional>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "db/DataMod.h"
#include "db/docs/DocPost.h"
#include "platform/fb/Error.h"
#include "platform/sys/Clock.h"

namespace lmw {

// One lock transaction per name (LockHolder), so ending one lock never ends
// another.
int32_t TDmOptions::BlockName(const QString& SelName, const QString& Info) {
  LockHolder* h = nullptr;
  try {
    ConnectDB();
    auto& slot = locks_[SelName];
    if (!slot) slot = std::make_unique<LockHolder>(DataBase);
    h = slot.get();
    if (!h->t.active()) h->t.start();
    fb::Query& q = h->q;
    if (q.sql().isEmpty()) {
      q.addLine(QStringLiteral("UPDATE OR INSERT INTO BLOCKNAME ( NAME, GUID ) VALUES ( :_NAME, :_GUID ) "));
      q.addLine(QStringLiteral("MATCHING ( NAME ) ;"));
    }
    q.setText(QStringLiteral("_NAME"), SelName);
    q.setText(QStringLiteral("_GUID"), NewGuidStr());
    q.execute();
  } catch (const std::exception& e) {
    noteError("BlockName", e, h ? h->q.sql() : QString());
    if (h && h->t.active()) guardedVoid("BlockName", [&] { h->t.rollback(); });
    if (!IsWriteConflict(e)) return -1;
    // Held by another workstation: say by whom, when it is known.
    const std::optional<QString> holder = readValue(
        "BlockName", QueryLoad10, std::optional<QString>(),
        [&](fb::Query& q) {
          q.addLine(QStringLiteral("SELECT * FROM BLOCKINFO WHERE NAME = :_NAME "));
          q.setText(QStringLiteral("_NAME"), SelName);
        },
        [](fb::Query& q) { return std::optional<QString>(q.asText(QStringLiteral("INFO"))); });
    if (holder)
      ShowMessage({QStringLiteral("Блокировка"), QStringLiteral("Работа с этим окном блокирована\n\r") + *holder,
                   MsgIcon::Information, MsgButtons::Ok, MsgResult::Ok});
    return -1;
  }
  // The holder text is committed at once, so others can read it while the
  // lock is held; a lock whose holder cannot be told is not kept.
  const bool told = writeCommit("BlockName", QueryBlockInfo, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO BLOCKINFO ( NAME, INFO ) VALUES ( :_NAME, :_INFO ) "));
    q.addLine(QStringLiteral("MATCHING ( NAME ) ;"));
    q.setText(QStringLiteral("_NAME"), SelName);
    q.setText(QStringLiteral("_INFO"), Info.left(250));
  });
  if (!told) {
    UnBlockName(SelName);
    return -1;
  }
  return 1;
}

void TDmOptions::UnBlockName(const QString& SelName) {
  const auto it = locks_.find(SelName);
  if (it == locks_.end()) return;
  if (it->second->t.active()) guardedVoid("UnBlockName", [&] { it->second->t.commit(); });
  locks_.erase(it);
}

void TDmOptions::UnBlockName() {
  while (!locks_.empty()) UnBlockName(locks_.begin()->first);
}

bool TDmOptions::HoldsBlockName(const QString& SelName) const {
  const auto it = locks_.find(SelName);
  return it != locks_.end() && it->second->t.active();
}

void TDmOptions::InsertBlockDoc(int32_t DocNom) {
  try {
    ConnectDB();
    fb::Query& q = QuerySave;
    resetQuery(q);
    q.addLine(QStringLiteral("INSERT INTO BLOCK_DOC ( DOCNOM, OPER, S_TIME ) VALUES ( :_DOCNOM, :_OPER, :_S_TIME ) ;"));
    q.setInt(QStringLiteral("_DOCNOM"), DocNom);
    q.setInt(QStringLiteral("_OPER"), globals().CurOperCode);
    q.setTimestamp(QStringLiteral("_S_TIME"), fromQDateTime(sys::clock().now()));
    q.execute();
    TransW.commit();
  } catch (const std::runtime_error& e) {  // database and run-time errors; others pass on
    failed("InsertBlockDoc", e, &QuerySave);
    MesInfo(QString::fromUtf8(e.what()) + QStringLiteral(" // INSERT"));
  }
}

bool TDmOptions::TestBlockDoc(int32_t DocNom) {
  const QString sql = QStringLiteral("SELECT * FROM BLOCK_DOC WHERE DOCNOM = %1").arg(DocNom);
  try {
    ConnectDB();
    fb::Query& q = QueryLoad15;
    resetQuery(q);
    q.addLine(sql);
    q.open();
    const bool found = !q.eof();
    q.close(true);
    return found;
  } catch (const std::runtime_error& e) {
    failed("TestBlockDoc", e, &QueryLoad15);
    MesInfo(QString::fromUtf8(e.what()) + QStringLiteral(" // ") + sql);
    return false;
  }
}

std::set<int32_t> TDmOptions::SelectBlockDocFrom(int32_t DocNom) {
  std::set<int32_t> marked;
  readRows("SelectBlockDocFrom", QueryLoad15, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT DOCNOM FROM BLOCK_DOC WHERE DOCNOM >= :DOCNOM"));
    q.setInt(QStringLiteral("DOCNOM"), DocNom);
  }, [&](fb::Query& q) { marked.insert(q.asInt(QStringLiteral("DOCNOM"))); });
  return marked;
}

void TDmOptions::UpdateBlockDoc(int32_t DocNom) {
  writeCommit("UpdateBlockDoc", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE BLOCK_DOC SET FLAG_WORK = 1 WHERE DOCNOM = %1").arg(DocNom));
  });
}

void TDmOptions::InsertLogDoc(int32_t DocNom, int32_t NN, double OldKol, double NewKol, const QString& FName) {
  writeCommit("InsertLogDoc", QuerySaveLog, [&](fb::Query& q) {
    q.addLine(QStringLiteral("INSERT INTO LOG_DOC (DOCNOM, NN, OLD_KOL, NEW_KOL, FILE_NAME, OPER, S_TIME) "));
    q.addLine(QStringLiteral("VALUES ( :_DOCNOM, :_NN, :_OLD_KOL, :_NEW_KOL, :_FILE_NAME, :_OPER, :_S_TIME ) ;"));
    q.setInt(QStringLiteral("_DOCNOM"), DocNom);
    q.setInt(QStringLiteral("_NN"), NN);
    q.setDouble(QStringLiteral("_OLD_KOL"), OldKol);
    q.setDouble(QStringLiteral("_NEW_KOL"), NewKol);
    q.setText(QStringLiteral("_FILE_NAME"), FName.left(250));
    q.setInt(QStringLiteral("_OPER"), globals().CurOperCode);
    q.setTimestamp(QStringLiteral("_S_TIME"), fromQDateTime(sys::clock().now()));
  });
}

void TDmOptions::InsertLogPrintCheck(int32_t DocNom) {
  writeCommit("InsertLogPrintCheck", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("INSERT INTO LOG_PRINT_CHECK ( DOCNOM, OPER, S_TIME ) "));
    q.addLine(QStringLiteral("VALUES ( :_DOCNOM, :_OPER, :_S_TIME ) ;"));
    q.setInt(QStringLiteral("_DOCNOM"), DocNom);
    q.setInt(QStringLiteral("_OPER"), globals().CurOperCode);
    q.setTimestamp(QStringLiteral("_S_TIME"), fromQDateTime(sys::clock().now()));
  });
}

bool TDmOptions::TestLogPrintCheck(int32_t DocNom) {
  return readValue("TestLogPrintCheck", QueryLoad15, false, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM LOG_PRINT_CHECK WHERE DOCNOM = %1").arg(DocNom));
  }, [](fb::Query&) { return true; });
}

bool TDmOptions::TestLogPrintCheck(int32_t DocNom, fb::Transaction& T) {
  return readValueIn("TestLogPrintCheck", QueryLoad150, T, false, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM LOG_PRINT_CHECK WHERE DOCNOM = %1").arg(DocNom));
  }, [](fb::Query&) { return true; });
}

}  // namespace lmw
