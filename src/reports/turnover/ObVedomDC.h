#pragma once
// The turnover statements on the sheet with prices: by sections (and the
// stock statement and the showcase report on it), for a chosen supplier at a
// currency rate, the stock by supplier with receipt dates, and the turnover
// with one client. QtCore.
#include <QString>

#include "reports/stock/moves/ObVedomDivCen.h"

namespace lmw::reports {

// "Оборотно-сальдовая ведомость с ценами по секциям": a row per section,
// goods item and price pair, ordered by section, then name; one section can
// be printed alone.
class TObVedomDivCenDivSek : public TObVedomDivCen {
 public:
  TObVedomDivCenDivSek();
  bool CBoxFullName = false, CBoxPrintCode = false;
  QString EdSek;  // the section printed alone; empty: all

  bool GetFlagUseSek() override { return true; }
  void SetFPrintCode() override { FPrintCode = CBoxPrintCode; }
  void Print() override;
  void VideoGrid() override;
  bool RowBefore(const TRepObVed& a, const TRepObVed& b) const override;
  void sortRows(std::vector<std::unique_ptr<TRepObVed>>& rows) const override;

 protected:
  int chosenSection() const;
  DCView sekView() const;
  // The title lines up to and including the section line.
  QStringList titleSek() const;
};

// "Ведомость остатков товаров": the closing stock of each row at its
// purchase price; one section alone and one left out.
class TRVed02 : public TObVedomDivCenDivSek {
 public:
  TRVed02();
  QString EdSekDel;
  void Print() override;
};

// "Отчет по витрине": the stock against what stands on the showcase.
class TRepMovRez : public TObVedomDivCenDivSek {
 public:
  TRepMovRez();
  bool CBoxNulSkl = false, CBoxNulRez = false;
  void Clear() override;
  void Print() override;
  void VideoGrid() override;
  static double Total(const TRepObVedDC& r) { return Closing(r); }
  static double Showcase(const TRepObVedDC& r) { return r.ro_kol + r.r_kol - r.rr_kol; }
};

// "Оборотно-сальдовая ведомость по товарам выбранного поставщика с ценами":
// the sheet with prices over the goods of one supplier, prices and values
// divided by a currency rate.
class TObVedomDivCenSelPst : public TObVedomDivCen {
 public:
  TObVedomDivCenSelPst();
  double VK = 1;
  // The rate of the edit's text; a text that is no number gives 1.
  static double RateOf(const QString& text, bool* ok = nullptr);

  void SetParam() override { FSelPst = true; }
  void SetData(const Prihod_2& zt, int8_t OperKod, int8_t DocKod) override;
  void Print() override;

 protected:
  int32_t openingSupplier() const override;
};

// "Остатки по поставщику": a row per goods item, price pair and, with the
// receipt-date policy, receipt date, of one supplier.
class TRepOstPst : public TObVedomDivCen {
 public:
  TRepOstPst();
  bool DivDate = false;  // taken from the policy at each run

  void SetParam() override;
  virtual int FindDCD(uint8_t sek, int32_t dt, double nn, double zcen, double rcen);
  void SetData(const Prihod_2& zt, int8_t OperKod, int8_t DocKod) override;
  void Print() override;
  void VideoGrid() override {}

 protected:
  // The chosen supplier's stock alone, of every marked account.
  int32_t openingSupplier() const override;
  int FindCard(const Baz& b, double zcen) override;
  std::unique_ptr<TRepObVedDC> CardRow(const Baz& b) override;
  CardFilter cardFilter(const Baz& b) override;
  int RowOf(const Prihod_2& zt, double zcen, double rcen, bool withSek, uint8_t sek) override;
};

// "Оборотно-сальдовая ведомость по клиенту": what came from one client and
// went to it, with no stock of the account.
class TObVedomKl : public TObVedomDivCen {
 public:
  TObVedomKl();
  // Shows the message and runs nothing without a chosen client.
  void Work() override;
  void SetPr() override;
  void SetPrSQL() override;
  void SetNk() override;
  void SetNkSQL() override;
  void Print() override;
  void VideoGrid() override;
  // Whether the last Work ran (false: no client was chosen).
  bool Ran = false;

 private:
  static DCView gridView();
};

}  // namespace lmw::reports
