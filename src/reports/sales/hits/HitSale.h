#pragma once
// The sales structure by goods: one row per goods item (and supplier when
// dividing by suppliers) of the posted sales lines of a period, merged by
// universal code or by name, dated by the last receipt and transfer,
// ordered by the chosen measure with each row's share, written as a
// fixed-width text. The structure of transfers reuses it with the
// transfer lines as its source. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <functional>
#include <set>

#include "clients/KlCondOnce.h"
#include "platform/chart/ChartModel.h"
#include "reports/framework/FlatIndex.h"
#include "reports/stock/moves/ObVedom.h"
#include "reports/turnover/HitMove.h"

namespace lmw::reports {

class THitSale : public TObVedom {
 public:
  THitSale();

  // Conditions as the window hands them.
  struct Cond {
    int RGCode = 0;  // "Показывать на графике", item index
    bool CBoxDopKol = false, CBoxMip2 = false, CBoxNotSum = false, CBoxNotSumZ = false, CBoxUseMD = false,
         CBoxCen = false, CBoxProc = false, CBoxLastPr = false, CBoxLastMove = false, CBoxUCen = false,
         CBoxSortName = false, CBoxSpecSort = false, CBoxReturn = false, CBoxNotReturn = false, CBoxCode = false,
         CBoxCodePr = false, CBoxName = false, CBoxNormCen = false, CBoxDKDM = false, CBoxOnlyDKDM = false,
         CBoxDivGr = false, CBoxDivPst = false, UsePV = false;
    bool CBoxTOnly = false, CBoxGr = false, CBoxNotGr = false, CBoxName1 = false, CBoxNameNot = false,
         CBoxPst = false, CBoxDelKl = false;
    int32_t TOnlyCode = -1;
    QString TOnlyName;
    std::set<int> GrChecked, NotGrChecked;
    QString EdName, EdNameNot, EdSek;
    int32_t NabCode = 1000, MgCode = 1000, OrgObj = 1000;
    QString NabText = QStringLiteral("(все)"), MgText = QStringLiteral("(все)"), OrgText = QStringLiteral("(все)");
    QString StSelModel;
    QStringList ListSelModel;
    QString EdKolPos = QStringLiteral("20");  // "Кол-во строк на графике"
  } C;

  // Members of the run.
  int CodeSort = 0, RealCodeSort = 0;
  int32_t KodProv = -1, KodPst = -1, KodDelKl = -1, SelSek = -1;
  int32_t SelNabCode = 1000, SelMCode = 1000, SelOrg = 1000;
  int32_t sh = -1;
  std::array<uint8_t, 13> h_set{};
  QString SelName, SelNameNot;
  std::set<int> GrSet, NotGrSet;
  std::array<QString, 102> ShName;  // entry i+1 for account i; entry 0 is "Все"
  QString& shName(int i) { return ShName[size_t(i + 1)]; }
  const QString& shName(int i) const { return ShName[size_t(i + 1)]; }

  void Work() override;
  TRepObVed* Find(uint8_t sek, int32_t pst, double nn) override;
  void SetNk() override;
  void SetNkSQL() override;
  void Clear() override;
  void Print() override;
  void VideoGrid() override;
  // The chart of the leading rows: the pie and the horizontal bars.
  void InChart();
  // The ranks of the last printed rows into the operator's temporary file.
  void SaveRatingTemp();
  QByteArray ratingTempBytes() const;
  chart::ChartModel Chart;
  static constexpr int kPie = 0, kBars = 1;
  virtual double GetSum(const TRepObVed& r) const { return r.rrs; }
  virtual QString RepName() const { return QStringLiteral(" Структура продаж "); }

  void SetMD();
  void SetAsName();
  void SetLastPr();
  void SetLastPrSQL();
  void SetLastMove();
  void SetLastMoveSQL();
  void Sort();
  void SetProc();
  // The account names of the headings and the transfer tests, from the
  // database or from the store's directory.
  void LoadShNames();
  void LoadShNamesSQL();
  void LoadShNamesFile();
  // The comparison of the rows (never equal: a tie puts A first).
  int StGRepCompXE(const TRepObVed& a, const TRepObVed& b) const;

