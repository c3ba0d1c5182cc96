// Money operations, internal transfers and revaluation acts for reports.
#include <algorithm>
#include <climits>
#include <stdexcept>

#include "db/dm/Reports.h"
#include "db/docs/DocMappers.h"
#include "db/reports/RepSql.h"

namespace lmw {

using namespace repsql;
using TGrSet = TDataModCore::TGrSet;

// ---- Money operations ----

fb::Query* TDmReports::SelectRepBalansNoBuf(TDateTime DatB, TDateTime DatE, int32_t SelOrg, int32_t CodeKl,
                                          int32_t CodeSh) {
  return prepared("SelectRepBalansNoBuf", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM BALANS b "));
    // The end date is applied in each call and opens the WHERE; the filters below are optional.
    // DatB 0, SelOrg 1000 and codes of -1 leave theirs out. Each test is repeated where the value
    // is set, and the two must change together.
    q.addLine(QStringLiteral("WHERE (b.BALANS_DAT < :DATE)"));
    if (SelOrg != 1000) q.addLine(QStringLiteral(" AND (b.BALANS_ORG_CODE = :SELORG)"));
    if (DatB != 0) q.addLine(QStringLiteral(" AND (b.BALANS_DAT >= :DATB)"));
    // A code is matched on either side of an operation, and one bound value serves both places in
    // the text. With CodeKl 5 and CodeSh 3 the rows are the operations between 5 and 3 in both
    // directions.
    if (CodeKl != -1) q.addLine(QStringLiteral(" AND ((b.BALANS_KODI = :CODEKL) OR (b.BALANS_KODP = :CODEKL))"));
    if (CodeSh != -1) q.addLine(QStringLiteral(" AND ((b.BALANS_KODI = :CODESH) OR (b.BALANS_KODP = :CODESH))"));
    q.setTimestamp(QStringLiteral("DATE"), DatE);
    if (SelOrg != 1000) q.setInt(QStringLiteral("SELORG"), SelOrg);
    if (DatB != 0) q.setTimestamp(QStringLiteral("DATB"), DatB);
    if (CodeKl != -1) q.setInt(QStringLiteral("CODEKL"), CodeKl);
    if (CodeSh != -1) q.setInt(QStringLiteral("CODESH"), CodeSh);
  });
}

fb::Query* TDmReports::SelectRepBalansAllNoBuf(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRepBalansAllNoBuf", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM BALANS b "));
    // A date of 0 leaves its end open. Both may be absent, so this true condition keeps the WHERE
    // valid and lets each date line start with AND.
    q.addLine(QStringLiteral("WHERE (1 = 1) "));
    if (DatB != 0) q.addLine(QStringLiteral(" AND (b.BALANS_DAT >= :_DATB)"));
    if (DatE != 0) q.addLine(QStringLiteral(" AND (b.BALANS_DAT < :_DATE)"));
    q.addLine(QStringLiteral("ORDER BY b.BALANS_DAT  "));
    if (DatB != 0) q.setTimestamp(QStringLiteral("_DATB"), DatB);
    if (DatE != 0) q.setTimestamp(QStringLiteral("_DATE"), DatE);
  });
}

fb::Query* TDmReports::SelectBalansRec(int32_t SelID) {
  return prepared("SelectBalansRec", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM BALANS b "));
    q.addLine(QStringLiteral("WHERE (b.BALANS_ID = %1)").arg(SelID));
  });
}

namespace {
double sumValue(TDmReports& dm, const char* method, const QString& select, const QString& where, const char* column) {
  // select must return the value under the name given as column. The read works on QueryLoad5, as
  // SelectRepVnkGr does, so these sums are not to be called while that query is being read.
  return dm.readValue<double>(method, dm.QueryLoad5, 0.0, [&](fb::Query& q) {
    q.addLine(select);
    q.addLine(where);
  }, [&](fb::Query& q) { return q.asDouble(QLatin1String(column)); });
}
}  // namespace

// The client is matched on BALANS_KODI; SelectBalansPSumPrh is the same sum with the code on
// BALANS_KODP. Swapping the two gives the flow in the other direction.
double TDmReports::SelectBalansPSumNkl(int32_t DocNom, int32_t CodeKl) {
  return sumValue(*this, "SelectBalansPSumNkl", QStringLiteral("SELECT SUM(b.BALANS_SUM) AS PSUM FROM BALANS b "),
                  QStringLiteral("WHERE (b.BALANS_DNOM = %1)AND(b.BALANS_KODI = %2)").arg(DocNom).arg(CodeKl), "PSUM");
}

