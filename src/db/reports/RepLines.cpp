// Report rows of document lines with their headers: sales and receipts of a
// period with the report filters, goods movement, and one document's lines.
#include "db/dm/Reports.h"
#include "db/docs/DocMappers.h"
#include "db/reports/RepSql.h"

namespace lmw {

using namespace repsql;
using TGrSet = TDataModCore::TGrSet;

namespace {

// The options of the line reports past the fixed conditions.
struct LineFilter {
  // -1 switches off KodProv, SelSek and KodPst, while SelOrg is off at 1000.
  int32_t KodProv, SelOrg, SelSek, KodPst;
  QString SelName, SelNameNot;
  // The sets and the model list are pointers to the caller's arguments, so a LineFilter must not
  // outlive the call that fills it. The fields are filled by position: swapping two of the same
  // type still compiles.
  const TGrSet* GrSet;
  const TGrSet* NotGrSet;
  bool FlagRightGr, FlagReturn;
  const QStringList* ListSelModel;
};

// Writes the text of the conditions; bindLineFilter sets their values and must repeat the same
// tests, or a placeholder is left without a value. p is the prefix of the header's columns: NZ_
// makes z.NZ_PROV. The conditions written here start with AND, so the WHERE has to be open
// already.
void addLineFilter(TDmReports& dm, fb::Query& q, const char* p, const LineFilter& f) {
  const QString z = QString::fromLatin1(p);
  if (f.KodProv != -1) q.addLine(QStringLiteral(" AND (z.%1PROV = :KODPROV)").arg(z));
  if (f.SelOrg != 1000) q.addLine(QStringLiteral(" AND (z.%1ORG_CODE = :SELORG)").arg(z));
  if (!f.SelName.isEmpty()) q.addLine(QStringLiteral(" AND (t.NAME LIKE :SELNAME)"));
  if (!f.SelNameNot.isEmpty()) q.addLine(QStringLiteral(" AND (not (t.NAME LIKE :SELNAMENOT))"));
  if (f.KodPst != -1) q.addLine(QStringLiteral(" AND (t.PST = :KODPST)"));
  if (f.SelSek != -1) q.addLine(QStringLiteral(" AND (t.SEK = :SELSEK)"));
  if (f.FlagReturn) q.addLine(QStringLiteral(" AND (t.KOL < 0)"));
  // inList brings its own brackets, while deniedGroups below gives a bare list that is bracketed
  // here. An empty list adds no condition, so an empty set means all groups rather than none.
  const QString in = inList(*f.GrSet);
  if (!in.isEmpty()) q.addLine(QStringLiteral(" AND (t.S IN %1)").arg(in));
  const QString notIn = inList(*f.NotGrSet);
  if (!notIn.isEmpty()) q.addLine(QStringLiteral(" AND (t.S NOT IN %1)").arg(notIn));
  // The operator's denied groups are taken out on top of the chosen ones: a group that is both
  // chosen and denied gives no lines. A line with a null S fails a NOT IN as well.
  if (f.FlagRightGr && !dm.OperAllGroups) {
    const QString denied = deniedGroups(dm.OperDeniedGroups);
    if (!denied.isEmpty()) q.addLine(QStringLiteral(" AND (t.S NOT IN (%1))").arg(denied));
  }
  const QString models = modelCondition(f.ListSelModel);
  if (!models.isEmpty()) q.addLine(models);
}

// Call it once the text is complete, ORDER BY included. Groups and models are written into the
// text and are not bound here.
void bindLineFilter(fb::Query& q, const LineFilter& f) {
  if (f.KodProv != -1) q.setInt(QStringLiteral("KODPROV"), f.KodProv);
  if (f.SelOrg != 1000) q.setInt(QStringLiteral("SELORG"), f.SelOrg);
  // The value is sought anywhere in the name: abc is bound as %abc%. A % or _ typed in the filter
  // keeps its LIKE meaning.
  if (!f.SelName.isEmpty()) q.setText(QStringLiteral("SELNAME"), QStringLiteral("%") + f.SelName + QStringLiteral("%"));
  if (!f.SelNameNot.isEmpty())
    q.setText(QStringLiteral("SELNAMENOT"), QStringLiteral("%") + f.SelNameNot + QStringLiteral("%"));
  if (f.KodPst != -1) q.setInt(QStringLiteral("KODPST"), f.KodPst);
  if (f.SelSek != -1) q.setInt(QStringLiteral("SELSEK"), f.SelSek);
}

// The end is excluded: 1 March to 1 April takes in the whole of 31 March, whatever the time of
// day, and periods set end to end count no document twice.
void addPeriod(fb::Query& q, const QString& column) {
  q.addLine(QStringLiteral(" AND (z.%1 >= :DATB)").arg(column));
  q.addLine(QStringLiteral(" AND (z.%1 < :DATE)").arg(column));
}

void bindPeriod(fb::Query& q, TDateTime DatB, TDateTime DatE) {
  q.setTimestamp(QStringLiteral("DATB"), DatB);
  q.setTimestamp(QStringLiteral("DATE"), DatE);
}

// Movement filters: the partner, account, section, model and groups.
void addMoveFilter(fb::Query& q, const QString& partnerLine, int32_t Partner, int32_t H, int32_t SelSek,
                   int32_t NN, const TGrSet& GrSet, const char* p) {
  // The caller gives the whole partner condition because the column differs: NZ_KOD for sales,
  // PZ_K_P for receipts. The parameter in that line must be the partnerParam later given to
  // bindMoveFilter.
  if (Partner != -1) q.addLine(partnerLine);
  if (H != -1) q.addLine(QStringLiteral(" AND (z.%1H = :H)").arg(QLatin1String(p)));
  if (SelSek != -1) q.addLine(QStringLiteral(" AND (t.SEK = :SELSEK)"));
  if (NN != -1) q.addLine(QStringLiteral(" AND (t.NN = :NN)"));
  const QString in = inList(GrSet);
  if (!in.isEmpty()) q.addLine(QStringLiteral(" AND (t.S IN %1)").arg(in));
}

void bindMoveFilter(fb::Query& q, const QString& partnerParam, int32_t Partner, int32_t H, int32_t SelSek,
                    int32_t NN) {
  if (Partner != -1) q.setInt(partnerParam, Partner);
  if (H != -1) q.setInt(QStringLiteral("H"), H);
  if (SelSek != -1) q.setInt(QStringLiteral("SELSEK"), SelSek);
  if (NN != -1) q.setInt(QStringLiteral("NN"), NN);
}

}  // namespace

fb::Query* TDmReports::SelectRepNklNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                       int32_t SelSek, int32_t KodPst, const QString& SelName,
                                       const QString& SelNameNot, const TGrSet& GrSet, const TGrSet& NotGrSet,
                                       bool FlagRightGr, bool FlagReturn, const QStringList* ListSelModel,
                                       bool FlagSortN, bool FUseDD) {
  const LineFilter f{KodProv, SelOrg, SelSek, KodPst, SelName, SelNameNot, &GrSet, &NotGrSet,
                     FlagRightGr, FlagReturn, ListSelModel};
  return prepared("SelectRepNklNoBuf", QueryLoad10, [&](fb::Query& q) {
    // addPosted follows selectFrom at once, since the conditions after it begin with AND.
    selectFrom(q, nklFull(), tlFull() + QStringLiteral(", t.PRIM "), QStringLiteral("FROM NZ z, NT t "));
    addPosted(q, "NZ_");
    // FUseDD measures the period by NZ_DATR in place of NZ_DAT.
    addPeriod(q, FUseDD ? QStringLiteral("NZ_DATR") : QStringLiteral("NZ_DAT"));
    addLineFilter(*this, q, "NZ_", f);
    // The sort has to follow the last condition. Without FlagSortN the order of the rows is up to
    // the server.
    if (FlagSortN) q.addLine(QStringLiteral(" ORDER BY z.NZ_N "));
    bindPeriod(q, DatB, DatE);
    bindLineFilter(q, f);
  });
}

