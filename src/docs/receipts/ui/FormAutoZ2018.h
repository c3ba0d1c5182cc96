#pragma once
// The supplier auto-order window ("Автозаказ для поставщика") over the core
// of AutoZ2018.h: the supplier list, the order of one supplier, the check of
// all of them, the printed view, print, mail and export.
#include <QPointer>
#include <memory>

#include "common/ui/FormFundament.h"
#include "docs/receipts/AutoZ2018.h"

class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw {

class TFormDuma;
class TStGGrid;

class TFormAutoZ2018 : public TFormFundament {
 public:
  explicit TFormAutoZ2018(QWidget* parent = nullptr);
  ~TFormAutoZ2018() override;
  TAutoZ2018& Core() const { return *core_; }

  QPushButton *ButAddKl = nullptr, *ButDelKl = nullptr, *ButRef = nullptr, *ButRefAll = nullptr,
              *ButtonPrint = nullptr, *ButEmail = nullptr;
  TStGGrid *StGListPst = nullptr, *StGRep = nullptr;
  QTabWidget* PControl = nullptr;
  QWidget *TSRep = nullptr, *TSPrint = nullptr;
  QPlainTextEdit* MemoPrint = nullptr;
  QMenu* PMenuG = nullptr;

  void ButAddKlClick();
  void ButDelKlClick();
  void ButRefClick();
  void ButRefAllClick();
  void ButtonPrintClick();
  void ButEmailClick();
  void PControlChange();
  QString MenuExpotExcelClick();
  QString MenuExpotCalcClick();

 private:
  // The order files written and shown; false (the error shown) when they
  // could not be written.
  bool makeFiles();
  // Runs a computation, showing a file error and always hiding the
  // progress window.
  void run(const std::function<void()>& f);
  std::unique_ptr<TAutoZ2018> core_;
  QPointer<TFormDuma> duma_;
};

void registerAutoZ2018Windows(shell::WindowRegistry& registry);

}  // namespace lmw