std::map<int32_t, double> TDmReports::SelectBalansPSumInitDolg(int32_t CodeB, int32_t CodeE) {
  constexpr int64_t kInitDolgDoc = 10000000;
  // The range of the numbers keeps the read on the number's index.
  const auto doc = [](int32_t code) {
    // The sum is taken in 64 bits and cut to the int32 range, as code 2147483647 plus 10000000
    // would not fit. Client 42 gives document 10000042.
    return int32_t(std::clamp<int64_t>(kInitDolgDoc + code, INT32_MIN, INT32_MAX));
  };
  // Of the range's sums, those a client paid against its own opening debt.
  std::map<int32_t, double> paid;
  // The range also returns what one client paid on another's number, so the pair has to match:
  // with 42 to 44, the key (10000042, 42) is kept and (10000042, 43) is dropped. A client with no
  // such payment is absent from the map, not present with 0.
  for (const auto& [key, sum] : SelectBalansPSumNklRange(doc(CodeB), doc(CodeE)))
    if (int64_t(key.first) == kInitDolgDoc + key.second) paid.emplace(key.second, sum);
  return paid;
}

std::map<std::pair<int32_t, int32_t>, double> TDmReports::SelectBalansPSumNklRange(int32_t DocB, int32_t DocE) {
  std::map<std::pair<int32_t, int32_t>, double> paid;
  // One grouped read in place of a SelectBalansPSumNkl for each pair, with both ends of the range
  // included. A pair without payments has no entry. Rows with a null BALANS_KODI are left out, as
  // they have no client to be keyed by.
  readRows("SelectBalansPSumNklRange", QueryLoad5, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT b.BALANS_DNOM AS DNOM, b.BALANS_KODI AS KL, SUM(b.BALANS_SUM) AS PSUM FROM BALANS b "));
    q.addLine(QStringLiteral("WHERE (b.BALANS_DNOM >= :DNOMB)AND(b.BALANS_DNOM <= :DNOME)"));
    q.addLine(QStringLiteral("AND(b.BALANS_KODI IS NOT NULL) GROUP BY b.BALANS_DNOM, b.BALANS_KODI"));
    q.setInt(QStringLiteral("DNOMB"), DocB);
    q.setInt(QStringLiteral("DNOME"), DocE);
  }, [&](fb::Query& q) {
    paid[{q.asInt(QStringLiteral("DNOM")), q.asInt(QStringLiteral("KL"))}] = q.asDouble(QStringLiteral("PSUM"));
  });
  return paid;
}

double TDmReports::SelectNklSumKlPeriod(int32_t CodeKl, TDateTime DatB, TDateTime DatE) {
  return readValue<double>("SelectNklSumKlPeriod", QueryLoad5, 0.0, [&](fb::Query& q) {
    // The sum is quantity times CZG over the lines, not a stored total, so lines with a negative
    // KOL lower it: 3 at 10 and a return of 1 at 10 give 30 - 10 = 20.
    q.addLine(QStringLiteral("SELECT SUM(t.KOL * t.CZG) AS OSUM FROM NZ z, NT t "));
    q.addLine(QStringLiteral("WHERE (t.ID = z.NZ_ID)AND(z.NZ_ID > 0)AND(z.NZ_KOD = :KOD)AND(z.NZ_F1 = 1)AND(z.NZ_F2 = 1)"));
    q.addLine(QStringLiteral("AND(z.NZ_DAT >= :DATB)AND(z.NZ_DAT < :DATE)"));
    q.setInt(QStringLiteral("KOD"), CodeKl);
    q.setDate(QStringLiteral("DATB"), DatB);
    q.setDate(QStringLiteral("DATE"), DatE);
  }, [](fb::Query& q) { return q.asDouble(QStringLiteral("OSUM")); });
}

double TDmReports::SelectBalansPSumPrh(int32_t DocNom, int32_t CodeKl) {
  return sumValue(*this, "SelectBalansPSumPrh", QStringLiteral("SELECT SUM(b.BALANS_SUM) AS PSUM FROM BALANS b "),
                  QStringLiteral("WHERE (b.BALANS_DNOM = %1)AND(b.BALANS_KODP = %2)").arg(DocNom).arg(CodeKl), "PSUM");
}

