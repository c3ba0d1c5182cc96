// The showcase's dashboard reports, the average daily sale of the
// automatic supplier order, the bonus entries and monthly turnovers, and
// the personal discount offers (methods of TDataModVitr).
#include <QDate>

#include "base/messages/MessageCatalog.h"
#include "base/text/StrUtils.h"
#include "db/showcase/DataModVitr.h"
#include "model/reports/sales/RecDashB.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

// The day moved back whole calendar months (the last day of a shorter
// month when the day is not in it).
TDateTime monthsBack(TDateTime t, int n) { return fromQDate(toQDate(datePart(t)).addMonths(-n)); }

// The average of one expression over the item's rows of the reference
// period; the parameters are numbered so that every use has its own pair.
QString avgOfPeriod(const QString& expr, int n) {
  // With n = 1 the parameters are :_DATB_1_1 and :_DATE_1_1. The text relies on the outer query
  // calling its VITR_MAIN rows a, and expr must use b. AVG divides by the rows found, not by
  // calendar days: three rows of 10, 0 and 20 give 10 even in a period of thirty days. With no
  // rows the average is NULL.
  return QStringLiteral("(SELECT AVG(%1) FROM VITR_MAIN b WHERE (b.CODE = a.CODE) AND (b.DAT >= :_DATB_1_%2) AND "
                        "(b.DAT < :_DATE_1_%2))")
      .arg(expr)
      .arg(n);
}

const QString kSaleR = QStringLiteral("b.SALE_SUM_R");
// Revenue less the Z sum, taken row by row before averaging.
const QString kNac = QStringLiteral("b.SALE_SUM_R - b.SALE_SUM_Z");

}  // namespace

fb::Query* TDataModVitr::SelectRep1(TDateTime DatB1, TDateTime DatE1, TDateTime DatB2, TDateTime DatE2) {
  // Counts as lost each day of the second period whose stock was below the average daily sale of
  // the first, and values it at the average daily revenue and margin. With an average of 4 pieces
  // and stocks of 5, 3 and 0 on three days, two days are lost; at an average revenue of 200 a day
  // LOST_SALE is 400.
  return prepared("SelectRep1", [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT t.CODE_CL, t.CODE_GR, a.CODE, "));
    q.addLine(QStringLiteral("      (COUNT(*) * %1) AS LOST_SALE, ").arg(avgOfPeriod(kSaleR, 1)));
    q.addLine(QStringLiteral("      (COUNT(*) * %1) AS LOST_NAC, ").arg(avgOfPeriod(kNac, 2)));
    q.addLine(QStringLiteral("      COUNT(*) AS LOST_DAY, "));
    q.addLine(QStringLiteral("      %1 AS AVG_SALE, ").arg(avgOfPeriod(kSaleR, 1)));
    q.addLine(QStringLiteral("      %1 AS AVG_NAC, ").arg(avgOfPeriod(kNac, 2)));
    // The names are not in GROUP BY, so they need an aggregate. UpdateTovT12 keeps one VITR_TOV
    // row per CODE, so MAX simply returns that row's name.
    q.addLine(QStringLiteral("      MAX(t.NAME) AS NAME, MAX(t.NAME_GR) AS NAME_GR, MAX(t.NAME_CL) AS NAME_CL "));
    q.addLine(QStringLiteral("FROM VITR_MAIN a, VITR_TOV t "));
    // Days with negative stock are left out. An item without rows in the first period has a NULL
    // average, the comparison is then not true, and the item drops out.
    q.addLine(QStringLiteral("WHERE (a.OST_KOL >= 0) AND (a.OST_KOL < %1) AND ")
                  .arg(avgOfPeriod(QStringLiteral("b.SALE_KOL"), 5)));
    q.addLine(QStringLiteral("      (a.DAT >= :_DATB_2) AND (a.DAT < :_DATE_2) AND (a.CODE = t.CODE) "));
    q.addLine(QStringLiteral("GROUP BY t.CODE_CL, t.CODE_GR, a.CODE "));
    // An item stays when either loss is positive, so one sold at no margin is still listed for its
    // lost revenue.
    q.addLine(QStringLiteral("HAVING ((COUNT(*) * %1) > 0) OR ((COUNT(*) * %2) > 0) ")
                  .arg(avgOfPeriod(kSaleR, 3), avgOfPeriod(kNac, 4)));
    q.addLine(QStringLiteral("ORDER BY t.CODE_CL, t.CODE_GR, NAME "));
    // Covers the numbers 1 to 5 given to avgOfPeriod above; a use with a new number needs a higher
    // limit here.
    for (int i = 1; i <= 5; ++i) {
      q.setDate(QStringLiteral("_DATB_1_%1").arg(i), datePart(DatB1));
      q.setDate(QStringLiteral("_DATE_1_%1").arg(i), datePart(DatE1));
    }
    q.setDate(QStringLiteral("_DATB_2"), datePart(DatB2));
    q.setDate(QStringLiteral("_DATE_2"), datePart(DatE2));
  });
}

