/*
 * Keeps one money document as the current one between BlankBeginAc and BlankEndAc, while the
 * printing calls here do nothing but throw PrintNotAvailable.
 */
#include "print/PrintForms.h"

namespace lmw {

namespace {

struct BlankState {
  int kind = kBlankDocNone;
  TAccountRec account;
};

BlankState& state() {
  static BlankState s;
  return s;
}

[[noreturn]] void notBuilt() {
  throw PrintNotAvailable(QStringLiteral("Печать по бланкам пока недоступна в этой версии программы."));
}

}  // namespace

void BlankBeginAc(const TAccountRec& rec) {
  state().kind = kBlankDocMoney;
  state().account = rec;
}

// Empties the record too, so a reference obtained earlier from BlankAccountRec then shows a blank
// record.
void BlankEndAc() {
  state().kind = kBlankDocNone;
  state().account = TAccountRec{};
}

int BlankDocKind() { return state().kind; }
const TAccountRec& BlankAccountRec() { return state().account; }

void RunBlank(const QString&, const QString&) { notBuilt(); }
void TFormPrint::PrintFile(const QString&, int) { notBuilt(); }
bool TFormSetPrn::ShowModal() { notBuilt(); }

}  // namespace lmw
