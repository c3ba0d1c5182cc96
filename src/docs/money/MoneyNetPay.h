#pragma once
// A network buyer's lump payment spread over the unpaid invoices of its
// clients, oldest first (SQL mode): one money operation per invoice paid.
#include <QString>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {
class TDataMod;
}

namespace lmw::money {

struct NetPayRow {
  int32_t dt = 0;  // packed date
  int32_t n = 0, pk = 0;
  double sump = 0, plata = 0;
  double debt() const { return sump - plata; }
};

// Posted, complete invoices dated from begin whose client passes the test,
// with what their own clients paid; paid ones (within 0.009) are left out.
std::vector<NetPayRow> NetPayInvoices(TDataMod& dm, TDateTime begin, const std::function<bool(int32_t)>& clientOk);
// Sorts oldest first (same day: the numbers as text) and books the payments;
// returns the sum left.
struct NetPayBooking {
  int32_t SelSh = 0;
  TDateTime dat = 0;
  int codeB = 1;
  int orgCode = 0;
};
double NetPaySpread(TDataMod& dm, std::vector<NetPayRow>& rows, double sum, const NetPayBooking& b);
// The same over the program's data module (the net buyer's window).
std::vector<NetPayRow> NetPayInvoices(TDateTime begin, const std::function<bool(int32_t)>& clientOk);
double NetPaySpread(std::vector<NetPayRow>& rows, double sum, const NetPayBooking& b);

// The client test of a choice: the marked clients when there are any, else
// the members of a group, else the client itself.
std::function<bool(int32_t)> NetPayClientTest(int32_t selKl, const std::vector<int32_t>& marked);

}  // namespace lmw::money
