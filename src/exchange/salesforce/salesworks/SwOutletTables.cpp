// The outlet tables of the SalesWorks export: the selected clients, their
// price forms, their debts and the unpaid invoices behind them, the payers
// and the outlets.
#include <QStringList>
#include <vector>

#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "exchange/salesforce/salesworks/SalesWorks.h"
#include "exchange/salesforce/salesworks/SwTable.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsMoney.h"

namespace lmw::sfa {

// Gives fn the clients that a run exports, in the order the storage walks them. The tables made
// through it cover the same clients only while SetGrK and ListCodeKl stay unchanged between them.
template <class Fn>
void SwExport::forSelectedClients(Fn fn) {
  salesForceStorage().Clients([&](const SfaClient& c) {
    if (c.Kod <= 1000) return;
    // Two ways in: a ticked top group together with a name that is not blank, or the code itself
    // in ListCodeKl. The list does not ask for a name, so a listed client can come with a blank
    // one. Code 1000 is out even when listed, 1001 can pass.
    const bool ticked = TestTopGrupInList(c.Kod, s_.SetGrK) && !c.Name.trimmed().isEmpty();
    if (ticked || s_.ListCodeKl.count(QString::number(c.Kod))) fn(c);
  });
}

// Fills ListDolg with the invoices by number and debtOf_ with the sums by client, so it has to run
// before ClientDebt and the two debt tables. Both are cleared first, or a second call would add to
// the sums of the one before.
void SwExport::LoadDebts() {
  s_.ListDolg.clear();
  debtOf_.clear();
  // Six calendar months back from this moment: an invoice of that very day
  // (dated without time) falls out.
  const TDateTime from = fromQDateTime(sys::clock().now().addMonths(-6));
  debtsFrom_ = from;
  const KlCondOnce buyerInGroups = KlCondOnce::topGroupInList(s_.SetGrK);  // once a buyer a run
  for (const Invoice& v : invoices(from)) {
    // Buyers are taken by their top group alone here; ListCodeKl is not asked.
    if (v.date < from || !buyerInGroups(v.kod)) continue;
    double sum = 0;
    for (const Line& t : v.lines) sum += t.kol * t.czg;
    // An invoice whose lines come to zero or less is left out. Of two invoices with the same
    // number the first stays, as try_emplace leaves an existing entry alone. The paid sum starts
    // at 0 and grows in the payments walk below.
    if (sum > 0) s_.ListDolg.try_emplace(QString::number(v.n), SwDebt{v.n, v.kod, v.date, sum, 0});
  }
  SalesForceStorage& st = salesForceStorage();
  bool numbered = false;
  // Only the first of the two callbacks sets the flag; where it stays false, payments are taken
  // whatever their own number.
  st.RunTwin([&] { numbered = true; }, [] {});
  st.Payments([&](const TAccountRec& r) {
    if (numbered && r.n() <= 0) return;
    auto it = s_.ListDolg.find(QString::number(r.DNom()));
    // The invoice number and the client must both agree: a payment for invoice 57 under a code
    // other than its buyer's changes nothing. Using find keeps payments for other invoices from
    // adding entries.
    if (it != s_.ListDolg.end() && r.KodI() == it->second.DocKl) it->second.MoneySum += r.Sum();
  });
  // The threshold is applied to each invoice, not to the client's total: DolgSum values of 0.90,
  // 1.00 and 50.00 give the client 50.00. ExportDebtDetails uses the same test, so its rows add up
  // to this total but for rounding; change both together.
  for (const auto& [k, d] : s_.ListDolg)
    if (d.DolgSum() > 1) debtOf_[d.DocKl] += d.DolgSum();
}

// Reads what LoadDebts has summed; a client with no counted invoice gets 0 and no entry is made
// for it.
double SwExport::ClientDebt(int32_t kod) const {
  auto it = debtOf_.find(kod);
  return it == debtOf_.end() ? 0 : it->second;
}

void SwExport::ExportOutletPriceForms() {
  SwTable t(writing_, path("OLPFORM.DBF"),
          {{"OL_Code", 'C', 25, 0}, {"PayForm_ID", 'N', 11, 0}, {"DTLM", 'C', 14, 0}, {"Status", 'N', 11, 0}});
  // One row goes out for each pair of client and price form: the main price and two filled slots
  // give every selected client three rows. A slot without a file adds no form.
  QStringList ids;
  if (s_.FlagMainPrice) ids << s_.MainPriceID;
  for (int slot = 0; slot < kSwPriceSlots; ++slot)
    if (!s_.PriceSlotFile(slot).isEmpty()) ids << s_.NameDopPrice[size_t(slot)].trimmed();
  // Taken once, so that the rows of a table share one stamp. Eight digits, a blank and hh:mm make
  // 14 characters, the width of DTLM.
  const QString dtlm = swStamp();
  // With no price form the clients are not walked, but the table is still created and closed,
  // without rows.
  if (!ids.isEmpty())
    forSelectedClients([&](const SfaClient& c) {
      for (const QString& id : ids) t.row({QString::number(c.Kod), id, dtlm, kSwTwo});
    });
  // Sends the rows still kept and then closes the file; with writing_ set both are jobs posted to
  // its pipe, so the file may still be open on return. The destructor would send the rows too, but
  // swallows a failure.
  t.close();
}

void SwExport::ExportOutletDebts() {
  SwTable t(writing_, path("OLDEBTS.DBF"), {{"OL_Code", 'C', 25, 0},   {"Debt", 'N', 19, 2},       {"PayDate", 'D', 8, 0},
                                {"CanSale", 'L', 1, 0},    {"Avg_Amount", 'N', 8, 2},  {"Details1", 'C', 50, 0},
                                {"Details2", 'C', 50, 0},  {"Details3", 'C', 50, 0},   {"Details4", 'C', 50, 0},
                                {"Details5", 'C', 50, 0},  {"Details6", 'C', 50, 0},   {"Details7", 'C', 50, 0},
                                {"Details8", 'C', 50, 0},  {"Details9", 'C', 50, 0},   {"Details10", 'C', 50, 0},
                                {"Details11", 'C', 50, 0}, {"Details12", 'C', 50, 0},  {"Details13", 'C', 50, 0},
                                {"Details14", 'C', 50, 0}, {"Details15", 'C', 50, 0},  {"Details16", 'C', 50, 0},
                                {"Details17", 'C', 50, 0}, {"Details18", 'C', 50, 0},  {"Details19", 'C', 50, 0},
                                {"Details20", 'C', 50, 0}, {"DTLM", 'C', 14, 0},       {"Status", 'N', 11, 0}});
  const QString dtlm = swStamp(), none;
  forSelectedClients([&](const SfaClient& c) {
    const double debt = ClientDebt(c.Kod);
    // Clients without debt get no row. Values are matched to fields by position, so the twenty
    // empty texts hold the places of Details1 to Details20 and keep DTLM and Status in their
    // columns.
    if (debt > 0)
      t.row({QString::number(c.Kod), swNum(debt, 2), QStringLiteral("20000101"), QStringLiteral("TRUE"), kSwZero,
             none, none, none, none, none, none, none, none, none, none,
             none, none, none, none, none, none, none, none, none, none,
             dtlm, kSwTwo});
  });
  t.close();
}

void SwExport::ExportDebtDetails() {
  SwTable t(writing_, path("OLDEBDET.DBF"), {{"OL_Code", 'C', 25, 0},
                                 {"DATE", 'D', 8, 0},
                                 {"COMMENT", 'C', 50, 0},
                                 {"DEBT", 'N', 16, 2},
                                 {"DebTypCode", 'C', 20, 0},
                                 {"DTLM", 'C', 14, 0},
                                 {"Status", 'N', 11, 2},
                                 {"INVOICE_NO", 'C', 58, 0},
                                 {"Qty", 'N', 12, 3},
                                 {"D_OVERDUE", 'N', 16, 2},
                                 {"DOCUMENT", 'C', 58, 0},
                                 {"Merch_id", 'N', 11, 0}});
  const QString dtlm = swStamp();
  // Goes by the invoices LoadDebts kept, not by forSelectedClients, so a buyer's name plays no
  // part here.
  for (const auto& [k, d] : s_.ListDolg) {
    if (!(d.DolgSum() > 1)) continue;
    const QString n = QString::number(d.DocNom);
    // The number appears in three forms: invoice 57 ends COMMENT and INVOICE_NO, the latter after
    // RN- and the eight-digit day, and stands alone in DOCUMENT.
    t.row({QString::number(d.DocKl), swDay8(d.DocDate), QStringLiteral("накл. N ") + n, swNum(d.DolgSum(), 2),
           QStringLiteral("8"), dtlm, kSwTwo, QStringLiteral("RN-") + swDay8(d.DocDate) + QLatin1Char('-') + n, QString(),
           swNum(0, 2), n, kSwZero});
  }
  t.close();
}

void SwExport::ExportParComp() {
  SwTable t(writing_, path("PARCOMP.DBF"), {{"PComp_Code", 'C', 25, 0}, {"PC_Name", 'C', 50, 0},   {"PC_Addr", 'C', 80, 0},
                                {"PC_Zkpo", 'C', 20, 0},    {"PC_Tax_Num", 'C', 20, 0}, {"PC_Vat_Num", 'C', 10, 0},
                                {"PC_B_Name", 'C', 80, 0},  {"PC_B_MFO", 'C', 20, 0},   {"PC_B_Acc", 'C', 30, 0},
                                {"DTLM", 'C', 14, 0},       {"Status", 'N', 11, 0},     {"PC_Direct", 'C', 50, 0},
                                {"PC_Phone", 'C', 20, 0},   {"PC_Fax", 'C', 20, 0},     {"PC_EMail", 'C', 50, 0},
                                {"PC_Account", 'C', 50, 0}, {"PC_Acc_Ph", 'C', 20, 0},  {"PC_MManag", 'C', 50, 0},
                                {"PC_MM_Ph", 'C', 20, 0},   {"PC_PManag", 'C', 50, 0}});
  const QString dtlm = swStamp(), none;
  forSelectedClients([&](const SfaClient& c) {
    // The name is cut to the 50 characters of PC_Name, one byte each in Windows-1251; OUTLETS has
    // room for 255.
    t.row({QString::number(c.Kod), c.Name.left(50), none, none, none, none, none, none, none, dtlm, kSwTwo, none, none,
           none, none, none, none, none, none, none});
  });
  t.close();
}

void SwExport::ExportOutlets() {
  SwTable t(writing_, path("OUTLETS.DBF"), {{"OL_ID", 'N', 20, 0},       {"OL_Code", 'C', 25, 0},     {"SubType_ID", 'N', 11, 0},
                                {"Area_ID", 'N', 11, 0},     {"Name", 'C', 255, 0},       {"Trade_Name", 'C', 255, 0},
                                {"Director", 'C', 50, 0},    {"Address", 'C', 255, 0},    {"Deliv_Addr", 'C', 255, 0},
                                {"Telephone", 'C', 20, 0},   {"Fax", 'C', 20, 0},         {"EMail", 'C', 50, 0},
                                {"Accountant", 'C', 50, 0},  {"Acc_Phone", 'C', 20, 0},   {"M_Manager", 'C', 50, 0},
                                {"MM_Phone", 'C', 20, 0},    {"P_Manager", 'C', 50, 0},   {"Open_Time", 'C', 5, 0},
                                {"Close_Time", 'C', 5, 0},   {"Break_From", 'C', 5, 0},   {"Break_To", 'C', 5, 0},
                                {"ZKPO", 'C', 20, 0},        {"IPN", 'C', 20, 0},         {"VATN", 'C', 20, 0},
                                {"RR", 'C', 20, 0},          {"BankCode", 'C', 20, 0},    {"BankName", 'C', 50, 0},
                                {"BankAddr", 'C', 50, 0},    {"DTLM", 'C', 14, 0},        {"Owner_ID", 'N', 11, 0},
                                {"CONTR_NUM", 'C', 50, 0},   {"CONTR_DATE", 'D', 8, 0},   {"Status", 'N', 11, 0},
                                {"PComp_Code", 'C', 25, 0},  {"DC_Allow", 'N', 3, 0},     {"OLDistCent", 'C', 25, 0},
                                {"OLDistShar", 'N', 7, 3},   {"DC_Deliver", 'L', 1, 0},   {"DC_Payer", 'L', 1, 0},
                                {"Lic_Usage", 'N', 5, 0},    {"CNTR_DT_F", 'D', 8, 0}});
  const QString dtlm = swStamp(), none;
  // Where the storage does not ask for logicals, the empty text leaves DC_Deliver and DC_Payer
  // blank instead of false.
  const QString logical = salesForceStorage().SwOutletLogicals() ? kSwFalse : QString();
  forSelectedClients([&](const SfaClient& c) {
    const QString k = QString::number(c.Kod);
    // The client's code fills both OL_Code and PComp_Code: each outlet is its own payer, matching
    // the row ExportParComp writes for the same client. A value too few or too many in this list
    // shifts the later columns without an error, since row() checks no count.
    t.row({kSwZero, k, kSwZero, kSwZero, c.Name, c.Name, kSwDash, c.Adress, c.Adress, kSwDash, kSwDash, kSwDash, kSwDash, kSwDash,
           kSwDash, kSwDash, kSwDash, kSwTime0, kSwTime0, kSwTime0, kSwTime0, kSwDash, kSwDash, kSwDash, kSwDash, kSwDash, kSwDash, kSwDash, dtlm,
           s_.MerchandiserOfClient(c.Kod, GrupOfKl(c.Kod)), none, none, kSwTwo, k, none, none, none, logical, logical,
           kSwZero, none});
  });
  t.close();
}

}  // namespace lmw::sfa