int32_t TDmReports::SelectBalansMaxDocNomI(int32_t CodeSh) {
  // The highest number in use for this BALANS_KODI, not the next free one. It passes through
  // sumValue's double, which holds each int32 value exactly, so the cast back loses nothing.
  return static_cast<int32_t>(sumValue(*this, "SelectBalansMaxDocNomI",
                                       QStringLiteral("SELECT MAX(b.BALANS_DOCNOM) AS MAX_NOM FROM BALANS b "),
                                       QStringLiteral("WHERE (b.BALANS_KODI = %1)").arg(CodeSh), "MAX_NOM"));
}

int32_t TDmReports::SelectBalansMaxDocNomP(int32_t CodeSh) {
  return static_cast<int32_t>(sumValue(*this, "SelectBalansMaxDocNomP",
                                       QStringLiteral("SELECT MAX(b.BALANS_DOCNOM) AS MAX_NOM FROM BALANS b "),
                                       QStringLiteral("WHERE (b.BALANS_KODP = %1)").arg(CodeSh), "MAX_NOM"));
}

double TDmReports::SelectBalansOborot(int32_t Code) {
  // Both sums in one statement: one snapshot, so nothing posted between two
  // reads can enter one side only.
  return readValue<double>("SelectBalansOborot", QueryLoad10, 0.0, [&](fb::Query& q) {
    // What came in under BALANS_KODP less what went out under BALANS_KODI: 700 in and 250 out
    // return 450.
    q.addLine(QStringLiteral("SELECT (SELECT SUM(b.BALANS_SUM) FROM BALANS b WHERE b.BALANS_KODP = %1) AS SUM_PLUS, ")
                  .arg(Code));
    q.addLine(QStringLiteral("(SELECT SUM(b.BALANS_SUM) FROM BALANS b WHERE b.BALANS_KODI = %1) AS SUM_MINUS ").arg(Code));
    // RDB$DATABASE holds exactly one row, so the two sums come back as a single row.
    q.addLine(QStringLiteral("FROM RDB$DATABASE "));
  }, [](fb::Query& q) { return q.asDouble(QStringLiteral("SUM_PLUS")) - q.asDouble(QStringLiteral("SUM_MINUS")); });
}

int32_t TDmReports::TestBalansComent(const QString& StTest) {
  // The text is sought as it stands: its "%" and "_" are escaped, so a
  // payment whose comment merely fits a pattern is not taken for stored.
  QString esc = StTest;
  // The backslash has to go first: done later, it would double the ones just put before % and _.
  // In this order 5%_a becomes 5\%\_a.
  esc.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  esc.replace(QLatin1Char('%'), QStringLiteral("\\%"));
  esc.replace(QLatin1Char('_'), QStringLiteral("\\_"));
  return readValue<int32_t>("TestBalansComent", QueryLoad10, 0, [&](fb::Query& q) {
    // The doubled backslash is C++ spelling; the server sees a single one as the ESCAPE sign. An
    // empty StTest makes the pattern %%, which counts each row with a non-null comment.
    q.addLine(QStringLiteral("SELECT COUNT(*) AS C FROM BALANS WHERE BALANS_COMENT LIKE :_ST_TEST ESCAPE '\\' "));
    q.setText(QStringLiteral("_ST_TEST"), QStringLiteral("%") + esc + QStringLiteral("%"));
  }, [](fb::Query& q) { return q.asInt(QStringLiteral("C")); });
}

// ---- Internal transfers ----

