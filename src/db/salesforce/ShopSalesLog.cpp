// The local copy of the sale lines the shops report to the chain's hub, and
// the lines already turned into invoices.
#include "db/dm/SalesForce.h"
#include "model/journals/RecordsJournal.h"

namespace lmw {

namespace {

// A goods code of the shop as a number; 0 when its text is none.
int32_t shopSalesLogCodeOf(const QString& st) {
  // A null, empty or non-numeric text gives 0, and so does a number that does not fit 32 bits,
  // because toInt then clears ok. " 125 " is trimmed and gives 125, while "12A" gives 0, not 12.
  bool ok = false;
  const int32_t v = st.trimmed().toInt(&ok);
  return ok ? v : 0;
}

}  // namespace

// Stores one reported sale line under its ID. A line sent again with the same ID overwrites the
// stored one, so repeating a load does not double the sales.
void TDmSalesForce::UpdateLogNkl(int32_t ID, TDateTime TS, const TNklLog& Rec) {
  writeCommit("UpdateLogNkl", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO LOG_NKL ( ID, TS, WORKCODE, DAT, DOCNOM, KLCODE, KLNAME, CARDNOM, "
                             "CARDTYPE, CARDPROC, CODETT, PRIM, DATWORK, CODE1, CODE2, NAMET, KOL, RCEN, UCEN, SCEN, "
                             "ZCEN, UID )"));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_TS, :_WORKCODE, :_DAT, :_DOCNOM, :_KLCODE, :_KLNAME, :_CARDNOM, "
                             ":_CARDTYPE, :_CARDPROC, :_CODETT, :_PRIM, :_DATWORK, :_CODE1, :_CODE2, :_NAMET, :_KOL, "
                             ":_RCEN, :_UCEN, :_SCEN, :_ZCEN, :_UID ) "));
    q.addLine(QStringLiteral("MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_ID"), ID);
    q.setTimestamp(QStringLiteral("_TS"), TS);
    q.setInt(QStringLiteral("_WORKCODE"), Rec.WorkCode());
    q.setTimestamp(QStringLiteral("_DAT"), Rec.Dat());
    q.setInt(QStringLiteral("_DOCNOM"), Rec.DocNom());
    q.setInt(QStringLiteral("_KLCODE"), Rec.KlCode());
    q.setText(QStringLiteral("_KLNAME"), Rec.KlName());
    q.setInt(QStringLiteral("_CARDNOM"), Rec.CardNom());
    q.setInt(QStringLiteral("_CARDTYPE"), Rec.CardType());
    q.setInt(QStringLiteral("_CARDPROC"), Rec.CardProc());
    q.setText(QStringLiteral("_CODETT"), Rec.CodeTT());
    q.setText(QStringLiteral("_PRIM"), Rec.Prim());
    q.setTimestamp(QStringLiteral("_DATWORK"), Rec.DatWork());
    // The record holds both goods codes as text, but the columns take integers. Codes that are not
    // numbers are stored as 0, and SelectLogNkl, which groups by CODE1, then merges such lines of
    // one document into one row.
    q.setInt(QStringLiteral("_CODE1"), shopSalesLogCodeOf(Rec.Code1()));
    q.setInt(QStringLiteral("_CODE2"), shopSalesLogCodeOf(Rec.Code2()));
    q.setText(QStringLiteral("_NAMET"), Rec.NameT());
    q.setDouble(QStringLiteral("_KOL"), Rec.Count());
    q.setDouble(QStringLiteral("_RCEN"), Rec.RCen());
    q.setDouble(QStringLiteral("_UCEN"), Rec.UCen());
    q.setDouble(QStringLiteral("_SCEN"), Rec.SCen());
    q.setDouble(QStringLiteral("_ZCEN"), Rec.ZCen());
    q.setText(QStringLiteral("_UID"), Rec.UID());
  });
}

