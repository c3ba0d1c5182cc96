#pragma once
// Return requests of the handhelds (order mode 5): the intake into the
// database's request tables, and the journal "Журнал заявок на возврат
// товаров" as data: its lines by period and representative, the status
// changes with their rights and transitions, and the filling of the return
// invoice from a request.
#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/exchange/RecTorgT.h"

namespace lmw {
class TNaklNal;
}

namespace lmw::reps {

// The right that allows or forbids returns.
inline constexpr int kReturnRight = 116;

// Under Varnet: stores the request of FileName and deletes the file once the
// request was stored or found to have no buyer. Where no request can be
// kept (the data folder) the file stays. True when the file is gone.
bool LoadReturnRequest(const QString& fileName, const QString& folderKey);

class TMagReturn {
 public:
  std::vector<TRecRetItems> Items;
  std::map<QString, int> ListDir;  // folder key → representative number

  void LoadListDir();
  // The lines of requests taken after From up to To; TP the representative
  // number (0 all).
  void LoadRequests(const QDate& from, const QDate& to, int tp);
  // Whether a line in status From may become To.
  static bool MayChange(int from, int to);
  // False when the operator lacks the right for the change (nothing changed).
  bool SetStatus(int row, int newStatus, bool all);
  static QString StatusText(int status);
  static QColor StatusColor(int status);
  static QStringList Headings();
  QString Cell(int col, int row) const;
  // The lines of the selected request in status 1 and 3 as negated
  // quantities at the goods card's price; the lines not found.
  QStringList FillReturnInvoice(int row, TNaklNal& nk) const;
  // The goods list's batches the return fills have looked at: each fill
  // walks the list once, however many lines the request has.
  int64_t GoodsLookedAt() const { return goodsLooked_; }

 private:
  mutable int64_t goodsLooked_ = 0;
};

// One sale of an item to a client: a line of a posted sales invoice.
struct ItemSale {
  TDateTime Dat = 0;
  double Kol = 0, KolMP = 0, Cen = 0;
  int32_t DocNom = 0;
};
// Every sale of goods NN to client CodeKl with a quantity above 0, latest first.
std::vector<ItemSale> SalesOfItem(int32_t nn, int32_t codeKl);

}  // namespace lmw::reps
