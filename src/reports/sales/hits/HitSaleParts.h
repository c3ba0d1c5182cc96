#pragma once
// What the parts of the sales structure share: the archive folders its
// passes read, the measure its order and chart go by, and the grid filled
// beside the text.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>
#include <future>
#include <thread>
#include <utility>
#include <vector>

#include "reports/sales/hits/HitSale.h"

namespace lmw::reports {

namespace hitsale {

// The sub-folders of an archive folder holding both files of a document kind.
std::vector<std::pair<QString, QString>> archives(const char* folder, const char* z, const char* t,
                                                  QStringList* names = nullptr);
// A row's figure by a sort code: 1 the retail sum, 2 the markup, 3 the
// quantity, 4 the quantity in minimal parties, 5 the weight; 0 for others.
double measure(int code, const TRepObVed& r);

}  // namespace hitsale

// The grid of a run made on a second thread while Print makes the text,
// the chart and the rating's bytes: both sides only read the rows and the
// conditions, and each writes only its own output. The files are written in
// their order by Print. Once Print is done with the rows, the thread frees
// them when the grid is made.
class THitSale::GridFill {
 public:
  explicit GridFill(THitSale& s);
  GridFill(const GridFill&) = delete;
  GridFill& operator=(const GridFill&) = delete;
  ~GridFill();
  // Lets the thread free the rows once the grid has them, while Print
  // writes its file: Print reads no row after this.
  void rowsDone();
  // Waits for the grid; raises what its thread raised.
  void join();

 private:
  THitSale& s_;
  std::promise<void> rowsDone_;
  bool rowsDoneSet_ = false;
  std::thread t_;
  std::exception_ptr failed_;
};

}  // namespace lmw::reports