fb::Query* TDataModVitr::SelectRep2(TDateTime DatE) {
  return prepared("SelectRep2", [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT t.CODE_CL, t.CODE_GR, t.NAME,  t.NAME_GR, t.NAME_CL, "));
    q.addLine(QStringLiteral("       a.CODE, a.DAT, a.OST_KOL, a.OST_SUM_Z, "));
    q.addLine(QStringLiteral("       (SELECT AVG(b.SALE_SUM_Z) FROM VITR_MAIN b WHERE (b.CODE = a.CODE) AND "
                             "(b.DAT >= :_DATB_1) AND (b.DAT < :_DATE_1)) AS SALE_OF_DAY, "));
    q.addLine(QStringLiteral("       (SELECT SUM(b.PR_SUM_Z) FROM VITR_MAIN b WHERE (b.CODE = a.CODE) AND "
                             "(b.DAT >= :_DATB_2) AND (b.DAT < :_DATE_2)) AS PR_SUM_Z "));
    q.addLine(QStringLiteral("FROM VITR_MAIN a, VITR_TOV t "));
    // Exactly one day of stock is listed, and only items that are also in VITR_TOV, since the join
    // drops the rest.
    q.addLine(QStringLiteral("WHERE (a.DAT = :_DATE) AND (a.CODE = t.CODE) "));
    q.setDate(QStringLiteral("_DATE"), datePart(DatE));
    // The averages and receipts stop before DatE itself. For 15 March the average covers 15
    // January to 14 March and the receipts 15 February to 14 March.
    q.setDate(QStringLiteral("_DATB_1"), monthsBack(DatE, 2));
    q.setDate(QStringLiteral("_DATE_1"), datePart(DatE));
    q.setDate(QStringLiteral("_DATB_2"), monthsBack(DatE, 1));
    q.setDate(QStringLiteral("_DATE_2"), datePart(DatE));
  });
}

namespace {
// The sales of each goods item in [DatB, DatE); with the month column, the
// revenue of the month before DatE beside it.
void salesOfPeriod(fb::Query& q, TDateTime DatB, TDateTime DatE, bool withMonth) {
  q.addLine(QStringLiteral("SELECT t.CODE_CL, t.CODE_GR, a.CODE, "));
  q.addLine(QStringLiteral("      SUM(a.SALE_SUM_R) AS SALE_SUM_R, "));
  q.addLine(QStringLiteral("      SUM(a.SALE_SUM_Z) AS SALE_SUM_Z, "));
  // This column brings two more parameters, which are bound under the same condition at the end;
  // the two places must change together.
  if (withMonth)
    q.addLine(QStringLiteral("      (SELECT SUM(m.SALE_SUM_R) FROM VITR_MAIN m WHERE (m.CODE = a.CODE) AND "
                             "(m.DAT >= :_DATB_1) AND (m.DAT < :_DATE_1)) AS SALE_SUM_MR, "));
  q.addLine(QStringLiteral("      MAX(t.NAME) AS NAME, MAX(t.NAME_GR) AS NAME_GR, MAX(t.NAME_CL) AS NAME_CL "));
  q.addLine(QStringLiteral("FROM VITR_MAIN a, VITR_TOV t "));
  q.addLine(QStringLiteral("WHERE (a.DAT >= :_DATB) AND (a.DAT < :_DATE) AND "));
  q.addLine(QStringLiteral("      (a.CODE = t.CODE) "));
  q.addLine(QStringLiteral("GROUP BY t.CODE_CL, t.CODE_GR, a.CODE "));
  // Items whose both sums come to zero are dropped; one with cost but no revenue stays.
  q.addLine(QStringLiteral("HAVING (SUM(a.SALE_SUM_Z) <> 0) OR (SUM(a.SALE_SUM_R) <> 0) "));
  q.addLine(QStringLiteral("ORDER BY t.CODE_CL, t.CODE_GR, NAME "));
  q.setDate(QStringLiteral("_DATB"), datePart(DatB));
  q.setDate(QStringLiteral("_DATE"), datePart(DatE));
  if (withMonth) {
    // The month is counted back from DatE whatever DatB is: for 1 to 11 March it runs from 11
    // February to 10 March.
    q.setDate(QStringLiteral("_DATB_1"), monthsBack(DatE, 1));
    q.setDate(QStringLiteral("_DATE_1"), datePart(DatE));
  }
}
}  // namespace

