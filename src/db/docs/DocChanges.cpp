// Reading and changing stored documents: one set of operations over a
// description of each kind's tables (receipts, revaluation acts, sales
// invoices, transfers), and the invoice reads of dispatch and reports.
#include <cmath>

#include "base/Globals.h"
#include "base/Rounding.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/docs/DocMappers.h"
#include "db/NamedLists.h"
#include "platform/fb/Error.h"

namespace lmw {

namespace {

// The names from which the shared functions below build their SQL. With kNkl the number column
// becomes NZ_N and the key that joins header and lines NZ_ID.
struct DocKind {
  const char* header;  // PZ
  const char* lines;   // PT
  const char* prefix;  // PZ_ (the column prefix of the header)
};

constexpr DocKind kPrh{"PZ", "PT", "PZ_"};
// AZ has its own tables but carries the PZ_ column prefix. That is why the prefix is a separate
// field, and why Prihod_1 with its mapper and column list serves both kinds.
constexpr DocKind kRePr{"AZ", "ATL", "PZ_"};
constexpr DocKind kNkl{"NZ", "NT", "NZ_"};
constexpr DocKind kVnk{"VZ", "VT", "VZ_"};

QString H(const DocKind& k) { return QLatin1String(k.header); }
QString L(const DocKind& k) { return QLatin1String(k.lines); }
QString P(const DocKind& k) { return QLatin1String(k.prefix); }

// A key of a one-column updater and the column it stands for.
struct KeyColumn {
  const char* key;
  const char* column;
};

// Turns a caller's key into a column name by exact, case-sensitive match. An unknown key gives an
// empty string, which the updaters take as nothing to do; the key itself does not get into the SQL
// text.
QString columnFor(const QString& key, std::initializer_list<KeyColumn> known) {
  for (const KeyColumn& k : known)
    if (key == QLatin1String(k.key)) return QLatin1String(k.column);
  return {};
}

// Reads one header into RecZ through the mapper of its record type. The caller tells a missing
// document by the number: it is 0 unless a row was mapped. The other fields of RecZ keep their old
// contents in that case.
template <class Rec>
void readHeader(TDmDocs& dm, const char* method, const QString& sql, Rec& RecZ, Rec (*mapper)(const fb::Query&)) {
  RecZ.setN(0);
  dm.guardedVoid(method, [&] {
    dm.ConnectDB();
    fb::Query& q = dm.QueryLoad8;
    TDataModCore::resetQuery(q);
    q.addLine(sql);
    q.open();
    // Only the first row is taken, which matters where the condition can match several headers, as
    // in SelectNklSF.
    if (!q.eof()) RecZ = mapper(q);
  });
  // Stands outside the guarded block, so the query is also finished after a read that failed.
  finishRead(dm.QueryLoad8, true);
}

// Prepares the joined read of a header and its lines but does not open it: the caller opens and
// walks the query. The result points to a query shared by the module, so the next read on the same
// query replaces it. A failure gives nullptr.
fb::Query* itemsQuery(TDmDocs& dm, const char* method, const DocKind& k, int32_t DocN, fb::Transaction* T) {
  return dm.guarded<fb::Query*>(method, nullptr, [&] {
    // A read inside the caller's transaction has a query of its own, which leaves QueryLoad8 and
    // its transaction alone.
    fb::Query& q = T ? dm.QueryLoad100 : dm.QueryLoad8;
    if (T)
      q.setTransaction(T);
    else
      dm.ConnectDB();
    TDataModCore::resetQuery(q);
    // Each row carries the header columns next to those of one line, so the header repeats from
    // row to row. A document without lines gives no rows, since this is an inner join.
    q.addLine(QStringLiteral("SELECT * FROM %1 z, %2 t ").arg(H(k), L(k)));
    // The number as a parameter: the same text keeps its prepared handle
    // from one document to the next (an export reads thousands in a row).
    q.addLine(QStringLiteral("WHERE (z.%1N = :DOCN)AND(z.%1ID = t.ID)").arg(P(k)));
    q.setInt(QStringLiteral("DOCN"), DocN);
    return &q;
  });
}

// itemsQuery's text over a range of numbers: the same plan (the header by
// its number's index, the lines by theirs), so each document's lines come
// in the order its own read gives them.
fb::Query* itemsRangeQuery(TDmDocs& dm, const char* method, const DocKind& k, int32_t DocB, int32_t DocE) {
  // The query comes back unopened here too, and both ends of the range belong to it. With DocB
  // above DocE it finds nothing.
  return dm.guarded<fb::Query*>(method, nullptr, [&] {
    fb::Query& q = dm.QueryLoad8;
    dm.ConnectDB();
    TDataModCore::resetQuery(q);
    q.addLine(QStringLiteral("SELECT * FROM %1 z, %2 t ").arg(H(k), L(k)));
    // There is no ORDER BY, so the order of the rows rests on the plan alone. A change to this
    // condition or to the indexes can change it.
    q.addLine(QStringLiteral("WHERE (z.%1N >= :DOCB)AND(z.%1N <= :DOCE)AND(z.%1ID = t.ID)").arg(P(k)));
    q.setInt(QStringLiteral("DOCB"), DocB);
    q.setInt(QStringLiteral("DOCE"), DocE);
    return &q;
  });
}

// One integer of a one-row read on QueryLoad8 (0 when none).
int32_t readInt(TDmDocs& dm, const char* method, const QString& sql, const QString& column) {
  int32_t v = 0;
  dm.guardedVoid(method, [&] {
    dm.ConnectDB();
    fb::Query& q = dm.QueryLoad8;
    TDataModCore::resetQuery(q);
    q.addLine(sql);
    q.open();
    // The callers pass a COUNT or a MAX, which yields a single row. Were there more, the last one
    // would win.
    for (; !q.eof(); q.next()) v = q.asInt(column);
  });
  finishRead(dm.QueryLoad8, true);
  return v;
}

// A write on QuerySave committed at once (or, with commit false, left in
// the general writer's transaction for the caller).
void docChangesWrite(TDmDocs& dm, const char* method, const std::function<void(fb::Query&)>& build, bool commit = true) {
  // Runs one statement on the shared QuerySave: build adds the text and binds the parameters, and
  // the rest is the same for the writes that go through here. An exception in build or execute
  // skips the commit.
  dm.guardedVoid(method, [&] {
    dm.ConnectDB();
    fb::Query& q = dm.QuerySave;
    TDataModCore::resetQuery(q);
    build(q);
    q.execute();
    // The commit takes in the whole of TransW, so writes left there earlier with commit false
    // become permanent together with this one.
    if (commit) dm.TransW.commit();
  });
}

// Writes a whole header back. The text comes from the column list and the values from toParams, so
// the two must name the same parameters: a column added to one has to be added to the other.
template <class Rec>
void rewriteHeader(TDmDocs& dm, const char* method, const DocKind& k, const std::vector<DocColumn<Rec>>& cols,
                   const Rec& RecZ, const std::function<void(const Rec&, fb::Query&)>& toParams) {
  docChangesWrite(dm, method, [&](fb::Query& q) {
    q.addLine(headerUpdateText(H(k), P(k), cols));
    toParams(Rec(RecZ), q);
  });
}

// Stores the four totals in the header found by its number. With FlagCommit false several
// documents can be updated in one transaction, and the caller must then commit TransW.
void updateTotals(TDmDocs& dm, const char* method, const DocKind& k, int32_t DocNom, const TRecItogSum& t,
                  bool FlagCommit) {
  docChangesWrite(
      dm, method,
      [&](fb::Query& q) {
        q.addLine(QStringLiteral("UPDATE %1 SET ").arg(H(k)));
        // The total columns bear no kind prefix, so this line suits the four header tables as it
        // stands; only the number column in the condition varies.
        q.addLine(QStringLiteral("DOCS_CEN = :_DOCS_CEN, DOCS_SUM = :_DOCS_SUM, DOCS_CZ = :_DOCS_CZ, DOCS_CZG = :_DOCS_CZG "));
        q.addLine(QStringLiteral("WHERE (%1N = %2) ;").arg(P(k)).arg(DocNom));
        q.setDouble(QStringLiteral("_DOCS_CEN"), t.Itog_cen);
        q.setDouble(QStringLiteral("_DOCS_SUM"), t.Itog_sum);
        q.setDouble(QStringLiteral("_DOCS_CZ"), t.Itog_cz);
        q.setDouble(QStringLiteral("_DOCS_CZG"), t.Itog_czg);
      },
      FlagCommit);
}

// Deletes a header by number, but only while its F1 column is 0. For kRePr and number 12 the text
// is DELETE FROM AZ WHERE (PZ_N = 12)AND(PZ_F1 = 0). A header with another F1 stays, and no error
// tells the caller so.
void deleteOne(TDmDocs& dm, const char* method, const DocKind& k, int32_t Nom) {
  docChangesWrite(dm, method, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM %1 WHERE (%2N = %3)AND(%2F1 = 0) ;").arg(H(k), P(k)).arg(Nom));
  });
}

// Deletes the headers dated strictly before Dat. Unlike deleteOne it does not look at F1.
void deleteByDate(TDmDocs& dm, const char* method, const DocKind& k, TDateTime Dat) {
  docChangesWrite(dm, method, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM %1 WHERE %2DAT < :_DAT ;").arg(H(k), P(k)));
    // With Dat at 10 March 00:00 the documents of 10 March stay; with 10 March 12:00 those of that
    // morning go as well.
    q.setTimestamp(QStringLiteral("_DAT"), Dat);  // the time of day counts
  });
}

