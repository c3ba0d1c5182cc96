// Goods batches (BAZA) and their stock per account (KCC): the binders and
// readers of the batch columns, the writers, the finders of a line's batch,
// the stock sums, the report selections and the goods lists.
#include <algorithm>
#include <cmath>

#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "db/BazColumns.h"
#include "db/ColumnConv.h"
#include "db/QueryWalk.h"
#include "db/dm/Goods.h"
#include "model/goods/BzElem.h"
#include "model/goods/BzListRec.h"

namespace lmw {

// Keeps goods batches in BAZA and their quantities per account in KCC, joined by BAZA_ID = KCC_ID.
// The SQL text and the bound values come from the same column lists, column BAZA_X meeting
// parameter :_X, so both sides follow one list. A typical method enters the error guard, connects,
// resets a shared query, builds the text, binds and runs; some writers let the caller hold back
// the commit. Finders and sums share QueryLoad4, the goods lists QueryLoad2 and the reports
// QueryLoad5, so a result must be read out before the next call on the same query. Goods codes
// held as reals are cut, not rounded, to integers.
int32_t goodsCodeOf(const TBzElem* e) { return static_cast<int32_t>(std::trunc(e->b.model())); }

namespace {

const DocColumn<Baz>* bazColumn(const QString& name) {
  for (const auto& c : bazColumns())
    if (QLatin1String(c.name) == name) return &c;
  return nullptr;
}

// "(a,b,c)" of the accounts 0..100 of a set; the accounts above 100 are not
// written (no table holds them).
QString accountList(const KccSet& set) {
  // Accounts 3 and 51 give "(3,51)". The callers test setEmpty first and leave the IN condition
  // out for an empty set, since empty brackets are not a valid list.
  QStringList parts;
  for (int n = 0; n <= 100; ++n)
    if (kccSetHas(set, n)) parts << QString::number(n);
  return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

// For the sums and reports an empty set means no restriction by account, not that no account
// qualifies.
bool setEmpty(const KccSet& set) {
  for (uint8_t b : set)
    if (b) return false;
  return true;
}

// The 75 batch columns "b.BAZA_ID, b.BAZA_PS, ..." for the grouped selections.
QString qualifiedBatchColumns() {
  // A grouped select has to name its plain columns in GROUP BY as well, so the same text goes into
  // both places and b.* would not do.
  QStringList parts{QStringLiteral("b.BAZA_ID")};
  for (const auto& c : bazColumns()) parts << QStringLiteral("b.BAZA_") + QLatin1String(c.name);
  return parts.join(QStringLiteral(", "));
}

// "BAZA_PS = :_PS, " .. "BAZA_NAME51 = :_NAME51 "
void addSetList(fb::Query& q) {
  const auto& cols = bazColumns();
  for (size_t i = 0; i < cols.size(); ++i)
    q.addLine(QStringLiteral("BAZA_%1 = :_%1").arg(QLatin1String(cols[i].name)) +
              (i + 1 < cols.size() ? QStringLiteral(", ") : QStringLiteral(" ")));
}

}  // namespace

// The text is built on the first call and kept. It sorts by ascending id, and findBatch relies on
// that by keeping the last row it reads; changing one without the other would return the oldest
// batch.
const QString& batchSearchText() {
  static const QString text = [] {
    QString t = QStringLiteral("SELECT * FROM BAZA \n");
    bool first = true;
    for (const QString& c : bazKeyColumns()) {
      t += (first ? QStringLiteral("WHERE (BAZA_%1 = :_%1) \n") : QStringLiteral("AND (BAZA_%1 = :_%1) \n")).arg(c);
      first = false;
    }
    // Of several matches the newest wins.
    // (BAZA_ID + 0: sorting the few matches, not walking the key index.)
    return t + QStringLiteral("ORDER BY BAZA_ID + 0");
  }();
  return text;
}

// For table BAZA the column BAZA_NAME takes its value from :_NAME. The parameters carry no table
// prefix, so BazToParams can bind the insert of another table that has the same batch columns.
QString batchInsertText(const QString& table) {
  QStringList cols{table + QStringLiteral("_ID")}, params{QStringLiteral(":_ID")};
  for (const auto& c : bazColumns()) {
    cols << table + QLatin1Char('_') + QLatin1String(c.name);
    params << QStringLiteral(":_") + QLatin1String(c.name);
  }
  return QStringLiteral("INSERT INTO %1 ( ").arg(table) + cols.join(QStringLiteral(", ")) +
         QStringLiteral(" )\nVALUES ( ") + params.join(QStringLiteral(", ")) + QStringLiteral(" ) ;");
}

namespace {
// A price is passed as its decimal text instead of a double, so a comparison with a stored decimal
// is not disturbed by binary fractions such as that of 0.1.
void bindDecimals(fb::Query& Q, std::initializer_list<std::pair<const char*, double>> values) {
  for (const auto& [name, v] : values) Q.setText(QLatin1String(name), decimalText(v));
}
}  // namespace

// Storing a batch and searching for one both bind their prices here. They must keep the same text
// form, or a stored batch might not be found by its own prices.
void bindKeyPrices(fb::Query& Q, double zc, double pc, double cbut, double opt, double opt2, double opt3, double opt4,
                   double lx, double ly, double lz) {
  bindDecimals(Q, {{"_Z_C", zc},
                   {"_P_C", pc},
                   {"_CBUT", cbut},
                   {"_OPT", opt},
                   {"_OPT2", opt2},
                   {"_OPT3", opt3},
                   {"_OPT4", opt4},
                   {"_LX", lx},
                   {"_LY", ly},
                   {"_LZ", lz}});
}

// Replaces six of the ten key prices. _CBUT, _LX, _LY and _LZ keep what was bound before, so in a
// search this has to run after TlToParamsKey.
void bindRevaluedPrices(fb::Query& Q, double ZCen, double UCen, double OptCen1, double OptCen2, double OptCen3,
                        double OptCen4) {
  bindDecimals(
      Q,
      {{"_Z_C", ZCen}, {"_P_C", UCen}, {"_OPT", OptCen1}, {"_OPT2", OptCen2}, {"_OPT3", OptCen3}, {"_OPT4", OptCen4}});
}

// ---- binders and readers ----

void TDmGoods::BazToParams(const Baz& RecBz, fb::Query& Q) {
  // The order matters: the loop binds the whole column list by its conversions, then bindKeyPrices
  // replaces the ten prices with their decimal texts.
  for (const auto& c : bazColumns()) putColumn(c, RecBz, Q, QStringLiteral("_") + QLatin1String(c.name));
  bindKeyPrices(Q, RecBz.z_c(), RecBz.p_c(), RecBz.cbut(), RecBz.opt(), RecBz.opt2(), RecBz.opt3(), RecBz.opt4(),
                RecBz.Lx(), RecBz.Ly(), RecBz.Lz());
}

void TDmGoods::BazToParamsForDoc(const Baz& RecBz, fb::Query& Q) {
  // Every name in bazDescriptiveColumns must also stand in bazColumns, because the pointer found
  // is used directly.
  for (const QString& name : bazDescriptiveColumns()) putColumn(*bazColumn(name), RecBz, Q, QStringLiteral("_") + name);
}

void TDmGoods::TlToParamsKey(const Prihod_2& RecTl, fb::Query& Q) {
  const double code = std::trunc(RecTl.nn());
  // The test comes before the cast because converting a real outside the integer's range is
  // undefined. Code 1234.7 becomes 1234, while 3000000000 raises the error; written as a negation,
  // the test also rejects a value that is not a number.
  if (!(code >= INT32_MIN && code <= INT32_MAX))
    throw fb::Error(QStringLiteral("Код товара %1 вне допустимого диапазона").arg(RecTl.nn(), 0, 'f', 0));
  // The line's purchase price meets the batch's, its price the batch's
  // accounting price.
  Q.setInt(QStringLiteral("_MODEL"), static_cast<int64_t>(code));
  // batchSearchText makes a parameter for each of bazKeyColumns, so a column added to that list
  // needs its value bound in this method too.
  Q.setInt(QStringLiteral("_PS"), RecTl.pst());
  Q.setDate(QStringLiteral("_DAT_R"), PackDateToDate(RecTl.dt_r()));
  Q.setDate(QStringLiteral("_DT_PR"), PackDateToDate(RecTl.dt_pr()));
  Q.setInt(QStringLiteral("_SEK"), RecTl.sek());
  Q.setInt(QStringLiteral("_ORG_CODE"), RecTl.org_code());
  Q.setInt(QStringLiteral("_SIZE_CODE"), RecTl.size_code());
  Q.setInt(QStringLiteral("_COLOR_CODE"), RecTl.color_code());
  bindKeyPrices(Q, RecTl.cz(), RecTl.cen(), RecTl.cbut(), RecTl.opt(), RecTl.opt2(), RecTl.opt3(), RecTl.opt4(),
                RecTl.Lx(), RecTl.Ly(), RecTl.Lz());
}

Baz TDmGoods::FieldsToBaz(const fb::Query& Q) { return bazFromFields(Q, QStringLiteral("BAZA_")); }

int32_t TDmGoods::FieldsToBazaID(const fb::Query& Q) { return Q.asInt(QStringLiteral("BAZA_ID")); }
double TDmGoods::FieldsToBazaKol(const fb::Query& Q) { return Q.asDouble(QStringLiteral("KOL")); }
// A SUM over no rows and a left join without a partner both give null, which counts here as no
// stock. FieldsToBazaKol is for selections whose KOL is present.
double TDmGoods::FieldsToBazaKolWithTest(const fb::Query& Q) {
  return Q.isNull(QStringLiteral("KOL")) ? 0.0 : Q.asDouble(QStringLiteral("KOL"));
}
// KOLSHP is the second account's quantity in SelectBazaFromRepWithCountTwoSh and is null when the
// batch has no row on that account.
double TDmGoods::FieldsToBazaKolShPWithTest(const fb::Query& Q) {
  return Q.isNull(QStringLiteral("KOLSHP")) ? 0.0 : Q.asDouble(QStringLiteral("KOLSHP"));
}
double TDmGoods::FieldsToKccKol(const fb::Query& Q) { return Q.asDouble(QStringLiteral("KCC_KOL")); }
int32_t TDmGoods::FieldsToKccH(const fb::Query& Q) { return Q.asInt(QStringLiteral("KCC_H")); }

// ---- writers ----

int32_t insertBatchRow(TDmGoods& dm, const char* method, const QString& table, const QString& generator,
                       const Baz& RecBz, bool FlagCommit) {
  // The id is drawn first; an insert that fails gives 0, not the drawn id,
  // so no caller writes stock rows for a batch that is not there.
  return dm.guarded(method, int32_t(0), [&]() -> int32_t {
    dm.ConnectDB();
    const int64_t id = dm.nextGenValue(dm.QueryLoad2, generator);
    // An id of zero or below means that the generator gave none; the method ends with 0 before
    // anything is inserted.
    if (id <= 0) return 0;
    // Prepared once: a copy of the opening stock inserts batch after batch.
    fb::Query& q = dm.cachedQuery(dm.TransW, batchInsertText(table));
    q.setInt(QStringLiteral("_ID"), id);
    TDmGoods::BazToParams(RecBz, q);
    q.execute();
    // Without the flag the row waits in the open transaction TransW, so the caller can store the
    // batch's stock rows and commit them together with it.
    if (FlagCommit) dm.TransW.commit();
    return static_cast<int32_t>(id);
  });
}

Baz bazFromFields(const fb::Query& Q, const QString& prefix) {
  Baz r;
  fieldPlan(bazColumns(), prefix).read(r, Q);
  // Cleared after the read, so it ends as 0 whatever the columns put there.
  r.setUk(0);
  return r;
}

int32_t TDmGoods::InsertBaza(const Baz& RecBz, bool FlagCommit) {
  return insertBatchRow(*this, "InsertBaza", QStringLiteral("BAZA"), QStringLiteral("BAZA_GEN"), RecBz, FlagCommit);
}

bool TDmGoods::DeleteBaza(int32_t ID) {
  // The removal is the work of the stored procedure DEL_BAZA, so its rules have to be looked up in
  // the database.
  return writeCommit("DeleteBaza", QuerySave,
                     [&](fb::Query& q) { q.addLine(QStringLiteral("EXECUTE PROCEDURE DEL_BAZA (%1) ").arg(ID)); });
}

// Sets the quantity itself, not a difference, and leaves KCC_R_KOL alone. When the batch has no
// row for the account, the update touches nothing and raises no error; UpdateOrInsertBazaKol adds
// the row in that case.
void TDmGoods::UpdateKccKol(int32_t ID, int32_t H, double NewKol) {
  guardedVoid("UpdateKccKol", [&] {
    ConnectDB();
    fb::Query& q = QuerySave;
    resetQuery(q);
    q.addLine(QStringLiteral("UPDATE KCC SET KCC_KOL = :_KOL "));
    q.addLine(QStringLiteral("WHERE (KCC_ID = %1)AND(KCC_H = %2) ;").arg(ID).arg(H));
    q.setDouble(QStringLiteral("_KOL"), NewKol);
    q.execute();
    TransW.commit();
  });
}

namespace {
// Writes both quantities over the row of this batch and account, or adds the row if there is none.
// It does not commit; that is left to the calling method.
void stockUpsert(fb::Query& q, int32_t id, int32_t h, double kol, double rKol) {
  TDataModCore::resetQuery(q);
  for (const char* line : {"UPDATE OR INSERT INTO KCC ( ", " KCC_ID, ", " KCC_H, ", " KCC_KOL, ", " KCC_R_KOL ", " )",
                           "VALUES ( ", " :_ID, ", " :_H, ", " :_KOL, ", " :_R_KOL ", " ) ",
                           "MATCHING ( KCC_ID,KCC_H ) ;"})
    q.addLine(QLatin1String(line));
  q.setInt(QStringLiteral("_ID"), id);
  q.setInt(QStringLiteral("_H"), h);
  q.setDouble(QStringLiteral("_KOL"), kol);
  q.setDouble(QStringLiteral("_R_KOL"), rKol);
  q.execute();
}
}  // namespace

void TDmGoods::UpdateOrInsertKcc(int32_t NewID, int32_t H, const Kcc& RecKcc, bool FlagCommit) {
  guardedVoid("UpdateOrInsertKcc", [&] {
    ConnectDB();
    stockUpsert(QuerySave, NewID, H, RecKcc.kol(), RecKcc.r_kol());
    if (FlagCommit) TransW.commit();
  });
}

void TDmGoods::UpdateOrInsertBazaKol(int32_t ID, int32_t H, double NewKol) {
  guardedVoid("UpdateOrInsertBazaKol", [&] {
    ConnectDB();
    // The zero goes into KCC_R_KOL of an existing row too, unlike in UpdateKccKol.
    stockUpsert(QuerySave, ID, H, NewKol, 0);
    TransW.commit();
  });
}

bool TDmGoods::AddBazaKol(int32_t ID, int32_t H, double Delta, bool FlagCommit) {
  return guardedVoid("AddBazaKol", [&] {
    ConnectDB();
    fb::Query& q = QuerySave;
    resetQuery(q);
    // RDB$DATABASE holds exactly one row, so the merge runs once for the pair of batch and
    // account. The server does the addition, and the caller need not read the stock first: 10 with
    // Delta -3 becomes 7, a null counts as 0, and a missing row is added holding -3.
    q.addLine(QStringLiteral("MERGE INTO KCC k USING RDB$DATABASE ON (k.KCC_ID = %1)AND(k.KCC_H = %2) ").arg(ID).arg(H));
    q.addLine(QStringLiteral("WHEN MATCHED THEN UPDATE SET KCC_KOL = COALESCE(k.KCC_KOL, 0) + :_KOL "));
    q.addLine(QStringLiteral("WHEN NOT MATCHED THEN INSERT (KCC_ID, KCC_H, KCC_KOL, KCC_R_KOL) "));
    q.addLine(QStringLiteral("VALUES (%1, %2, :_KOL, 0) ;").arg(ID).arg(H));
    q.setDouble(QStringLiteral("_KOL"), Delta);
    q.execute();
    if (FlagCommit) TransW.commit();
  });
}

namespace {
// The full rewrite of the batches that the WHERE lines select.
void rewriteBaza(TDmGoods& dm, const Baz& BRec, const std::function<void(fb::Query&)>& where) {
  dm.guardedVoid("UpdateBaza", [&] {
    dm.ConnectDB();
    fb::Query& q = dm.QuerySave;
    TDataModCore::resetQuery(q);
    q.addLine(QStringLiteral("UPDATE BAZA SET "));
    addSetList(q);
    where(q);
    // Binding waits until the WHERE lines are added, because the text must be complete first.
    // Parameters that stand in both SET and WHERE take the same value from BRec.
    TDmGoods::BazToParams(BRec, q);
    q.execute();
    dm.TransW.commit();
  });
}
}  // namespace

void TDmGoods::UpdateBaza(int32_t ID, const Baz& BRec) {
  // findBatch gives -1 when nothing matches, so the result of a search without success can be
  // passed on here and changes nothing.
  if (ID < 0) return;
  rewriteBaza(*this, BRec, [&](fb::Query& q) { q.addLine(QStringLiteral("WHERE (BAZA_ID = %1) ;").arg(ID)); });
}

void TDmGoods::UpdateBaza(const Baz& BRec) {
  // The key columns are set to the very values that select the rows.
  rewriteBaza(*this, BRec, [](fb::Query& q) {
    const QStringList& key = bazKeyColumns();
    q.addLine(QStringLiteral("WHERE ( (BAZA_MODEL = :_MODEL) "));
    // Starts at 1 because the first key column is written out above as BAZA_MODEL; MODEL therefore
    // has to stay first in bazKeyColumns. All batches that share the key are rewritten.
    for (int i = 1; i < key.size(); ++i) q.addLine(QStringLiteral("  AND(BAZA_%1 = :_%1) ").arg(key[i]));
    q.addLine(QStringLiteral(" ) ;"));
  });
}

void TDmGoods::updateBazaColumn(const char* method, const QString& column, int32_t Model,
                                const std::function<void(fb::Query&)>& bind) {
  guardedVoid(method, [&] {
    ConnectDB();
    fb::Query& q = QuerySave;
    resetQuery(q);
    // A column name cannot be a parameter, so it goes into the text; the callers take it from
    // columnOf's lists. The change reaches every batch of the goods code, not a single batch.
    q.addLine(QStringLiteral("UPDATE BAZA SET %1 = :NEW_VAL ").arg(column));
    q.addLine(QStringLiteral("WHERE (BAZA_MODEL = %1) ;").arg(Model));
    bind(q);
    q.execute();
    TransW.commit();
  });
}

namespace {
// The column of a known field name (exact, lower case), empty for any other.
QString columnOf(const QString& FieldID, std::initializer_list<const char*> known) {
  // "mip61" gives BAZA_MIP61, while "MIP61" or an unlisted name gives an empty text.
  for (const char* k : known)
    if (FieldID == QLatin1String(k)) return QStringLiteral("BAZA_") + FieldID.toUpper();
  return {};
}
}  // namespace

void TDmGoods::UpdateBazaDouble(const QString& FieldID, int32_t Model, double NewVal) {
  const QString col = columnOf(FieldID, {"mip", "mip2", "vb", "pakc", "pnds", "pnsp", "ppakc", "ppnds", "ppnsp",
                                         "mip61", "mip62", "vol", "min_kl"});
  // An unknown field name ends the call without a write and without an error; the long, text and
  // date versions below do the same.
  if (col.isEmpty()) return;
  updateBazaColumn("UpdateBazaDouble", col, Model, [&](fb::Query& q) { q.setDouble(QStringLiteral("NEW_VAL"), NewVal); });
}

void TDmGoods::UpdateBazaLong(const QString& FieldID, int32_t Model, int32_t NewVal) {
  const QString col = columnOf(FieldID, {"s", "sub_gr", "sn", "tvuid", "art3"});
  if (col.isEmpty()) return;
  updateBazaColumn("UpdateBazaLong", col, Model, [&](fb::Query& q) { q.setInt(QStringLiteral("NEW_VAL"), NewVal); });
}

// The text is bound as given, without trimming or cutting it here.
void TDmGoods::UpdateBazaString(const QString& FieldID, int32_t Model, const QString& NewVal) {
  const QString col = columnOf(FieldID, {"name", "name2", "name3", "name4", "name5", "name6", "name7", "name8",
                                         "name51", "name61", "name62", "name_fs"});
  if (col.isEmpty()) return;
  updateBazaColumn("UpdateBazaString", col, Model, [&](fb::Query& q) { q.setText(QStringLiteral("NEW_VAL"), NewVal); });
}

void TDmGoods::UpdateBazaDate(const QString& FieldID, int32_t Model, TDateTime NewVal) {
  const QString col = columnOf(FieldID, {"dsert"});
  if (col.isEmpty()) return;
  updateBazaColumn("UpdateBazaDate", col, Model, [&](fb::Query& q) { q.setDate(QStringLiteral("NEW_VAL"), NewVal); });
}

// Takes fourteen values from NewVal and ignores its other fields. They are written to all batches
// of the goods code in a single statement, so the two series change together.
void TDmGoods::UpdateBazaDC(int32_t Model, const Baz& NewVal) {
  guardedVoid("UpdateBazaDC", [&] {
    ConnectDB();
    fb::Query& q = QuerySave;
    resetQuery(q);
    q.addLine(QStringLiteral("UPDATE BAZA SET "));
    for (int i = 1; i <= 7; ++i) q.addLine(QStringLiteral("BAZA_SNAC2_%1 = :_SNAC2_%1, ").arg(i));
    for (int i = 1; i <= 7; ++i)
      q.addLine(QStringLiteral("BAZA_SNAC1_%1 = :_SNAC1_%1").arg(i) + (i < 7 ? QStringLiteral(", ") : QStringLiteral(" ")));
    q.addLine(QStringLiteral("WHERE (BAZA_MODEL = %1) ;").arg(Model));
    for (int i = 1; i <= 7; ++i) {
      q.setDouble(QStringLiteral("_SNAC2_%1").arg(i), NewVal.snac2(i));
      // Here the names differ: snac(i) belongs to column SNAC1_i, while snac2(i) belongs to
      // SNAC2_i. Both are counted from 1.
      q.setDouble(QStringLiteral("_SNAC1_%1").arg(i), NewVal.snac(i));
    }
    q.execute();
    TransW.commit();
  });
}

// ---- finders and sums ----

int32_t TDmGoods::findBatch(const Prihod_2& RecTl, const std::function<void(fb::Query&)>& overrideKey, Baz* BRec) {
  // Stays -1 when no batch matches or the read fails before its first row.
  int32_t id = -1;
  guardedVoid("GetBazaRec", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad4;
    resetQuery(q);
    q.addLine(batchSearchText());
    TlToParamsKey(RecTl, q);
    // Runs after the line's own key is bound, so the values it sets replace those and the rest of
    // the key stays as the line has it.
    if (overrideKey) overrideKey(q);
    q.open();
    // The walk goes to the last row on purpose: with matches 12 and 40 in ascending order, batch
    // 40 is the one returned.
    for (; !q.eof(); q.next()) {
      const int32_t rowId = FieldsToBazaID(q);
      if (BRec) *BRec = FieldsToBaz(q);
      // Set after the record has been read, so the id returned belongs to the record in BRec even
      // if a later row fails.
      id = rowId;
    }
  });
  // Stands outside the guard so that the query is finished after a failed read as well.
  finishRead(QueryLoad4, true);
  return id;
}

// When the result is -1, BRec keeps what the caller had in it.
int32_t TDmGoods::GetBazaRec(const Prihod_2& RecTl, Baz& BRec) { return findBatch(RecTl, nullptr, &BRec); }

// Looks for the same line's batch under another accounting price and another SEK, for example to
// learn whether such a batch already exists; it gives the id without reading the record.
int32_t TDmGoods::GetBazaRec(const Prihod_2& RecTl, double UCen, int32_t Sek) {
  return findBatch(
      RecTl,
      [&](fb::Query& q) {
        q.setText(QStringLiteral("_P_C"), decimalText(UCen));
        q.setInt(QStringLiteral("_SEK"), Sek);
      },
      nullptr);
}

// Looks for the batch that has the line's key with these six prices in place of its own.
int32_t TDmGoods::GetBazaRec(const Prihod_2& RecTl, double ZCen, double UCen, double OptCen1, double OptCen2,
                             double OptCen3, double OptCen4) {
  return findBatch(
      RecTl,
      [&](fb::Query& q) { bindRevaluedPrices(q, ZCen, UCen, OptCen1, OptCen2, OptCen3, OptCen4); },
      nullptr);
}

// The statement must name its result KOL. A SUM without grouping gives one row even when nothing
// matches; its null becomes 0, and a failure gives 0 too, so the caller cannot tell the two apart
// from the result. The value passes through the 6-byte real form, as in the other stock reads.
double TDmGoods::sumKcc(const char* method, fb::Query& q, const QString& sql) {
  double kol = 0;
  guardedVoid(method, [&] {
    resetQuery(q);
    q.addLine(sql);
    q.open();
    for (; !q.eof(); q.next()) kol = StoreReal48(FieldsToBazaKolWithTest(q));
  });
  // QueryLoad100 is told apart because it reads in a transaction that belongs to the caller.
  finishRead(q, &q != &QueryLoad100);
  return kol;
}

double TDmGoods::GetBazaKol(int32_t ID, int32_t H) {
  // The connection has a guard of its own, so that a failure ends here with 0 and no statement is
  // tried.
  if (!guardedVoid("GetBazaKol", [&] { ConnectDB(); })) return 0;
  QString sql = QStringLiteral("SELECT SUM(KCC_KOL) AS KOL FROM KCC WHERE (KCC_ID = %1)").arg(ID);
  // Account -1 stands for all accounts, and the condition is then left out: batch 7 with H = -1
  // sums all its rows, with H = 3 those of account 3.
  if (H != -1) sql += QStringLiteral("AND(KCC_H = %1)").arg(H);
  return sumKcc("GetBazaKol", QueryLoad4, sql);
}

double TDmGoods::GetBazaKolTrans(int32_t ID, int32_t H, fb::Transaction& Trans) {
  // The sum is read inside the caller's transaction, so it counts what that transaction has
  // written and not yet committed, which GetBazaKol would not show from another one.
  QueryLoad100.setTransaction(&Trans);
  QString sql = QStringLiteral("SELECT SUM(KCC_KOL) AS KOL FROM KCC WHERE (KCC_ID = %1)").arg(ID);
  if (H != -1) sql += QStringLiteral("AND(KCC_H = %1)").arg(H);
  return sumKcc("GetBazaKolTrans", QueryLoad100, sql);
}

void TDmGoods::kolByAccount(const char* method, fb::Query& q, int32_t ID, std::vector<double>& KolH) {
  // The caller's vector sets the range of accounts by its size. It is zeroed first because the
  // select returns no row for an account without stock.
  std::fill(KolH.begin(), KolH.end(), 0.0);
  guardedVoid(method, [&] {
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT KCC_H, SUM(KCC_KOL) AS KOL FROM KCC WHERE (KCC_ID = %1) GROUP BY KCC_H ").arg(ID));
    q.open();
    for (; !q.eof(); q.next()) {
      const int32_t h = FieldsToKccH(q);
      // With 101 elements the accounts 0 to 100 fit and 101 raises the error. Reading stops there,
      // and the accounts filled before it keep their stock.
      if (h < 0 || static_cast<size_t>(h) >= KolH.size())
        throw fb::Error(QStringLiteral("Счет %1 вне границ массива остатков").arg(h));
      KolH[static_cast<size_t>(h)] = StoreReal48(FieldsToBazaKolWithTest(q));
    }
  });
  finishRead(q, &q != &QueryLoad100);
}

void TDmGoods::GetBazaKol(int32_t ID, std::vector<double>& KolH) {
  if (!guardedVoid("GetBazaKol", [&] { ConnectDB(); })) {
    // The vector is cleared on this way out too, so old quantities are not taken for the batch's
    // own.
    std::fill(KolH.begin(), KolH.end(), 0.0);
    return;
  }
  kolByAccount("GetBazaKol", QueryLoad4, ID, KolH);
}

void TDmGoods::GetBazaKolTrans(int32_t ID, std::vector<double>& KolH, fb::Transaction& Trans) {
  QueryLoad100.setTransaction(&Trans);
  kolByAccount("GetBazaKolTrans", QueryLoad100, ID, KolH);
}

static fb::Error accountOutOfBounds(int32_t H) {
  return fb::Error(QStringLiteral("Счет %1 вне границ массива остатков").arg(H));
}

std::vector<TDmGoods::TBazaKolRow> TDmGoods::GetBazaKolAll(size_t Accounts) {
  std::vector<TBazaKolRow> rows = GetBazaKolRows();
  // The rows before the first account beyond the bound, as a reading that
  // stops there.
  const auto bad = std::find_if(rows.begin(), rows.end(),
                                [&](const TBazaKolRow& r) { return r.H < 0 || static_cast<size_t>(r.H) >= Accounts; });
  if (bad != rows.end()) {
    noteError("GetBazaKolAll", accountOutOfBounds(bad->H));
    // The cut also drops later batches, not just the bad row: with 101 accounts, the rows (5,1),
    // (5,200), (6,1) leave (5,1) alone.
    rows.erase(bad, rows.end());
  }
  return rows;
}

// Reads the stock of all batches in one select, for BazaKolOf to pick from without a query per
// batch. The order by batch and then account is part of the contract, because BazaKolOf searches
// by halves. After a failure the rows read so far are returned.
std::vector<TDmGoods::TBazaKolRow> TDmGoods::GetBazaKolRows() {
  std::vector<TBazaKolRow> rows;
  guardedVoid("GetBazaKolRows", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad4;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT KCC_ID, KCC_H, SUM(KCC_KOL) AS KOL FROM KCC GROUP BY KCC_ID, KCC_H "
                             "ORDER BY KCC_ID, KCC_H"));
    for (q.open(); !q.eof(); q.next())
      rows.push_back({q.asInt(QStringLiteral("KCC_ID")), FieldsToKccH(q), StoreReal48(FieldsToBazaKolWithTest(q))});
  });
  finishRead(QueryLoad4);
  return rows;
}