fb::Query* TDmReports::SelectRepNklMinNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                          int32_t SelSek, int32_t KodPst, const QString& SelName,
                                          const QString& SelNameNot, const TGrSet& GrSet, const TGrSet& NotGrSet,
                                          bool FlagRightGr, bool FlagReturn, const QStringList* ListSelModel) {
  const LineFilter f{KodProv, SelOrg, SelSek, KodPst, SelName, SelNameNot, &GrSet, &NotGrSet,
                     FlagRightGr, FlagReturn, ListSelModel};
  return prepared("SelectRepNklMinNoBuf", QueryLoad10, [&](fb::Query& q) {
    // The lines carry just these columns, though the filters may still test others such as t.NAME
    // or t.SEK.
    selectFrom(q, nklFull(), QStringLiteral("t.ID, t.KOL, t.CEN, t.SUMM, t.CZ, t.CZG, t.S, t.KMP2, t.PNDS "), QStringLiteral("FROM NZ z, NT t "));
    addPosted(q, "NZ_");
    addPeriod(q, QStringLiteral("NZ_DAT"));
    addLineFilter(*this, q, "NZ_", f);
    bindPeriod(q, DatB, DatE);
    bindLineFilter(q, f);
  });
}

fb::Query* TDmReports::SelectRepPrhNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                       int32_t SelSek, int32_t KodPst, const QString& SelName, const TGrSet& GrSet,
                                       const TGrSet& NotGrSet, bool FlagRightGr, bool FlagReturn,
                                       const QStringList* ListSelModel) {
  // Receipts have no excluding name filter: the empty QString takes its place and adds neither
  // text nor value.
  const LineFilter f{KodProv, SelOrg, SelSek, KodPst, SelName, QString(), &GrSet, &NotGrSet,
                     FlagRightGr, FlagReturn, ListSelModel};
  return prepared("SelectRepPrhNoBuf", QueryLoad10, [&](fb::Query& q) {
    selectFrom(q, prhFull(), tlFull(), QStringLiteral("FROM PZ z, PT t "));
    addPosted(q, "PZ_");
    addPeriod(q, QStringLiteral("PZ_DAT"));
    addLineFilter(*this, q, "PZ_", f);
    bindPeriod(q, DatB, DatE);
    bindLineFilter(q, f);
  });
}

