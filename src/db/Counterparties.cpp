// Counterparty cards (KLIENT, one table for accounts, counterparties,
// groups and own organisations), their lists, the change counter, and the
// opening debts (INIT_DOLG).
#include <QSet>
#include <algorithm>
#include <atomic>
#include <set>

#include "base/Globals.h"
#include "base/Rounding.h"
#include "db/ColumnConv.h"
#include "db/DataMod.h"
#include "db/DataModSide.h"
#include "db/KlientColumns.h"
#include "db/QueryWalk.h"
#include "model/docs/AccElem.h"
#include "model/clients/RecGrupDolg.h"

namespace lmw {

// The one list of card columns that the insert, the update and the card reads share, so a field
// added here reaches them all at once. The place in the list doesn't matter, because values are
// bound and read by column name. KLIENT_TYPE_ID is not in the list: the writers bind it
// separately, and a card read doesn't return it.
const std::vector<DocColumn<Pk>>& klientColumns() {
  using R = Pk;
  using C = DocConv;
  static const std::vector<DocColumn<R>> cols = [] {
    // The number after a text column is the length a read cuts the value to; a write passes the
    // text whole. An Int column raises on a stored value outside 32 bits, a Date column holding
    // null reads as EmptyDate, and a Flag is true only for a stored 1, so a stored 2 reads as
    // false.
    std::vector<DocColumn<R>> v = {
        LMW_NUM("KOD", C::Int, kod, setKod),
        LMW_NUM("HH", C::Int, hh, setHh),
        LMW_TXT("NAME", 100, name, setName),
        LMW_TXT("BANK", 100, bank, setBank),
        LMW_TXT("ADRESS", 100, adress, setAdress),
        LMW_TXT("RS", 20, rs, setRs),
        LMW_TXT("KRS", 20, krs, setKrs),
        LMW_TXT("BIK", 20, bik, setBik),
        LMW_TXT("TEL", 20, tel, setTel),
        LMW_TXT("KPP", 20, kpp, setKpp),
        LMW_TXT("INN", 20, inn, setInn),
        LMW_TXT("OKKOD01", 100, okkod01, setOkkod01),
        LMW_NUM("GRKOD", C::Int, GrKod, setGrKod),
        LMW_NUM("USERR", C::Int, UserR, setUserR),
        LMW_NUM("MCODE", C::Int, MCode, setMCode),
        LMW_NUM("DAYONCRED", C::Int, DayOnCred, setDayOnCred),
        LMW_NUM("CODENET", C::Int, CodeNet, setCodeNet),
        LMW_NUM("PSALE", C::Real, PSale, setPSale),
        LMW_NUM("CARCODE", C::Int, CarCode, setCarCode),
        LMW_NUM("CELLCODE", C::Int, CellCode, setCellCode),
        LMW_NUM("DOCTYPE", C::Int, DocType, setDocType),
        LMW_NUM("MCODE2", C::Int, MCode2, setMCode2),
        LMW_NUM("MCODE3", C::Int, MCode3, setMCode3),
        LMW_TXT("OKKOD02", 100, okkod02, setOkkod02),
        LMW_NUM("ORGCODE", C::Int, OrgCode, setOrgCode),
        LMW_NUM("DOGDATE", C::Date, DogDate, setDogDate),
        LMW_TXT("FULLNAME", 100, FullName, setFullName),
        LMW_TXT("DOPNAME", 100, DopName, setDopName),
        LMW_TXT("DOPADRES", 100, DopAdres, setDopAdres),
        LMW_TXT("PRIM3", 100, Prim3, setPrim3),
        LMW_TXT("UID", 20, UID, setUID),
        LMW_TXT("DOPRS", 20, DopRs, setDopRs),
        LMW_TXT("DOPKRS", 20, DopKrs, setDopKrs),
        LMW_TXT("DOPBIK", 20, DopBik, setDopBik),
        LMW_TXT("DOPTEL", 20, DopTel, setDopTel),
        LMW_TXT("DOPKPP", 20, DopKpp, setDopKpp),
        LMW_TXT("DOPINN", 20, DopInn, setDopInn),
        LMW_TXT("DOPBANK", 100, DopBank, setDopBank),
        LMW_NUM("TTCODE", C::Int, TTCode, setTTCode),
        LMW_NUM("GN", C::Real, gN, setGN),
        LMW_NUM("GE", C::Real, gE, setGE),
    };
    // Column names by slot: CARCODEW3 belongs to slot 3 of CarCodeW, so the order of the names
    // must follow the slot numbers.
    static const char* const carW[] = {"CARCODEW0", "CARCODEW1", "CARCODEW2", "CARCODEW3",
                                       "CARCODEW4", "CARCODEW5", "CARCODEW6"};
    static const char* const dayR[] = {"FLAGDAYR0", "FLAGDAYR1", "FLAGDAYR2", "FLAGDAYR3",
                                       "FLAGDAYR4", "FLAGDAYR5", "FLAGDAYR6"};
    // Captureless accessors of the array slots, one per slot.
#define LMW_CARW(i)                                                                                            \
  DocColumn<R> {                                                                                               \
    carW[i], C::Int, 0, [](const R& r) { return double(r.CarCodeW(i)); },                                      \
        [](R& r, double x) { r.setCarCodeW(i, static_cast<int32_t>(x)); }, nullptr, nullptr                    \
  }
// The setter sees 1 or 0, since the Flag conversion has already reduced the stored number; on a
// write the getter's 1.0 or 0.0 is turned back into an integer flag.
#define LMW_DAYR(i)                                                                                             \
  DocColumn<R> {                                                                                                \
    dayR[i], C::Flag, 0, [](const R& r) { return r.FlagDayR(i) ? 1.0 : 0.0; },                                  \
        [](R& r, double x) { r.setFlagDayR(i, x != 0); }, nullptr, nullptr                                      \
  }
    for (const auto& c : {LMW_CARW(0), LMW_CARW(1), LMW_CARW(2), LMW_CARW(3), LMW_CARW(4), LMW_CARW(5), LMW_CARW(6)})
      v.push_back(c);
    v.push_back(LMW_NUM("FLAGBON", C::Flag, FlagBon, setFlagBon));
    v.push_back(LMW_NUM("R1", C::Int, R1, setR1));
    v.push_back(LMW_NUM("CODECHAN2", C::Int, CodeChan2, setCodeChan2));
    v.push_back(LMW_NUM("CODECHAN", C::Int, CodeChan, setCodeChan));
    for (const auto& c : {LMW_DAYR(0), LMW_DAYR(1), LMW_DAYR(2), LMW_DAYR(3), LMW_DAYR(4), LMW_DAYR(5), LMW_DAYR(6)})
      v.push_back(c);
#undef LMW_CARW
#undef LMW_DAYR
    // Two columns here are named unlike their neighbours: the record's MinSum is kept in
    // KLIENT_R4, and KLIENT_R3 is a fixed 0 whose setter drops what was read.
    for (const auto& c : {
             LMW_TXT("TELEFON", 50, telefon, setTelefon),
             LMW_TXT("EMAIL", 50, email, setEmail),
             LMW_TXT("BARCODE", 50, barcode, setBarcode),
             LMW_TXT("OKPO", 25, OKPO, setOKPO),
             LMW_TXT("OGRN", 25, OGRN, setOGRN),
             LMW_TXT("OKPD", 25, OKPD, setOKPD),
             LMW_TXT("DOPOKPO", 25, DopOKPO, setDopOKPO),
             LMW_TXT("DOPOGRN", 25, DopOGRN, setDopOGRN),
             LMW_TXT("DOPOKPD", 25, DopOKPD, setDopOKPD),
             LMW_NUM("DOGDATEBEGIN", C::Date, DogDateBegin, setDogDateBegin),
             LMW_TXT("DOGNUM", 20, DogNum, setDogNum),
             LMW_NUM("MCODE4", C::Int, MCode4, setMCode4),
             LMW_NUM("MCODE5", C::Int, MCode5, setMCode5),
             LMW_NUM("FLAGDOC", C::Int, FlagDoc, setFlagDoc),
             // Never kept: written as 0, not read.
             DocColumn<R>{"R3", C::Int, 0, [](const R&) { return 0.0; }, [](R&, double) {}, nullptr, nullptr},
             LMW_NUM("R4", C::Int, MinSum, setMinSum),
             LMW_NUM("R5", C::Int, R5, setR5),
             LMW_TXT("PRCNAME", 100, PrcName, setPrcName),
         })
      v.push_back(c);
    return v;
  }();
  // The table is static, so references and pointers to its elements stay good for the whole run.
  // The plan cache of fieldPlan depends on this, as it finds a plan by the table's address.
  return cols;
}

namespace {

// KOD becomes KLIENT_KOD. The same text names the column and, after a colon, its parameter, so the
// statements and the binding can't drift apart.
QString klCol(const DocColumn<Pk>& c) { return QStringLiteral("KLIENT_") + QLatin1String(c.name); }

// Fields are stored one after another, so a column that raises leaves the earlier ones already
// changed in kl. A column absent from the result raises too. The name lookup is repeated for each
// row; for many rows FieldPlan does it once.
void fieldsToKlient(const fb::Query& q, Pk& kl) {
  for (const auto& c : klientColumns()) takeColumn(c, kl, q, klCol(c));
}

// Card writes of this process, counted as each writer returns (its commit
// done), so a run's kept cards read after the count moved see the change.
std::atomic<uint64_t> g_cardWrites{0};
// Declared ahead of the guarded call in a writer, it is destroyed after that call has ended, so
// the count moves after the commit inside it. It moves after a failed write as well: a changed
// count means that cards may have changed, not that they did.
struct CardWritten {
  ~CardWritten() { g_cardWrites.fetch_add(1, std::memory_order_relaxed); }
};

// One text for every card, the kind and code as parameters: a run reading
// card after card prepares the statement once instead of once a card.
void oneCardSql(fb::Query& q, int32_t TypeID, int32_t CodeKl) {
  q.addLine(QStringLiteral("SELECT * FROM KLIENT WHERE (KLIENT_TYPE_ID = :CARD_TYPE)AND(KLIENT_KOD = :CARD_KOD) ;"));
  q.setInt(QStringLiteral("CARD_TYPE"), TypeID);
  q.setInt(QStringLiteral("CARD_KOD"), CodeKl);
}

}  // namespace

// Binds a whole card for both the insert and the updates. The statement must name each column of
// the table as a parameter, along with KLIENT_TYPE_ID. A value that can't be converted raises
// here, before the statement is executed.
void TDmClients::KlientToParams(int32_t TypeID, const Pk& RecKl, fb::Query& Q) {
  Q.setInt(QStringLiteral("KLIENT_TYPE_ID"), TypeID);
  for (const auto& c : klientColumns()) putColumn(c, RecKl, Q, klCol(c));
}

// Returns false when any step raised. With FlagCommit false the row stays uncommitted in TransW,
// so several inserts can be finished by one commit.
bool TDmClients::InsertKlient(int32_t TypeID, const Pk& RecKl, bool FlagCommit) {
  const CardWritten counted;
  return guardedVoid("InsertKlient", [&] {
    ConnectDB();
    fb::Query& q = QuerySave;
    resetQuery(q);
    q.addLine(QStringLiteral("INSERT INTO KLIENT ( KLIENT_TYPE_ID, "));
    QStringList names, params;
    // Names and parameters are collected in the same pass, so the n-th parameter always stands for
    // the n-th column.
    for (const auto& c : klientColumns()) {
      names << klCol(c);
      params << QLatin1Char(':') + klCol(c);
    }
    q.addLine(names.join(QStringLiteral(", ")) + QStringLiteral(" )"));
    q.addLine(QStringLiteral("VALUES ( :KLIENT_TYPE_ID, "));
    q.addLine(params.join(QStringLiteral(", ")) + QStringLiteral(" ) ;"));
    KlientToParams(TypeID, RecKl, q);
    q.execute();
    if (FlagCommit) TransW.commit();
  });
}

// Overwrites the whole card, including fields the caller didn't fill, so RecKl should come from a
// full read. To change a few fields of a card that others may be editing, UpdateKlientFields reads
// and writes it under a lock instead.
void TDmClients::UpdateKlient(int32_t TypeID, const Pk& RecKl) {
  const CardWritten counted;
  guardedVoid("UpdateKlient", [&] {
    ConnectDB();
    fb::Query& q = QuerySave;
    resetQuery(q);
    q.addLine(QStringLiteral("UPDATE KLIENT SET KLIENT_TYPE_ID = :KLIENT_TYPE_ID, "));
    QStringList sets;
    for (const auto& c : klientColumns()) sets << klCol(c) + QStringLiteral(" = :") + klCol(c);
    q.addLine(sets.join(QStringLiteral(", ")));
    // The key is the record's own code and the SET part writes that same code and kind, so this
    // can't renumber a card. If no card has the key, no row changes and nothing is reported.
    q.addLine(QStringLiteral(" WHERE (KLIENT_TYPE_ID = %1)AND(KLIENT_KOD = %2) ;").arg(TypeID).arg(RecKl.kod()));
    KlientToParams(TypeID, RecKl, q);
    q.execute();
    TransW.commit();
  });
}

// When there is no such card, RecKl is left as the caller passed it and the miss is logged. A read
// that raised leaves missing false, so it isn't logged as a missing card.
void TDmClients::SelectOneKlient(int32_t TypeID, int32_t CodeKl, Pk& RecKl) {
  bool missing = false;
  guardedVoid("SelectOneKlient", [&] {
    ConnectDB();
    if (!TransROneKl.active()) TransROneKl.start();
    fb::Query& q = QueryLoadOneKl;
    resetQuery(q);
    oneCardSql(q, TypeID, CodeKl);
    q.open();
    if (q.eof())
      missing = true;
    else
      fieldsToKlient(q, RecKl);
  });
  // Placed after the guarded call so that the query is finished after a failed read too. The log
  // entry is written only after this, when the read is over.
  finishRead(QueryLoadOneKl, false);
  if (missing)
    self().InsertULog(3, TypeID, QString::number(CodeKl), QStringLiteral("Ошибка при получении карточки клиента."));
}

// Hands over the cards of one kind row by row, in no set order. A row that can't be converted is
// skipped and doesn't affect the result; false means the read itself broke off, and take may
// already have had some cards by then.
bool TDmClients::SelectKlientCards(int32_t TypeID, const std::function<void(const Pk&)>& take) {
  const bool ok = guardedVoid("SelectKlientCards", [&] {
    ConnectDB();
    if (!TransROneKl.active()) TransROneKl.start();
    fb::Query& q = QueryLoadOneKl;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT * FROM KLIENT WHERE (KLIENT_TYPE_ID = :CARD_TYPE) ;"));
    q.setInt(QStringLiteral("CARD_TYPE"), TypeID);
    q.open();
    // The columns' places looked up once, not by name each row.
    FieldPlan<Pk>& plan = fieldPlan(klientColumns(), QStringLiteral("KLIENT_"));
    for (; !q.eof(); q.next()) {
      // A fresh record for each row: a row that raises halfway would otherwise leave its values in
      // the next card.
      Pk kl = Pk::empty();
      try {
        plan.read(kl, q);
      } catch (const std::exception&) {
        continue;
      }
      // Outside the inner try on purpose to note: an exception from take ends the whole read
      // instead of skipping one row. The cursor is still open here, so take must not call
      // SelectOneKlient or TestExistsKl, which reset this same query.
      take(kl);
    }
  });
  finishRead(QueryLoadOneKl, false);
  return ok;
}

// The number has no meaning of its own. Keep the value seen when cards were read and compare it
// later; a difference means they should be read again. Writes by other processes don't move it.
uint64_t TDmClients::KlientCardWrites() { return g_cardWrites.load(std::memory_order_relaxed); }

// An empty result can mean that the card is absent, that its name is empty or that the read
// failed; use TestExistsKl to ask whether a card exists.
QString TDmClients::SelectKlName(int32_t TypeID, int32_t CodeKl) {
  QString name;
  guardedVoid("SelectKlName", [&] {
    ConnectDB();
    resetQuery(QueryLoad);
    oneCardSql(QueryLoad, TypeID, CodeKl);
    QueryLoad.open();
    if (!QueryLoad.eof()) name = QueryLoad.asText(QStringLiteral("KLIENT_NAME")).left(255);
  });
  finishRead(QueryLoad, true);
  return name;
}

// Where the storage keeps no tables there is nothing to look in, and each code counts as existing.
// With tables, a failed read gives false, the same answer as a missing card.
bool TDmClients::TestExistsKl(int32_t TypeID, int32_t CodeKl) {
  if (!dataModStorage().KeepsTables()) return true;
  const bool found = guarded("TestExistsKl", false, [&] {
    ConnectDB();
    if (!TransROneKl.active()) TransROneKl.start();
    resetQuery(QueryLoadOneKl);
    oneCardSql(QueryLoadOneKl, TypeID, CodeKl);
    QueryLoadOneKl.open();
    return !QueryLoadOneKl.eof();
  });
  finishRead(QueryLoadOneKl, false);
  return found;
}

std::set<int32_t> TDmClients::SelectKlCodes(int32_t TypeID) {
  std::set<int32_t> codes;
  if (!dataModStorage().KeepsTables()) return codes;
  readRows("SelectKlCodes", QueryLoad, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT KLIENT_KOD FROM KLIENT WHERE (KLIENT_TYPE_ID = :CARD_TYPE) "));
    q.setInt(QStringLiteral("CARD_TYPE"), TypeID);
  }, [&](fb::Query& q) {
    // A row without a code is passed over, so that a null can't enter the set as a number.
    if (!q.isNull(QStringLiteral("KLIENT_KOD"))) codes.insert(q.asInt(QStringLiteral("KLIENT_KOD")));
  });
  return codes;
}

