#pragma once
// The optimisation of the database: goods batches without stock removed from
// the current stock, each through the database's own check (DEL_BAZA), so a
// batch with stock on any account is never removed.
#include <QStringList>
#include <array>

namespace lmw {

class TDadezBDSQLCore {
 public:
  explicit TDadezBDSQLCore(QStringList& memo) : memo_(memo) {}

  // The check list's captions by index: 0 is a heading, 3 and 4 are not
  // offered here.
  static const std::array<const char*, 7>& Items();
  static bool Offered(int item) { return item == 1 || item == 2 || item == 5 || item == 6; }

  // Runs the ticked items 1, 2, 5, 6 in this order.
  void Run(const std::array<bool, 7>& checked);

  void DelZeroPos();
  void DelZeroPosNotLast();
  void DelOldPos(int Months);

 private:
  void title(const QString& t);
  void done(int removed);
  QStringList& memo_;
};

}  // namespace lmw
