#pragma once
// The glue every document editor has alike, written once over its kind's
// traits K: numbering (asked of the kind's storage seam), the autosave copy,
// the goods-list filter section and the refusal to export where the storage
// does not export. D is the editor; K gives
//   Header, head(D&)                  the header record and where D keeps it
//   storage()                         the kind's DocKindStorage
//   read(nom, Header&, lines)         a stored document, as its storage reads
//                                     it (for LoadStored)
//   autoSaveHeader(), autoSaveLines() the temporary folder's file entries
//                                     (DocAutoSaveFiles)
//   kPerWindowHeader, kPerWindowLines name prefixes of one pair per window,
//                                     or nullptr for the entries themselves
//   kReplaceWhole                     the copy is written aside and renamed
//   afterAutoSaveRead(D&)             what a restored copy resets
//   unmark(Header&)                   the marks an edit clears
//                                     (the last four: DocKindDefaults)
//   kFilterSection                    the section of "filter.ini"
//   exportToBase(const Header&)       the export into the central base
// and, for the kinds that save through the shared flow below (a member
// template each, so a kind that saves its own way never instantiates it):
//   storage() of the kind's own seam  Stored, Write(D&), Rewrite(D&, pos),
//                                     WriteUnderOther(D&, next), Post(D&, kod)
//   beforeSave(D&)                    a check run before the number is taken
//   mayPost(D&)                       false refuses a posting quietly
//                                     (the last two: DocKindDefaults)
// and for the shared posting (docs/DocKindPost.h):
//   kMesNotPostable, kMesChecksFailed the messages of a document that cannot
//                                     be posted and of failed checks
//   kEventHeaderLost                  the event of a header not found
//   kTriger, headerFile(), linesFile() the posting guard's kind, the headers
//                                     and lines files
//   kSqlPostKind                      the database's posting of the kind
//   afterChecks(D&), postedMessage(D&, kod), afterPosting(D&)
// with D giving ErrorList, showErrors, ControlCen(), ControlDoc(kod),
// ControlPolit(), moveStock(StockMover&, kod), BzAcceptSQL(dm, kod) and
// kSqlPostAttempts.
// The members are defined in docs/DocKindImpl.h, which the editor's own
// .cpp includes, beside its traits, and instantiates once; other files see
// only the declarations.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "docs/DocStandart.h"
#include "store/index/CodeLists.h"

namespace lmw {

class CheckedStock;
class DocLines;

// What the price control finds wrong with a line's prices.
struct TPriceFaults {
  bool accountingBelowZero = false, belowPurchase = false, purchaseBelowZero = false;
  bool any() const { return accountingBelowZero || belowPurchase || purchaseBelowZero; }
};

template <class D, class K>
class TDocKind : public TDocStandart {
 public:
  using TDocStandart::TDocStandart;

  int32_t OptiFind(int32_t nom, int32_t& nom_z) override;
  int32_t LastNom() override;
  int32_t MaxNom() override;
  int32_t FreeNom() override;
  void DelNom(int32_t ns, int32_t DocNom) override;

  void AutoSave() override;
  void DelTempFile() override;
  void TestAutoSave() override;
  QString AutoSaveHeaderPath() const;
  QString AutoSaveLinesPath() const;

  // Puts stored document nom in the editor, the goods list emptied; false
  // (the editor unchanged) when there is none. (A template, so that a kind
  // whose traits give no read() is instantiated without it.)
  template <class = void>
  bool LoadStored(int32_t nom);

  void LoadFilter() override;
  void SaveFilter() override;
  void DocExport() override;

 protected:
  // ---- The header edits and the finding the kinds take alike ----
  // The number typed; false (the number unchanged) when it is not whole.
  template <class = void>
  bool numberExit(const QString& text);
  // The date typed, as the date field gives it.
  template <class = void>
  void dateExit(const QString& text);
  // Loads and shows the document Find(FindKod, FNum) names (D's hook
  // chooseNumber answers the search), the goods list's account forgotten;
  // false when none was loaded.
  template <class = void>
  bool findStored(uint8_t FindKod, int32_t FNum);
  // Red() once the edit may start: the header's marks cleared
  // (K::unmark), the buttons of editing, the header page left
  // (D::ZagSheetExit) and the lines shown anew.
  template <class = void>
  void editStarted();