// The statement must return the code as its first column and the text as its second, since both
// are read by position. It takes one integer parameter, named by param. For a doubled code the
// first row's text is kept, because try_emplace doesn't replace an entry.
std::map<int32_t, QString> TDmClients::selectCodeTexts(const char* method, fb::Query& q, const QString& sql,
                                                       const QString& param, int32_t value) {
  std::map<int32_t, QString> out;
  if (!dataModStorage().KeepsTables()) return out;
  readRows(method, q, [&](fb::Query& b) {
    b.addLine(sql);
    b.setInt(param, value);
  }, [&](fb::Query& r) {
    if (!r.isNullAt(0)) out.try_emplace(r.asIntAt(0), r.asTextAt(1).left(255));
  });
  return out;
}

std::map<int32_t, QString> TDmClients::SelectKlNames(int32_t TypeID) {
  return selectCodeTexts("SelectKlNames", QueryLoad,
                         QStringLiteral("SELECT KLIENT_KOD, KLIENT_NAME FROM KLIENT WHERE (KLIENT_TYPE_ID = :CARD_TYPE) "),
                         QStringLiteral("CARD_TYPE"), TypeID);
}

std::map<int32_t, QString> TDmClients::SelectKlOkkod02s(int32_t TypeID) {
  std::map<int32_t, QString> out;
  if (!dataModStorage().KeepsTables()) return out;
  // The card's own column, so the text is cut and kept as a card read keeps it.
  static const DocColumn<Pk>* const column = [] {
    // Looked up once and kept as a pointer into the static table. OKKOD02 has a length of 100
    // there, so a longer stored text is cut to 100 characters, just as on a full card.
    for (const auto& c : klientColumns())
      if (QLatin1String(c.name) == QLatin1String("OKKOD02")) return &c;
    return static_cast<const DocColumn<Pk>*>(nullptr);
  }();
  readRows("SelectKlOkkod02s", QueryLoad, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT KLIENT_KOD, KLIENT_OKKOD02 FROM KLIENT WHERE (KLIENT_TYPE_ID = :CARD_TYPE) "));
    // With the rows sorted by code, the map is filled in its own order, and a doubled code keeps
    // the first of its rows.
    q.addLine(QStringLiteral("ORDER BY KLIENT_KOD "));
    q.setInt(QStringLiteral("CARD_TYPE"), TypeID);
  }, [&](fb::Query& q) {
    if (q.isNullAt(0)) return;
    Pk kl;
    // Index 1 is the place of KLIENT_OKKOD02 in the SELECT above; changing the order of the
    // columns there means changing it here. The record serves only to pass the value through the
    // column's setter.
    takeColumnAt(*column, kl, q, 1, QStringLiteral("KLIENT_OKKOD02"));
    out.try_emplace(q.asIntAt(0), kl.okkod02());
  });
  return out;
}

