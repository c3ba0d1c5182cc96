// Header queries of the document journals, of the payment work and the
// whole-table reads of the exchanges: each handed back prepared, unopened.
#include <set>

#include "db/dm/Journals.h"
#include "db/docs/DocMappers.h"
#include "db/SqlFilter.h"

namespace lmw {

namespace {

// "z.NZ_ID, z.NZ_..., z.DOCS_CEN, ...": the full header columns and totals.
template <class Rec>
QString headerColumns(const char* prefix, const std::vector<DocColumn<Rec>>& cols) {
  // ID goes first, then the columns in the order of cols. QStringList keeps that order, while the
  // set only tells whether a name has already been put out.
  QStringList out{QStringLiteral("z.%1ID").arg(QLatin1String(prefix))};
  std::set<QString> seen;
  for (const auto& c : cols) {
    // The prefix is part of the real column name: with prefix "NZ_" a column called N becomes
    // z.NZ_N. The alias z is fixed here, so each query that uses this list must call its header
    // table z.
    const QString name = QStringLiteral("z.%1%2").arg(QLatin1String(prefix), QLatin1String(c.name));
    // A name that occurs twice in cols is selected once, at its first place. Without the check the
    // result would hold two columns of the same name, and a read by name could not tell them
    // apart.
    if (seen.insert(name).second) out << name;
  }
  out << QStringLiteral("z.DOCS_CEN") << QStringLiteral("z.DOCS_SUM") << QStringLiteral("z.DOCS_CZ")
      << QStringLiteral("z.DOCS_CZG");
  // The closing space parts the list from what the caller joins to it, such as the ", b.FLAG_WORK
  // " of SelectRepNklSumForMagViro.
  return out.join(QStringLiteral(", ")) + QLatin1Char(' ');
}

// The distinct line marks, cut to 100 characters inside the query: a CAST
// of a longer list fails and would empty the whole journal.
QString markColumn(const char* lines, const char* idColumn) {
  // A subquery tied to z keeps one row per document, where a join with the lines would repeat the
  // header for each line. A document without lines gets NULL in MARK, and in a long list the last
  // mark may be cut short.
  return QStringLiteral(
             "(SELECT CAST(SUBSTRING(LIST(DISTINCT t.ART3) FROM 1 FOR 100) AS VARCHAR(100)) FROM %1 t WHERE z.%2 = "
             "t.ID) AS MARK ")
      .arg(QLatin1String(lines), QLatin1String(idColumn));
}

// The journal conditions: complete documents with a number, before DATE,
// from DATB unless it is 0, of one organisation unless 1000.
void journalConditions(fb::Query& q, const char* p, TDateTime DatB, TDateTime DatE, int32_t SelOrg) {
  // p is put before every column name, so one text serves both NZ and PZ. The caller must have
  // written its FROM with the alias z before this call, and may add only an ORDER BY or further
  // AND parts after it.
  q.addLine(QStringLiteral("WHERE (z.%1F2 = 1)").arg(QLatin1String(p)));
  q.addLine(QStringLiteral(" AND (z.%1N > 0)").arg(QLatin1String(p)));
  // The end is exclusive: with DatE at 1 April a document of 31 March 18:30 is in and one of 1
  // April 00:00 is out. To take in a whole last day, pass the day after it.
  q.addLine(QStringLiteral(" AND (z.%1DAT < :DATE)").arg(QLatin1String(p)));
  q.setTimestamp(QStringLiteral("DATE"), DatE);
  // Each optional condition adds its line and its value in the same branch, so the text never
  // names a parameter that was left without a value.
  if (DatB != 0) {
    q.addLine(QStringLiteral(" AND (z.%1DAT >= :DATB)").arg(QLatin1String(p)));
    q.setTimestamp(QStringLiteral("DATB"), DatB);
  }
  if (SelOrg != 1000) {
    q.addLine(QStringLiteral(" AND (z.%1ORG_CODE = :SELORG)").arg(QLatin1String(p)));
    q.setInt(QStringLiteral("SELORG"), SelOrg);
  }
}

// The payments booked to an invoice, matched by both document number and client code. SUM over no
// rows is NULL and not 0, so each query that uses this text has to decide what an unpaid invoice
// shows. It needs NZ under the alias z.
const char* const kPlata = "(SELECT SUM(b.BALANS_SUM) FROM BALANS b WHERE (z.NZ_N = b.BALANS_DNOM)AND(z.NZ_KOD = b.BALANS_KODI))";

// Unlike journalConditions, both limits are required here: a DatB of 0 is bound as an ordinary
// date and does not drop the condition. The range is again half-open, so periods that meet at one
// date neither overlap nor leave a gap.
void dated(fb::Query& q, const char* p, TDateTime DatB, TDateTime DatE) {
  q.addLine(QStringLiteral("WHERE (z.%1F2 = 1) ").arg(QLatin1String(p)));
  q.addLine(QStringLiteral(" AND (z.%1N > 0) ").arg(QLatin1String(p)));
  q.addLine(QStringLiteral(" AND (z.%1DAT >= :DATB) ").arg(QLatin1String(p)));
  q.addLine(QStringLiteral(" AND (z.%1DAT < :DATE) ").arg(QLatin1String(p)));
  q.setTimestamp(QStringLiteral("DATB"), DatB);
  q.setTimestamp(QStringLiteral("DATE"), DatE);
}

// Gives the inside of an IN list, for example 12,7 for the numbers 12 and 7. An empty vector gives
// empty text, and "IN ()" is not valid SQL, so callers must turn that case away first.
QString numberList(const std::vector<int32_t>& Noms) {
  QStringList l;
  for (int32_t n : Noms) l << QString::number(n);
  return l.join(QLatin1Char(','));
}

}  // namespace

fb::Query* TDmJournals::SelectRepNklSumForMag(TDateTime DatB, TDateTime DatE, int32_t SelOrg) {
  return prepared("SelectRepNklSumForMag", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT ") + headerColumns("NZ_", nklColumns()));
    q.addLine(QStringLiteral("FROM NZ z "));
    journalConditions(q, "NZ_", DatB, DatE, SelOrg);
  });
}