// Puts a new card number on a whole document, not on one line: the WHERE names date, document
// number and shop, and no ID. Lines of the document that carried different card numbers end up
// with the same one.
void TDmSalesForce::UpdateLogNklCardNom(const TNklLog& Rec, int32_t NewCardNom) {
  writeCommit("UpdateLogNklCardNom", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE LOG_NKL SET CARDNOM = :_CARDNOM "));
    q.addLine(QStringLiteral("WHERE (DAT = :_DAT) AND (DOCNOM = :_DOCNOM) AND (CODETT = :_CODETT) "));
    q.setInt(QStringLiteral("_CARDNOM"), NewCardNom);
    // DAT is compared for equality with its time part, so Rec must carry the very value that
    // UpdateLogNkl stored. A date cut to midnight would match no line that was saved with a time.
    q.setTimestamp(QStringLiteral("_DAT"), Rec.Dat());
    q.setInt(QStringLiteral("_DOCNOM"), Rec.DocNom());
    q.setText(QStringLiteral("_CODETT"), Rec.CodeTT());
  });
}

// Gives the highest line ID held locally, or 0 for an empty table.
int32_t TDmSalesForce::GetMaxIDLogNkl() {
  return readValue<int32_t>("GetMaxIDLogNkl", QueryLoad5, 0, [](fb::Query& q) {
    // MAX over an empty table still yields one row, holding NULL. That is why the reader tests
    // isNull and does not rely on a missing row.
    q.addLine(QStringLiteral("SELECT MAX(ID) AS MAX_ID FROM LOG_NKL ; "));
  }, [](const fb::Query& q) { return q.isNull(QStringLiteral("MAX_ID")) ? 0 : q.asInt(QStringLiteral("MAX_ID")); });
}

// Fills Items with the shop codes found in the log, one entry per code. The query has no ORDER BY,
// so a caller that needs sorted shops has to sort them.
void TDmSalesForce::LoadListShopLogNkl(QStringList& Items) {
  // Cleared before the read, so nothing of an earlier list is left when the log is empty.
  Items.clear();
  readRows("LoadListShopLogNkl", QueryLoad5,
           [](fb::Query& q) { q.addLine(QStringLiteral("SELECT DISTINCT CODETT FROM LOG_NKL ; ")); },
           [&](const fb::Query& q) { Items << q.asText(QStringLiteral("CODETT")); });
}

// Sums the log by document and goods code over DtB <= DAT < DtE. Adjoining periods can share a
// bound without counting a line twice.
fb::Query* TDmSalesForce::SelectLogNkl(TDateTime DtB, TDateTime DtE) {
  return prepared("SelectLogNkl", QueryLoad10, [&](fb::Query& q) {
    // Columns outside the GROUP BY need an aggregate, so name, card number and note come through
    // MAX. If the lines of a group differ in them, the greatest value is shown, and the values of
    // one row may come from different lines.
    q.addLine(QStringLiteral("SELECT DAT, DOCNOM, CODETT, CODE1, MAX(NAMET) AS NAMET, SUM(KOL) AS KOL, "
                             "MAX(DATWORK) AS DATWORK, MAX(CARDNOM) AS CARDNOM, MAX(PRIM) AS PRIM, "));
    // The amount is multiplied line by line before summing, so lines of one code at different
    // prices add up correctly: 2 at 10 and 1 at 12 give KOL 3 and SUMR 32. The casts make the
    // arithmetic floating point whatever the column types are.
    q.addLine(QStringLiteral("  SUM(CAST(KOL AS DOUBLE PRECISION) * CAST(RCEN AS DOUBLE PRECISION)) AS SUMR, "));
    q.addLine(QStringLiteral("  SUM(CAST(KOL AS DOUBLE PRECISION) * CAST(UCEN AS DOUBLE PRECISION)) AS SUMU "));
    q.addLine(QStringLiteral("FROM LOG_NKL "));
    // The filter drops single lines with a zero quantity, not zero totals. A sale of 2 and a
    // return of -2 in one group still give a row with KOL 0.
    q.addLine(QStringLiteral("WHERE (KOL <> 0)AND(DAT < :DATE)AND(DAT >= :DATB) "));
    q.addLine(QStringLiteral("GROUP BY DAT, DOCNOM, CODETT, CODE1 "));
    q.setTimestamp(QStringLiteral("DATB"), DtB);
    q.setTimestamp(QStringLiteral("DATE"), DtE);
  });
}