// Sets one number on a single card of kind 2, or on each card of kind 2 in a group. The unused
// code is passed as -1.
void TDmClients::UpdateKlientLong(const QString& FieldID, int32_t CodeKl, int32_t CodeGr, int32_t NewVal) {
  // Codes (5, -1) and (-1, 120) go on; (-1, -1) and (5, 120) return at once without touching the
  // change counter.
  if ((CodeKl == -1) == (CodeGr == -1)) return;  // exactly one of them
  const CardWritten counted;
  QString column;
  // A column name can't be a statement parameter, so it is chosen from fixed names and FieldID
  // itself never enters the SQL. An unknown FieldID changes no card.
  if (FieldID == QLatin1String("CodeChan"))
    column = QStringLiteral("KLIENT_CODECHAN");
  else if (FieldID == QLatin1String("UserR"))
    column = QStringLiteral("KLIENT_USERR");
  else
    return;
  guardedVoid("UpdateKlientLong", [&] {
    ConnectDB();
    fb::Query& q = QuerySave;
    resetQuery(q);
    q.addLine(QStringLiteral("UPDATE KLIENT SET %1 = :NEW_VAL ").arg(column));
    if (CodeKl == -1)
      q.addLine(QStringLiteral("WHERE (KLIENT_GRKOD = %1)AND(KLIENT_TYPE_ID = 2) ").arg(CodeGr));
    else
      q.addLine(QStringLiteral("WHERE (KLIENT_KOD = %1)AND(KLIENT_TYPE_ID = 2) ").arg(CodeKl));
    q.setInt(QStringLiteral("NEW_VAL"), NewVal);
    q.execute();
    TransW.commit();
  });
}

