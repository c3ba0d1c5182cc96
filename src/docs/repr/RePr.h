#pragma once
// The revaluation act by supplier: on one accounting account each line's
// quantity leaves the batch of the old prices (purchase, accounting and four
// wholesale prices) and enters the batch of the new ones, made empty when it
// does not exist yet; cancelling moves it back. The core holds the header,
// its stored forms in both modes, numbering, the goods choice and new
// prices, saving, the checks, the posting, the text view and the price tags;
// the windows wrap it and tests drive it directly.
#include <QColor>
#include <QStringList>
#include <functional>
#include <unordered_map>
#include <vector>

#include "docs/DocCardWalkMatch.h"
#include "docs/kind/DocAct.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsPrices.h"

namespace lmw {

class TDataMod;
class StockMover;

// What the header page shows.
struct TRePrHeaderTexts : TActHeaderTexts {};

struct RePrKind;

class TRePr : public TDocAct<TRePr, RePrKind> {
 public:
  // optCen: the variant with the four wholesale prices.
  explicit TRePr(const QString& componentName, bool optCen = false, TStGCollect* baza = nullptr,
                 TStGCollect* body = nullptr);

  Prihod_1 za;
  TRePrHeaderTexts Texts;
  const bool OptCen;
  // The text view's switches ("Зак.цены", "Учетн.цены").
  bool PrintZC = true, PrintUC = true;
  QStringList PrintLines;  // the text view as last built

  std::function<int32_t(int32_t group)> chooseClient;  // -1: none
  // The price-tag window, opened after the whole list was written.
  std::function<void()> openTagWindow;

  // ---- Operations of the editor base the act does its own way ----
  void InitVideoParam() override;
  void RedNew() override;
  void Red() override;
  void GetLoadParam() override;
  // Operators with the view-only right cannot start, edit or post.
  static bool ViewOnly();

  // ---- Saving and posting ----
  void Sklad(int kod);
  void SkladSQL(int kod);
  void BzAccept(int kod);
  bool BzAcceptSQL(TDataMod& dm, int kod);
  // side 1: the batch of the old prices, 2: of the new ones.
  void NewPosBz(const Prihod_2& line, int side);
  bool ControlDoc(int kod);
  bool ControlCen();
  void ControlPolit();
  // The SQL posting gives up after this many database errors in a row.
  static constexpr int kSqlPostAttempts = 10;

  // ---- Pages and goods choice ----
  void ZagSheetExit();
  void BodySheetExit();
  void BazaSheetExit();
  // The two markup commands: into the new accounting price (accounting
  // true) or into the new purchase price.
  void MenuSale(bool accounting);
  void MenuPolitClick();
  bool MenuSelectAllClick();
  void MenuSelectStClick(int row);
  // The wholesale variant: accounting and wholesale prices to zero.
  bool MenuSetCenClick();

  // ---- Header: its texts, the two parties, edits leaving their
  //      controls (false keeps the focus) ----
  void ZagRefresh() override;
  void PlClick(bool) override;
  void SdClick() override;
  void MaskEditDataExit(const QString& text);
  bool EditKursExit(const QString& text);
  bool EditProcExit(const QString& text);
  bool EditNumExit(const QString& text);
  void EdPrimExit(const QString& text);

  // ---- Grids; a value typed into the goods list ----
  void InBzGrid(int ACol, int ARow, const QString& text) override;
  QString StGBazaAsString(int ACol, int ARow) const;
  QString StGBodyAsString(int ACol, int ARow) const;
  QString BazaInfoLine(int row) const;
  int StGBazaSelectCell(int cur, int want) const;
  bool StGBodySelectCell(int col) const;

  // ---- Print and price tags ----
  void Print() override;
  // Runs the print form chosen (BlankIndex) over the act into BlankText.
  void PrintBlank() override;
  QString PrintFilePath() const;
  QStringList BlankNames() const;
  TListCen ListCenOf(const Prihod_2& t) const;
  void MenuInsCenClick(int row);
  void MenuInsCenAllClick();
  void MenuPrintCenAllClick();


 private:
  // The two sides of the storage write and post through these.
  friend class FileRevaluationStorage;
  friend class SqlRevaluationStorage;
  friend class TDocKind<TRePr, RePrKind>;
  friend class TDocAct<TRePr, RePrKind>;
  void newHeader(bool atOpening);
  QString shortDate() const;
  // The lines' stock moved from the old-price batch to the new-price one
  // (kod 1) or back.
  void moveStock(StockMover& m, int kod);
  // Counts each line's cards of both sides (c1, c2) by one pass over the
  // cards and makes the missing ones with empty stock. The pairs of lines
  // and cards it finds serve the stock check and the posting after it while
  // the line cards stay known. With clearCounters, the counters are left at
  // 0 instead (see CollectLinePairs).
  void ensureBatches(bool clearCounters = false);
  CardMatches matches_;
  bool matchesKnown_ = false;
  QString oldDateText_;
};

// Instantiated once, in RePr.cpp: a file that sees the templates' bodies must not
// instantiate them again without the kind's definition.
extern template class TDocKind<TRePr, RePrKind>;
extern template class TDocAct<TRePr, RePrKind>;

// A price taken to dec decimals (-2 .. 2) by the program's rule.
double RePrRound(int dec, double v);

}  // namespace lmw
