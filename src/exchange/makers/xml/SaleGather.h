#pragma once
// What the Medvyana, Vestali and QLX reports gather alike: the goods list
// of the newest card per code (its manufacturer codes and weight), the
// stock of each code at the report date (the database's current stock, or
// the temporary stock files recomputed to the end date), and the accepted
// sales lines of the period with the client's group and the line sum under
// the price control. Database reads: the callers refuse file mode first.
#include <QString>
#include <functional>
#include <memory>

#include "base/dates/DateTime.h"
#include "common/text/TextKeyMap.h"
#include "model/reports/sales/RecUnSale.h"

namespace lmw {
struct Naklad_1;
struct Prihod_2;
}  // namespace lmw

namespace lmw::maker {

struct MakerRun;

class MakerGoodsList {
 public:
  MakerGoodsList();
  ~MakerGoodsList();
  void Load();  // the data module's list of the newest card per code
  bool Has(int code) const;
  QString GetName5(int code) const;  // as stored; empty when not listed
  QString GetName6(int code) const;  // as stored
  double GetMip2(int code) const;    // 1 when not listed

 private:
  struct Cards;
  std::unique_ptr<Cards> cards_;
};

// Which code a stock row carries, and whether the quantity is weighed.
enum class StockCodeOf { Name5, Name6, GoodsCode };

// RepL: one row per goods code (key the code's text), the quantity summed
// over its batches and accounts, times the code's weight when weighed.
using StockRows = TextKeyMap<TRecOstSS>;
void GatherStock(const MakerRun& run, const MakerGoodsList& list, StockCodeOf code, bool weighed, StockRows& RepL);

struct SaleLine {
  TDateTime T = 0;
  const Naklad_1* z = nullptr;
  const Prihod_2* t = nullptr;
  int group = 0;      // the client's group
  QString groupName;  // its full name, else its name
  double sum = 0;     // under the price control
};
// ";" + trimmed text + ";", or empty for an empty text.
QString FramedList(const QString& text);
// The sum of a line: the lower of the sale and accounting price unless a
// price-control list is given and the group is not in it.
double ControlledSum(const QString& controlList, int group, double kol, double czg, double cen);
// The accepted lines of the period; notKl (framed) leaves clients out.
void ForEachSaleLine(MakerRun& run, const QString& controlList, const QString& notKl,
                     const std::function<void(const SaleLine&)>& fn);
// The trimmed full name of a client group, else its trimmed name.
QString GroupNameOf(int group);

}  // namespace lmw::maker