fb::Query* TDmJournals::SelectRepNklSumForMagWithMark(TDateTime DatB, TDateTime DatE, int32_t SelOrg) {
  return prepared("SelectRepNklSumForMagWithMark", QueryLoad10, [&](fb::Query& q) {
    // z.* takes the whole row, so MARK can follow it simply as one more column; the comma that
    // ends this line belongs to the subquery on the next.
    q.addLine(QStringLiteral("SELECT z.* ,"));
    q.addLine(markColumn("NT", "NZ_ID"));
    q.addLine(QStringLiteral("FROM NZ z "));
    journalConditions(q, "NZ_", DatB, DatE, SelOrg);
  });
}

// The join keeps only invoices whose number stands in BLOCK_DOC, and brings that row's FLAG_WORK
// along. Several rows there for one number would repeat the invoice. Both dates apply, with no
// special meaning for 0.
fb::Query* TDmJournals::SelectRepNklSumForMagViro(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRepNklSumForMagViro", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT ") + headerColumns("NZ_", nklColumns()) + QStringLiteral(", b.FLAG_WORK "));
    q.addLine(QStringLiteral("FROM NZ z, BLOCK_DOC b "));
    q.addLine(QStringLiteral("WHERE (b.DOCNOM = z.NZ_N) AND (z.NZ_F2 = 1) AND (z.NZ_N > 0) AND (z.NZ_DAT < :DATE) AND "
                             "(z.NZ_DAT >= :DATB) "));
    q.setTimestamp(QStringLiteral("DATB"), DatB);
    q.setTimestamp(QStringLiteral("DATE"), DatE);
  });
}

fb::Query* TDmJournals::SelectRepPrhSumForMag(TDateTime DatB, TDateTime DatE, int32_t SelOrg) {
  return prepared("SelectRepPrhSumForMag", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT ") + headerColumns("PZ_", prhColumns()));
    q.addLine(QStringLiteral("FROM PZ z "));
    journalConditions(q, "PZ_", DatB, DatE, SelOrg);
    q.addLine(QStringLiteral(" ORDER BY z.PZ_ID "));
  });
}

fb::Query* TDmJournals::SelectRepPrhSumForMagWithMark(TDateTime DatB, TDateTime DatE, int32_t SelOrg) {
  return prepared("SelectRepPrhSumForMagWithMark", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT z.*,"));
    q.addLine(markColumn("PT", "PZ_ID"));
    q.addLine(QStringLiteral("FROM PZ z "));
    journalConditions(q, "PZ_", DatB, DatE, SelOrg);
    q.addLine(QStringLiteral(" ORDER BY z.PZ_ID "));
  });
}

