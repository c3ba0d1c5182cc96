#pragma once
// The print-form layer as the common procedures call it: making a money
// operation the current document of the print forms, running a print form
// (its script) into a text file, and printing a text file. The printing
// subsystem installs itself as the backend at start; until one is installed,
// running a form or printing a file raises PrintNotAvailable with a message
// for the operator instead of pretending to print.
#include <QString>
#include <stdexcept>

#include "store/records/RecordsMoney.h"

namespace lmw {

class PrintNotAvailable : public std::runtime_error {
 public:
  explicit PrintNotAvailable(const QString& what) : std::runtime_error(what.toStdString()), text_(what) {}
  QString text() const { return text_; }

 private:
  QString text_;
};

// Document kinds of the print-form layer.
inline constexpr int kBlankDocNone = 0;
inline constexpr int kBlankDocMoney = 7;

// What the printing subsystem provides (not owned; nullptr: none).
class PrintFormsBackend {
 public:
  virtual ~PrintFormsBackend() = default;
  virtual void BlankBeginAc(const TAccountRec& rec) = 0;
  virtual void BlankEndAc() = 0;
  // False when the form could not be run (the operator has been told).
  virtual bool RunBlank(const QString& blank, const QString& outFile) = 0;
  virtual void PrintFile(const QString& fileName, int mode) = 0;
  virtual bool ShowPrinterSettings() = 0;
};
void setPrintFormsBackend(PrintFormsBackend* backend);
bool printFormsInstalled();

// Makes the money operation the current document (kind 7) and ends it.
void BlankBeginAc(const TAccountRec& rec);
void BlankEndAc();

// Runs print form `blank` into the text file `outFile`; false when it could
// not be run.
bool RunBlank(const QString& blank, const QString& outFile);

class TFormPrint {
 public:
  // Prints a text file; mode 1 is the one of the money notice.
  static void PrintFile(const QString& fileName, int mode);
};

class TFormSetPrn {
 public:
  // The printer-settings dialog; true when the operator confirmed it.
  static bool ShowModal();
};

}  // namespace lmw