void TDmGoods::BazaKolOf(const std::vector<TBazaKolRow>& Rows, int32_t ID, std::vector<double>& KolH) {
  std::fill(KolH.begin(), KolH.end(), 0.0);
  // The rows must be sorted by ID. For IDs 3, 3, 7 a search for 3 starts at the first row and
  // stops at 7; a search for 5 lands on 7, the loop does not run, and the stock stays zero.
  auto it = std::lower_bound(Rows.begin(), Rows.end(), ID, [](const TBazaKolRow& r, int32_t id) { return r.ID < id; });
  for (; it != Rows.end() && it->ID == ID; ++it) {
    // In account order, as the batch's own read: the accounts before a bad
    // one keep their stock.
    if (it->H < 0 || static_cast<size_t>(it->H) >= KolH.size()) {
      noteError("GetBazaKol", accountOutOfBounds(it->H));
      return;
    }
    KolH[static_cast<size_t>(it->H)] = it->Kol;
  }
}

double TDmGoods::GetBazaKol(int32_t ID, const KccSet& SetH) {
  if (!guardedVoid("GetBazaKol", [&] { ConnectDB(); })) return 0;
  QString sql = QStringLiteral("SELECT SUM(KCC_KOL) AS KOL FROM KCC WHERE (KCC_ID = %1)").arg(ID);
  if (!setEmpty(SetH)) sql += QStringLiteral("AND(KCC_H IN %1)").arg(accountList(SetH));
  return sumKcc("GetBazaKol", QueryLoad4, sql);
}

