// The showcase data module: connection, backup and daily copy, the batch
// frame Trans12, INFO_VAL, the goods and figures batch writers and the
// supplier settings.
#include "db/showcase/DataModVitr.h"

#include <QLoggingCategory>

#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "db/upkeep/SafeRestore.h"
#include "model/reports/sales/RecDashB.h"
#include "model/reports/sales/RecMarvik.h"
#include "platform/fb/Service.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsGoods.h"

// Carries the connection and most reads and writes of the showcase Firebird database, each kind of
// work having its own query and transaction so that it does not disturb the others. A single write
// goes through save, which connects, executes on QuerySave and commits TransW; a key lookup goes
// through infoVal on QueryLoad2; a report is prepared on QueryLoad10 and opened by the caller.
// Batch rows go to Query12 between StartT12 and CommitT12 or RollBackT12, and without StartT12
// they have neither connection nor transaction. Most of this runs inside guard, so a failure shows
// only as a neutral result plus lastError_ and errorCount_.
Q_LOGGING_CATEGORY(lcVitr, "lmw.db.vitr")

namespace lmw {

namespace {

using fb::TransOptions;
using Iso = fb::TransOptions::Isolation;

// All four use snapshot isolation and differ only in the third value, which follows Read or Write,
// and the fourth, which follows Auto or Manual. The flags are positional booleans, so a reordering
// in TransOptions would change their meaning without a compile error.
constexpr TransOptions dataModVitrReadAuto{Iso::Snapshot, true, true, true, false};
constexpr TransOptions dataModVitrReadManual{Iso::Snapshot, true, true, false, false};
constexpr TransOptions dataModVitrWriteAuto{Iso::Snapshot, true, false, true, false};
constexpr TransOptions dataModVitrWriteManual{Iso::Snapshot, true, false, false, false};

}  // namespace

// Members are built in declaration order, not in the order of this list: connection, transactions,
// then queries. Each query can therefore take the address of a transaction that already exists,
// and that order in the class must be kept. Trans12 and Trans20 have the manual options because
// their callers start and end them.
TDataModVitr::TDataModVitr()
    : TransW(DataBaseVitr, dataModVitrWriteAuto),
      TransR10(DataBaseVitr, dataModVitrReadAuto),
      TransR2(DataBaseVitr, dataModVitrReadAuto),
      Trans12(DataBaseVitr, dataModVitrWriteManual),
      Trans20(DataBaseVitr, dataModVitrReadManual),
      QuerySave(DataBaseVitr, &TransW),
      QueryLoad10(DataBaseVitr, &TransR10),
      QueryLoad2(DataBaseVitr, &TransR2),
      Query12(DataBaseVitr, &Trans12),
      QueryLoad20(DataBaseVitr, &Trans20) {}

TDataModVitr::~TDataModVitr() {
  // Destructors are noexcept by default, so an exception leaving this one would end the program.
  try {
    DisConnectDB();
  } catch (const std::exception& e) {
    qCWarning(lcVitr) << "closing the showcase database:" << e.what();
  }
}

TDataModVitr& DataModVitr() {
  // Built on the first call and destroyed at program exit, where the destructor closes a
  // connection still open.
  static TDataModVitr instance;
  return instance;
}

fb::ConnectParams TDataModVitr::connectParams() {
  // The settings are read again at each call, so a change reaches the next open, backup or
  // restore, while an open connection keeps what it was opened with.
  const Globals& g = globals();
  fb::ConnectParams p;
  if (g.FlagCloud) {
    p.host = QStringLiteral("localhost");
    p.path = QStringLiteral("lismar");
    p.user = g.VitrCloudUserName;
    p.password = g.VitrCloudPassWord;
    return p;
  }
  p.host = g.VitrServerName;
  p.path = g.VitrDBName;
  p.user = g.VitrUserName;
  p.password = g.VitrPassWord;
  return p;
}

bool TDataModVitr::inUse() { return globals().VitrSQLMode && !globals().FlagCloud; }

bool TDataModVitr::guard(const char* method, const std::function<void()>& f) {
  // Only exceptions derived from std::exception stop here. Whatever f assigned before the throw
  // stays assigned, so callers set their result as late as they can.
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    noteError(method, e);
    return false;
  }
}

void TDataModVitr::noteError(const char* method, const std::exception& e) {
  // The count only grows and a later success does not clear lastError_, so to judge one call
  // compare errorCount() before and after it.
  ++errorCount_;
  lastError_ = QString::fromUtf8(e.what());
  // The engine's message; the login never appears in it.
  qCWarning(lcVitr, "%s: %s", method, e.what());
}

fb::Query& TDataModVitr::fresh(fb::Query& q) {
  // A cursor may still be open after an exception or an unfinished report. Without clear, addLine
  // would append to the previous statement.
  if (q.isOpen()) q.close(false);
  q.clear();
  return q;
}

