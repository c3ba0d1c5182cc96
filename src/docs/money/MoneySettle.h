#pragma once
// The settlements with one client: receipts from the client, invoices to
// it, payouts, payments and revaluation acts of a period after an opening
// row, with the running balance (the client's advance positive), and the
// payment of an invoice or receipt and the invoice's receipt mark.
#include <QString>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/PstRep.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"

namespace lmw::fb {
class Query;
}

namespace lmw::money {

// Opens a report query and hands over every row; a failed query gives the
// rows read before it failed (none when q is null).
void ForEachRow(fb::Query* q, const std::function<void(fb::Query&)>& f);

struct SettleParams {
  int32_t SelKl = 0;
  int32_t SelOrg = 1000;  // 1000 all, else the org_code form
  int SelDocType = 0;     // 0 all
  int SelAcType = 0;      // 0 all
  TDateTime datb = 0, date = 0;  // date exclusive
  bool purchaseRight = false;    // extra right 31
};

class TMagKl {
 public:
  std::vector<TPstRep> rows;
  SettleParams p;

  void Refresh(const SettleParams& params);
  // Grid cell of a data row (col 0..9); Heads() the header row.
  QString Cell(int row, int col) const;
  static QStringList Heads();
  bool Yellow(int row) const { return rows[size_t(row)].FlagCheck; }

  // Paid so far on the row's document by the client.
  double Paid(const TPstRep& r) const;
  // Stores a payment and (when it was stored and its sum is not zero) the
  // fine; true when the payment was stored.
  bool StorePayment(TAccountRec pay, TAccountRec fine) const;
  // Flips the receipt mark of an invoice row; true when written.
  bool ToggleCheck(int row);
  // The lines of the invoice (receipt printing).
  static std::vector<Prihod_2> InvoiceLines(int32_t nom, int32_t& kod, TDateTime& dat);

  // The two sides of the settlement's read, as the storage picks them.
  void ReadFile(const std::function<void(const TAccountRec&)>& moneyRow);
  void ReadSQL(const std::function<void(const TAccountRec&)>& moneyRow);

 private:
  void addOpening(double amount);
  void add(TPstRep r, double sign);
  void sortAndBalance();
};

// The payment dialog of a document (days late, fine, commission, dates,
// account, note, kinds): filled by the payment dialog windows.
struct PayDialog {
  double docSum = 0, paid = 0;
  bool invoice = true;
  int codeB = 1;
  // Out.
  double sum = 0, fine = 0, sumB = 0;
  TDateTime date = 0;
  int32_t account = 100;
  QString note;
  int fineKind = 3;
};
// Installed by the payment dialog windows; false when cancelled.
std::function<bool(PayDialog&)>& payDialogHook();

// The client is in the black list (installed by the list's owner).
std::function<bool(int32_t)>& blackListHook();

// The money operation of number n as stored (live operations only).
bool FindOperation(int32_t n, TAccountRec& out);

// Pays the row's document: the zero-rest warning, the dialog, the two
// operations; true when the payment was stored (message 28 shown).
bool PayRow(TMagKl& m, int row);

}  // namespace lmw::money