// Sums one account over all batches of the goods code. Unlike in the overload below, -1 has no
// special meaning here and is compared like any other account number.
double TDmGoods::GetBazaKolByModel(int32_t Model, int32_t H) {
  if (!guardedVoid("GetBazaKolByModel", [&] { ConnectDB(); })) return 0;
  return sumKcc("GetBazaKolByModel", QueryLoad4,
                QStringLiteral("SELECT SUM(k.KCC_KOL) AS KOL FROM BAZA b, KCC k WHERE (b.BAZA_MODEL = %1)AND(k.KCC_H = "
                               "%2)AND(b.BAZA_ID = k.KCC_ID)")
                    .arg(Model)
                    .arg(H));
}

double TDmGoods::GetBazaKolByModel(int32_t Model, int32_t H, const KccSet& SetH) {
  if (!guardedVoid("GetBazaKolByModel", [&] { ConnectDB(); })) return 0;
  QString sql =
      QStringLiteral("SELECT SUM(k.KCC_KOL) AS KOL FROM BAZA b, KCC k WHERE (b.BAZA_MODEL = %1)AND(b.BAZA_ID = k.KCC_ID)")
          .arg(Model);
  // A set that is not empty takes precedence and H is then ignored. An empty set with H = -1 sums
  // over all accounts.
  if (!setEmpty(SetH))
    sql += QStringLiteral("AND(k.KCC_H IN %1) ").arg(accountList(SetH));
  else if (H != -1)
    sql += QStringLiteral("AND(k.KCC_H = %1)").arg(H);
  return sumKcc("GetBazaKolByModel", QueryLoad4, sql);
}

