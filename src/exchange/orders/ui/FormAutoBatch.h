#pragma once
// The two batch windows of the tools menu: the day's orders turned into
// invoices ("Автоматическая обработка заказов") and the period's posted
// invoices printed through one print form ("Пакетная печать документов").
// Both work on the data folder's documents.
#include "common/ui/FormFundament.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::orders {

class TFormAutoZ : public TFormFundament {
 public:
  explicit TFormAutoZ(QWidget* parent = nullptr);
  // "Обработать все" (restart: the done list emptied first) and
  // "Продолжить обработку".
  void RunOrders(bool restart);

  QDateEdit* DTPicker = nullptr;
  QComboBox* CBoxBlank = nullptr;
  QCheckBox* CBoxPrint = nullptr;
  QPushButton *ButRun = nullptr, *ButRun2 = nullptr;
  QPlainTextEdit* MemoInf = nullptr;
};

class TFormAutoPrint : public TFormFundament {
 public:
  explicit TFormAutoPrint(QWidget* parent = nullptr);
  void PrintDocuments();

  QDateEdit *DTPickerB = nullptr, *DTPickerE = nullptr;
  QComboBox *CBoxBlank = nullptr, *ComBoxTOnly = nullptr;
  QPushButton* ButRun = nullptr;
  QPlainTextEdit* MemoInf = nullptr;
};

// Registered with the order watchers; each refuses (message 300) where the
// documents are not in the data folder.
void registerBatchWindows(shell::WindowRegistry& r);

}  // namespace lmw::orders