namespace {
void vnkLinesHead(fb::Query& q) {
  selectFrom(q, vnkHead(), tlFull(), QStringLiteral("FROM VZ z, VT t "));
  addPosted(q, "VZ_");
}

// A transfer leaves or reaches the account; a line has two sections.
void vnkMoveFilter(fb::Query& q, int32_t NN, int32_t H, int32_t SelSek, const TDataModCore::TGrSet& GrSet) {
  // :H and :SELSEK each stand twice in the text and are bound once. A line that matches on both
  // sides still comes once, so the reader works out from the two accounts or sections which way it
  // counts.
  if (H != -1) q.addLine(QStringLiteral(" AND ((z.VZ_HI = :H) OR (z.VZ_HP = :H))"));
  if (SelSek != -1) q.addLine(QStringLiteral(" AND ((t.SEK = :SELSEK) OR (t.SEK_N = :SELSEK))  "));
  if (NN != -1) q.addLine(QStringLiteral(" AND (t.NN = :NN)"));
  const QString in = inList(GrSet);
  if (!in.isEmpty()) q.addLine(QStringLiteral(" AND (t.S IN %1)").arg(in));
}
void bindVnkMoveFilter(fb::Query& q, int32_t NN, int32_t H, int32_t SelSek) {
  if (H != -1) q.setInt(QStringLiteral("H"), H);
  if (SelSek != -1) q.setInt(QStringLiteral("SELSEK"), SelSek);
  if (NN != -1) q.setInt(QStringLiteral("NN"), NN);
}
}  // namespace

// Without dates the whole history is read. The overload with DatB and DatE applies both of them,
// so a 0 there is a real date and not an open start.
fb::Query* TDmReports::SelectRepVnkForMoveNoBuf(int32_t NN, int32_t H, int32_t SelSek, const TGrSet& GrSet) {
  return prepared("SelectRepVnkForMoveNoBuf", QueryLoad10, [&](fb::Query& q) {
    vnkLinesHead(q);
    vnkMoveFilter(q, NN, H, SelSek, GrSet);
    bindVnkMoveFilter(q, NN, H, SelSek);
  });
}

fb::Query* TDmReports::SelectRepVnkForMoveNoBuf(int32_t NN, int32_t H, TDateTime DatB, TDateTime DatE, int32_t SelSek,
                                              const TGrSet& GrSet) {
  return prepared("SelectRepVnkForMoveNoBuf", QueryLoad10, [&](fb::Query& q) {
    vnkLinesHead(q);
    q.addLine(QStringLiteral(" AND (z.VZ_DAT >= :DATB) AND (z.VZ_DAT < :DATE)"));
    vnkMoveFilter(q, NN, H, SelSek, GrSet);
    q.setTimestamp(QStringLiteral("DATB"), DatB);
    q.setTimestamp(QStringLiteral("DATE"), DatE);
    bindVnkMoveFilter(q, NN, H, SelSek);
  });
}

fb::Query* TDmReports::SelectRepVnkForMoveNoBuf() {
  return prepared("SelectRepVnkForMoveNoBuf", QueryLoad10, [&](fb::Query& q) { vnkLinesHead(q); });
}

fb::Query* TDmReports::SelectRepVnkForMoveNoBuf(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRepVnkForMoveNoBuf", QueryLoad10, [&](fb::Query& q) {
    vnkLinesHead(q);
    q.addLine(QStringLiteral(" AND (z.VZ_DAT < :DATE)"));
    // Here a DatB of 0 leaves the start open, while DatE is applied every time.
    if (DatB != 0) q.addLine(QStringLiteral(" AND (z.VZ_DAT >= :DATB)"));
    q.setTimestamp(QStringLiteral("DATE"), DatE);
    if (DatB != 0) q.setTimestamp(QStringLiteral("DATB"), DatB);
  });
}

fb::Query* TDmReports::SelectRepVnkSumNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t /*SelOrg*/,
                                          int32_t CodeI, int32_t CodeP) {
  return prepared("SelectRepVnkSumNoBuf", QueryLoad10, [&](fb::Query& q) {
    // One row for each transfer, with the totals kept in its header, so VT is not read. CodeI and
    // CodeP are tied to their sides, VZ_HI and VZ_HP: giving both picks the transfers in that one
    // direction.
    selectFrom(q, vnkHead(), QStringLiteral(" z.DOCS_CEN, z.DOCS_SUM, z.DOCS_CZ, z.DOCS_CZG "), QStringLiteral("FROM VZ z "));
    q.addLine(QStringLiteral("WHERE (z.VZ_F1 = 1)"));
    q.addLine(QStringLiteral(" AND (z.VZ_F2 = 1)"));
    q.addLine(QStringLiteral(" AND (z.VZ_N > 0)"));
    q.addLine(QStringLiteral(" AND (z.VZ_DAT < :DATE)"));
    if (DatB != 0) q.addLine(QStringLiteral(" AND (z.VZ_DAT >= :DATB)"));
    if (KodProv != -1) q.addLine(QStringLiteral(" AND (z.VZ_PROV = :KODPROV)"));
    if (CodeI != -1) q.addLine(QStringLiteral(" AND (z.VZ_HI = :CODEI)"));
    if (CodeP != -1) q.addLine(QStringLiteral(" AND (z.VZ_HP = :CODEP)"));
    q.addLine(QStringLiteral(" ORDER BY z.VZ_ID "));
    q.setTimestamp(QStringLiteral("DATE"), DatE);
    if (DatB != 0) q.setTimestamp(QStringLiteral("DATB"), DatB);
    if (KodProv != -1) q.setInt(QStringLiteral("KODPROV"), KodProv);
    if (CodeI != -1) q.setInt(QStringLiteral("CODEI"), CodeI);
    if (CodeP != -1) q.setInt(QStringLiteral("CODEP"), CodeP);
  });
}