int32_t maxNom(TDmDocs& dm, const char* method, const DocKind& k) {
  // For kRePr this reads SELECT MAX(z.PZ_N) AS MAX_NOM FROM AZ z: the first argument is the column
  // prefix, the second the table.
  return readInt(dm, method, QStringLiteral("SELECT MAX(z.%1N) AS MAX_NOM FROM %2 z ").arg(P(k), H(k)),
                 QStringLiteral("MAX_NOM"));
}

// Sets one column of one header. The column name has to be part of the text, as SQL takes no
// parameter for a name, while the value goes through NEW_VAL, which bind must set.
void updateHeaderColumn(TDmDocs& dm, const char* method, const DocKind& k, const QString& column, int32_t DocNom,
                        const std::function<void(fb::Query&)>& bind) {
  // An unknown key ends here: nothing is written and the caller gets no sign of it.
  if (column.isEmpty()) return;
  docChangesWrite(dm, method, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE %1 SET %2 = :NEW_VAL ").arg(H(k), column));
    q.addLine(QStringLiteral("WHERE (%1N = %2) ;").arg(P(k)).arg(DocNom));
    bind(q);
  });
}

// The keys that the line updaters accept. The four kinds share them because the line columns have
// no kind prefix.
const std::initializer_list<KeyColumn> kLineLongKeys = {{"s", "S"}, {"sub_gr", "SUB_GR"}};
const std::initializer_list<KeyColumn> kLineTextKeys = {{"name5", "NAME5"}, {"name51", "NAME51"}, {"name_fs", "NAME_FS"}};