// True means that the batch has no stock on any account. A failure gives false, so an unreadable
// batch counts as still in use.
bool TDmGoods::GetBazaFlagDel(int32_t ID) {
  return guarded("GetBazaFlagDel", false, [&] {
    ConnectDB();
    fb::Query& q = QueryLoad4;
    resetQuery(q);
    // Absolute values keep opposite quantities from cancelling: 5 on one account and -5 on another
    // make 10 here, where a plain sum would give 0.
    q.addLine(QStringLiteral("SELECT SUM(ABS(KCC_KOL)) AS KOL FROM KCC WHERE (KCC_ID = %1)").arg(ID));
    q.open();
    double kol = 0;
    for (; !q.eof(); q.next()) kol = FieldsToBazaKolWithTest(q);
    q.close(true);
    // The small margin lets through a remainder left by the conversion to a double.
    return std::fabs(kol) <= 1e-12;
  });
}

QString TDmGoods::GetBazaNameByModel(int32_t Model) {
  // This text is the answer when no batch has the code or the read fails, so the caller has
  // something to show either way.
  QString name = QStringLiteral("товар с кодом %1").arg(Model);
  guardedVoid("GetBazaNameByModel", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad4;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT b.BAZA_NAME FROM BAZA b WHERE (b.BAZA_MODEL = %1)").arg(Model));
    q.open();
    // With several batches the last row read gives the name, and the select asks for no particular
    // order.
    for (; !q.eof(); q.next()) name = q.asText(QStringLiteral("BAZA_NAME"));
    q.close(true);
  });
  return name;
}