fb::Query* TDmJournals::SelectRepNklSumSortWithPlata(TDateTime DatE) {
  return prepared("SelectRepNklSumSortWithPlata", QueryLoad10, [&](fb::Query& q) {
    // arg replaces both places of %1, so the payment sum stands twice in the text: once for the
    // NULL test and once as the value. An invoice with no payment thus shows 0 in PLATA.
    q.addLine(QStringLiteral("SELECT z.*, CASE WHEN %1 IS NULL THEN 0 ELSE %1 END PLATA ").arg(QLatin1String(kPlata)));
    q.addLine(QStringLiteral("FROM NZ z "));
    q.addLine(QStringLiteral("WHERE (z.NZ_F1 = 1) AND (z.NZ_F2 = 1) AND (z.NZ_N > 0) AND (z.NZ_DAT < :DATE)"));
    // Invoices of one client come together, by rising number, so a reader can work through them
    // client by client in a single pass.
    q.addLine(QStringLiteral("ORDER BY z.NZ_KOD, z.NZ_N "));
    q.setTimestamp(QStringLiteral("DATE"), DatE);
  });
}

fb::Query* TDmJournals::SelectRepNklSumWithDolg(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRepNklSumWithDolg", QueryLoad10, [&](fb::Query& q) {
    // Here PLATA stays NULL for an invoice without payments, unlike in
    // SelectRepNklSumSortWithPlata. Whoever reads the field must allow for that.
    q.addLine(QStringLiteral("SELECT z.*, %1 AS PLATA ").arg(QLatin1String(kPlata)));
    q.addLine(QStringLiteral("FROM NZ z "));
    q.addLine(QStringLiteral("WHERE (z.NZ_F1 = 1)AND(z.NZ_F2 = 1) "));
    // Each limit is left out on its own when it is 0; with both at 0 the query covers every
    // invoice that has the two flags set.
    if (DatB != 0) {
      q.addLine(QStringLiteral(" AND (z.NZ_DAT >= :DATB)"));
      q.setTimestamp(QStringLiteral("DATB"), DatB);
    }
    if (DatE != 0) {
      q.addLine(QStringLiteral(" AND (z.NZ_DAT < :DATE)"));
      q.setTimestamp(QStringLiteral("DATE"), DatE);
    }
  });
}

fb::Query* TDmJournals::SelectRepPrhSumOnly(TDateTime DatE) {
  return prepared("SelectRepPrhSumOnly", QueryLoad10, [&](fb::Query& q) {
    // One row per PZ_K_P with its DOCS_CZ total over all receipts before DatE; there is no lower
    // limit. A PZ_K_P without a matching receipt has no row at all, rather than a row with 0.
    q.addLine(QStringLiteral("SELECT z.PZ_K_P, SUM(z.DOCS_CZ) AS DOCS_CZ "));
    q.addLine(QStringLiteral("FROM PZ z "));
    q.addLine(QStringLiteral("WHERE (z.PZ_F1 = 1) AND (z.PZ_F2 = 1) AND (z.PZ_N > 0) AND (z.PZ_DAT < :DATE)"));
    q.addLine(QStringLiteral(" GROUP BY z.PZ_K_P "));
    q.setTimestamp(QStringLiteral("DATE"), DatE);
  });
}

// Selects by PZ_PTIME and not by the document date PZ_DAT. A receipt whose PZ_PTIME is NULL fails
// both comparisons and is left out.
fb::Query* TDmJournals::SelectRepPrhPayDat(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRepPrhPayDat", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM PZ z "));
    q.addLine(QStringLiteral("WHERE (z.PZ_F2 = 1) "));
    q.addLine(QStringLiteral(" AND (z.PZ_N > 0) "));
    q.addLine(QStringLiteral(" AND (z.PZ_PTIME >= :DATB) "));
    q.addLine(QStringLiteral(" AND (z.PZ_PTIME < :DATE) "));
    q.setTimestamp(QStringLiteral("DATB"), DatB);
    q.setTimestamp(QStringLiteral("DATE"), DatE);
  });
}