// Gives 0 if the read fails. It only reports the largest code and reserves nothing, so two callers
// can get the same number; GetNewKlientCode is the one that takes a new code from a generator.
int32_t TDmClients::MaxKlientCode(int32_t TypeID) {
  int32_t m = 0;
  guardedVoid("MaxKlientCode", [&] {
    ConnectDB();
    resetQuery(QueryLoad6);
    QueryLoad6.addLine(
        QStringLiteral("SELECT MAX(KLIENT_KOD) AS MAX_KOD FROM KLIENT WHERE (KLIENT_TYPE_ID = %1) ;").arg(TypeID));
    QueryLoad6.open();
    if (!QueryLoad6.eof()) m = QueryLoad6.asInt(QStringLiteral("MAX_KOD"));
  });
  finishRead(QueryLoad6, true);
  return m;
}

// Kinds 2, 3 and 4 have a generator; another kind gives 0, and so does a failure, so 0 must not be
// used as a code.
int32_t TDmClients::GetNewKlientCode(int32_t TypeID) {
  const char* gen = TypeID == 2 ? "K2_GEN" : TypeID == 3 ? "K3_GEN" : TypeID == 4 ? "K4_GEN" : nullptr;
  if (!gen) return 0;
  // The generator is behind the codes present when cards came in without it
  // (a database whose generators were never levelled, a transfer cut short):
  // the new code is then past the kind's largest code, and never among the
  // low codes of accounts (0..100) and groups.
  const int64_t floor = TypeID == 2 ? 1000 : 100;
  return guarded("GetNewKlientCode", int32_t(0), [&] {
    ConnectDB();
    resetQuery(QueryLoad);
    QueryLoad.addLine(
        QStringLiteral("SELECT MAX(KLIENT_KOD) AS M FROM KLIENT WHERE KLIENT_TYPE_ID = %1 ;").arg(TypeID));
    QueryLoad.open();
    // MAX over no rows still returns one row, holding null. Both that and an empty result count as
    // 0, so the first card of a kind starts above the floor.
    const int64_t largest = QueryLoad.eof() || QueryLoad.isNull(QStringLiteral("M"))
                                ? 0
                                : QueryLoad.asInt64(QStringLiteral("M"));
    QueryLoad.close(true);
    const int64_t clear = std::max(floor, largest);
    // A step of 0 reads the generator without moving it. With a largest code of 1500 and the
    // generator at 1200, the step below is 1500 - 1200 + 1 = 301, which leads to 1501. With the
    // generator already at 1500 or more, the step is 1.
    const int64_t now = nextGenValue(QueryLoad, QLatin1String(gen), 0);
    // One step: a generator moved by another workstation meanwhile only
    // leaves a gap.
    return static_cast<int32_t>(
        nextGenValue(QueryLoad, QLatin1String(gen), now < clear ? static_cast<int>(clear - now + 1) : 1));
  });
}

