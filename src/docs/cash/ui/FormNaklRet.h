#pragma once
// The return from a buyer in the cash-mode invoice window and the dialog
// that asks for the number of the returned sales invoice.
#include "common/ui/FormFundament.h"
#include "docs/cash/variants/NaklRet.h"
#include "docs/cash/ui/FormNaklNal.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lmw {
namespace shell {
class WindowRegistry;
}

class TFormDNumRN : public TFormFundament {
 public:
  explicit TFormDNumRN(QWidget* parent = nullptr);
  QLabel* Lab1;
  QLineEdit* EdNum;
  QPushButton* ButSave;
  int32_t Answer = -1;
  // Runs however the dialog closes: the answer of the typed text.
  void FormCloseQuery();
  // Shows the dialog modally; the answer and whether "Записать" closed it.
  TDNumAnswer Ask();
};

class TFormNaklNalRet : public TFormNaklNal {
 public:
  explicit TFormNaklNalRet(QWidget* parent = nullptr);
  TNaklNalRet& Ret() const { return static_cast<TNaklNalRet&>(Nakl()); }
};

void registerReturnWindows(shell::WindowRegistry& registry);

}  // namespace lmw