// Lines of a goods code; onlyDiffering leaves the lines that already hold
// the value (or hold none).
void updateLineLong(TDmDocs& dm, const char* method, const DocKind& k, const QString& FieldID, int32_t Model,
                    int32_t NewVal, bool onlyDiffering) {
  // The change reaches the lines of this goods code in all documents of the kind, not in a single
  // one.
  const QString column = columnFor(FieldID, kLineLongKeys);
  if (column.isEmpty()) return;
  docChangesWrite(dm, method, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE %1 SET %2 = :NEW_VAL ").arg(L(k), column));
    // For code 7 and new value 3 in column S the condition is (NN = 7)AND(S <> 3). A comparison
    // with NULL is not true in SQL, which is why lines without a value are passed over.
    if (onlyDiffering)
      q.addLine(QStringLiteral("WHERE (NN = %1)AND(%2 <> %3) ;").arg(Model).arg(column).arg(NewVal));
    else
      q.addLine(QStringLiteral("WHERE (NN = %1) ;").arg(Model));
    q.setInt(QStringLiteral("NEW_VAL"), NewVal);
  });
}

// Works in the caller's transaction on a query of its own and does not commit. The caller decides
// when the texts become permanent, and can put several such updates into one transaction.
void updateLineText(TDmDocs& dm, const char* method, const DocKind& k, const QString& FieldID, int32_t Model,
                    const QString& NewVal, fb::Transaction& T) {
  const QString column = columnFor(FieldID, kLineTextKeys);
  if (column.isEmpty()) return;
  dm.guardedVoid(method, [&] {
    fb::Query& q = dm.QuerySave11;
    TDataModCore::resetQuery(q);
    // The query is bound to T on each call, since the previous call may have left it on another
    // transaction.
    q.setTransaction(&T);
    q.addLine(QStringLiteral("UPDATE %1 SET %2 = :NEW_VAL ").arg(L(k), column));
    q.addLine(QStringLiteral("WHERE (NN = %1) ;").arg(Model));
    q.setText(QStringLiteral("NEW_VAL"), NewVal);
    q.execute();
  });
}

// Fixes the third argument of NklZagToParams, so that the function fits the two-argument form
// rewriteHeader expects.
void nklUpdateParams(const Naklad_1& r, fb::Query& q) { TDmDocs::NklZagToParams(r, q, true); }

}  // namespace

// ---- family 1: header reads ----

void TDmDocs::SelectPrh(int32_t DocN, Prihod_1& RecZ) {
  readHeader(*this, "SelectPrh", QStringLiteral("SELECT * FROM PZ z WHERE (z.PZ_N = %1)").arg(DocN), RecZ,
             &TDmDocs::FieldsToZagPrh);
}
// Same record and mapper as SelectPrh; only the table differs, as AZ uses the PZ_ column names.
void TDmDocs::SelectRePr(int32_t DocN, Prihod_1& RecZ) {
  readHeader(*this, "SelectRePr", QStringLiteral("SELECT * FROM AZ z WHERE (z.PZ_N = %1)").arg(DocN), RecZ,
             &TDmDocs::FieldsToZagPrh);
}
void TDmDocs::SelectNkl(int32_t DocN, Naklad_1& RecZ) {
  readHeader(*this, "SelectNkl", QStringLiteral("SELECT * FROM NZ z WHERE (z.NZ_N = %1)").arg(DocN), RecZ,
             &TDmDocs::FieldsToZagNkl);
}
void TDmDocs::SelectVnk(int32_t DocN, Vdok_1& RecZ) {
  readHeader(*this, "SelectVnk", QStringLiteral("SELECT * FROM VZ z WHERE (z.VZ_N = %1)").arg(DocN), RecZ,
             &TDmDocs::FieldsToZagVnk);
}
// Looks the invoice up by NZ_DOP_SF_N instead of its own number. If several invoices hold the same
// NomSF, the first row fetched is returned.
void TDmDocs::SelectNklSF(int32_t NomSF, Naklad_1& RecZ) {
  readHeader(*this, "SelectNklSF", QStringLiteral("SELECT * FROM NZ z WHERE (z.NZ_DOP_SF_N = %1)").arg(NomSF), RecZ,
             &TDmDocs::FieldsToZagNkl);
}

// ---- family 2: header with lines ----

