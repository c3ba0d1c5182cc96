#pragma once
// The orders of the direct-orders portal: fetched as a JSON file, stored by
// warehouse section once per server order, turned into saved and posted
// cash-mode invoices without questions, their state sent back, and the
// journal of the last 30 days.
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "exchange/web/WebStorage.h"
#include "exchange/web/portal/PortalPost.h"
#include "model/docs/NkElem.h"

namespace lmw::web {

// The journal's texts of an order.
QString OrderStatusText(int32_t status);
QString OrderPayText(const TRecInvZag& z);
QString OrderDateText(TDateTime d);

class TGetSI {
 public:
  using Protocol = std::function<void(const QString&)>;
  explicit TGetSI(Protocol p);
  QString StServer;
  std::vector<TRecInvZag> Mag;  // the journal

  // The new orders into the order file and the tables; false when nothing
  // came.
  bool GetNewInv();
  // The order file read and stored: reading stops at the first error.
  void ParseOrders(const QString& path);
  void SendInvInfo();
  void LoadMag();
  void RunNewInv();
  // One order into one invoice; the invoice's number, 0 when none was made.
  int32_t MakeInvoice(TRecInvZag& z, std::vector<TNkElem>& items);
  void MarkInv(size_t row);
  void SincOrders();
  // The section of a goods code: "{n}" in the name of its goods group.
  int32_t GetSek(int32_t code) const;

  // How many times a failing save is tried.
  static constexpr int kSaveTries = 3;
  // The last order file written (empty when none).
  QString OrderFile;

 private:
  void note(const QString& s) const {
    if (protocol_) protocol_(s);
  }
  PortalPost post_{kPortalAccept};
  Protocol protocol_;
  std::map<int32_t, int32_t> ListCode;  // goods code -> goods group, while a file is read
};

}  // namespace lmw::web
