#pragma once
// The act documents' editor core over TDocKind (the revaluation act, the
// acceptance act and its norm, the transfer, the recipe invoice): the
// window's hooks and the check and print state each act keeps, the header
// texts they share, and the operations they take alike, written once over
// the kind's traits K, which give beside TDocKind's
//   kDCode, kHelpIndex                the document code and help page
//                                     (kHelpIndex: DocKindDefaults)
//   afterFind(D&)                     what a document found resets
//                                     (DocKindDefaults)
// An act overrides an operation only where its own differs. The members
// are defined in docs/kind/DocActImpl.h, which the act's posting .cpp
// includes and instantiates once.
#include <QColor>
#include <QDate>
#include <QStringList>
#include <functional>
#include <vector>

#include "docs/kind/DocKind.h"

namespace lmw {

// What an act's header page shows: the labels of every document window, the
// note and the glyph of the posting button.
struct TActHeaderTexts : TDocHeaderLabels {
  QString EdPrim;
  bool WorkGlyphOff = false;  // the glyph of a posted document (ImageOff)
  // The state marks: posted (done, notDone), saved, and the posting button
  // ("Отменить …" / "Сделать …" with action) in its colour.
  void SetMarks(bool posted, bool saved, const QString& done, const QString& notDone, const QString& action);
  // The number, the date, the rate and the markup (two decimals) and the
  // names of the two parties.
  void SetHead(int32_t number, const QString& date, double kurs, double proc, const QString& sd, const QString& pl);
  // "Документ записан" or "Документ не записан".
  static QString SavedText(bool saved);
};

template <class D, class K>
class TDocAct : public TDocKind<D, K> {
 public:
  using TDocKind<D, K>::TDocKind;

  // The error list of the checks, as last shown.
  QStringList ErrorList;
  int BlankIndex = 0;     // the form chosen on the print-form page
  QStringList BlankText;  // the print-form view as last built
  int32_t FDocType = 0;
  // A view larger than this is not shown (message 236); the file stays.
  qint64 MemoLimitBytes = 64LL * 1024 * 1024;

  // ---- Hooks the window installs; empty: the neutral answer ----
  std::function<void()> onZagRefresh;
  std::function<int32_t()> chooseNumber;   // Find 0
  std::function<int32_t()> chooseAccount;  // -1: none
  // The save choice (1, 21, 22, 2) the shared save flow asks through
  // saveDialog; an act that limits the rewrite by a right puts
  // GuardRewrite in between.
  std::function<int(bool rewriteAllowed)> chooseSave;
  std::function<int(bool rewriteAllowed)> saveDialog;
  std::function<bool()> saleDialog;  // values in saleValues()
  std::function<void(const QStringList&)> showErrors;
  // The operator inspection (work kind 1 save, 2 change of a posted
  // document); false refuses the change.
  std::function<bool(int work)> askReason;

  // ---- Operations of the editor base ----
  void Find(uint8_t FindKod, int32_t FNum) override;
  void PrintS() override { this->Print(); }
  void WriteFile() override;
  void Save() override;
  void Accept() override;
  void SaveClick() override;
  void WorkClick() override;
  bool ProvDocOn() override;
  bool SaveDocOn() override;
  int32_t GetDCode() override;
  int32_t GetHelpIndex() override;

  // The act's lines as they are written.
  std::vector<Prihod_2> LineRows() const { return this->BodyRows(); }
  // The storage's steps of the shared save flow.
  void WriteHere();
  void WriteNextFree(int32_t start);

 protected:
  // saveDialog asks chooseSave (2 without it), the rewrite refused to an
  // operator without the extra right under access control, or where
  // refuse() says so.
  void GuardRewrite(int right, std::function<bool()> refuse = {});
  // A new document shown: the lines emptied and the goods list let go,
  // always or (onlyLoaded) only where it holds goods; true when it was.
  bool ClearForNew(bool onlyLoaded);
  // The header and both grids drawn anew.
  void RefreshAll();
  // A new header z: empty, the next number, date d (the year in two
  // digits).
  template <class H>
  void startHeader(H& z, const QDate& d) {
    z = H();
    z.setN(this->LastNom());
    z.setD(static_cast<uint8_t>(d.day()));
    z.setM(static_cast<uint8_t>(d.month()));
    z.setG(TDocStandart::ShortYear(d.year()));
  }
  // The goods list's load parameters: the account h and the second one h2,
  // no section, filter, stock or package choice, no price list.
  void LoadParamFor(int32_t account, int32_t second);
};

}  // namespace lmw