fb::Query* TDmDocs::SelectPrhItems(int32_t DocN) { return itemsQuery(*this, "SelectPrhItems", kPrh, DocN, nullptr); }
// The Trans variants see what T sees, including its own uncommitted changes. T must be active and
// outlive the caller's walk through the rows.
fb::Query* TDmDocs::SelectPrhItemsTrans(int32_t DocN, fb::Transaction& T) {
  return itemsQuery(*this, "SelectPrhItemsTrans", kPrh, DocN, &T);
}
fb::Query* TDmDocs::SelectRePrItems(int32_t DocN) {
  return itemsQuery(*this, "SelectRePrItems", kRePr, DocN, nullptr);
}
fb::Query* TDmDocs::SelectNklItems(int32_t DocN) { return itemsQuery(*this, "SelectNklItems", kNkl, DocN, nullptr); }
fb::Query* TDmDocs::SelectNklItemsTrans(int32_t DocN, fb::Transaction& T) {
  return itemsQuery(*this, "SelectNklItemsTrans", kNkl, DocN, &T);
}
fb::Query* TDmDocs::SelectVnkItems(int32_t DocN) { return itemsQuery(*this, "SelectVnkItems", kVnk, DocN, nullptr); }
// Reads many documents in one pass. The caller has to watch the document number to see where one
// ends and the next begins, and numbers without lines do not show up.
fb::Query* TDmDocs::SelectPrhItemsRange(int32_t DocB, int32_t DocE) {
  return itemsRangeQuery(*this, "SelectPrhItemsRange", kPrh, DocB, DocE);
}
fb::Query* TDmDocs::SelectNklItemsRange(int32_t DocB, int32_t DocE) {
  return itemsRangeQuery(*this, "SelectNklItemsRange", kNkl, DocB, DocE);
}
fb::Query* TDmDocs::SelectVnkItemsRange(int32_t DocB, int32_t DocE) {
  return itemsRangeQuery(*this, "SelectVnkItemsRange", kVnk, DocB, DocE);
}

// ---- family 3: line counts ----

int32_t TDmDocs::SelectPrhRowCount(int32_t ID) {
  // Takes the document's ID, which its lines carry, and not the number used by the header reads. A
  // document without lines counts 0.
  return readInt(*this, "SelectPrhRowCount", QStringLiteral("SELECT COUNT(t.ID) AS RCOUNT FROM PT t WHERE (t.ID = %1)").arg(ID),
                 QStringLiteral("RCOUNT"));
}
int32_t TDmDocs::SelectNklRowCount(int32_t ID) {
  return readInt(*this, "SelectNklRowCount", QStringLiteral("SELECT COUNT(t.ID) AS RCOUNT FROM NT t WHERE (t.ID = %1)").arg(ID),
                 QStringLiteral("RCOUNT"));
}
int32_t TDmDocs::SelectVnkRowCount(int32_t ID) {
  return readInt(*this, "SelectVnkRowCount", QStringLiteral("SELECT COUNT(t.ID) AS RCOUNT FROM VT t WHERE (t.ID = %1)").arg(ID),
                 QStringLiteral("RCOUNT"));
}

// ---- family 4: header rewrites ----

void TDmDocs::UpdatePrh(const Prihod_1& RecZ) {
  rewriteHeader<Prihod_1>(*this, "UpdatePrh", kPrh, prhColumns(), RecZ, &TDmDocs::PrhZagToParams);
}
void TDmDocs::UpdateRePr(const Prihod_1& RecZ) {
  // The column list and parameter function of receipts are reused; kRePr alone directs the update
  // to AZ.
  rewriteHeader<Prihod_1>(*this, "UpdateRePr", kRePr, prhColumns(), RecZ, &TDmDocs::PrhZagToParams);
}
void TDmDocs::UpdateNkl(const Naklad_1& RecZ) {
  // nklUpdateParams stands in for NklZagToParams, which takes one argument more than the functions
  // of the other kinds.
  rewriteHeader<Naklad_1>(*this, "UpdateNkl", kNkl, nklColumns(), RecZ, &nklUpdateParams);
}
void TDmDocs::UpdateVnk(const Vdok_1& RecZ) {
  rewriteHeader<Vdok_1>(*this, "UpdateVnk", kVnk, vnkColumns(), RecZ, &TDmDocs::VnkZagToParams);
}

// ---- family 5: totals ----

void TDmDocs::UpdatePrhSum(int32_t DocNom, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                            bool FlagCommit) {
  // The values are passed by position, so their order must stay cen, sum, cz, czg as in
  // TRecItogSum. A swap would still compile, since all four are doubles.
  updateTotals(*this, "UpdatePrhSum", kPrh, DocNom, {docs_cen, docs_sum, docs_cz, docs_czg}, FlagCommit);
}
void TDmDocs::UpdateRePrSum(int32_t DocNom, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                             bool FlagCommit) {
  updateTotals(*this, "UpdateRePrSum", kRePr, DocNom, {docs_cen, docs_sum, docs_cz, docs_czg}, FlagCommit);
}
void TDmDocs::UpdateNklSum(int32_t DocNom, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                            bool FlagCommit) {
  updateTotals(*this, "UpdateNklSum", kNkl, DocNom, {docs_cen, docs_sum, docs_cz, docs_czg}, FlagCommit);
}
void TDmDocs::UpdateVnkSum(int32_t DocNom, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                            bool FlagCommit) {
  updateTotals(*this, "UpdateVnkSum", kVnk, DocNom, {docs_cen, docs_sum, docs_cz, docs_czg}, FlagCommit);
}