int32_t TDmClients::GetNewGroupCode() {
  std::set<int32_t> used;
  guardedVoid("GetNewGroupCode", [&] {
    ConnectDB();
    resetQuery(QueryLoad);
    QueryLoad.addLine(QStringLiteral("SELECT KLIENT_KOD FROM KLIENT WHERE KLIENT_TYPE_ID = 3 ORDER BY KLIENT_KOD ;"));
    QueryLoad.open();
    for (; !QueryLoad.eof(); QueryLoad.next()) used.insert(QueryLoad.asInt(QStringLiteral("KLIENT_KOD")));
  });
  finishRead(QueryLoad, true);
  // Takes the lowest free code, so the code of a deleted group is used again: with 101, 102 and
  // 104 taken the result is 103. Once 101 to 400 are all taken the result is 0.
  for (int32_t i = 101; i <= 400; ++i)
    if (!used.count(i)) return i;
  return 0;
}

// The stored procedure DEL_GROUP does the work in the database. Cards may change there, so the
// call moves the change counter like the other card writers.
void TDmClients::DeleteGroupKlient(int32_t CodeKl) {
  const CardWritten counted;
  guardedVoid("DeleteGroupKlient", [&] {
    ConnectDB();
    resetQuery(QuerySave);
    QuerySave.addLine(QStringLiteral("EXECUTE PROCEDURE DEL_GROUP (%1) ").arg(CodeKl));
    QuerySave.execute();
    TransW.commit();
  });
}