void TDataModVitr::ConnectDB() {
  // A second call does nothing, so each method can connect for itself first. A failed open raises,
  // and inside guard it becomes the neutral result.
  if (DataBaseVitr.isOpen()) return;
  DataBaseVitr.open(connectParams());
}

void TDataModVitr::DisConnectDB() {
  if (!DataBaseVitr.isOpen()) return;
  // Queries are let go before the transactions they run in, and those before the connection.
  // Nothing is committed on the way, so a batch in Trans12 has to be committed earlier. A query or
  // transaction added to the class belongs in these lists too.
  for (fb::Query* q : {&QuerySave, &QueryLoad10, &QueryLoad2, &Query12, &QueryLoad20}) q->release();
  for (fb::Transaction* t : {&TransW, &TransR10, &TransR2, &Trans12, &Trans20}) t->abandon();
  DataBaseVitr.close();
}

QString TDataModVitr::dailyCopyName(const QDate& day) {
  // Qt numbers the days from Monday as 1 to Sunday as 7, so a Wednesday gives
  // lismar-soft-vitr-3.nbk and the same name comes back a week later.
  return fs::joinPath(globals().DirBase, QStringLiteral("\\BackUpDB\\lismar-soft-vitr-%1.nbk").arg(day.dayOfWeek()));
}

void TDataModVitr::RunSQLCopy() {
  if (globals().FlagCloud) return;
  RunDailyCopy(dailyCopyName(sys::clock().today()), [this](const QString& f) { BackUpDB(f); });
}

void TDataModVitr::BackUpDB(const QString& FName) { fb::Service::backup(connectParams(), FName); }

void TDataModVitr::DeleteAndRestoreDB(const QString& FName) {
  // The module's own connection must not hold the database while it is replaced. It is not
  // reopened here; the next method that calls ConnectDB does that.
  DisConnectDB();
  RestoreDatabaseSafely(connectParams(), FName);
}

void TDataModVitr::StartT12() {
  // The batch writers do not connect, so it happens here; an error is raised so that no batch runs
  // without its transaction.
  ConnectDB();
  Trans12.start();
}
void TDataModVitr::CommitT12() { Trans12.commit(); }
void TDataModVitr::RollBackT12() { Trans12.rollback(); }

template <class T, class Get>
T TDataModVitr::infoVal(const char* method, int32_t Kod, const QString& Key, T neutral, Get get) {
  // A missing row and a failed read both give the neutral value; only errorCount() tells them
  // apart.
  T v = neutral;
  guard(method, [&] {
    ConnectDB();
    fb::Query& q = fresh(QueryLoad2);
    q.addLine(QStringLiteral("SELECT * FROM INFO_VAL "));
    q.addLine(QStringLiteral("WHERE (INFO_KOD = :_KOD)AND(INFO_KEY = :_KEY) "));
    q.setInt(QStringLiteral("_KOD"), Kod);
    q.setText(QStringLiteral("_KEY"), Key);
    q.open();
    if (!q.eof()) v = get(q);
    q.close(true);
  });
  return v;
}

double TDataModVitr::SelectInfoValFloat(int32_t Kod, const QString& Key) {
  return infoVal<double>("SelectInfoValFloat", Kod, Key, 0.0,
                         [](const fb::Query& q) { return q.asDouble(QStringLiteral("INFO_SUM")); });
}

int32_t TDataModVitr::SelectInfoValInt(int32_t Kod, const QString& Key) {
  return infoVal<int32_t>("SelectInfoValInt", Kod, Key, 0,
                          [](const fb::Query& q) { return q.asInt(QStringLiteral("INFO_COUNT")); });
}

QString TDataModVitr::SelectInfoValString(int32_t Kod, const QString& Key) {
  if (!inUse()) return {};
  return infoVal<QString>("SelectInfoValString", Kod, Key, QString(),
                          [](const fb::Query& q) { return q.asText(QStringLiteral("INFO_ST")).left(255); });
}

TDateTime TDataModVitr::SelectInfoValDT(int32_t Kod, const QString& Key) {
  return infoVal<TDateTime>("SelectInfoValDT", Kod, Key, 0.0,
                            [](const fb::Query& q) { return q.asDateTime(QStringLiteral("INFO_DAT")); });
}

bool TDataModVitr::save(const char* method, const std::function<void(fb::Query&)>& fill) {
  return guard(method, [&] {
    // The commit is inside the guarded part, so true means the write is committed, not merely
    // executed.
    ConnectDB();
    fill(fresh(QuerySave));
    QuerySave.execute();
    TransW.commit();
  });
}