// ---- families 6 to 8 ----

void TDmDocs::DeletePrh(int32_t Nom) { deleteOne(*this, "DeletePrh", kPrh, Nom); }
// As with the other kinds, a caller that must know whether the document is gone has to read it
// again, because nothing is returned.
void TDmDocs::DeleteRePr(int32_t Nom) { deleteOne(*this, "DeleteRePr", kRePr, Nom); }
void TDmDocs::DeleteNkl(int32_t Nom) { deleteOne(*this, "DeleteNkl", kNkl, Nom); }
void TDmDocs::DeleteVnk(int32_t Nom) { deleteOne(*this, "DeleteVnk", kVnk, Nom); }
void TDmDocs::DeletePrhByDate(TDateTime Dat) { deleteByDate(*this, "DeletePrhByDate", kPrh, Dat); }
void TDmDocs::DeleteRePrByDate(TDateTime Dat) { deleteByDate(*this, "DeleteRePrByDate", kRePr, Dat); }
void TDmDocs::DeleteNklByDate(TDateTime Dat) { deleteByDate(*this, "DeleteNklByDate", kNkl, Dat); }
void TDmDocs::DeleteVnkByDate(TDateTime Dat) { deleteByDate(*this, "DeleteVnkByDate", kVnk, Dat); }
// Gives the highest stored number. It does not touch the generators, so it can differ from the
// last number handed out.
int32_t TDmDocs::SelectMaxNomPrh() { return maxNom(*this, "SelectMaxNomPrh", kPrh); }
int32_t TDmDocs::SelectMaxNomRePr() { return maxNom(*this, "SelectMaxNomRePr", kRePr); }
int32_t TDmDocs::SelectMaxNomNkl() { return maxNom(*this, "SelectMaxNomNkl", kNkl); }
int32_t TDmDocs::SelectMaxNomVnk() { return maxNom(*this, "SelectMaxNomVnk", kVnk); }

// ---- family 9: one header column ----

namespace {
// These three make the bind step of updateHeaderColumn. Each captures its value by copy, so the
// returned function does not depend on the argument still being alive. The parameter name must
// match the NEW_VAL in the update text.
auto asInt(int32_t v) {
  return [v](fb::Query& q) { q.setInt(QStringLiteral("NEW_VAL"), v); };
}
auto asText(const QString& v) {
  return [v](fb::Query& q) { q.setText(QStringLiteral("NEW_VAL"), v); };
}
auto asStamp(TDateTime v) {
  return [v](fb::Query& q) { q.setTimestamp(QStringLiteral("NEW_VAL"), v); };
}
}  // namespace

void TDmDocs::UpdatePrhLong(const QString& FieldID, int32_t DocNom, int32_t NewVal) {
  // The accepted keys are listed per kind and per value type: a key known to the string or date
  // updater is unknown here and changes nothing.
  updateHeaderColumn(*this, "UpdatePrhLong", kPrh,
                     columnFor(FieldID, {{"prov", "PZ_PROV"}, {"dop_sf_n", "PZ_DOP_SF_N"}, {"dop_nk_n", "PZ_DOP_NK_N"}}),
                     DocNom, asInt(NewVal));
}
void TDmDocs::UpdatePrhString(const QString& FieldID, int32_t DocNom, const QString& NewVal) {
  updateHeaderColumn(*this, "UpdatePrhString", kPrh, columnFor(FieldID, {{"prim", "PZ_PRIM"}}), DocNom, asText(NewVal));
}
void TDmDocs::UpdatePrhDate(const QString& FieldID, int32_t DocNom, TDateTime NewVal) {
  // The full timestamp is stored, date and time of day together.
  updateHeaderColumn(*this, "UpdatePrhDate", kPrh, columnFor(FieldID, {{"sf_time", "PZ_SF_TIME"}, {"ptime", "PZ_PTIME"}}),
                     DocNom, asStamp(NewVal));
}