  // ---- The save flow: the number checked, the header and lines written
  //      through the kind's storage, the operator told the outcome ----
  // Save(): refuses a posted, saved or empty document; a number taken
  // meanwhile asks saveDialog whether to rewrite it (never a posted one)
  // or to write under another number.
  template <class = void>
  void SaveDocument();
  // SaveClick() and WorkClick() (save, then post): under the write lock,
  // after the operation block and the inspection's reasons.
  template <class = void>
  void SaveClickDocument();
  template <class = void>
  void WorkClickDocument();
  // Accept(): posts (kod 1) or cancels through the storage; a store that
  // could not be written is reported (221) and logged.
  template <class = void>
  void AcceptDocument();

  // The steps the two storage sides take.
  template <class = void>
  void writeHere();
  // Writes under the first free number from start on (past the last number
  // the smallest free one); the number written, or -1 when every number is
  // used (FreeNom has told the operator). warn: the number is said.
  template <class = void>
  int32_t writeNextFree(int32_t start, bool warn);
  // Writes under the smallest free number; -1 when every number is used.
  template <class = void>
  int32_t writeFreeNumber(bool warn);
  // Writes under the database's next number.
  template <class = void>
  int32_t writeAtMax(bool warn);
  // The operator and time of this writing stamped on the header; the lines.
  template <class = void>
  std::vector<Prihod_2> stampForWrite();
  // The inspection's reasons for a save (always false: only when the save
  // also posts) or a posting; false when the operator refused.
  template <class = void>
  bool reasonsGiven(bool always);
  // Runs a save or posting click under the store's write lock; a store that
  // could not be written leaves the document unsaved (221).
  template <class = void>
  void underWriteLock(const std::function<void()>& body);

  // ---- Posting (docs/DocKindPost.h) ----
  // Whether the document is saved, numbered and in the other state than
  // kod asks (kod 1 posts, 0 cancels).
  template <class = void>
  bool postable(int kod);
  // The warnings of containers and of the price policy, where switched on.
  template <class = void>
  void runWarnings();
  // A document that cannot be posted so is refused (an unsaved one with
  // the kind's message); else the error list starts anew with the warnings
  // and the checks: the prices, and the stock where stockChecked (the
  // database checks it in its posting). A failed check is said.
  template <class = void>
  bool readyToPost(int kod, bool stockChecked);
  // In the files, under the caller's write lock: the checks of prices and
  // stock, then the stored header posted together with the lines' moves;
  // one posted or cancelled meanwhile elsewhere is left (23).
  template <class = void>
  void PostInFiles(int kod);
  // In the database: the checks of prices, then the database's posting
  // with the lines' moves, retried on conflicts; a failure is reported
  // (221) and logged.
  template <class = void>
  void PostInDatabase(int kod);
  // The lines' moves alone, committed under the posting guard.
  template <class = void>
  void MoveStockNow(int kod);

  // f(record number, card) for the goods cards of the lines' codes: those a
  // posting's card walk noted, else those of one pass over the file.
  template <class F>
  void forLineCards(F f);
  // f(card, line number) for every line that `same` finds of a card of the
  // lines' codes.
  template <class Same, class F>
  void forMatchedLines(const DocLines& lines, Same same, F f);

  // ---- The checks' error lists ----
  // Adds the list to ErrorList and shows it (showErrors) unless empty;
  // true when it is empty (the check passed).
  template <class = void>
  bool reportErrors(const QStringList& out);
  // The goods in containers whose container counts are missing or too few,
  // reported; always true (a warning only).
  template <class = void>
  bool ControlBox();
  // The lines breaking the price control, where it is on (FlagControl):
  // faults(t) tells what is wrong, shown(t, out) adds the prices shown.
  template <class Faults, class Shown>
  QStringList priceErrors(Faults faults, Shown shown);
  // The lines whose accounting price is not the purchase price with the
  // line's price policy (a markup, or a discount when below zero);
  // purchase(t) and accounting(t) give the two prices.
  template <class P, class A>
  QStringList policyErrors(P purchase, A accounting);
  CodeLists<qint64> lineCards_;
  bool lineCardsKnown_ = false;
  // What the stock check read under the write lock, for the posting that
  // follows it in the same hold (see CheckedStock); a check that keeps none
  // leaves it empty.
  std::shared_ptr<CheckedStock> checkedStock_;
};

}  // namespace lmw
