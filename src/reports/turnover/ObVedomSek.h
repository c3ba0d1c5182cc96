#pragma once
// The turnover statements on the plain sheet: by sections (and its returns
// and disposal statements), for a chosen supplier, and with long names.
// QtCore.
#include <QString>
#include <unordered_map>

#include "reports/stock/moves/ObVedom.h"
#include "reports/turnover/ObFamily.h"

namespace lmw::reports {

// "Оборотно-сальдовая ведомость без цен по секциям": one row per goods item
// and section, ordered by section, then name; one section can be printed
// alone.
class TObVedomDivSek : public TObVedom {
 public:
  TObVedomDivSek();
  // Conditions of the window.
  bool CBoxFullName = false, CBoxPrintCode = false;
  QString EdSek;  // the section printed alone; empty: all

  void SetFPrintCode() override { FPrintCode = CBoxPrintCode; }
  // The first row of the code in the section, in collection order.
  TRepObVed* Find(uint8_t sek, int32_t pst, double nn) override;
  void Print() override;
  void VideoGrid() override;
  bool RowBefore(const TRepObVed& a, const TRepObVed& b) const override;
  void sortRows(std::vector<std::unique_ptr<TRepObVed>>& rows) const override;

 protected:
  TRepObVed* AddRow(std::unique_ptr<TRepObVed> row) override;
  void ResetRows() override {
    TObVedom::ResetRows();
    bySek_.clear();
  }
  // A row per section takes the opening stock of its section only: the
  // code's whole stock on the first section's row would count twice once
  // the code has cards in two sections.
  int openingSection(const Baz& b) const override;
  int chosenSection() const { return ObWholeOrMinus1(EdSek); }
  bool shown(const TRepObVed& r, int sek) const { return sek == -1 || r.sek == sek; }
  // The section, code (when asked) and name columns the views start with.
  static std::vector<ObColumn> leadColumns(int nameWidth, bool code);
  // The title lines up to and including the section line.
  QStringList titleLines(const QString& title, int sek) const;
  std::unordered_map<quint64, TRepObVed*> bySek_;
};

// "Оборотная ведомость по возвратам": the lines of negative quantity alone,
// without opening and closing stock; a printed view only.
class TObVedomReturn : public TObVedomDivSek {
 public:
  TObVedomReturn();
  void Work() override;
  void SetData(const Prihod_2& zt, int8_t OperKod, int8_t DocKod) override;
  void Clear() override;
  void Print() override;
};

// "Ведомость выбытия товаров": what left the stock, with its profit; one
// section printed alone and one left out.
class TRVed01 : public TObVedomDivSek {
 public:
  TRVed01();
  QString EdSekDel;
  void Print() override;
};

// "Оборотно-сальдовая ведомость по товарам выбранного поставщика без цен":
// the plain statement over the goods lines of the chosen supplier.
class TObVedomSelPst : public TObVedom {
 public:
  TObVedomSelPst();
  void SetParam() override { FSelPst = true; }
  void SetData(const Prihod_2& zt, int8_t OperKod, int8_t DocKod) override;

 protected:
  int32_t openingSupplier() const override;
};

// "Оборотно-сальдовая ведомость без цен" of the main menu: the plain
// statement whose names can be printed 60 characters wide.
class TObVedomLong : public TObVedom {
 public:
  TObVedomLong();
  bool CBoxLongName = false;
  void Print() override;
};

}  // namespace lmw::reports