void TDmDocs::UpdateNklLong(const QString& FieldID, int32_t DocNom, int32_t NewVal) {
  // The spelling of the keys is mixed and has to be matched exactly: ICar1 is found, icar1 is not.
  // A new key needs its entry here before a caller can use it.
  updateHeaderColumn(*this, "UpdateNklLong", kNkl,
                     columnFor(FieldID, {{"code_tt", "NZ_CODE_TT"},
                                         {"prov", "NZ_PROV"},
                                         {"fprint", "NZ_FPRINT"},
                                         {"dop_sf_n", "NZ_DOP_SF_N"},
                                         {"flag5", "NZ_FLAG5"},
                                         {"car_code", "NZ_CAR_CODE"},
                                         {"ICar1", "NZ_ICAR1"},
                                         {"st_1", "NZ_ST_1"},
                                         {"st_2", "NZ_ST_2"},
                                         {"st_3", "NZ_ST_3"},
                                         {"n_day", "NZ_N_DAY"},
                                         {"StatusR", "NZ_STATUSR"},
                                         {"StatusD", "NZ_STATUSD"},
                                         {"box_count", "NZ_BOX_COUNT"},
                                         {"CellCode", "NZ_CELLCODE"},
                                         {"car_nom", "NZ_CAR_NOM"}}),
                     DocNom, asInt(NewVal));
}
void TDmDocs::UpdateNklString(const QString& FieldID, int32_t DocNom, const QString& NewVal) {
  updateHeaderColumn(*this, "UpdateNklString", kNkl,
                     columnFor(FieldID, {{"prim", "NZ_PRIM"}, {"prim2", "NZ_PRIM2"}, {"prim3", "NZ_PRIM3"}}), DocNom,
                     asText(NewVal));
}
void TDmDocs::UpdateNklDate(const QString& FieldID, int32_t DocNom, TDateTime NewVal) {
  // DatR, LastPrintTime and the others follow the same exact spelling. The document date NZ_DAT is
  // not among the columns that can be changed this way.
  updateHeaderColumn(*this, "UpdateNklDate", kNkl,
                     columnFor(FieldID, {{"LastPrintTime", "NZ_LASTPRINTTIME"},
                                         {"ptime", "NZ_PTIME"},
                                         {"sf_time", "NZ_SF_TIME"},
                                         {"DatR", "NZ_DATR"},
                                         {"tst_1", "NZ_TST_1"},
                                         {"tst_2", "NZ_TST_2"},
                                         {"tst_3", "NZ_TST_3"},
                                         {"ppc_time2", "NZ_PPC_TIME2"}}),
                     DocNom, asStamp(NewVal));
}
void TDmDocs::UpdateNklDouble(const QString& FieldID, int32_t DocNom, double NewVal) {
  // Changes one of the four totals and leaves the other three. It commits at once, while
  // UpdateNklSum lets the caller choose.
  updateHeaderColumn(*this, "UpdateNklDouble", kNkl, columnFor(FieldID, {{"docs_cen", "DOCS_CEN"}}), DocNom,
                     [NewVal](fb::Query& q) { q.setDouble(QStringLiteral("NEW_VAL"), NewVal); });
}

void TDmDocs::UpdateVnkLong(const QString& FieldID, int32_t DocNom, int32_t NewVal) {
  updateHeaderColumn(*this, "UpdateVnkLong", kVnk, columnFor(FieldID, {{"prov", "VZ_PROV"}, {"oper", "VZ_OPER"}}), DocNom,
                     asInt(NewVal));
}
void TDmDocs::UpdateVnkString(const QString& FieldID, int32_t DocNom, const QString& NewVal) {
  updateHeaderColumn(*this, "UpdateVnkString", kVnk, columnFor(FieldID, {{"prim", "VZ_PRIM"}}), DocNom, asText(NewVal));
}
void TDmDocs::UpdateVnkDate(const QString& FieldID, int32_t DocNom, TDateTime NewVal) {
  // Transfers are the one kind whose date can be changed by key. A new VZ_DAT also decides whether
  // DeleteVnkByDate takes the document.
  updateHeaderColumn(*this, "UpdateVnkDate", kVnk, columnFor(FieldID, {{"dat", "VZ_DAT"}, {"s_time", "VZ_S_TIME"}}),
                     DocNom, asStamp(NewVal));
}

// ---- family 10: one line column ----

void TDmDocs::UpdatePrhTlLong(const QString& FieldID, int32_t Model, int32_t NewVal) {
  // Receipts pass false, so lines that hold no value yet are filled too.
  updateLineLong(*this, "UpdatePrhTlLong", kPrh, FieldID, Model, NewVal, false);
}
void TDmDocs::UpdateRePrTlLong(const QString& FieldID, int32_t Model, int32_t NewVal) {
  // With true, as for invoices and transfers below, only lines holding another value are written;
  // those with NULL stay as they are.
  updateLineLong(*this, "UpdateRePrTlLong", kRePr, FieldID, Model, NewVal, true);
}
void TDmDocs::UpdateNklTlLong(const QString& FieldID, int32_t Model, int32_t NewVal) {
  updateLineLong(*this, "UpdateNklTlLong", kNkl, FieldID, Model, NewVal, true);
}
void TDmDocs::UpdateVnkTlLong(const QString& FieldID, int32_t Model, int32_t NewVal) {
  updateLineLong(*this, "UpdateVnkTlLong", kVnk, FieldID, Model, NewVal, true);
}
// The four text updaters share QuerySave11 and leave the commit to the owner of T.
void TDmDocs::UpdatePrhTlString(const QString& FieldID, int32_t Model, const QString& NewVal, fb::Transaction& T) {
  updateLineText(*this, "UpdatePrhTlString", kPrh, FieldID, Model, NewVal, T);
}
void TDmDocs::UpdateRePrTlString(const QString& FieldID, int32_t Model, const QString& NewVal, fb::Transaction& T) {
  updateLineText(*this, "UpdateRePrTlString", kRePr, FieldID, Model, NewVal, T);
}
void TDmDocs::UpdateNklTlString(const QString& FieldID, int32_t Model, const QString& NewVal, fb::Transaction& T) {
  updateLineText(*this, "UpdateNklTlString", kNkl, FieldID, Model, NewVal, T);
}
void TDmDocs::UpdateVnkTlString(const QString& FieldID, int32_t Model, const QString& NewVal, fb::Transaction& T) {
  updateLineText(*this, "UpdateVnkTlString", kVnk, FieldID, Model, NewVal, T);
}