// Short names of the accounts, indexed by account code from 0 to 100. Slots are filled beforehand,
// so an account without a card shows its number when FlagKod is set (51 gives "51") and an empty
// text otherwise. The same holds if the read fails.
TDmClients::TShName TDmClients::LoadShName(bool FlagKod) {
  TShName names;
  for (int i = 0; i <= 100; ++i) names[static_cast<size_t>(i)] = FlagKod ? QString::number(i) : QString();
  guardedVoid("LoadShName", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT KLIENT_KOD, KLIENT_NAME, KLIENT_DOPNAME FROM KLIENT WHERE (KLIENT_TYPE_ID = 1) ;"));
    q.open();
    for (; !q.eof(); q.next()) {
      const int32_t kod = q.asInt(QStringLiteral("KLIENT_KOD"));
      // The code is used as an array index below, so one outside 0 to 100 must be dropped first.
      if (kod < 0 || kod > 100) continue;
      const QString dop = q.asText(QStringLiteral("KLIENT_DOPNAME")).trimmed();
      // KLIENT_DOPNAME wins over KLIENT_NAME unless it is empty or only spaces.
      names[static_cast<size_t>(kod)] = dop.isEmpty() ? q.asText(QStringLiteral("KLIENT_NAME")).trimmed() : dop;
    }
  });
  finishRead(QueryLoad, true);
  return names;
}

// ---- lists and the change counter ----

int32_t TDmClients::selectListKlientInto(int32_t TypeID, const std::function<void(const Pk&)>& take) {
  // The largest code met, never below 0. Unlike SelectKlientCards, a row that can't be converted
  // ends the list here, and the cards already handed over stay with the caller.
  int32_t maxCode = 0;
  guardedVoid("SelectListKlient", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT * FROM KLIENT WHERE (KLIENT_TYPE_ID = %1) ORDER BY KLIENT_KOD ;").arg(TypeID));
    q.open();
    Pk kl;  // one buffer: every row overwrites every mapped field
    for (; !q.eof(); q.next()) {
      fieldsToKlient(q, kl);
      // take gets the shared buffer, which the next row overwrites, so it must copy what it wants
      // to keep. QueryLoad is still open at this point and must not be used for another read.
      take(kl);
      maxCode = std::max(maxCode, kl.kod());
    }
  });
  finishRead(QueryLoad, true);
  return maxCode;
}

// Adds to L without clearing it, and a code already present keeps its old entry. The keys are
// decimal texts, so the map sorts them as text: "10" comes before "9".
void TDmClients::SelectListKlient(int32_t TypeID, std::map<QString, TKlElem>& L) {
  selectListKlientInto(TypeID, [&](const Pk& kl) { L.emplace(QString::number(kl.kod()), TKlElem::Create(kl)); });
}

// Replaces the content of ListBufKl. TypeElem 1 builds the elements as TKlElemMid, other values as
// TKlElem.
void TDmClients::SelectListKlient(int32_t TypeID, int32_t TypeElem) {
  ClearListBufKl();
  selectListKlientInto(TypeID, [&](const Pk& kl) {
    if (TypeElem == 1)
      ListBufKl.emplace_back(TKlElemMid::Create(kl));
    else
      ListBufKl.emplace_back(TKlElem::Create(kl));
  });
}

void TDmClients::ClearListBufKl() { ListBufKl.clear(); }

// An empty VER_KLIENT and a failed read both give 0.
int64_t TDmClients::GetVerKlient() {
  int64_t v = 0;
  guardedVoid("GetVerKlient", [&] {
    ConnectDB();
    resetQuery(QueryLoad);
    QueryLoad.addLine(QStringLiteral("SELECT * FROM VER_KLIENT ;"));
    QueryLoad.open();
    if (!QueryLoad.eof()) v = QueryLoad.asInt64(QStringLiteral("VER_KLIENT_NUM"));
  });
  finishRead(QueryLoad, true);
  return v;
}

// ---- opening debts ----

void TDmClients::InsertInitDolg(int32_t OrgCode, const TInitOst& Rec, bool FlagCommit) {
  guardedVoid("InsertInitDolg", [&] {
    ConnectDB();
    fb::Query& q = QuerySave;
    resetQuery(q);
    for (const char* line : {"INSERT INTO INIT_DOLG ( ", " INIT_DOLG_KLIENT_ID, ", " INIT_DOLG_ORG_ID, ",
                             " INIT_DOLG_SUM_R, ", " INIT_DOLG_SUM_V ", " )", "VALUES ( ", " :INIT_DOLG_KLIENT_ID, ",
                             " :INIT_DOLG_ORG_ID, ", " :INIT_DOLG_SUM_R, ", " :INIT_DOLG_SUM_V ", " ) ;"})
      q.addLine(QLatin1String(line));
    q.setInt(QStringLiteral("INIT_DOLG_KLIENT_ID"), Rec.Kod());
    q.setInt(QStringLiteral("INIT_DOLG_ORG_ID"), OrgCode);
    q.setDouble(QStringLiteral("INIT_DOLG_SUM_R"), Rec.SumOstR());
    q.setDouble(QStringLiteral("INIT_DOLG_SUM_V"), Rec.SumOstV());
    q.execute();
    if (FlagCommit) TransW.commit();
  });
}