// ---- report selections ----

namespace {
// Hands back QueryLoad5 already open, or null on failure. The caller reads the rows from it
// directly and must be done before the next report or stock-value call, which reuses the same
// query.
fb::Query* reportQuery(TDmGoods& dm, const char* method, const std::function<void(fb::Query&)>& build) {
  return dm.guarded<fb::Query*>(method, nullptr, [&] {
    dm.ConnectDB();
    TDataModCore::resetQuery(dm.QueryLoad5);
    // A list shows what was stored since the last one: its read begins a
    // new snapshot. QueryLoad5 is the only statement of TransR5, so no other
    // cursor reads in the snapshot ended here.
    if (dm.TransR5.active()) dm.TransR5.commit();
    build(dm.QueryLoad5);
    dm.QueryLoad5.open();
    return &dm.QueryLoad5;
  });
}
}  // namespace

fb::Query* TDmGoods::SelectBazaFromRep() {
  return reportQuery(*this, "SelectBazaFromRep", [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM BAZA ;")); });
}

fb::Query* TDmGoods::SelectBazaFromRepWithCount(int32_t H, const KccSet& SetH, bool FlagNotZero) {
  return reportQuery(*this, "SelectBazaFromRepWithCount", [&](fb::Query& q) {
    const QString cols = qualifiedBatchColumns();
    q.addLine(QStringLiteral("SELECT ") + cols + QStringLiteral(", "));
    q.addLine(QStringLiteral("SUM(k.KCC_KOL) AS KOL "));
    q.addLine(QStringLiteral("FROM BAZA b, KCC k "));
    q.addLine(QStringLiteral("WHERE (b.BAZA_ID = k.KCC_ID)"));
    // Same rule as in GetBazaKolByModel: the set comes before H, and an empty set with -1 takes
    // all accounts.
    if (!setEmpty(SetH))
      q.addLine(QStringLiteral("AND(k.KCC_H IN %1) ").arg(accountList(SetH)));
    else if (H != -1)
      q.addLine(QStringLiteral("AND(k.KCC_H = %1)").arg(H));
    // Tests the single stock rows before they are summed, not the total: a batch with 5 on one
    // account and -5 on another still appears, with KOL 0.
    if (FlagNotZero) q.addLine(QStringLiteral("AND(k.KCC_KOL <> 0 )"));
    q.addLine(QStringLiteral("GROUP BY ") + cols);
  });
}

fb::Query* TDmGoods::SelectBazaFromRepWithCountAll() {
  return reportQuery(*this, "SelectBazaFromRepWithCountAll", [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT b.*, k.KCC_KOL AS KOL, k.KCC_H AS KCC_H "));
    q.addLine(QStringLiteral("FROM BAZA b "));
    // Gives one row per batch and account, so a batch on three accounts comes three times. A batch
    // without stock rows comes once, with KOL and KCC_H null.
    q.addLine(QStringLiteral("LEFT JOIN KCC k ON (b.BAZA_ID = k.KCC_ID) "));
  });
}

fb::Query* TDmGoods::SelectBazaFromRepWithCountFull() {
  return reportQuery(*this, "SelectBazaFromRepWithCountFull", [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT b.*, "));
    q.addLine(QStringLiteral("(SELECT SUM(k.KCC_KOL) FROM KCC k WHERE b.BAZA_ID = k.KCC_ID) AS KOL "));
    q.addLine(QStringLiteral("FROM BAZA b "));
    // Here the total decides: 5 and -5 add up to 0 and the batch is left out. A batch without
    // stock rows has a null sum, which also fails the test.
    q.addLine(QStringLiteral("WHERE (SELECT SUM(k.KCC_KOL) FROM KCC k WHERE b.BAZA_ID = k.KCC_ID) <> 0 "));
  });
}

fb::Query* TDmGoods::SelectBazaFromRepWithCountOneSh(int32_t H, bool FlagNotZero) {
  return reportQuery(*this, "SelectBazaFromRepWithCountOneSh", [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT ") + qualifiedBatchColumns() + QStringLiteral(", "));
    q.addLine(QStringLiteral("k.KCC_KOL AS KOL "));
    q.addLine(QStringLiteral("FROM BAZA b "));
    // The account stands in the join condition, not in WHERE, so a batch without a row on this
    // account is kept with a null KOL.
    q.addLine(QStringLiteral("LEFT JOIN KCC k ON (b.BAZA_ID = k.KCC_ID)AND(k.KCC_H = %1) ").arg(H));
    // Null <> 0 is not true, so this also removes the batches that the left join kept without
    // stock.
    if (FlagNotZero) q.addLine(QStringLiteral("WHERE (k.KCC_KOL <> 0) "));
  });
}

fb::Query* TDmGoods::SelectBazaFromRepWithCountTwoSh(int32_t hi, int32_t hp) {
  return reportQuery(*this, "SelectBazaFromRepWithCountTwoSh", [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT ") + qualifiedBatchColumns() + QStringLiteral(", "));
    q.addLine(QStringLiteral("k1.KCC_KOL AS KOL, k2.KCC_KOL AS KOLSHP "));
    q.addLine(QStringLiteral("FROM BAZA b "));
    q.addLine(QStringLiteral("LEFT JOIN KCC k1 ON (b.BAZA_ID = k1.KCC_ID)AND(k1.KCC_H = %1) ").arg(hi));
    q.addLine(QStringLiteral("LEFT JOIN KCC k2 ON (b.BAZA_ID = k2.KCC_ID)AND(k2.KCC_H = %1) ").arg(hp));
    // One account with stock is enough. The other quantity may then be null, so both are to be
    // read with the WithTest readers.
    q.addLine(QStringLiteral("WHERE (k1.KCC_KOL <> 0)OR(k2.KCC_KOL <> 0) "));
  });
}

fb::Query* TDmGoods::SelectBazaKcc() {
  return reportQuery(*this, "SelectBazaKcc", [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM BAZA b, KCC k WHERE b.BAZA_ID = k.KCC_ID ; "));
  });
}

namespace {
// The stock-value conditions: the lists wrapped in ";" and bound, each row
// qualifying when its account and group stand in them as whole numbers.
void ostSumConditions(fb::Query& q, const QString& H, const QString& StGrSet, bool bind) {
  q.addLine(QStringLiteral("FROM BAZA b, KCC k WHERE (b.BAZA_ID = k.KCC_ID) "));
  // An empty account list drops the condition, so all accounts count. The semicolons around the
  // number make it match whole: in ";1;51;" account 51 is found as ";51;", while 5 is not. The
  // casts to VARCHAR give the parameters a type and limit a wrapped list to 2000 characters.
  if (!H.isEmpty())
    q.addLine(QStringLiteral("AND(POSITION(';' || CAST(k.KCC_H AS VARCHAR(12)) || ';' IN CAST(:_H AS VARCHAR(2000))) > 0) "));
  q.addLine(
      QStringLiteral("AND(POSITION(';' || CAST(b.BAZA_S AS VARCHAR(12)) || ';' IN CAST(:_GR AS VARCHAR(2000))) > 0) "));
  // With bind false only the text is added, and setting the values is left to the caller.
  if (!bind) return;
  if (!H.isEmpty()) q.setText(QStringLiteral("_H"), QLatin1Char(';') + H + QLatin1Char(';'));
  // An empty group list matches no group.
  q.setText(QStringLiteral("_GR"), StGrSet.isEmpty() ? QString() : QLatin1Char(';') + StGrSet + QLatin1Char(';'));
}
}  // namespace

double TDmGoods::SelectBazaOstSum(const QString& H, const QString& StGrSet) {
  // A failure gives -1, which sets it apart from a stock value of 0.
  return guarded("SelectBazaOstSum", -1.0, [&] {
    ConnectDB();
    fb::Query& q = QueryLoad5;
    resetQuery(q);
    // The factors are cast to double before they are multiplied, because the scales of exact
    // decimals add up in a product and could leave too few digits for the sum.
    q.addLine(QStringLiteral(
        "SELECT SUM(CAST(k.KCC_KOL AS DOUBLE PRECISION) * CAST(b.BAZA_Z_C AS DOUBLE PRECISION)) AS S "));
    ostSumConditions(q, H, StGrSet, true);
    q.open();
    const double s = q.eof() ? 0.0 : q.asDouble(QStringLiteral("S"));
    q.close(true);
    return s;
  });
}

fb::Query* TDmGoods::SelectBazaOstSumSKU(const QString& H, const QString& StGrSet) {
  return guarded<fb::Query*>("SelectBazaOstSumSKU", nullptr, [&] {
    ConnectDB();
    fb::Query& q = QueryLoad5;
    resetQuery(q);
    q.addLine(QStringLiteral(
        "SELECT SUM(CAST(k.KCC_KOL AS DOUBLE PRECISION) * CAST(b.BAZA_Z_C AS DOUBLE PRECISION)) AS S, "));
    // Grouping is by goods code, and its batches may carry different names, so MAX picks one of
    // them.
    q.addLine(QStringLiteral("SUM(CAST(k.KCC_KOL AS DOUBLE PRECISION)) AS ITKOL, MAX(b.BAZA_NAME) AS NAME, b.BAZA_MODEL "));
    ostSumConditions(q, H, StGrSet, true);
    q.addLine(QStringLiteral("GROUP BY b.BAZA_MODEL "));
    // The query is returned with its text and values set but not yet open, unlike those of
    // reportQuery; the caller has to open it.
    return &q;
  });
}

// ---- goods lists ----

namespace {

QString trimmedName(const Baz& b) { return TrimStrMode(b.name(), 5).left(120); }

void takeDopGr(const fb::Query& q, QString& g1, QString& g2, QString& g3) {
  // A missing group comes out of the left join as null and becomes an empty text, and a stored
  // name is cut to 50 characters.
  QString* out[] = {&g1, &g2, &g3};
  for (int i = 0; i < 3; ++i) {
    const QString col = QStringLiteral("NAME_GR_%1").arg(i + 1);
    *out[i] = q.isNull(col) ? QString() : q.asText(col).left(50);
  }
}

// Newest batches come first, so the first row of a goods code carries its latest card. The readers
// below depend on this when they keep the first row of a code and skip the rest.
const char* const kUnicSql = "SELECT * FROM BAZA ORDER BY BAZA_ID DESC ;";

void addUnicWithDopGrSql(fb::Query& q) {
  q.addLine(
      QStringLiteral("SELECT b.*, d1.NAME_GR AS NAME_GR_1, d2.NAME_GR AS NAME_GR_2, d3.NAME_GR AS NAME_GR_3 FROM BAZA b "));
  // One join for each of the three groups: for 2 the alias is d2 and its IND_GR must be 2. The
  // left join keeps goods that have no group.
  for (int i = 1; i <= 3; ++i)
    q.addLine(QStringLiteral("LEFT JOIN DOP_GR d%1 ON (b.BAZA_MODEL = d%1.NN)AND(d%1.IND_GR = %1) ").arg(i));
  q.addLine(QStringLiteral("ORDER BY b.BAZA_ID DESC "));
}

}  // namespace

namespace {
// Runs a list statement on QueryLoad2 and hands every row to f; the reading
// ends at the first error, keeping what f took so far.
void readList(TDmGoods& dm, const char* method, const std::function<void(fb::Query&)>& build,
              const std::function<void(fb::Query&)>& f) {
  dm.guardedVoid(method, [&] {
    dm.ConnectDB();
    fb::Query& q = dm.QueryLoad2;
    TDataModCore::resetQuery(q);
    build(q);
    q.open();
    // f must not call anything that uses QueryLoad2, InsertBaza for one, since this walk is still
    // reading from it.
    for (; !q.eof(); q.next()) f(q);
  });
  finishRead(dm.QueryLoad2, true);
}
}  // namespace

// L is added to, not cleared: a code already in it keeps its entry, even if the table holds a
// newer batch.
void TDmGoods::SelectBazaUnic(TBzListRecs& L, bool FlagTrim) {
  readList(
      *this, "SelectBazaUnic", [](fb::Query& q) { q.addLine(QLatin1String(kUnicSql)); },
      [&](fb::Query& q) {
        // Most rows are older batches of a code already listed: the code
        // alone tells, and only a new code's card is read whole.
        const QString key = QString::number(q.asInt(QStringLiteral("BAZA_MODEL")));
        if (L.count(key)) return;
        Baz b = FieldsToBaz(q);
        if (FlagTrim) b.setName(trimmedName(b));
        L.emplace(key, TBzListRec::CreateNew(b));
      });
}

void TDmGoods::SelectBazaUnicWithDopGr(TBzListRecs& L, bool FlagTrim) {
  readList(*this, "SelectBazaUnicWithDopGr", addUnicWithDopGrSql, [&](fb::Query& q) {
    const QString key = QString::number(q.asInt(QStringLiteral("BAZA_MODEL")));
    if (L.count(key)) return;
    Baz b = FieldsToBaz(q);
    if (FlagTrim) b.setName(trimmedName(b));
    TBzListRec r = TBzListRec::CreateNew(b);
    // The groups are taken while the query still stands on this row.
    takeDopGr(q, r.DopGr1, r.DopGr2, r.DopGr3);
    L.emplace(key, std::move(r));
  });
}

void TDmGoods::SelectBazaUnicBarCode(TBzListRecs& L) {
  readList(
      *this, "SelectBazaUnicBarCode", [](fb::Query& q) { q.addLine(QLatin1String(kUnicSql)); },
      [&](fb::Query& q) {
        const Baz b = FieldsToBaz(q);
        // The key comes from name6 of the card, so the record is read before the test. Batches
        // with an empty name6 share the empty key, and the newest of them is the one listed.
        const QString key = b.name6().trimmed();
        if (!L.count(key)) L.emplace(key, TBzListRec::CreateNew(b));
      });
}

// Selects three columns instead of the whole card, for lists that need no more than code, group
// and name. The rule of the first row per code is the same.
void TDmGoods::SelectBazaUnicMini(TBzListRecMinis& L) {
  readList(
      *this, "SelectBazaUnicMini",
      [](fb::Query& q) { q.addLine(QStringLiteral("SELECT BAZA_MODEL, BAZA_NAME, BAZA_S FROM BAZA ORDER BY BAZA_ID DESC ;")); },
      [&](fb::Query& q) {
        const int32_t model = q.asInt(QStringLiteral("BAZA_MODEL"));
        const QString key = QString::number(model);
        if (!L.count(key))
          L.emplace(key, TBzListRecMini::CreateNew(model, q.asInt(QStringLiteral("BAZA_S")),
                                                   q.asText(QStringLiteral("BAZA_NAME")).left(120)));
      });
}

void TDmGoods::selectBazaUnicInto(std::unordered_set<int32_t> present, bool FlagTrim, bool withDopGr,
                                  const std::function<void(std::unique_ptr<TBzElem>)>& insert) {
  // The codes already in the collection are gathered once, so a row costs a
  // hash lookup, not a walk over the collection.
  readList(
      *this, withDopGr ? "SelectBazaUnicWithDopGr" : "SelectBazaUnic",
      [&](fb::Query& q) {
        if (withDopGr)
          addUnicWithDopGrSql(q);
        else
          q.addLine(QLatin1String(kUnicSql));
      },
      [&](fb::Query& q) {
        // The set is this method's own copy and grows as rows are taken, so one test covers codes
        // already in the collection and codes just added. With 7 present, the rows 7, 9, 9 insert
        // the first 9 alone.
        if (!present.insert(q.asInt(QStringLiteral("BAZA_MODEL"))).second) return;
        Baz b = FieldsToBaz(q);
        if (FlagTrim) b.setName(trimmedName(b));
        auto e = std::make_unique<TBzElem>(TBzElem::Create01(b, 0, 0, 0, QString(), 0, 0, 0, 0, 0, 0, 0));
        if (withDopGr) takeDopGr(q, e->EditMore().DopGr1, e->EditMore().DopGr2, e->EditMore().DopGr3);
        // Ownership of the element passes to the callback, which puts it into the collection.
        insert(std::move(e));
      });
}

// Appends an element for every batch, with its id, and does not reduce them to one per goods code.
// The select sets no order.
void TDmGoods::SelectBaza(std::vector<TBzElem>& L) {
  readList(
      *this, "SelectBaza", [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM BAZA ;")); },
      [&](fb::Query& q) { L.push_back(TBzElem::Create01(FieldsToBaz(q), 0, FieldsToBazaID(q), 0)); });
}

// Also takes every batch, ordered by name; the callback receives each new element together with
// its ownership.
void TDmGoods::selectBazaAllInto(const std::function<void(std::unique_ptr<TBzElem>)>& insert) {
  readList(
      *this, "SelectBazaAll", [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM BAZA ORDER BY BAZA_NAME ;")); },
      [&](fb::Query& q) { insert(std::make_unique<TBzElem>(TBzElem::CreateSQL(FieldsToBaz(q), FieldsToBazaID(q)))); });
}

}  // namespace lmw