// ---- invoice reads ----

namespace {
// Reads one value of one row inside T. The neutral value is returned both when there is no row and
// when the read fails, so the caller cannot tell these cases apart.
template <class R, class F>
R readInTrans(TDmDocs& dm, const char* method, fb::Transaction& T, const QString& sql, R neutral, F take) {
  R v = neutral;
  dm.guardedVoid(method, [&] {
    fb::Query& q = dm.QueryLoad100;
    TDataModCore::resetQuery(q);
    q.setTransaction(&T);
    q.addLine(sql);
    q.open();
    if (!q.eof()) v = take(q);
  });
  // False because the transaction belongs to the caller; the reads that call ConnectDB themselves
  // pass true.
  finishRead(dm.QueryLoad100, false);
  return v;
}

// Collects the group codes of an invoice's lines as a bit set. With ownTrans false the query must
// already be bound to the caller's transaction.
TDataModCore::TGrSet readGrSet(TDmDocs& dm, const char* method, fb::Query& q, int32_t ID, bool ownTrans) {
  TDataModCore::TGrSet set{};
  dm.guardedVoid(method, [&] {
    if (ownTrans) dm.ConnectDB();
    TDataModCore::resetQuery(q);
    // DISTINCT gives one row per group however many lines share it.
    q.addLine(QStringLiteral("SELECT DISTINCT t.S FROM NZ z, NT t WHERE (z.NZ_ID = %1)AND(z.NZ_ID = t.ID)").arg(ID));
    q.open();
    for (; !q.eof(); q.next()) {
      const int64_t s = q.asInt64(QStringLiteral("S"));
      if (s > 255) break;  // no group can have that code: the rest is not read
      // Code s goes to bit s % 8 of byte s / 8: code 19 sets bit 3 of byte 2, which is the value
      // 8. The highest code, 207, is bit 7 of byte 25. Negative codes and 208 to 255 are skipped
      // while the read goes on.
      if (s >= 0 && s <= 207) set[static_cast<size_t>(s / 8)] |= static_cast<uint8_t>(1u << (s % 8));
    }
  });
  finishRead(q, ownTrans);
  return set;
}
}  // namespace

TDateTime TDmDocs::SelectNklDatTrans(int32_t DocN, fb::Transaction& T) {
  // A date of 0.0 means that the number was not found or the read failed.
  return readInTrans<TDateTime>(*this, "SelectNklDatTrans", T,
                                QStringLiteral("SELECT z.NZ_DAT FROM NZ z WHERE z.NZ_N = %1").arg(DocN), 0.0,
                                [](fb::Query& q) { return q.asDateTime(QStringLiteral("NZ_DAT")); });
}

int32_t TDmDocs::SelectNklTypeTrans(int32_t DocN, fb::Transaction& T) {
  // The type is the NZ_PROV column. A stored 0 looks the same as a missing invoice.
  return readInTrans<int32_t>(*this, "SelectNklTypeTrans", T,
                              QStringLiteral("SELECT z.NZ_PROV FROM NZ z WHERE z.NZ_N = %1").arg(DocN), 0,
                              [](fb::Query& q) { return q.asInt(QStringLiteral("NZ_PROV")); });
}

TDataModCore::TGrSet TDmDocs::SelectNklGrSet(int32_t ID) { return readGrSet(*this, "SelectNklGrSet", QueryLoad8, ID, true); }

// Reads the group sets of many invoices with one query, keyed by invoice ID, not number. Both ends
// of the range are included.
std::map<int32_t, TDataModCore::TGrSet> TDmDocs::SelectNklGrSetRange(int32_t IdB, int32_t IdE) {
  std::map<int32_t, TGrSet> sets;
  readRows("SelectNklGrSetRange", QueryLoad8, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT DISTINCT t.ID, t.S FROM NZ z, NT t "));
    q.addLine(QStringLiteral("WHERE (z.NZ_ID >= :ID_B)AND(z.NZ_ID <= :ID_E)AND(z.NZ_ID = t.ID)"));
    q.setInt(QStringLiteral("ID_B"), IdB);
    q.setInt(QStringLiteral("ID_E"), IdE);
  }, [&](fb::Query& q) {
    // The entry is made before the code is checked, so an invoice with only out-of-range codes has
    // an empty set. An invoice without lines has no entry at all, so callers should use find and
    // not expect each ID.
    TGrSet& set = sets[q.asInt(QStringLiteral("ID"))];
    // What the one-invoice read keeps: no group has a code past 207.
    const int64_t s = q.asInt64(QStringLiteral("S"));
    if (s >= 0 && s <= 207) set[static_cast<size_t>(s / 8)] |= static_cast<uint8_t>(1u << (s % 8));
  });
  return sets;
}

TDataModCore::TGrSet TDmDocs::SelectNklGrSetTrans(int32_t ID, fb::Transaction& T) {
  // readGrSet does not know T, so the query is bound to it here, before the read.
  QueryLoad100.setTransaction(&T);
  return readGrSet(*this, "SelectNklGrSetTrans", QueryLoad100, ID, false);
}