namespace {
// The organisation's code is not carried over; a caller that needs it reads INIT_DOLG_ORG_ID from
// the row itself.
TInitOst initOstOf(const fb::Query& q) {
  TInitOst r;
  r.setKod(q.asInt(QStringLiteral("INIT_DOLG_KLIENT_ID")));
  r.setSumOstR(q.asDouble(QStringLiteral("INIT_DOLG_SUM_R")));
  r.setSumOstV(q.asDouble(QStringLiteral("INIT_DOLG_SUM_V")));
  return r;
}

// Reads the debt rows of one statement on QueryLoad2.
void readDebts(TDmClients& dm, const char* method, const QString& sql, const std::function<void(const fb::Query&)>& f) {
  // An exception from f also ends up in this guard and stops the read, leaving the caller with the
  // rows handled so far. f must not start another read on QueryLoad2, whose cursor is open while
  // it runs.
  dm.guardedVoid(method, [&] {
    dm.ConnectDB();
    fb::Query& q = dm.QueryLoad2;
    TDataModCore::resetQuery(q);
    q.addLine(sql);
    q.open();
    for (; !q.eof(); q.next()) f(q);
  });
  finishRead(dm.QueryLoad2, true);
}

QString orgDebtsSql(int32_t OrgCode) {
  return QStringLiteral("SELECT * FROM INIT_DOLG WHERE (INIT_DOLG_ORG_ID = %1) ;").arg(OrgCode);
}
}  // namespace

// Keeps only the SUM_R amount of each debt. A client with two rows keeps the first one, since
// emplace doesn't replace it, and L isn't cleared beforehand.
void TDmClients::SelectInitDolg(int32_t OrgCode, std::map<QString, TRecBufDolg>& L) {
  readDebts(*this, "SelectInitDolg",
            QStringLiteral("SELECT * FROM INIT_DOLG WHERE (INIT_DOLG_ORG_ID = %1) ORDER BY INIT_DOLG_KLIENT_ID ;").arg(OrgCode),
            [&](const fb::Query& q) {
              const TInitOst r = initOstOf(q);
              L.emplace(QString::number(r.Kod()), TRecBufDolg::CreateNew(r.SumOstR()));
            });
}

void TDmClients::SelectInitDolgOrgs(int32_t OrgB, int32_t OrgE, std::vector<std::map<QString, TRecBufDolg>>& L) {
  // One map for each code from OrgB to OrgE, with organisation OrgB + n at index n: for 3 to 5
  // there are three maps, and organisation 4 goes to L[1]. The WHERE bounds keep the index inside
  // L. When OrgE is below OrgB, L is empty and no row matches.
  L.assign(size_t(std::max(0, OrgE - OrgB + 1)), {});
  // Each organisation's rows come in the order its own read gives them (the
  // client index's), so a doubled code keeps the same first row.
  readDebts(*this, "SelectInitDolgOrgs",
            QStringLiteral("SELECT * FROM INIT_DOLG WHERE (INIT_DOLG_ORG_ID >= %1)AND(INIT_DOLG_ORG_ID <= %2) "
                           "ORDER BY INIT_DOLG_KLIENT_ID, INIT_DOLG_ORG_ID ;")
                .arg(OrgB)
                .arg(OrgE),
            [&](const fb::Query& q) {
              const TInitOst r = initOstOf(q);
              L[size_t(q.asInt(QStringLiteral("INIT_DOLG_ORG_ID")) - OrgB)].emplace(
                  QString::number(r.Kod()), TRecBufDolg::CreateNew(r.SumOstR()));
            });
}

void TDmClients::selectInitDolgRows(int32_t OrgCode, const std::function<void(const TInitOstElem&)>& take) {
  readDebts(*this, "SelectInitDolg", orgDebtsSql(OrgCode),
            [&](const fb::Query& q) { take(TInitOstElem::CreateNew(initOstOf(q), QString())); });
}

void TDmClients::SelectInitDolg(int32_t OrgCode, std::vector<TInitOstElem>& L) {
  selectInitDolgRows(OrgCode, [&](const TInitOstElem& e) { L.push_back(e); });
}

// Only prepares the statement; the caller opens it, reads it and finishes it. QueryLoad10 is
// shared, so the next call replaces the text under an earlier pointer. A failure gives nullptr.
fb::Query* TDmClients::SelectInitDolg(int32_t OrgCode) {
  return guarded<fb::Query*>("SelectInitDolg", nullptr, [&] {
    ConnectDB();
    resetQuery(QueryLoad10);
    QueryLoad10.addLine(orgDebtsSql(OrgCode));
    return &QueryLoad10;
  });
}

double TDmClients::GetInitDolg(int32_t CodeKl, int32_t OrgCode) {
  double sum = 0;
  readDebts(*this, "GetInitDolg",
            QStringLiteral("SELECT * FROM INIT_DOLG WHERE (INIT_DOLG_ORG_ID = %1)AND(INIT_DOLG_KLIENT_ID = %2) ;")
                .arg(OrgCode)
                .arg(CodeKl),
            [&](const fb::Query& q) { sum = initOstOf(q).SumOstR(); });
  return sum;
}