void TDataModVitr::writeInfoVal(const char* method, int32_t Kod, const QString& Key, int32_t count, double sum,
                                TDateTime dat, const QString& st) {
  save(method, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO INFO_VAL (  INFO_KOD,  INFO_KEY,  INFO_COUNT,  INFO_SUM,  "
                             "INFO_DAT,  INFO_ST  )"));
    q.addLine(QStringLiteral("VALUES (  :_INFO_KOD,  :_INFO_KEY,  :_INFO_COUNT,  :_INFO_SUM,  :_INFO_DAT,  :_INFO_ST  ) "));
    // One row serves all four kinds of value for a code and key. Storing 2.5 and then the integer
    // 3 under the same key leaves INFO_COUNT 3 and INFO_SUM 0, so SelectInfoValFloat then gives 0.
    q.addLine(QStringLiteral("MATCHING ( INFO_KOD, INFO_KEY ) ;"));
    q.setInt(QStringLiteral("_INFO_KOD"), Kod);
    q.setText(QStringLiteral("_INFO_KEY"), Key);
    q.setInt(QStringLiteral("_INFO_COUNT"), count);
    q.setDouble(QStringLiteral("_INFO_SUM"), sum);
    q.setTimestamp(QStringLiteral("_INFO_DAT"), dat);
    q.setText(QStringLiteral("_INFO_ST"), st);
  });
}

void TDataModVitr::UpdateInfoVal(int32_t Kod, const QString& Key, double NewVal) {
  writeInfoVal("UpdateInfoVal", Kod, Key, 0, NewVal, 0, QString());
}
// The argument's type picks the column: 7 goes to INFO_COUNT and 7.0 to INFO_SUM, so the matching
// Select method must be used to read it back.
void TDataModVitr::UpdateInfoVal(int32_t Kod, const QString& Key, int32_t NewVal) {
  writeInfoVal("UpdateInfoVal", Kod, Key, NewVal, 0, 0, QString());
}
void TDataModVitr::UpdateInfoVal(int32_t Kod, const QString& Key, const QString& NewVal) {
  writeInfoVal("UpdateInfoVal", Kod, Key, 0, 0, 0, NewVal.left(255));
}
void TDataModVitr::UpdateInfoValDT(int32_t Kod, const QString& Key, TDateTime NewVal) {
  writeInfoVal("UpdateInfoVal", Kod, Key, 0, 0, NewVal, QString());
}

void TDataModVitr::UpdateTovT12(const Baz& bz) {
  const int32_t gr = bz.s();
  // Groups count from 1 and the lists from 0: group 1 uses entry 0 and group 200 entry 199. The
  // test keeps these indexes in range, and a skipped card is not counted as an error.
  if (gr < 1 || gr > 200) return;
  guard("UpdateTovT12", [&] {
    const NamedLists& lists = namedLists();
    const int32_t cl = lists.ClusterOfGrup[static_cast<size_t>(gr - 1)];
    fb::Query& q = fresh(Query12);
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO VITR_TOV ( CODE, CODE_GR, CODE_CL, NAME, NAME_GR, NAME_CL ) "));
    q.addLine(QStringLiteral("VALUES ( :_CODE, :_CODE_GR, :_CODE_CL, :_NAME, :_NAME_GR, :_NAME_CL ) "));
    q.addLine(QStringLiteral("MATCHING ( CODE ) ;"));
    q.setInt(QStringLiteral("_CODE"), static_cast<int64_t>(bz.model()));
    q.setInt(QStringLiteral("_CODE_GR"), gr);
    q.setInt(QStringLiteral("_CODE_CL"), cl);
    q.setText(QStringLiteral("_NAME"), TrimStrMode(bz.name(), 5));
    q.setText(QStringLiteral("_NAME_GR"), TrimStrMode(lists.GrupNames[static_cast<size_t>(gr - 1)].Name(), 5));
    // A cluster outside 1..200 does not stop the write: its code is stored as it is, with this
    // substitute for the name.
    q.setText(QStringLiteral("_NAME_CL"), cl >= 1 && cl <= 200 ? lists.ClusterNames[static_cast<size_t>(cl - 1)].Name()
                                                               : QStringLiteral("(нет)"));
    q.execute();
  });
}

