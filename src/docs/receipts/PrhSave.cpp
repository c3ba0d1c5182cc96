// Writing a receipt: the lines and the header under the editor's number or
// under the one the save dialog chooses, the reasons asked before saving or
// posting, the tobacco marks, and the buttons that save and post.

#include <QDate>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "db/dm/Trade.h"
#include "docs/DocHeaderFile.h"
#include "docs/DocSaveReport.h"
#include "docs/receipts/Prh.h"
#include "docs/receipts/PrhParts.h"
#include "docs/receipts/ReceiptStorage.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"

namespace lmw {

// ---- Writing ----

std::vector<Prihod_2> TPrh::linesToWrite() {
  const Globals& g = globals();
  std::vector<Prihod_2> rows;
  rows.reserve(static_cast<size_t>(StGBody().Count()));
  for (int i = 0; i < StGBody().Count(); ++i) rows.push_back(BodyItem(i)->tl);
  // The header gets the operator and one shared time here, so this must run before the storage
  // takes zp.
  zp.setOper(static_cast<uint8_t>(g.CurOperCode));
  const TDateTime now = prh::now();
  zp.setS_time(now);
  zp.setLastOper(g.CurOperCode);
  zp.setLastTime(now);
  // Set to true before the storage is called; a failing write turns it back through writeFailed,
  // so the flag is meaningful only after the write returns.
  LastWriteOk = true;
  return rows;
}

// f2 is set before a write so that the stored header carries it. Taking it back here keeps the
// editor open in Save and stops SaveClick from going on to Accept.
void TPrh::writeFailed() {
  zp.setF2(false);
  LastWriteOk = false;
  ShowDocNotStored(14);
}

void TPrh::WriteFile() {
  std::vector<Prihod_2> rows = linesToWrite();
  receiptStorage().Write(*this, rows);
}

// The storage may still change zp.n() while writing, so callers compare it with the old number
// afterwards.
void TPrh::writeUnder(int32_t nom) {
  zp.setN(nom);
  zp.setF2(true);
  WriteFile();
}

// The search of the next-number choice: from start upwards, past the top to
// the smallest free number; -1 when no number is left.
int32_t TPrh::nextFree(int32_t start) {
  // With 7 and 8 stored, a start of 7 gives 9. The guard bounds the walk even though it jumps back
  // from the top to FreeNom().
  int32_t nom = start;
  for (int guard = 0; guard <= kDocMaxNumber + 1; ++guard) {
    if (nom < 1) return -1;
    int32_t ns = -1;
    OptiFind(nom, ns);
    if (ns < 0) return nom;
    // At kDocMaxNumber the walk continues from FreeNom(), whose -1 is caught by the check below 1
    // on the next turn.
    nom = nom > kDocMaxNumber - 1 ? FreeNom() : nom + 1;
  }
  return -1;
}

void TPrh::afterNumberChange() {
  StGBody().GridRefresh();
  ZagRefresh();
  RebuildPrintPage();
}

// Takes no lock of its own: SaveClick and WorkClick hold the DocWriteLock around it, so the number
// looked up by Stored and the write that follows belong together.
void TPrh::Save() {
  const Globals& g = globals();
  auto endEdit = [this] {
    ButtonStatus(0);
    LocalGrupOnly.clear();
    LocalGrupNot.clear();
    LocalMarkOnly.clear();
    LocalMarkNot.clear();
  };
  if (zp.f1() || zp.f2()) {
    prh::warn(QStringLiteral("Документ не требует сохранения."));
    endEdit();
    return;
  }
  if (StGBody().Count() == 0) {
    prh::warn(QStringLiteral("Пустой документ не может быть сохранен."));
    endEdit();
    return;
  }
  const int32_t oldNom = zp.n();
  ReceiptStorage& st = receiptStorage();
  bool stored = false, storedPosted = false;
  int32_t pos = -1;
  st.Stored(zp.n(), stored, storedPosted, pos);
  if (!stored) {
    writeUnder(zp.n());
    // A number another workstation stored meanwhile gave way to the next
    // free one: said.
    if (LastWriteOk && zp.n() != oldNom) prh::warn(QStringLiteral("Документ записан под номером ") + QString::number(zp.n()));
  } else {
    // Replacing the stored receipt is offered if that one is not posted, StopEdit does not hold
    // for FRedNew, and under FlagVideoS the operator has right 62.
    const bool rewrite = !storedPosted && !(FRedNew && g.StopEdit) && !(g.FlagVideoS && !prh::dopRight(62));
    // Without a dialog the choice is 2, which matches no branch below: nothing is written and f2
    // stays unset. The same happens for choice 1 when rewriting is not allowed.
    const int choice = chooseSave ? chooseSave(rewrite) : 2;
    if (choice == 1 && rewrite) {
      st.Rewrite(*this, oldNom, pos);
    } else if (choice == 21 || choice == 22) {
      // Choice 21 asks for the next number, 22 for the smallest free one; the database side gives
      // the same number for both.
      const int32_t nom = st.OtherNumber(*this, choice == 21);
      if (nom < 1) {
        ShowMessCode(232);
        return;
      }
      writeUnder(nom);
      if (LastWriteOk) prh::warn(QStringLiteral("Документ записан под номером ") + QString::number(zp.n()));
    }
  }
  if (zp.n() != oldNom) afterNumberChange();
  // f2 is set here only if a write went through, so a refused choice or a failed write leaves the
  // edit buttons as they are.
  if (zp.f2()) endEdit();
  LocalGrupOnly.clear();
  LocalGrupNot.clear();
  LocalMarkOnly.clear();
  LocalMarkNot.clear();
  storeMarks();
}

// Saves without a dialog: a free number is kept, a taken one is replaced by the next one. The
// stored receipt is left alone in both cases.
void TPrh::SaveNotQ() {
  const int32_t oldNom = zp.n();
  int32_t nom = zp.n();
  ReceiptStorage& st = receiptStorage();
  bool stored = false, posted = false;
  int32_t pos = -1;
  st.Stored(zp.n(), stored, posted, pos);
  if (stored) nom = st.OtherNumber(*this, true);
  if (nom < 1) {
    ShowMessCode(232);
    return;
  }
  writeUnder(nom);
  if (zp.n() != oldNom) afterNumberChange();
  if (zp.f2()) ButtonStatus(0);
  LocalGrupOnly.clear();
  LocalGrupNot.clear();
  LocalMarkOnly.clear();
  LocalMarkNot.clear();
}

// The reasons asked before saving with automatic posting, or before posting
// and cancelling.
bool TPrh::reasons(bool saving) {
  const Globals& g = globals();
  // Without FlagAuto saving does not post, so there is nothing to ask yet.
  if (saving && !g.FlagAuto) return true;
  if (!askReason) return true;
  const QDate today = sys::clock().today();
  // The header keeps the year without its century: 24 becomes 2024.
  const QDate doc(2000 + zp.g(), zp.m(), zp.d());
  // A document of 9 May handled on 10 May asks reason 1, or 2 if it is already posted. If its sum
  // is negative and it is not posted, reason 8 is asked as well, and one refusal stops the action.
  if (g.UseInsp && today > doc && !askReason(zp.f1() ? 2 : 1)) return false;
  if (g.UseInspHard && today == doc && zp.f1() && !askReason(2)) return false;
  if (g.UseInsp && Summa_cz() < 0 && !zp.f1() && !askReason(8)) return false;
  return true;
}

// Must follow the write, because the marks are stored under the number the receipt finally got.
void TPrh::storeMarks() {
  if (globals().ConfigCode != QStringLiteral("Tarin") || ListDocMark.empty()) return;
  receiptStorage().StoreMarks(*this);
}

void TPrh::storeMarksSQL() {
  TDmTrade& dm = DataModTrade();
  const TDateTime dat = EncodeDateSafe(zp.d(), zp.m(), zp.g());
  // The old marks go first, so saving again replaces them instead of doubling them. The list is
  // emptied afterwards, and storeMarks then returns early until new marks are collected.
  dm.DeleteTobacco(1, dat, zp.n());
  for (const TDocMark& m : ListDocMark)
    dm.UpdateTobacco(1, dat, zp.n(), m.tl.name6(), m.tl.name2(), m.rowNum, m.tl, 0);
  ListDocMark.clear();
}

void TPrh::SaveClick() {
  if (zp.f2()) return;
  if (!TestOperBlock(zp.f1(), zp.d(), zp.m(), zp.g(), 1, false)) return;
  if (!reasons(true)) return;
  const Globals& g = globals();
  {
    // The reasons were asked before this point, so the lock is not held during those questions;
    // the block ends it before the header is redrawn.
    DocWriteLock lock(receiptStorage());
    Save();
    if (g.FlagAuto && StGBody().Count() > 0 && zp.f2()) Accept();
  }
  ZagRefresh();
}

void TPrh::WorkClick() {
  if (!TestOperBlock(zp.f1(), zp.d(), zp.m(), zp.g(), 1, false)) return;
  if (!reasons(false)) return;
  const Globals& g = globals();
  {
    DocWriteLock lock(receiptStorage());
    // With automatic posting an unsaved receipt is saved first, under the same lock as the
    // posting.
    if (g.FlagAuto && !zp.f2()) Save();
    if (StGBody().Count() > 0) Accept();
  }
  ZagRefresh();
}

}  // namespace lmw