// The debt of a client or of a whole group: rows of the code itself plus rows of cards whose
// KLIENT_GRKOD is that code. If group 150 has 100 of its own and its two members owe 200 and 50,
// the result is 350.
double TDmClients::GetInitDolgGrup(int32_t CodeKl, int32_t OrgCode) {
  double sum = 0;
  guardedVoid("GetInitDolgGrup", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad2;
    resetQuery(q);
    // Only counterparties and groups carry the code: an organisation or
    // account of the same number must not count the debt again.
    q.addLine(QStringLiteral(
        "SELECT SUM(I.INIT_DOLG_SUM_R) AS INIT_DOLG_SUM_R FROM INIT_DOLG AS I, KLIENT AS K "
        "WHERE (I.INIT_DOLG_KLIENT_ID=K.KLIENT_KOD)AND(K.KLIENT_TYPE_ID IN (2, 3))AND(I.INIT_DOLG_ORG_ID = :ORGCODE)"
        "AND((I.INIT_DOLG_KLIENT_ID=:CODEKL)OR(K.KLIENT_GRKOD=:CODEKL)) ;"));
    q.setInt(QStringLiteral("ORGCODE"), OrgCode);
    q.setInt(QStringLiteral("CODEKL"), CodeKl);
    q.open();
    // SUM over no rows returns one row holding null, which means no debt here.
    if (!q.eof()) sum = q.isNull(QStringLiteral("INIT_DOLG_SUM_R")) ? 0 : q.asDouble(QStringLiteral("INIT_DOLG_SUM_R"));
  });
  finishRead(QueryLoad2, true);
  return sum;
}

// Sums the debts of the clients whose codes are listed. The codes are compared as plain decimal
// text, so "0015" or " 15" won't match client 15. A code listed twice is counted once, thanks to
// the set.
double TDmClients::GetInitDolgSet(int32_t OrgCode, const QStringList& Codes) {
  const QSet<QString> wanted(Codes.begin(), Codes.end());
  double sum = 0;
  readDebts(*this, "GetInitDolgSet", orgDebtsSql(OrgCode), [&](const fb::Query& q) {
    const TInitOst r = initOstOf(q);
    // The running total passes through StoreReal48 after each addition, not once at the end;
    // moving it out of the loop could change the last digits of the result.
    if (wanted.contains(QString::number(r.Kod()))) sum = StoreReal48(sum + r.SumOstR());
  });
  return sum;
}

// Deletes the opening debts of one organisation for all its clients. With FlagCommit false the
// deletion waits in TransW for a later commit.
void TDmClients::DeleteInitDolg(int32_t OrgCode, bool FlagCommit) {
  guardedVoid("DeleteInitDolg", [&] {
    ConnectDB();
    resetQuery(QuerySave);
    QuerySave.addLine(QStringLiteral("DELETE FROM INIT_DOLG WHERE (INIT_DOLG_ORG_ID = %1) ;").arg(OrgCode));
    QuerySave.execute();
    if (FlagCommit) TransW.commit();
  });
}

// Reads a card, lets Change edit it and writes it back in one transaction, so an edit made
// elsewhere between the read and the write isn't lost. Returns true only after the commit; a
// missing card or any exception, including one from Change, gives false.
bool TDmClients::UpdateKlientFields(int32_t TypeID, int32_t CodeKl, const std::function<void(Pk&)>& Change) {
  const CardWritten counted;
  bool written = false;
  guardedVoid(
      "UpdateKlientFields",
      [&] {
        ConnectDB();
        fb::Query& q = QuerySave;
        resetQuery(q);
        // WITH LOCK holds the row against other writers until the transaction ends, so the card
        // can't change between this read and the UPDATE. Change runs under that lock and should be
        // quick.
        q.addLine(QStringLiteral("SELECT * FROM KLIENT WHERE (KLIENT_TYPE_ID = :T)AND(KLIENT_KOD = :K) WITH LOCK"));
        q.setInt(QStringLiteral("T"), TypeID);
        q.setInt(QStringLiteral("K"), CodeKl);
        q.open();
        if (q.eof()) {
          q.close(false);
          // Ends the write transaction that the read opened; there is nothing to keep.
          TransW.rollback();
          return;
        }
        Pk rec;
        fieldsToKlient(q, rec);
        q.close(false);
        Change(rec);
        // Undoes any change Change made to the code. KLIENT_KOD is both a value and the key of the
        // UPDATE below, so another code would overwrite a different card.
        rec.setKod(CodeKl);
        resetQuery(q);
        q.addLine(QStringLiteral("UPDATE KLIENT SET KLIENT_TYPE_ID = :KLIENT_TYPE_ID, "));
        QStringList sets;
        for (const auto& c : klientColumns()) sets << klCol(c) + QStringLiteral(" = :") + klCol(c);
        q.addLine(sets.join(QStringLiteral(", ")));
        q.addLine(QStringLiteral(" WHERE (KLIENT_TYPE_ID = :KLIENT_TYPE_ID)AND(KLIENT_KOD = :KLIENT_KOD) ;"));
        KlientToParams(TypeID, rec, q);
        q.execute();
        TransW.commit();
        // Set last, so that an exception in the commit still gives false.
        written = true;
      },
      &QuerySave);
  return written;
}

}  // namespace lmw
