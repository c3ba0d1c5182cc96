#pragma once
// The forwarder's handheld: a small profile per car ([Car<code>] of
// mob.ini), the car's clients and invoices put into the handheld's folder
// (or its dated subfolder), and the handheld's answer taken into the money
// operations and the dispatch journal.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace lmw::reps {

struct CarProfile {
  int Car = 0;
  QString MobDir, Input;
  int ShMoney = 100;
};
// A car without a section: empty folders, the workstation's money account.
CarProfile LoadCarProfile(int car);
bool SaveCarProfile(const CarProfile& p);
// The cars of the named list in use: (name, code).
std::vector<std::pair<QString, int>> CarItems();

// The dispatch journal's side of the answer, installed by the dispatch
// journal; until it is, the calls are recorded (Calls) and nothing else.
struct ForwarderDispatch {
  std::function<void()> LoadMag;
  std::function<void(const QString& inputDir)> AutoInsertPPC;
  QStringList Calls;
};
ForwarderDispatch& forwarderDispatch();

class TProfCar {
 public:
  int IndCar = 0;
  QString DestDir, InputDir;
  // The clients (packed and awaited) and the car's invoices into the
  // handheld's folder; false with Error set when the folder is missing
  // (Error empty) or the archive was not made.
  bool LoadInPPC(const CarProfile& p, bool datDir, QString* error);
  // The collected cash into account ShMoney and the delivery results into
  // the dispatch journal; false when the folder is missing.
  bool InputFromPPC(const CarProfile& p);
};

}  // namespace lmw::reps
