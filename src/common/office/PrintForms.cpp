/*
 * Forwards the print-form calls to the one installed backend, held as a plain pointer that is
 * never deleted here.
 */
#include "common/office/PrintForms.h"

namespace lmw {

namespace {

// Returns the pointer by reference, so setPrintFormsBackend can assign through it; nullptr
// uninstalls.
PrintFormsBackend*& backend() {
  static PrintFormsBackend* b = nullptr;
  return b;
}

PrintFormsBackend& installed() {
  if (!backend()) throw PrintNotAvailable(QStringLiteral("Печать по бланкам пока недоступна в этой версии программы."));
  return *backend();
}

}  // namespace

void setPrintFormsBackend(PrintFormsBackend* b) { backend() = b; }
bool printFormsInstalled() { return backend() != nullptr; }

void BlankBeginAc(const TAccountRec& rec) { installed().BlankBeginAc(rec); }
// Does nothing without a backend, so clean-up after a failed BlankBeginAc raises no second error.
void BlankEndAc() {
  if (backend()) backend()->BlankEndAc();
}

bool RunBlank(const QString& blank, const QString& outFile) { return installed().RunBlank(blank, outFile); }
void TFormPrint::PrintFile(const QString& fileName, int mode) { installed().PrintFile(fileName, mode); }
bool TFormSetPrn::ShowModal() { return installed().ShowPrinterSettings(); }

}  // namespace lmw