namespace {
fb::Query* nklForMove(TDmReports& dm, const char* method, bool slimHeader, int32_t NN, int32_t H, int32_t Kod,
                      int32_t SelSek, const TGrSet& GrSet) {
  // No period is set, so the rows run over the whole history of posted invoices that pass the
  // filters. slimHeader changes the header's columns alone; the lines are slim in both cases.
  return dm.prepared(method, dm.QueryLoad10, [&](fb::Query& q) {
    selectFrom(q, slimHeader ? nklSlim() : nklFull(), tlSlim(), QStringLiteral("FROM NZ z, NT t "));
    addPosted(q, "NZ_");
    addMoveFilter(q, QStringLiteral(" AND (z.NZ_KOD = :KOD)"), Kod, H, SelSek, NN, GrSet, "NZ_");
    bindMoveFilter(q, QStringLiteral("KOD"), Kod, H, SelSek, NN);
  });
}
}  // namespace

fb::Query* TDmReports::SelectRepNklForMoveNoBuf(int32_t NN, int32_t H, int32_t Kod, int32_t SelSek,
                                              const TGrSet& GrSet) {
  return nklForMove(*this, "SelectRepNklForMoveNoBuf", false, NN, H, Kod, SelSek, GrSet);
}

fb::Query* TDmReports::SelectRepNklForMoveDadezNoBuf(int32_t NN, int32_t H, int32_t Kod, int32_t SelSek,
                                                   const TGrSet& GrSet) {
  return nklForMove(*this, "SelectRepNklForMoveDadezNoBuf", true, NN, H, Kod, SelSek, GrSet);
}