namespace {
// Saved complete, posted or not: what the transfer journal shows.
void vnkJournalWhere(fb::Query& q, TDateTime DatB) {
  // Leaves out the VZ_F1 test that SelectRepVnkSumNoBuf makes. It opens the WHERE, so a caller
  // adds further conditions after it, starting with AND, as SelectRepVnkSumRowCount does.
  q.addLine(QStringLiteral("WHERE (z.VZ_F2 = 1)"));
  q.addLine(QStringLiteral(" AND (z.VZ_N > 0)"));
  q.addLine(QStringLiteral(" AND (z.VZ_DAT < :DATE)"));
  if (DatB != 0) q.addLine(QStringLiteral(" AND (z.VZ_DAT >= :DATB)"));
}
void bindJournal(fb::Query& q, TDateTime DatB, TDateTime DatE) {
  q.setTimestamp(QStringLiteral("DATE"), DatE);
  if (DatB != 0) q.setTimestamp(QStringLiteral("DATB"), DatB);
}
}  // namespace

fb::Query* TDmReports::SelectRepVnkSumForMagNoBuf(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRepVnkSumForMagNoBuf", QueryLoad10, [&](fb::Query& q) {
    selectFrom(q, vnkHead(), QStringLiteral(" z.DOCS_CEN, z.DOCS_SUM, z.DOCS_CZ, z.DOCS_CZG "), QStringLiteral("FROM VZ z "));
    vnkJournalWhere(q, DatB);
    bindJournal(q, DatB, DatE);
  });
}

fb::Query* TDmReports::SelectRepVnkSumForMagWithNab(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRepVnkSumForMagWithNab", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT "));
    q.addLine(QStringLiteral("       CASE "));
    // Null from the left joins becomes 0 here and an empty name below; code 0 gives an empty name
    // too, even if LIST has a row for it.
    q.addLine(QStringLiteral("         WHEN n.NABCODE IS NULL THEN 0 "));
    q.addLine(QStringLiteral("         ELSE n.NABCODE "));
    q.addLine(QStringLiteral("       END AS NABCODE, "));
    q.addLine(QStringLiteral("       CASE "));
    q.addLine(QStringLiteral("         WHEN l.LIST_NAME IS NULL THEN '' "));
    q.addLine(QStringLiteral("         WHEN l.LIST_KOD = 0 THEN '' "));
    q.addLine(QStringLiteral("         ELSE l.LIST_NAME "));
    q.addLine(QStringLiteral("       END AS LIST_NAME, "));
    q.addLine(QStringLiteral("       z.* "));
    q.addLine(QStringLiteral("FROM VZ z "));
    // DOC_CODE and LIST_TYPE_ID must stay in the ON clauses: in the WHERE they would drop the
    // transfers with no match. A transfer with several matching NABOR rows comes several times.
    q.addLine(QStringLiteral("    LEFT JOIN NABOR n ON z.VZ_N = n.DOCNOM AND n.DOC_CODE = 2 "));
    q.addLine(QStringLiteral("    LEFT JOIN LIST l ON l.LIST_KOD = n.NABCODE AND l.LIST_TYPE_ID = 6 "));
    vnkJournalWhere(q, DatB);
    bindJournal(q, DatB, DatE);
  });
}