fb::Query* TDataModVitr::SelectRep3(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRep3", [&](fb::Query& q) { salesOfPeriod(q, DatB, DatE, true); });
}

fb::Query* TDataModVitr::SelectRep4(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRep4", [&](fb::Query& q) { salesOfPeriod(q, DatB, DatE, false); });
}

fb::Query* TDataModVitr::SelectRep31(TDateTime DatE) {
  // Gives the same month's revenue as SALE_SUM_MR in SelectRep3, but from VITR_MAIN alone, so it
  // also has items that are missing from VITR_TOV or had no sales in that report's period.
  return prepared("SelectRep31", [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT m.CODE, SUM(m.SALE_SUM_R) AS SALE_SUM_MR "));
    q.addLine(QStringLiteral("FROM VITR_MAIN m "));
    q.addLine(QStringLiteral("WHERE (m.DAT >= :_DATB) AND (m.DAT < :_DATE)  "));
    q.addLine(QStringLiteral("GROUP BY m.CODE "));
    q.setDate(QStringLiteral("_DATB"), monthsBack(DatE, 1));
    q.setDate(QStringLiteral("_DATE"), datePart(DatE));
  });
}

fb::Query* TDataModVitr::SelectRep5(TDateTime DatE) {
  return prepared("SelectRep5", [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT a.CODE, a.DAT, a.PR_KOL, (a.PR_SUM_Z / a.PR_KOL) AS ZCEN, t.CODE_CL, t.CODE_GR, "
                             "t.NAME_CL, t.NAME_GR, t.NAME "));
    q.addLine(QStringLiteral("FROM VITR_MAIN a, VITR_TOV t "));
    // The quantity test keeps the division for ZCEN away from zero: 500 for 20 pieces gives 25.
    q.addLine(QStringLiteral("WHERE (a.PR_SUM_Z > 0) AND (a.PR_KOL > 0) AND (a.CODE = t.CODE) AND (a.DAT < :_DATE) "));
    // Newest first within an item, so the first row of each CODE is its latest receipt before
    // DatE. There is no lower date limit, so the whole earlier history is read.
    q.addLine(QStringLiteral("ORDER BY a.CODE, a.DAT DESC "));
    q.setDate(QStringLiteral("_DATE"), datePart(DatE));
  });
}

