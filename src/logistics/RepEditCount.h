#pragma once
// "Отчет по исправлениям количества": the quantity corrections of the
// invoices made during picking, of a period, by picker, forwarder, reason
// and section, as a text and a grid.
#include <QString>
#include <QStringList>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/RepItogList.h"

namespace lmw {

struct EditCountFilter {
  TDateTime from = 0, to = 0;  // the invoice date, to excluded
  int32_t car = 1000, picker = 1000;  // 1000 all, 0 none
  std::vector<int> reasons;           // none: all
  int32_t sek = -1;                   // -1 all sections
  bool byPickers = false;             // the database's pickers of each invoice, of the groups
  QString groups;
  bool byEditD = false;  // sorted by the time of the correction, else by number
};

struct EditCountColumns {
  bool editD = false, nab = false, car = false, sek = false;
};

class TRepEditCount {
 public:
  static const QStringList& Reasons();
  static bool Keep(const TRecEditCount& r, const EditCountFilter& f);
  static std::vector<TRREditCount> Run(const EditCountFilter& f);
  static QStringList Text(const std::vector<TRREditCount>& rows, const EditCountColumns& c, TDateTime now);
  // The grid, row by row, the title row first.
  static std::vector<QStringList> Grid(const std::vector<TRREditCount>& rows, const EditCountColumns& c);
  static QStringList GridTitles(const EditCountColumns& c, std::vector<int>* widths = nullptr);
  // The name of an entry 1..200 of the forwarders and staff, else empty.
  static QString NameOf(int32_t code);
};

}  // namespace lmw