std::map<int32_t, int32_t> TDmReports::SelectRepVnkSumRowCount(TDateTime DatB, TDateTime DatE) {
  std::map<int32_t, int32_t> counts;
  readRows("SelectRepVnkSumRowCount", QueryLoad7, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT t.ID, COUNT(t.ID) AS RCOUNT "));
    q.addLine(QStringLiteral("FROM VZ z, VT t "));
    vnkJournalWhere(q, DatB);
    // The inner join leaves out transfers with no lines, so the map has no entry for them. The
    // count runs on QueryLoad7, apart from the journal reads on QueryLoad10.
    q.addLine(QStringLiteral(" AND (t.ID = z.VZ_ID) GROUP BY t.ID"));
    bindJournal(q, DatB, DatE);
  }, [&](fb::Query& q) { counts[q.asInt(QStringLiteral("ID"))] = q.asInt(QStringLiteral("RCOUNT")); });
  return counts;
}

fb::Query* TDmReports::SelectRepVnkSumCountForMagNoBuf(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRepVnkSumCountForMagNoBuf", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT z.*, s.*,"));
    // The quantity is summed in a subquery because joining VT would repeat the transfer for each
    // of its lines. IT_KOL is null for a transfer with no lines.
    q.addLine(QStringLiteral("       (SELECT SUM(t.KOL) FROM VT t WHERE t.ID = z.VZ_ID) AS IT_KOL "));
    q.addLine(QStringLiteral("FROM VZ z "));
    // Transfers with no status row stay in the result, with nulls in the columns of s.
    q.addLine(QStringLiteral("LEFT JOIN HUB_DOC_STATUS s ON s.DOC_N = z.VZ_N "));
    q.addLine(QStringLiteral("WHERE (z.VZ_F1 = 1)AND(z.VZ_F2 = 1)AND(z.VZ_N > 0)AND(z.VZ_DAT >= :_DATB)AND"
                             "(z.VZ_DAT < :_DATE)"));
    q.setTimestamp(QStringLiteral("_DATB"), DatB);
    q.setTimestamp(QStringLiteral("_DATE"), DatE);
  });
}

fb::Query* TDmReports::SelectRepVnkTl(int32_t ID) {
  return prepared("SelectRepVnkTl", QueryLoad7, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM VT t "));
    q.addLine(QStringLiteral("WHERE (t.ID = %1)").arg(ID));
  });
}

// The same selection as SelectRepVnkTl, on QueryLoad100 in the caller's transaction, so it also
// sees changes T has made and not yet committed.
fb::Query* TDmReports::SelectRepVnkTlTrans(int32_t ID, fb::Transaction& T) {
  return preparedIn("SelectRepVnkTlTrans", QueryLoad100, T, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM VT t "));
    q.addLine(QStringLiteral("WHERE (t.ID = %1)").arg(ID));
  });
}

fb::Query* TDmReports::SelectRepVnkTlAllTrans(fb::Transaction& T, bool OneAccount, const TlColumnSet& Cols) {
  // The plan is that walk's: the transfers in their table's order, each
  // one's lines by their index, so the rows come as its statements gave them
  // and one transfer's lines together, with no sort. An account read as
  // empty is 0, as the header's reader takes it. The walk reads a few of the
  // line's columns: only those are fetched.
  return preparedIn(OneAccount ? "SelectRepVnkTlAllTransOne" : "SelectRepVnkTlAllTransTwo", QueryLoad100, T,
                    [&](fb::Query& q) {
                      q.addLine(QStringLiteral("SELECT %1 FROM VZ z JOIN VT t ON (t.ID = z.VZ_ID) ")
                                    .arg(Cols.selectList(QStringLiteral("t"))));
                      // The two settings of OneAccount split the lines with none lost or doubled:
                      // accounts 3 and 3, or null and 0, go to the first, 3 and 5 or null and 5 to
                      // the second. A bare = or <> would drop rows with a null account from both.
                      q.addLine(OneAccount ? QStringLiteral("WHERE (COALESCE(z.VZ_HI, 0) = COALESCE(z.VZ_HP, 0)) ")
                                           : QStringLiteral("WHERE (COALESCE(z.VZ_HI, 0) <> COALESCE(z.VZ_HP, 0)) "));
                      // Tied to the index IND_VT_ID and to the aliases, as the read of all receipt
                      // lines is to its own: without that index Firebird refuses the statement.
                      q.addLine(QStringLiteral("PLAN JOIN (z NATURAL, t INDEX (IND_VT_ID)) "));
                    });
}