fb::Query* TDmReports::SelectRepNklDadezNoBuf(TDateTime DatE) {
  return prepared("SelectRepNklDadezNoBuf", QueryLoad10, [&](fb::Query& q) {
    selectFrom(q, nklSlim(), tlSlim(), QStringLiteral("FROM NZ z, NT t "));
    addPosted(q, "NZ_");
    // A DatE of -1 leaves the end open, while 0 would be taken as a real date. There is no lower
    // bound in either case.
    if (DatE != -1) {
      q.addLine(QStringLiteral(" AND (z.NZ_DAT < :DATE)"));
      q.setTimestamp(QStringLiteral("DATE"), DatE);
    }
  });
}

namespace {
// Receipts and revaluation acts share the header columns and the filters.
fb::Query* prhForMove(TDmReports& dm, const char* method, const char* from, bool ordered, int32_t NN, int32_t H,
                      int32_t K_P, int32_t SelSek, const TGrSet& GrSet) {
  return dm.prepared(method, dm.QueryLoad10, [&](fb::Query& q) {
    // AZ and ATL are read by the same column names as PZ and PT, PZ_ prefix included, so apart
    // from the sort the FROM text is all that tells a revaluation act from a receipt here.
    selectFrom(q, prhFull(), tlFull(), QLatin1String(from));
    addPosted(q, "PZ_");
    addMoveFilter(q, QStringLiteral(" AND (z.PZ_K_P = :K_P)"), K_P, H, SelSek, NN, GrSet, "PZ_");
    // The order goes by document; the lines of one document are not ordered among themselves.
    if (ordered) q.addLine(QStringLiteral(" ORDER BY z.PZ_ID "));
    bindMoveFilter(q, QStringLiteral("K_P"), K_P, H, SelSek, NN);
  });
}
}  // namespace

fb::Query* TDmReports::SelectRepPrhForMoveNoBuf(int32_t NN, int32_t H, int32_t K_P, int32_t SelSek,
                                              const TGrSet& GrSet) {
  return prhForMove(*this, "SelectRepPrhForMoveNoBuf", "FROM PZ z, PT t ", true, NN, H, K_P, SelSek, GrSet);
}

fb::Query* TDmReports::SelectRepRePrForMoveNoBuf(int32_t NN, int32_t H, int32_t K_P, int32_t SelSek,
                                               const TGrSet& GrSet) {
  return prhForMove(*this, "SelectRepRePrForMoveNoBuf", "FROM AZ z, ATL t ", false, NN, H, K_P, SelSek, GrSet);
}

fb::Query* TDmReports::SelectRepPrhForMoveNoBuf() {
  return prepared("SelectRepPrhForMoveNoBuf", QueryLoad10, [&](fb::Query& q) {
    selectFrom(q, prhFull(), tlFull(), QStringLiteral("FROM PZ z, PT t "));
    addPosted(q, "PZ_");
  });
}

// ---- One document's lines ----

fb::Query* TDataModCore::preparedIn(const char* method, fb::Query& q, fb::Transaction& T,
                                const std::function<void(fb::Query&)>& build) {
  // The caller's transaction is the caller's: a failed build only logs.
  try {
    // The query comes back with its text and values set but not opened, which is left to the
    // caller. On an exception the text built so far goes to the log, T is neither committed nor
    // rolled back, and the caller gets nullptr.
    resetQuery(q);
    q.setTransaction(&T);
    build(q);
    return &q;
  } catch (const std::exception& e) {
    noteError(method, e, q.sql());
    return nullptr;
  }
}