namespace {
// A row counts under the payment-date rule when it was paid less than two
// days after the document, or not yet.
QString paidRule(const QString& alias) {
  // For a document of 10 March, a payment on the 11th differs by 1 day and counts, one on the 12th
  // differs by 2 and does not; a payment dated earlier gives a negative number and counts. The
  // alias carries its own dot, as in "b1.", or is empty. The outer brackets keep the OR together
  // when the text is joined after an AND.
  return QStringLiteral("((DATEDIFF(DAY,%1DOC_DAT,%1MONEY_DAT) < 2)OR(%1MONEY_DAT IS NULL))").arg(alias);
}

void bonusBalances(fb::Query& q, TDateTime DatB, TDateTime DatE, bool rule) {
  // SUM_OST runs from the first entry up to DatE, while SUM_PLUS and SUM_MINUS cover only the
  // period. It adds BONUS_SUM of both kinds of row as stored, so the sign must already be in the
  // value; FLAG_MINUS does not change it.
  q.addLine(QStringLiteral("SELECT b.CODE_KL, SUM(b.BONUS_SUM) AS SUM_OST, "));
  q.addLine(QStringLiteral("       (SELECT SUM(b1.BONUS_SUM) FROM BONUS_INFO b1 WHERE (b1.FLAG_MINUS = 0)AND(b.CODE_KL = "
                           "b1.CODE_KL)AND(b1.DOC_DAT >= :_DATB_1)AND(b1.DOC_DAT < :_DATE_1)%1) AS SUM_PLUS, ")
                .arg(rule ? QStringLiteral("AND") + paidRule(QStringLiteral("b1.")) : QString()));
  // The payment rule is not applied to this sum, though it does narrow SUM_PLUS and SUM_OST.
  q.addLine(QStringLiteral("       (SELECT SUM(b2.BONUS_SUM) FROM BONUS_INFO b2 WHERE (b2.FLAG_MINUS = 1)AND(b.CODE_KL = "
                           "b2.CODE_KL)AND(b2.DOC_DAT >= :_DATB_2)AND(b2.DOC_DAT < :_DATE_2)) AS SUM_MINUS "));
  q.addLine(QStringLiteral("FROM BONUS_INFO b "));
  q.addLine(rule ? QStringLiteral("WHERE (b.DOC_DAT < :_DATE)AND") + paidRule(QStringLiteral("b.")) + QLatin1Char(' ')
                 : QStringLiteral("WHERE b.DOC_DAT < :_DATE "));
  // A client appears only with a counted row before DatE, even when nothing happened in the period
  // itself.
  q.addLine(QStringLiteral("GROUP BY b.CODE_KL "));
  q.setDate(QStringLiteral("_DATB_1"), datePart(DatB));
  q.setDate(QStringLiteral("_DATB_2"), datePart(DatB));
  for (const char* p : {"_DATE", "_DATE_1", "_DATE_2"}) q.setDate(QLatin1String(p), datePart(DatE));
}
}  // namespace

fb::Query* TDataModVitr::SelectRep6(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRep6", [&](fb::Query& q) { bonusBalances(q, DatB, DatE, false); });
}

fb::Query* TDataModVitr::SelectRep6e(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRep6e", [&](fb::Query& q) { bonusBalances(q, DatB, DatE, true); });
}

double TDataModVitr::SelectSaleOfDay(int32_t Code) {
  double v = 0;
  guard("SelectSaleOfDay", [&] {
    // Inside the caller's Trans20: every average of one order comes from
    // one snapshot.
    fb::Query& q = fresh(QueryLoad20);
    // Nothing connects or starts a transaction here, so the caller must have done both. The
    // average is per stored row, and days without a row do not lower it.
    q.addLine(QStringLiteral("SELECT AVG(SALE_KOL) AS SALE_OF_DAY "));
    q.addLine(QStringLiteral("FROM VITR_MAIN "));
    q.addLine(QStringLiteral("WHERE (CODE = :_CODE) AND (DAT >= :_DATB) AND (DAT < :_DATE) "));
    // Today's unfinished figures are left out by the half-open period. On 30 April the start is
    // the last day of February, because monthsBack shortens the day to fit the month.
    const TDateTime today = fromQDate(sys::clock().today());
    q.setInt(QStringLiteral("_CODE"), Code);
    q.setDate(QStringLiteral("_DATB"), monthsBack(today, 2));
    q.setDate(QStringLiteral("_DATE"), today);
    q.open();
    if (!q.eof()) v = q.asDouble(QStringLiteral("SALE_OF_DAY"));
    // The transaction stays open for the next item's average; committing it is left to the caller.
    q.close(false);
  });
  return v;
}

