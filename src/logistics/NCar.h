#pragma once
// The distribution of the day's orders and invoices to cars: one column
// per car of the forwarders' list, the car of each document stored in its
// header's forwarder field only, and the loading list of every car.
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/docs/RecNCar.h"

namespace lmw {

class TNCar {
 public:
  TDateTime datb = 0, date = 0;  // date not included
  int32_t Prov = -1;             // document kind, -1 all
  bool F4 = true, F1 = true, F2 = false;  // orders, posted, saved unposted
  std::vector<TRecNCar> Rows;             // by date, then number
  bool FlagEdit = false;
  // Told the progress of a load (see OrderFilter::progress); may be empty.
  std::function<void(qint64 pos, qint64 max)> Progress;

  void SetData();
  // Stores each row's car into its header's forwarder; the count of rows
  // not stored.
  int SaveData();

  // The car columns: the forwarders' entries 1, 2 ... up to the first not
  // in use.
  static int CarCount();
  static int ColCount() { return 5 + CarCount(); }
  static QString Header(int col);
  static int Width(int col);
  QString CellText(int col, size_t row) const;
  QColor BackColor(int col, size_t row, bool markMissing) const;  // invalid: the window colour
  // Car of a column (0 for columns 0..4).
  static int CarOfCol(int col) { return col >= 5 && col < ColCount() ? col - 4 : 0; }

  void SetCar(size_t row, int car);
  void DblClick(size_t row, int col) { SetCar(row, CarOfCol(col)); }
  int Assigned() const;
  QString CountText() const;  // "Обработано k документов из n"
  double CarSum(int car) const;
  double CarWeight(int car) const;
  // The numbers of a car's rows, each followed by ";".
  QString NumbersOf(int car) const;
  // Stores the cars and writes the loading list "itoglst.txt" into the
  // temporary folder; its path.
  QString RunList(TDateTime now);
};

}  // namespace lmw