// Finds documents whose quantities need a look: those with a negative line and those whose total
// is zero. SelectLogNklItems with the same bounds then gives the lines behind a row.
fb::Query* TDmSalesForce::SelectLogNklProblem(TDateTime DtB, TDateTime DtE) {
  return prepared("SelectLogNklProblem", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT a.DOCNOM, MAX(a.DAT) AS DAT, a.CODETT, SUM(a.KOL) AS IT_SUM, "
                             "SUM(ABS(a.KOL)) AS IT_ABS_SUM "));
    q.addLine(QStringLiteral("FROM LOG_NKL a "));
    q.addLine(QStringLiteral("WHERE (a.DAT >= :_DATB_1) AND (a.DAT < :_DATE_1) "));
    // The date is not part of the group, so lines with the same shop and document number on
    // different days of the period are judged together, and DAT shows the latest of them.
    q.addLine(QStringLiteral("GROUP BY a.DOCNOM, a.CODETT "));
    q.addLine(QStringLiteral("HAVING ((SUM(a.KOL) <> SUM(ABS(a.KOL))) OR (SUM(a.KOL) = 0)) AND "
                             "(MAX(a.DAT) >= :_DATB) AND (MAX(a.DAT) < :_DATE) "));
    q.addLine(QStringLiteral("ORDER BY a.DOCNOM, a.CODETT "));
    // Both bounds occur in WHERE and again in HAVING under a second name, so four parameters have
    // to be filled from two dates.
    for (const char* p : {"_DATB_1", "_DATB"}) q.setTimestamp(QLatin1String(p), DtB);
    for (const char* p : {"_DATE_1", "_DATE"}) q.setTimestamp(QLatin1String(p), DtE);
  });
}

fb::Query* TDmSalesForce::SelectLogNklItems(int32_t DocNom, const QString& CodeTT, TDateTime DtB, TDateTime DtE) {
  return prepared("SelectLogNklItems", QueryLoad10, [&](fb::Query& q) {
    // The condition names the table by its alias: it is declared here.
    q.addLine(QStringLiteral("SELECT * FROM LOG_NKL a "));
    q.addLine(QStringLiteral("WHERE (CODETT = :_CODETT) AND (DOCNOM = :_DOCNOM) AND (a.DAT >= :_DATB) AND "
                             "(a.DAT < :_DATE) "));
    q.setText(QStringLiteral("_CODETT"), CodeTT);
    q.setInt(QStringLiteral("_DOCNOM"), DocNom);
    q.setTimestamp(QStringLiteral("_DATB"), DtB);
    q.setTimestamp(QStringLiteral("_DATE"), DtE);
  });
}

// Lists the lines of one work code that are not yet marked as invoiced. UpdateLogNklSale makes the
// mark, so a line leaves this list once it is recorded there.
fb::Query* TDmSalesForce::SelectLogNklForSale(TDateTime DatB, TDateTime DatE, int32_t SelWorkCode) {
  return prepared("SelectLogNklForSale", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT log.* "));
    q.addLine(QStringLiteral("FROM LOG_NKL log"));
    q.addLine(QStringLiteral("LEFT JOIN LOG_NKL_SALE s ON log.ID = s.ID "));
    // The left join leaves s.ID NULL where LOG_NKL_SALE has no row for the line, and the test
    // keeps just those. WORKCODE has no alias, so a column of that name added to LOG_NKL_SALE
    // would make it ambiguous.
    q.addLine(QStringLiteral("WHERE log.DAT >= :_DATB AND log.DAT < :_DATE AND s.ID IS NULL AND WORKCODE = :_WORKCODE "));
    // The order keeps the lines of one shop, date and document next to each other, so a reader can
    // start a new invoice when one of these values changes.
    q.addLine(QStringLiteral("ORDER BY log.CODETT, log.DAT, log.DOCNOM, log.WORKCODE "));
    q.setTimestamp(QStringLiteral("_DATB"), DatB);
    q.setTimestamp(QStringLiteral("_DATE"), DatE);
    q.setInt(QStringLiteral("_WORKCODE"), SelWorkCode);
  });
}

// Ties a log line to the invoice number made from it. A second call for the same ID replaces the
// number, and the line itself stays untouched in LOG_NKL.
void TDmSalesForce::UpdateLogNklSale(int32_t ID, int32_t DocN) {
  writeCommit("UpdateLogNklSale", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO LOG_NKL_SALE ( ID, DOC_N ) VALUES ( :_ID, :_DOC_N ) "));
    q.addLine(QStringLiteral("MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_ID"), ID);
    q.setInt(QStringLiteral("_DOC_N"), DocN);
  });
}

}  // namespace lmw