fb::Query* TDmJournals::SelectRepNklAll() {
  return prepared("SelectRepNklAll", QueryLoad10,
                  [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM NZ z ORDER BY z.NZ_ID ")); });
}

fb::Query* TDmJournals::SelectRepNklAll(const QString& StNom) {
  return prepared("SelectRepNklAll", QueryLoad10, [&](fb::Query& q) {
    SqlFilter f;
    // The filter has to be filled before whereText is asked for, and bound only after the text is
    // complete, since its values belong to parameters in that text.
    f.codeList(QStringLiteral("z.NZ_N"), QStringLiteral("STNOM"), StNom);
    q.addLine(QStringLiteral("SELECT * FROM NZ z "));
    // No number in the list selects no invoice (not all of them).
    q.addLine(f.empty() ? QStringLiteral("WHERE (1 = 0) ") : f.whereText());
    q.addLine(QStringLiteral("ORDER BY z.NZ_ID "));
    f.bind(q);
  });
}

fb::Query* TDmJournals::SelectRepNklAll(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRepNklAll", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * "));
    q.addLine(QStringLiteral("FROM NZ z "));
    dated(q, "NZ_", DatB, DatE);
  });
}

fb::Query* TDmJournals::SelectRepPrhAllNoBuf() {
  return prepared("SelectRepPrhAllNoBuf", QueryLoad10,
                  [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM PZ ")); });
}

fb::Query* TDmJournals::SelectRepPrhAll(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRepPrhAll", QueryLoad5, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * "));
    q.addLine(QStringLiteral("FROM PZ z "));
    dated(q, "PZ_", DatB, DatE);
  });
}

// The same rows as SelectRepPrhAll for the same dates, but built on QueryLoad10 instead of
// QueryLoad5.
fb::Query* TDmJournals::SelectRepPrhAllNoBuf(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRepPrhAllNoBuf", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM PZ z "));
    dated(q, "PZ_", DatB, DatE);
  });
}

fb::Query* TDmJournals::SelectRepNklListSF() {
  return prepared("SelectRepNklListSF", QueryLoad10, [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT z.NZ_N, z.NZ_DOP_SF_N FROM NZ z WHERE z.NZ_F1 = 1 AND z.NZ_F2 = 1 AND z.NZ_DOP_SF_N > 0 "));
  });
}

fb::Query* TDmJournals::SelectRepNklFullSet(const std::vector<int32_t>& Noms) {
  // An empty set gives nullptr instead of a query, so the caller must test the result before
  // opening it.
  if (Noms.empty()) return nullptr;
  const QString list = numberList(Noms);
  return prepared("SelectRepNklFullSet", QueryLoad5, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * "));
    q.addLine(QStringLiteral("FROM NZ z, NT t "));
    // An inner join: each line of an invoice makes a row that repeats the header, and an invoice
    // without lines does not appear. The order by NZ_ID keeps the rows of one invoice together,
    // but sets no order among its lines.
    q.addLine(QStringLiteral("WHERE (z.NZ_ID = t.ID)"));
    q.addLine(QStringLiteral(" AND (z.NZ_N IN (%1))").arg(list));
    q.addLine(QStringLiteral(" ORDER BY z.NZ_ID "));
  });
}

fb::Query* TDmJournals::SelectRepNklFullSet2(const std::vector<int32_t>& Noms) {
  if (Noms.empty()) return nullptr;
  const QString list = numberList(Noms);
  return prepared("SelectRepNklFullSet2", QueryLoad5, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT z.*, t.*, "));
    // CODE_TYPE is NULL for a model without a row in BOX_TYPE. A subquery used as a value may
    // return one row at most, which fits UpdateBoxType, as it matches on MODEL and so changes a
    // model's row instead of adding another.
    q.addLine(QStringLiteral("(SELECT b.CODE_TYPE FROM BOX_TYPE b WHERE t.NN = b.MODEL) AS CODE_TYPE "));
    q.addLine(QStringLiteral("FROM NZ z, NT t "));
    q.addLine(QStringLiteral("WHERE (z.NZ_ID = t.ID)"));
    q.addLine(QStringLiteral(" AND (z.NZ_N IN (%1))").arg(list));
    q.addLine(QStringLiteral(" ORDER BY z.NZ_ID "));
  });
}

}  // namespace lmw