// Prepares, without opening, a read of one row with three counts: all lines of the invoice, and
// the lines whose group name contains the mark {1} or {2}. The caller opens it and takes RCOUNT,
// RCOUNT_1 and RCOUNT_2.
fb::Query* TDmDocs::SelectNklGrSet12(int32_t ID) {
  return guarded<fb::Query*>("SelectNklGrSet12", nullptr, [&] {
    ConnectDB();
    fb::Query& q = QueryLoad8;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT COUNT(*) AS RCOUNT, "));
    // The second argument fills both places marked %2. For mark 1 the text searches for '{1}' and
    // names the column RCOUNT_1. The closing brace matters: a name with {12} does not count for
    // mark 1. A line whose group bears both marks is counted in both columns.
    for (int mark = 1; mark <= 2; ++mark)
      q.addLine(QStringLiteral("       (SELECT COUNT(*) FROM NT t, LIST lst WHERE (t.ID = %1)AND(t.S = lst.LIST_KOD)AND"
                               "(lst.LIST_TYPE_ID = 19)AND(POSITION('{%2}' IN lst.LIST_NAME) > 0)) AS RCOUNT_%2")
                    .arg(ID)
                    .arg(mark) +
                (mark == 1 ? QStringLiteral(", ") : QStringLiteral(" ")));
    // An aggregate without GROUP BY returns its row even for an invoice with no lines, with zero
    // counts.
    q.addLine(QStringLiteral("FROM NT t1 WHERE t1.ID = %1 ").arg(ID));
    return &q;
  });
}

// Adds up KMP2, VOL and cost over the lines, each multiplied by the quantity KOL. The results are
// zeroed first, so an invoice without lines gives three zeros.
void TDmDocs::SelectNklSumGV(int32_t ID, double& SumG, double& SumV, double& SumCost) {
  SumG = SumV = SumCost = 0;
  const Globals& g = globals();
  const bool varnet = g.ConfigCode == QLatin1String("Varnet");
  guardedVoid("SelectNklSumGV", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad8;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT z.NZ_ID, t.ID, t.KOL, t.KMP2, t.VOL, t.CZ, t.CZG, t.S FROM NZ z, NT t "));
    q.addLine(QStringLiteral("WHERE (z.NZ_ID = %1)AND(z.NZ_ID = t.ID)").arg(ID));
    q.open();
    const double proc = StoreReal48(g.TessorProc);
    for (; !q.eof(); q.next()) {
      const double kol = StoreReal48(q.asDouble(QStringLiteral("KOL")));
      // The sum is passed through StoreReal48 after each line. Adding in double and converting
      // once at the end could give other last digits.
      SumG = StoreReal48(SumG + kol * q.asDouble(QStringLiteral("KMP2")));
      SumV = StoreReal48(SumV + kol * q.asDouble(QStringLiteral("VOL")));
      // The usual cost of a line is KOL times CZG; one configuration replaces it for a certain
      // cluster of groups.
      double value = kol * q.asDouble(QStringLiteral("CZG"));
      if (varnet) {
        const int32_t s = q.asInt(QStringLiteral("S"));
        // The code is checked before its parent is looked up. The exception ends the read, and the
        // sums keep what was added up to that point.
        if (s < 1 || s > kListEntries) throw fb::Error(QStringLiteral("Группа товара %1 вне диапазона").arg(s));
        // Groups under the configured parent are valued at CZ plus a percentage: with KOL 2, CZ 50
        // and proc 10 the line costs 2 * 50 * 1.1 = 110, and CZG is not used.
        if (GroupLongNamesAndParents().parentCode(s) == g.TessorClusterCode)
          value = kol * q.asDouble(QStringLiteral("CZ")) * ((proc + 100) / 100);
      }
      SumCost = StoreReal48(SumCost + value);
    }
  });
  finishRead(QueryLoad8, true);
}

// Totals the lines of an invoice, or of one SEK value only. The outputs are cleared before the
// read, so a failure at the start leaves zeros.
void TDmDocs::SelectNklItog(int32_t ID, int32_t SelSek, double& ItKol, double& ItMip2, int32_t& ItRowCount) {
  ItKol = ItMip2 = 0;
  ItRowCount = 0;
  guardedVoid("SelectNklItog", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad8;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT z.NZ_ID, t.ID, t.KOL, t.KMP2 FROM NZ z, NT t "));
    q.addLine(QStringLiteral("WHERE (z.NZ_ID = %1)AND(z.NZ_ID = t.ID)").arg(ID));
    // A SelSek of 0 or below means no filter and takes all lines.
    if (SelSek > 0) q.addLine(QStringLiteral("     AND(t.SEK = %1)").arg(SelSek));
    q.open();
    for (; !q.eof(); q.next()) {
      const double kol = q.asDouble(QStringLiteral("KOL"));
      // Two lines with KOL 3 and KMP2 2, and KOL 5 and KMP2 1, give ItKol 8, ItMip2 11 and
      // ItRowCount 2. The sums stay plain doubles here, without the StoreReal48 steps of
      // SelectNklSumGV.
      ItKol += kol;
      ItMip2 += kol * q.asDouble(QStringLiteral("KMP2"));
      ++ItRowCount;
    }
  });
  finishRead(QueryLoad8, true);
}

}  // namespace lmw
