#pragma once
// Sales and stock by goods party ("movet-"): for one account or all, every
// party (goods, receipt date and purchase price) with its quantity at the
// start of the period or on arrival, its sales of the period by sale price
// and its quantity at the end. Reads the store's files; the opening stock
// comes from the database when the report runs on it. QtCore.
//
// A party is keyed by the line's own purchase price whatever the operator's
// rights; without the purchase-price right the purchase prices print, and
// count in the profit, as 0.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/reports/stock/MoveRows.h"
#include "reports/framework/CodeSlots.h"
#include "reports/framework/FlatIndex.h"

namespace lmw::reports {

class TRepMoveT {
 public:
  virtual ~TRepMoveT() = default;

  QString ComponentName = QStringLiteral("FormRepMoveT");
  std::function<void(int, int)> progress;
  QString PrintFN;
  QStringList Text;  // the printed text of the last run

  // Packed period begin and end, the document being read, the document
  // type (0 none) and the account (-1 all).
  int32_t datb = 0, date = 0, datt = 0;
  int32_t KodProv = 0;
  QString ProvName;  // the chosen type's name for the heading
  int32_t Sh = -1;

  // The parties, and the sales rows by party and sale price. Both are kept
  // in the order of creation while a run collects; OrderRows puts them in
  // their printed order (name, then purchase and sale price; equal keys in
  // order of creation).
  std::vector<TRepMTOst> StGRep;
  std::vector<TRepMTSale> StGRep2;

  // The whole run: the periods and account from the report conditions (the
  // caller sets KodProv), the passes under the read lock, the text.
  virtual void Work();
  // The sales of the period (stage 4 of 5); the sales report by goods and
  // prices reads them its own way.
  virtual void SetNk();

  void SetOst();
  void SetPr();
  void SetRePr();
  void SetDk();
  void Print();

  TRepMTOst* FindOst(int32_t DatPr, double NN, double ZCen);
  // The first sales row in printed order with these keys; DNom 0 matches
  // any document.
  TRepMTSale* FindSale(int32_t DatPr, int32_t DNom, double NN, double ZCen, double RCen);
  // The party of a line (found by its receipt date, code and purchase price
  // cz), made from the line when there is none.
  TRepMTOst& PartyOf(const Prihod_2& line);
  // The sales row of a line, made by CreateNul01 (the document number, the
  // receipt date only with FDatPr) and inserted when there is none.
  TRepMTSale& SaleOf(const Prihod_2& line, int32_t DatPr, int32_t DNom, double ZCen, bool FDatPr);
  TRepMTSale& AddSale(TRepMTSale row);

  void ClearRows();
  void OrderRows();
  // The index look-ups of the last SetNk's lines, for a party or a sales
  // row: a code's line with the bytes of its last one takes its rows
  // without.
  long long LineLookups() const { return lineLookups_; }

 protected:
  // Whether the operator sees purchase prices (right 31), read at Work.
  bool SeesPurchase = true;

 private:
  struct PartyKey {
    int32_t d = 0;
    double nn = 0, z = 0;
    bool operator==(const PartyKey&) const = default;
  };
  struct SaleKey {
    int32_t d = 0;
    double nn = 0, z = 0, r = 0;
    bool operator==(const SaleKey&) const = default;
  };
  struct PartyHash {
    size_t operator()(const PartyKey& k) const;
  };
  struct SaleHash {
    size_t operator()(const SaleKey& k) const;
  };
  // A line's keys and their hashes, found once for its walk.
  struct LineKeys {
    PartyKey party;
    size_t partyHash = 0;
    SaleKey sale;
    size_t saleHash = 0;
  };
  // The hashes of k serve where its key is the row's.
  TRepMTOst& addParty(TRepMTOst row, const LineKeys* k = nullptr);
  TRepMTSale& addSale(TRepMTSale row, const LineKeys* k);
  TRepMTOst& partyOf(const Prihod_2& t, const LineKeys& k);
  TRepMTSale& saleOf(const Prihod_2& t, const LineKeys& k);
  // saleOf for a line that stays in place for the walk: a new row gets its
  // keys, the rest at rowsLater.
  TRepMTSale& saleLater(const Prihod_2& t, const LineKeys& k, uint32_t party);
  void rowsLater();
  struct SaleLater {
    uint32_t row, party;
    const Prihod_2* line;
  };
  std::vector<SaleLater> salesLater_;
  // The first sales row in printed order from a key's head; DNom 0: any.
  TRepMTSale* saleFrom(const uint32_t* head, int32_t DNom);
  void reindex();
  bool indexStale_ = false;
  long long lineLookups_ = 0;
  // A party takes the name of its line (the short string of the line's
  // name field).
  void takeName(TRepMTOst& r, const Prihod_2& t);
  // Whether r's name was last taken from bytes the same as t's.
  bool hasNameOf(const TRepMTOst& r, const Prihod_2& t) const;
  static constexpr int kNameAt = 640, kNameLen = 120;
  static constexpr qint64 kLinesAhead = 16;  // lines asked for ahead of the walk
  std::vector<std::string> nameBytes_;
  // By goods code, the party and sales row of the code's last line, keyed
  // by the bytes of the line's purchase and sale price and receipt date
  // (index + 1; 0 none yet), with the rows' quantities while the code's
  // lines add to them, and the last line whose name the party takes.
  struct alignas(64) CodeMemo {
    static constexpr int kPricesAt = 279, kDatPrAt = 351;
    unsigned char prices[12] = {};
    int32_t datPr = 0;
    uint32_t party = 0, sale = 0;
    double kolB = 0, kolE = 0, saleKol = 0;
    const Prihod_2* nameLine = nullptr;
    bool operator==(const CodeMemo&) const = default;
    // Whether the line has the bytes this party was found by.
    bool holds(const Prihod_2& t) const;
  };
  // The memo of a line's party (its keys looked up), its rows' quantities.
  CodeMemo bindLine(const Prihod_2& t);
  // later: the line stays in place for the walk.
  void bindSale(CodeMemo& m, const Prihod_2& t, bool later);
  // The memo's quantities and name given to its rows, the memo emptied.
  void unbind(CodeMemo& m);
  CodeSlots<CodeMemo> codeMemo_;
  FlatIndex<PartyKey, uint32_t, PartyHash> ostIndex_;
  // The first sales row of a key; further rows of the key follow saleNext_.
  FlatIndex<SaleKey, uint32_t, SaleHash> saleIndex_;
  std::vector<uint32_t> saleNext_;
  std::vector<uint32_t> saleSeq_;
};

}  // namespace lmw::reports
