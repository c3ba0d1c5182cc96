#include "common/PrintForms.h"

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

PrintFormsBackend*& backend() {
  static PrintFormsBackend* b = nullptr;
  return b;
}

PrintFormsBackend& installed() {
  if (!backend()) throw PrintNotAvailable(QStringLiteral("Печать по бланкам пока недоступна в этой версии программы."));
  return *backend();
}

}  // namespace

void BlankBeginAc(const TAccountRec& rec) {
  state().kind = kBlankDocMoney;
  state().account = rec;
}

void BlankEndAc() {
  state().kind = kBlankDocNone;
  state().account = TAccountRec{};
}

int BlankDocKind() { return state().kind; }
const TAccountRec& BlankAccountRec() { return state().account; }

void setPrintFormsBackend(PrintFormsBackend* b) { backend() = b; }

void RunBlank(const QString& blank, const QString& outFile) { installed().RunBlank(blank, outFile); }
void TFormPrint::PrintFile(const QString& fileName, int mode) { installed().PrintFile(fileName, mode); }
bool TFormSetPrn::ShowModal() { return installed().ShowPrinterSettings(); }

}  // namespace lmw