  // The text lines of the last Print.
  QStringList Text;

 protected:
  TRepObVed* AddRow(std::unique_ptr<TRepObVed> row) override;
  void ResetRows() override;
  // The prepared conditions shared by both sources.
  virtual void prepare();
  // Collection in the storage mode; a subclass reads its own lines.
  virtual void collectRows();
  // The database reader, or the file reader under the read lock and the
  // database copy, then the universal codes when asked.
  void collectBy(const std::function<void()>& sql, const std::function<void()>& file);
  // Whether the run writes a share column and computes the shares.
  virtual bool computesShares() const { return true; }
  // Whether the printed rows go to the operator's temporary rating.
  virtual bool keepsRating() const { return true; }
  // The chart, the grid, the rating and the rows freed: the end of Print.
  void afterPrint(const QStringList& out);
  // The grid being filled on a second thread during a run's Print, or null.
  class GridFill;
  GridFill* gridFill_ = nullptr;
  bool headerPasses(int32_t h, int32_t kod, int32_t st1) const;
  KlCondOnce klPasses_;  // the walk's client condition, asked once a client
  // The walk's group alone and its excluded clients, asked once a client.
  KlCondOnce groupPasses_, excluded_;
  bool linePasses(const Prihod_2& t, bool sql) const;
  // linePasses of a file line in two steps: its group in a table, then,
  // only when one is asked for, the other tests.
  struct FileLineTests {
    std::array<bool, 256> group{};
    bool others = false;
  };
  FileLineTests fileLineTests() const;
  void addLine(const Prihod_2& t);
  class SalePass;
  // A sale line of the file pass into the pass's figures of its row (key
  // null for a code outside 32 bits), at the place found for its key when
  // its batch began.
  void addLine(SalePass& pass, const Prihod_2& t, const uint64_t* key, uint32_t place);
  void takeWeights(bool sql);
  void sortRowsNow();
  // The rows in code's order, ties in tieCode's (-1: none), then as they are.
  void sortRowsBy(int code, int tieCode);
  // The same for orders whose name key, if any, comes last.
  void sortRowsByBytes(int code, int tieCode, bool fromHyphen);
  // The order Clear left owed to Sort's ties, or -1.
  int tieCode_ = -1;
  bool intoChosen(const Vdok_1& h) const;
  bool movesChosen(const Vdok_1& h) const;
  void transfersSQL(const std::function<bool(const Vdok_1&)>& take,
                    const std::function<void(double, TDateTime)>& line);
  // The row of a code (and supplier), keyed code << 32 | supplier.
  static uint64_t rowKey(int32_t code, int32_t pst) { return uint64_t(uint32_t(code)) << 32 | uint32_t(pst); }
  // A line's row key without raising; false for a code outside 32 bits.
  bool lineKey(const Prihod_2& t, uint64_t& key) const;
  FlatIndex<uint64_t, TRepObVed*, SpreadHash> index_;
};

// The purchase structure by goods: the receipt lines of the period.
class THitSalePr : public THitSale {
 public:
  THitSalePr();
  bool CBoxNotNDS = false;  // "Использовать цены без НДС"
  double GetSum(const TRepObVed& r) const override { return r.rzs; }
  QString RepName() const override { return QStringLiteral(" Структура покупок "); }
  void SetPr() override;
  void SetPrSQL() override;
  void Print() override;

 protected:
  bool computesShares() const override { return false; }
  bool keepsRating() const override { return false; }
  void prepare() override;
  void collectRows() override;

 private:
  bool receiptPasses(int32_t h, int32_t kp) const;
  void addReceiptLine(const Prihod_2& line);
};

// The structure of transfers: the transfer lines out of an account.
class THitMove : public THitSale {
 public:
  THitMove();
  bool CBoxUseShP = false;
  QString EdH2;
  QString RepName() const override { return THitMoveSource::RepName(); }
  void SetDk() override;
  void SetDkSQL() override;
  void RunPostFilter();

 protected:
  bool computesShares() const override { return false; }
  void prepare() override;
  void collectRows() override;

 private:
  THitMoveSource source();
};

}  // namespace lmw::reports