void TDataModVitr::UpdateMainT12(const TRecMarvik& Rec) {
  guard("UpdateMainT12", [&] {
    fb::Query& q = fresh(Query12);
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO VITR_MAIN ( CODE, DAT, OST_KOL, OST_SUM_Z, OST_SUM_R, PR_KOL, "
                             "PR_SUM_Z, PR_SUM_R, PR_CEN_Z, SALE_KOL, SALE_SUM_Z, SALE_SUM_R ) "));
    q.addLine(QStringLiteral("VALUES ( :_CODE, :_DAT, :_OST_KOL, :_OST_SUM_Z, :_OST_SUM_R, :_PR_KOL, :_PR_SUM_Z, "
                             ":_PR_SUM_R, :_PR_CEN_Z, :_SALE_KOL, :_SALE_SUM_Z, :_SALE_SUM_R ) "));
    // One row per item and day, overwritten and not added to: writing stock 10 and then 7 for the
    // same day leaves 7, so a day can be loaded again.
    q.addLine(QStringLiteral("MATCHING ( CODE,DAT ) ;"));
    q.setInt(QStringLiteral("_CODE"), Rec.Code);
    q.setDate(QStringLiteral("_DAT"), Rec.Dat);
    q.setDouble(QStringLiteral("_OST_KOL"), Rec.Kol);
    q.setDouble(QStringLiteral("_OST_SUM_Z"), Rec.Sum);
    // This column and PR_CEN_Z are written as 0 each time, which also wipes a value already in the
    // row.
    q.setDouble(QStringLiteral("_OST_SUM_R"), 0);
    q.setDouble(QStringLiteral("_PR_KOL"), Rec.KolPlus);
    q.setDouble(QStringLiteral("_PR_SUM_Z"), Rec.SumPlus);
    q.setDouble(QStringLiteral("_PR_SUM_R"), Rec.SumPlusR);
    q.setDouble(QStringLiteral("_PR_CEN_Z"), 0);
    q.setDouble(QStringLiteral("_SALE_KOL"), Rec.KolMinus);
    q.setDouble(QStringLiteral("_SALE_SUM_Z"), Rec.SumMinus);
    q.setDouble(QStringLiteral("_SALE_SUM_R"), Rec.SumMinusR);
    q.execute();
  });
}

void TDataModVitr::UpdateVitrPst(const TRecVitrPst& Rec) {
  save("UpdateVitrPst", [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO VITR_PST (   CODE,   NAME,   DAY_OST,   DAY_Z  )"));
    q.addLine(QStringLiteral("VALUES (  :_CODE,  :_NAME,  :_DAY_OST,  :_DAY_Z  ) "));
    q.addLine(QStringLiteral("MATCHING ( CODE ) ;"));
    q.setInt(QStringLiteral("_CODE"), Rec.Code);
    q.setText(QStringLiteral("_NAME"), Rec.NamePst);
    q.setInt(QStringLiteral("_DAY_OST"), Rec.DayOst);
    q.setInt(QStringLiteral("_DAY_Z"), Rec.DayZ);
  });
}

void TDataModVitr::DeleteVitrPst(int32_t SelCode) {
  save("DeleteVitrPst", [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM VITR_PST WHERE CODE = :_CODE "));
    q.setInt(QStringLiteral("_CODE"), SelCode);
  });
}

fb::Query* TDataModVitr::SelectListPst() {
  return prepared("SelectListPst", [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM VITR_PST ")); });
}

void TDataModVitr::DeleteBonusOborotT12(TDateTime Dat) {
  // Run this before the month's UpdateBonusOborotT12 calls, in the same Trans12 and with the same
  // date: rows are matched on DAT exactly.
  guard("DeleteBonusOborotT12", [&] {
    fb::Query& q = fresh(Query12);
    q.addLine(QStringLiteral("DELETE FROM BONUS_OBOROT WHERE DAT = :_DAT "));
    q.setDate(QStringLiteral("_DAT"), Dat);
    q.execute();
  });
}

void TDataModVitr::UpdateBonusOborotT12(int32_t CodeKl, TDateTime Dat, double Sum) {
  guard("UpdateBonusOborotT12", [&] {
    fb::Query& q = fresh(Query12);
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO BONUS_OBOROT (   CODE_KL,   DAT,   OBOROT  )"));
    q.addLine(QStringLiteral("VALUES (   :_CODE_KL,   :_DAT,   :_OBOROT  ) "));
    q.addLine(QStringLiteral("MATCHING ( CODE_KL,DAT ) ;"));
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
    q.setDate(QStringLiteral("_DAT"), Dat);
    q.setDouble(QStringLiteral("_OBOROT"), Sum);
    q.execute();
  });
}

fb::Query* TDataModVitr::prepared(const char* method, const std::function<void(fb::Query&)>& fill) {
  // Set only after the connection and fill succeed, hence nullptr on error. Every report shares
  // QueryLoad10, as do the bonus reads and SelectLogDiscountOne, so the pointer serves only until
  // the next such call, which closes the cursor. The caller's own open and reads are outside guard
  // and can raise.
  fb::Query* r = nullptr;
  guard(method, [&] {
    ConnectDB();
    fill(fresh(QueryLoad10));
    r = &QueryLoad10;
  });
  return r;
}

}  // namespace lmw