void TDataModVitr::UpdateBonusInfo(int32_t DocN, int32_t CodeKl, TDateTime DocDat, bool FlagMinus, double BonusSum,
                                   double Oborot, double OldDolg) {
  save("UpdateBonusInfo", [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO BONUS_INFO (   CODE_KL,   DOC_N,   DOC_DAT,   BONUS_SUM,   "
                             "OBOROT,   OLD_DOLG,   FLAG_MINUS  )"));
    q.addLine(QStringLiteral("VALUES ( :_CODE_KL, :_DOC_N, :_DOC_DAT, :_BONUS_SUM, :_OBOROT, :_OLD_DOLG, :_FLAG_MINUS ) "));
    // A document has one row per number and date, so saving it again replaces the client, sums and
    // flag. MONEY_DAT is not among the columns, so a payment mark already set is kept.
    q.addLine(QStringLiteral("MATCHING ( DOC_N,DOC_DAT ) ;"));
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
    q.setInt(QStringLiteral("_DOC_N"), DocN);
    q.setDate(QStringLiteral("_DOC_DAT"), DocDat);
    q.setDouble(QStringLiteral("_BONUS_SUM"), BonusSum);
    q.setDouble(QStringLiteral("_OBOROT"), Oborot);
    q.setDouble(QStringLiteral("_OLD_DOLG"), OldDolg);
    q.setInt(QStringLiteral("_FLAG_MINUS"), BoolToInt(FlagMinus));
  });
}

void TDataModVitr::UpdateBonusInfoMoneyDat(int32_t DocN, int32_t CodeKl, TDateTime MoneyDat) {
  // The result of save matters here because a failure is shown to the operator. An update that
  // finds no row is not a failure and passes without a message.
  const bool done = save("UpdateBonusInfoMoneyDat", [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE BONUS_INFO SET MONEY_DAT = :_MONEY_DAT "));
    // The document's date is not passed in, so the row is found by number, client and nearness: a
    // payment of 11 March marks documents of 10, 11 and 12 March, but not of the 9th. The cast
    // tells the server the parameter's type inside DATEDIFF.
    q.addLine(QStringLiteral("WHERE (DOC_N = :_DOC_N)AND(CODE_KL = :_CODE_KL)AND"
                             "(ABS(DATEDIFF(DAY,DOC_DAT,CAST(:_MONEY_DAT_2 AS DATE)))<2) "));
    q.setDate(QStringLiteral("_MONEY_DAT"), datePart(MoneyDat));
    q.setDate(QStringLiteral("_MONEY_DAT_2"), datePart(MoneyDat));
    q.setInt(QStringLiteral("_DOC_N"), DocN);
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
  });
  // The payment itself is stored; the operator hears that its bonus mark
  // is not.
  if (!done) MesInfo(lastError_);
}

void TDataModVitr::DeleteBonusInfo(int32_t DocN, TDateTime DocDat) {
  save("DeleteBonusInfo", [&](fb::Query& q) {
    // A spent row under this number and date stays. Finding nothing to delete is no error, so
    // documents without a bonus can be passed too.
    q.addLine(QStringLiteral("DELETE FROM BONUS_INFO WHERE (DOC_N = :_DOC_N)AND(DOC_DAT = :_DOC_DAT)AND(FLAG_MINUS = 0) "));
    q.setInt(QStringLiteral("_DOC_N"), DocN);
    q.setDate(QStringLiteral("_DOC_DAT"), DocDat);
  });
}

double TDataModVitr::SelectBonusSum(int32_t DocN, TDateTime DocDat, double& Oborot, double& OldDolg) {
  double v = 0;
  guard("SelectBonusSum", [&] {
    ConnectDB();
    fb::Query& q = fresh(QueryLoad10);
    q.addLine(QStringLiteral("SELECT * FROM BONUS_INFO WHERE (DOC_N = :_DOC_N)AND(DOC_DAT = :_DOC_DAT) "));
    q.setInt(QStringLiteral("_DOC_N"), DocN);
    q.setDate(QStringLiteral("_DOC_DAT"), DocDat);
    q.open();
    // Oborot and OldDolg are assigned only when a row is found. Otherwise they keep what the
    // caller put in, so the caller must initialise them.
    if (!q.eof()) {
      v = q.asDouble(QStringLiteral("BONUS_SUM"));
      Oborot = q.asDouble(QStringLiteral("OBOROT"));
      OldDolg = q.asDouble(QStringLiteral("OLD_DOLG"));
    }
    q.close(true);
  });
  return v;
}