namespace {
// The document is a parameter: a register asking for the lines of every
// invoice in turn reuses one prepared statement instead of parsing a new
// text each time.
void addOneDocLines(fb::Query& q, const char* table, int32_t SelSek) {
  q.addLine(QStringLiteral("SELECT * FROM %1 t ").arg(QLatin1String(table)));
  q.addLine(QStringLiteral("WHERE (t.ID = :DOC_ID)"));
  if (SelSek != -1) q.addLine(QStringLiteral(" AND (t.SEK = :SELSEK)"));
}
// After the whole text: a change of the text clears the parameters.
void bindDocLines(fb::Query& q, int32_t ID, int32_t SelSek) {
  q.setInt(QStringLiteral("DOC_ID"), ID);
  if (SelSek != -1) q.setInt(QStringLiteral("SELSEK"), SelSek);
}

// The lines of the documents IdB..IdE with no order asked: the engine gives
// each document's lines as it gives them to the one-document read, in the
// order they are stored.
void addDocRangeLines(fb::Query& q, const char* table, int32_t SelSek) {
  // Both ends belong to the range, unlike the end of a period: 7 to 9 reads documents 7, 8 and 9,
  // and IdB above IdE gives no rows. Several documents come in one stream, so the reader tells
  // them apart by ID.
  q.addLine(QStringLiteral("SELECT * FROM %1 t ").arg(QLatin1String(table)));
  q.addLine(QStringLiteral("WHERE (t.ID >= :ID_B) AND (t.ID <= :ID_E)"));
  if (SelSek != -1) q.addLine(QStringLiteral(" AND (t.SEK = :SELSEK)"));
}
void bindDocRangeLines(fb::Query& q, int32_t IdB, int32_t IdE, int32_t SelSek) {
  q.setInt(QStringLiteral("ID_B"), IdB);
  q.setInt(QStringLiteral("ID_E"), IdE);
  if (SelSek != -1) q.setInt(QStringLiteral("SELSEK"), SelSek);
}

// Sales lines test the groups 1..200 one by one: group 0 is never a
// report group there.
void addNklGroups(fb::Query& q, const TGrSet& GrSet) {
  QStringList parts;
  // Bit k % 8 of byte k / 8 stands for group k: group 10 is bit 2 of byte 1. Groups 201 to 207
  // share byte 25 with group 200 and are ignored like group 0; a set holding nothing else gets 1 =
  // 0 and returns no lines.
  for (int k = 1; k <= 200; ++k)
    if ((GrSet[k / 8] >> (k % 8)) & 1) parts << QStringLiteral("( t.S = %1 )").arg(k);
  bool any = false;
  for (uint8_t b : GrSet) any = any || b != 0;
  // A set of group 0 alone keeps no line, as group 0 does not count in a
  // larger set, rather than leaving an empty disjunction that cannot run.
  if (any && parts.isEmpty()) parts << QStringLiteral("1 = 0");
  // The outer brackets are needed because AND binds tighter than OR; without them the second group
  // would bring in lines of other documents.
  if (any) q.addLine(QStringLiteral(" AND (") + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
}

// Takes the same arguments as addNklGroups so that periodLines can be given either one.
void addPrhGroups(fb::Query& q, const TGrSet& GrSet) {
  const QString in = inList(GrSet);
  if (!in.isEmpty()) q.addLine(QStringLiteral(" AND (t.S IN %1)").arg(in));
}
}  // namespace

// Runs on QueryLoad100 in the caller's transaction, while the overload without T uses QueryLoad7.
// Neither is the QueryLoad10 of the reports above, so a report can stay open while one document's
// lines are read. Asking for the next document takes over the query of the last.
fb::Query* TDmReports::SelectRepNklTl(int32_t ID, int32_t SelSek, const TGrSet& GrSet,
                                    const QStringList* ListSelModel, fb::Transaction& T) {
  return preparedIn("SelectRepNklTl", QueryLoad100, T, [&](fb::Query& q) {
    addOneDocLines(q, "NT", SelSek);
    addNklGroups(q, GrSet);
    const QString models = modelCondition(ListSelModel);
    if (!models.isEmpty()) q.addLine(models);
    bindDocLines(q, ID, SelSek);
  });
}

fb::Query* TDmReports::SelectRepNklTl(int32_t ID, int32_t SelSek, const TGrSet& GrSet) {
  return prepared("SelectRepNklTl", QueryLoad7, [&](fb::Query& q) {
    addOneDocLines(q, "NT", SelSek);
    addNklGroups(q, GrSet);
    bindDocLines(q, ID, SelSek);
  });
}

namespace {
// The text and parameters of both overloads of the range read.
void nklTlRange(fb::Query& q, int32_t IdB, int32_t IdE, int32_t SelSek, const TGrSet& GrSet,
                const QStringList* ListSelModel) {
  addDocRangeLines(q, "NT", SelSek);
  addNklGroups(q, GrSet);
  if (const QString models = modelCondition(ListSelModel); !models.isEmpty()) q.addLine(models);
  bindDocRangeLines(q, IdB, IdE, SelSek);
}
}  // namespace

fb::Query* TDmReports::SelectRepNklTlRange(int32_t IdB, int32_t IdE, int32_t SelSek, const TGrSet& GrSet,
                                         const QStringList* ListSelModel, fb::Transaction& T) {
  return preparedIn("SelectRepNklTlRange", QueryLoad100, T,
                    [&](fb::Query& q) { nklTlRange(q, IdB, IdE, SelSek, GrSet, ListSelModel); });
}

fb::Query* TDmReports::SelectRepNklTlRange(int32_t IdB, int32_t IdE, int32_t SelSek, const TGrSet& GrSet) {
  return prepared("SelectRepNklTlRange", QueryLoad7,
                  [&](fb::Query& q) { nklTlRange(q, IdB, IdE, SelSek, GrSet, nullptr); });
}

// Gives one row for each distinct section among the invoice's lines. ID is written into the text,
// so unlike SelectRepNklTl each invoice makes a new statement.
fb::Query* TDmReports::SelectNklSek(int32_t ID, fb::Transaction& T) {
  return preparedIn("SelectNklSek", QueryLoad100, T, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT DISTINCT t.SEK FROM NT t "));
    q.addLine(QStringLiteral("WHERE (t.ID = %1)").arg(ID));
  });
}

