#pragma once
// "Отчет по оборотам с клиентами": for one accounting account (or all) and
// the period, client by client (codes 1000..3000) and by client group
// (101..200), the goods received and shipped and the money received and
// paid; and "Оборотно-сальдовая ведомость (деньги)", the money journal's
// sheet of the period. The store's files only. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw::reports {

class TKlients {
 public:
  // The eight columns in print order: receipts (quantity, purchase sum,
  // accounting sum), money in, invoices (quantity, purchase sum, sale sum),
  // money out.
  enum Column { PTK, PTZ, PTR, PD, RTK, RTZ, RTR, RD };
  static constexpr int kFirst = 1000, kLast = 3000;
  std::array<bool, 8> Chosen{true, true, true, true, true, true, true, true};
  int RGValRub = 0;  // 0 roubles, 1 currency
  QString ComponentName = QStringLiteral("FormRepKlients");

  // The run.
  int32_t sh = -1;
  std::vector<std::array<double, 8>> Table;  // client code - 1000
  QString PrintFN;
  QStringList MemoPrint;
  std::function<void(int stage, int percent)> progress;

  static const char* const Captions[8][2];

  // False when the storage refused (the database keeps no such files).
  bool Work();
  void WorkFile();
  void Print();
  const std::array<double, 8>* Of(int32_t kod) const {
    return kod >= kFirst && kod <= kLast ? &Table[size_t(kod - kFirst)] : nullptr;
  }
};

class TObVdAc {
 public:
  QString ComponentName = QStringLiteral("FormRepObVdAc");
  QString PrintFN;
  // False when the operator lacks extra right 76 (message 201) or the
  // storage refused (message 300); the sheet in the print file otherwise.
  bool Work();
};

}  // namespace lmw::reports