fb::Query* TDmReports::SelectRepVnkGr(int32_t HI, int32_t HP, TDateTime DatB, TDateTime DatE, const TGrSet& GrSet) {
  return prepared("SelectRepVnkGr", QueryLoad5, [&](fb::Query& q) {
    // Unlike the optional group filters above, an empty set is refused here instead of meaning all
    // groups.
    const QString in = inList(GrSet);
    // "(t.S IN )" cannot run: refuse here, where the error is logged.
    if (in.isEmpty()) throw std::runtime_error("SelectRepVnkGr: no goods group chosen");
    q.addLine(QStringLiteral("SELECT t.NN AS NN, SUM(t.KOL) AS KOL "));
    q.addLine(QStringLiteral("FROM VZ z "));
    // The t.S condition below fails on null, so transfers without lines drop out and the left join
    // acts as an inner one.
    q.addLine(QStringLiteral("LEFT JOIN VT t ON z.VZ_ID = t.ID "));
    q.addLine(QStringLiteral("WHERE (z.VZ_F1 = 1)AND(z.VZ_F2 = 1)AND "));
    // Both accounts are required and the direction matters: the opposite flow takes a second call
    // with HI and HP swapped.
    q.addLine(QStringLiteral("      (z.VZ_DAT >= :_DATB)AND(z.VZ_DAT < :_DATE)AND(z.VZ_HI = :_HI)AND(z.VZ_HP = :_HP)AND "));
    q.addLine(QStringLiteral("      (t.S IN %1) ").arg(in));
    q.addLine(QStringLiteral("GROUP BY NN "));
    q.setTimestamp(QStringLiteral("_DATB"), DatB);
    q.setTimestamp(QStringLiteral("_DATE"), DatE);
    q.setInt(QStringLiteral("_HI"), HI);
    q.setInt(QStringLiteral("_HP"), HP);
  });
}

// ---- Revaluation acts ----

fb::Query* TDmReports::SelectRepRePrNoBuf(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRepRePrNoBuf", QueryLoad10, [&](fb::Query& q) {
    // Revaluation acts keep the PZ_ column names in their own tables AZ and ATL, so the receipt
    // columns and prefix are used.
    selectFrom(q, prhFull(), tlFull(), QStringLiteral("FROM AZ z, ATL t "));
    addPosted(q, "PZ_");
    q.addLine(QStringLiteral(" AND (z.PZ_DAT < :DATE)"));
    if (DatB != 0) q.addLine(QStringLiteral(" AND (z.PZ_DAT >= :DATB)"));
    q.setTimestamp(QStringLiteral("DATE"), DatE);
    if (DatB != 0) q.setTimestamp(QStringLiteral("DATB"), DatB);
  });
}

fb::Query* TDmReports::SelectRepRePrSumForMag(TDateTime DatB, TDateTime DatE, int32_t SelOrg) {
  return prepared("SelectRepRePrSumForMag", QueryLoad10, [&](fb::Query& q) {
    // The header's stored totals are read, one row for each act, and ATL is left alone. Besides
    // the date and SelOrg, just PZ_F2 and PZ_N are tested.
    selectFrom(q, prhFull(), QStringLiteral(" z.DOCS_CEN, z.DOCS_SUM, z.DOCS_CZ, z.DOCS_CZG "), QStringLiteral("FROM AZ z "));
    q.addLine(QStringLiteral("WHERE (z.PZ_F2 = 1)"));
    q.addLine(QStringLiteral(" AND (z.PZ_N > 0)"));
    q.addLine(QStringLiteral(" AND (z.PZ_DAT < :DATE)"));
    if (DatB != 0) q.addLine(QStringLiteral(" AND (z.PZ_DAT >= :DATB)"));
    if (SelOrg != 1000) q.addLine(QStringLiteral(" AND (z.PZ_ORG_CODE = :SELORG)"));
    q.addLine(QStringLiteral(" ORDER BY z.PZ_ID "));
    // Values are set after the ORDER BY line, since a change of the text clears the parameters.
    q.setTimestamp(QStringLiteral("DATE"), DatE);
    if (DatB != 0) q.setTimestamp(QStringLiteral("DATB"), DatB);
    if (SelOrg != 1000) q.setInt(QStringLiteral("SELORG"), SelOrg);
  });
}

}  // namespace lmw