double TDataModVitr::readOne(const char* method, const QString& col, const std::function<void(fb::Query&)>& fill) {
  // Zero stands for no row, a failed read and a stored zero alike.
  double v = 0;
  guard(method, [&] {
    ConnectDB();
    // Shares QueryLoad10 with the reports, so calling this while a report is being read ends that
    // report's cursor. The fill function only sets text and parameters; opening is done here.
    fb::Query& q = fresh(QueryLoad10);
    fill(q);
    q.open();
    if (!q.eof()) v = q.asDouble(col);
    q.close(true);
  });
  return v;
}

double TDataModVitr::bonusSum(const char* method, const QString& sql, int32_t CodeKl) {
  // The statement passed in must name its result BONUS_SUM and contain the parameter :_CODE_KL.
  return readOne(method, QStringLiteral("BONUS_SUM"), [&](fb::Query& q) {
    q.addLine(sql);
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
  });
}

double TDataModVitr::SelectBonusSumItog(int32_t CodeKl) {
  // GROUP BY matters although only one client is chosen: without it a client with no entries would
  // give one row with a NULL sum, with it there is no row and readOne returns its 0.
  return bonusSum("SelectBonusSumItog",
                  QStringLiteral("SELECT SUM(BONUS_SUM) AS BONUS_SUM FROM BONUS_INFO WHERE CODE_KL = :_CODE_KL GROUP BY "
                                 "CODE_KL "),
                  CodeKl);
}

double TDataModVitr::SelectBonusSumItogEconom(int32_t CodeKl) {
  // The rule gets an empty alias because the select has a single table without one.
  return bonusSum("SelectBonusSumItogEconom",
                  QStringLiteral("SELECT SUM(BONUS_SUM) AS BONUS_SUM FROM BONUS_INFO WHERE (CODE_KL = :_CODE_KL)AND") +
                      paidRule(QString()) + QStringLiteral(" GROUP BY CODE_KL "),
                  CodeKl);
}

void TDataModVitr::UpdateBonusOborot(int32_t CodeKl, TDateTime Dat, double Sum) {
  // Commits on its own, unlike UpdateBonusOborotT12, which writes the same table inside the batch.
  // Using it on a month that an open Trans12 is rewriting would collide with the uncommitted rows.
  save("UpdateBonusOborot", [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO BONUS_OBOROT (   CODE_KL,   DAT,   OBOROT  )"));
    q.addLine(QStringLiteral("VALUES (   :_CODE_KL,   :_DAT,   :_OBOROT  ) "));
    q.addLine(QStringLiteral("MATCHING ( CODE_KL,DAT ) ;"));
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
    q.setDate(QStringLiteral("_DAT"), Dat);
    q.setDouble(QStringLiteral("_OBOROT"), Sum);
  });
}

void TDataModVitr::DeleteBonusOborot(TDateTime Dat) {
  // The deletion is committed at once, so other connections can see the month empty until new rows
  // are written. For replacing a month in one step there is the pair on Trans12.
  save("DeleteBonusOborot", [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM BONUS_OBOROT WHERE DAT = :_DAT "));
    q.setDate(QStringLiteral("_DAT"), Dat);
  });
}

double TDataModVitr::SelectBonusOborot(int32_t CodeKl, TDateTime Dat) {
  // Dat has to be the very date the turnover was stored under; another day of the same month finds
  // nothing and gives 0.
  return readOne("SelectBonusOborot", QStringLiteral("OBOROT"), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT OBOROT FROM BONUS_OBOROT WHERE (CODE_KL = :_CODE_KL)AND(DAT = :_DAT) "));
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
    q.setDate(QStringLiteral("_DAT"), Dat);
  });
}

