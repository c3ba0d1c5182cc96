#pragma once
// "Отчеты на сервере": the reports the exchange server keeps, listed, shown,
// printed and deleted.
#include <memory>
#include <vector>

#include "common/ui/FormFundament.h"
#include "model/exchange/RecDocHub.h"

class QPushButton;
class QTableWidget;
class QTextEdit;

namespace lmw::web {

class ServicePost;

class TFormServerRep : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormServerRep(QWidget* owner = nullptr);
  ~TFormServerRep() override;
  void ButLoadClick();
  void ButDelClick();
  void ButVideoClick();
  void ButPrintClick();
  // The file the last print wrote.
  QString PrintedFile;

  QPushButton *ButLoad = nullptr, *ButDel = nullptr, *ButVideo = nullptr, *ButPrint = nullptr;
  QTableWidget* StGList = nullptr;
  QTextEdit* REdit = nullptr;
  std::vector<TRecListRep> List;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  const TRecListRep* selected() const;
  void redraw();
  std::unique_ptr<ServicePost> post_;
};

}  // namespace lmw::web