fb::Query* TDmReports::SelectRepPrhTlTrans(int32_t ID, int32_t SelSek, fb::Transaction& T) {
  // An empty set adds no group condition, so this overload reads the lines of all groups.
  return SelectRepPrhTlTrans(ID, SelSek, TGrSet{}, T);
}

fb::Query* TDmReports::SelectRepPrhTlTrans(int32_t ID, int32_t SelSek, const TGrSet& GrSet, fb::Transaction& T) {
  return preparedIn("SelectRepPrhTlTrans", QueryLoad100, T, [&](fb::Query& q) {
    addOneDocLines(q, "PT", SelSek);
    addPrhGroups(q, GrSet);
    bindDocLines(q, ID, SelSek);
  });
}

fb::Query* TDmReports::SelectRepPrhTlAllTrans(fb::Transaction& T, const TlColumnSet& Cols) {
  // The plan is that walk's: the receipts in their table's order, each
  // one's lines by their index, so the rows come as its statements gave them,
  // with no sort.
  // The walk reads a few of the line's columns: only those are fetched.
  return preparedIn("SelectRepPrhTlAllTrans", QueryLoad100, T, [&](fb::Query& q) {
    // An inner join: a receipt without lines gives no row. Neither PZ_F2, PZ_N nor the date is
    // tested, so lines of all receipts come, and picking among them is the caller's part.
    q.addLine(QStringLiteral("SELECT %1 FROM PZ z JOIN PT t ON (t.ID = z.PZ_ID) ").arg(Cols.selectList(QStringLiteral("t"))));
    // The plan ties the statement to the aliases z and t and to the index IND_PT_ID: if the index
    // is renamed or dropped, Firebird refuses the statement instead of choosing another way.
    q.addLine(QStringLiteral("PLAN JOIN (z NATURAL, t INDEX (IND_PT_ID)) "));
  });
}