void TDataModVitr::UpdateLogDiscount(const TRecLogDiscount& Rec) {
  save("UpdateLogDiscount", [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO LOG_DISCOUNT (   DAT_BEGIN,   DAT_END,   CODE_KL,   TEL_KL,   "
                             "CODE_T,   NAME_T,   CEN,   FLAG_SEND  )"));
    q.addLine(QStringLiteral("VALUES ( :_DAT_BEGIN, :_DAT_END, :_CODE_KL, :_TEL_KL, :_CODE_T, :_NAME_T, :_CEN, "
                             ":_FLAG_SEND ) "));
    // An offer is identified by its period, client and item. Saving it again replaces the phone,
    // name, price and FLAG_SEND, so a record with FlagSend false clears an earlier sent mark. A
    // changed end date makes a second row instead.
    q.addLine(QStringLiteral("MATCHING ( DAT_BEGIN,DAT_END,CODE_KL,CODE_T ) ;"));
    q.setDate(QStringLiteral("_DAT_BEGIN"), Rec.DatBegin);
    q.setDate(QStringLiteral("_DAT_END"), Rec.DatEnd);
    q.setInt(QStringLiteral("_CODE_KL"), Rec.CodeKl);
    q.setText(QStringLiteral("_TEL_KL"), Rec.TelKl);
    q.setInt(QStringLiteral("_CODE_T"), Rec.CodeT);
    q.setText(QStringLiteral("_NAME_T"), Rec.NameT);
    q.setDouble(QStringLiteral("_CEN"), Rec.Cen);
    q.setInt(QStringLiteral("_FLAG_SEND"), BoolToInt(Rec.FlagSend));
  });
}

fb::Query* TDataModVitr::SelectLogDiscount(int32_t CodeKl, TDateTime Dat) {
  return prepared("SelectLogDiscount", [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT *  FROM LOG_DISCOUNT "));
    // Only the end is tested, so offers that have not begun are listed too. With an offer of 10 to
    // 20 March, 5 March finds it here but not in SelectLogDiscountOne; the 20th finds it in both
    // and the 21st in neither.
    q.addLine(QStringLiteral("WHERE ((CODE_KL = :_CODE_KL)OR(:_CODE_KL = -1))AND(:_DAT <= DAT_END) "));
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
    q.setDate(QStringLiteral("_DAT"), datePart(Dat));
  });
}

TRecLogDiscount TDataModVitr::SelectLogDiscountOne(int32_t CodeKl, TDateTime Dat) {
  // This initial record is what the caller gets when no offer is running or the read fails before
  // a row arrives.
  TRecLogDiscount r = TRecLogDiscount::Create01();
  guard("SelectLogDiscountOne", [&] {
    ConnectDB();
    fb::Query& q = fresh(QueryLoad10);
    q.addLine(QStringLiteral("SELECT *  FROM LOG_DISCOUNT "));
    // Both ends are inclusive, and -1 has no special meaning here. There is no ordering, so when
    // several offers run at once, which of them comes first is up to the server.
    q.addLine(QStringLiteral("WHERE (CODE_KL = :_CODE_KL)AND(:_DAT >= DAT_BEGIN)AND(:_DAT <= DAT_END) "));
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
    q.setDate(QStringLiteral("_DAT"), datePart(Dat));
    q.open();
    if (!q.eof()) {
      r.DatBegin = q.asDateTime(QStringLiteral("DAT_BEGIN"));
      r.DatEnd = q.asDateTime(QStringLiteral("DAT_END"));
      r.CodeKl = q.asInt(QStringLiteral("CODE_KL"));
      r.TelKl = q.asText(QStringLiteral("TEL_KL")).left(255);
      r.CodeT = q.asInt(QStringLiteral("CODE_T"));
      r.NameT = q.asText(QStringLiteral("NAME_T")).left(255);
      r.Cen = q.asDouble(QStringLiteral("CEN"));
      // Any stored number other than 1 reads as not sent.
      r.FlagSend = q.asInt(QStringLiteral("FLAG_SEND")) == 1;
    }
    q.close(true);
  });
  return r;
}

}  // namespace lmw