namespace {
// The lines of the groups GrSet of the documents of a period, the headers'
// own conditions in `where`. No order: a nested read of each document's
// lines by their ID comes in the order the one-document statement gives
// them, and the caller keys them by document.
void periodLines(fb::Query& q, const char* tables, const char* where, void (*groups)(fb::Query&, const TGrSet&),
                 const TGrSet& GrSet, TDateTime DatB, TDateTime DatE) {
  // where has to hold the join of t.ID to the header and both period placeholders, since the dates
  // are bound every time. groups is called after it because its condition starts with AND.
  q.addLine(QStringLiteral("SELECT t.* FROM %1 ").arg(QLatin1String(tables)));
  q.addLine(QLatin1String(where));
  groups(q, GrSet);
  q.setTimestamp(QStringLiteral("DATB"), DatB);
  q.setTimestamp(QStringLiteral("DATE"), DatE);
}
}  // namespace

fb::Query* TDmReports::SelectRepNklPeriodTlNoBuf(TDateTime DatB, TDateTime DatE, const TGrSet& GrSet) {
  return prepared("SelectRepNklPeriodTlNoBuf", QueryLoad7, [&](fb::Query& q) {
    // Sales test both NZ_F1 and NZ_F2, while the receipts in SelectRepPrhPeriodTlTrans test PZ_F2
    // alone, so the two WHERE texts are not interchangeable beyond their prefixes.
    periodLines(q, "NZ z, NT t",
                "WHERE (z.NZ_F2 = 1) AND (z.NZ_F1 = 1) AND (z.NZ_N > 0) AND (z.NZ_DAT >= :DATB) AND (z.NZ_DAT < :DATE) "
                "AND (t.ID = z.NZ_ID)",
                addNklGroups, GrSet, DatB, DatE);
  });
}

fb::Query* TDmReports::SelectRepPrhPeriodTlTrans(TDateTime DatB, TDateTime DatE, const TGrSet& GrSet,
                                             fb::Transaction& T) {
  return preparedIn("SelectRepPrhPeriodTlTrans", QueryLoad100, T, [&](fb::Query& q) {
    periodLines(q, "PZ z, PT t",
                "WHERE (z.PZ_F2 = 1) AND (z.PZ_N > 0) AND (z.PZ_DAT >= :DATB) AND (z.PZ_DAT < :DATE) AND (t.ID = z.PZ_ID)",
                addPrhGroups, GrSet, DatB, DatE);
  });
}

fb::Query* TDmReports::SelectRepPrhTl(int32_t ID, int32_t SelSek) { return SelectRepPrhTl(ID, SelSek, TGrSet{}); }

fb::Query* TDmReports::SelectRepPrhTl(int32_t ID, int32_t SelSek, const TGrSet& GrSet) {
  return prepared("SelectRepPrhTl", QueryLoad7, [&](fb::Query& q) {
    addOneDocLines(q, "PT", SelSek);
    addPrhGroups(q, GrSet);
    bindDocLines(q, ID, SelSek);
  });
}

// Reads lines of all groups; to limit them the caller has to test S itself. It shares QueryLoad7
// with the one-document reads, so the two cannot be walked at the same time.
fb::Query* TDmReports::SelectRepPrhTlRange(int32_t IdB, int32_t IdE, int32_t SelSek) {
  return prepared("SelectRepPrhTlRange", QueryLoad7, [&](fb::Query& q) {
    addDocRangeLines(q, "PT", SelSek);
    bindDocRangeLines(q, IdB, IdE, SelSek);
  });
}

// The same selection as SelectRepPrhTlRange, read in the caller's transaction and on QueryLoad100.
fb::Query* TDmReports::SelectRepPrhTlRangeTrans(int32_t IdB, int32_t IdE, int32_t SelSek, fb::Transaction& T) {
  return preparedIn("SelectRepPrhTlRangeTrans", QueryLoad100, T, [&](fb::Query& q) {
    addDocRangeLines(q, "PT", SelSek);
    bindDocRangeLines(q, IdB, IdE, SelSek);
  });
}

}  // namespace lmw
