#pragma once
// "Синхронизация с облаком": today's sales invoices sent to the hub server.
#include <memory>

#include "common/ui/FormFundament.h"

class QPlainTextEdit;
class QPushButton;

namespace lmw::web {

class ServicePost;

class TFormSHub : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormSHub(QWidget* owner = nullptr);
  ~TFormSHub() override;
  void ButRunClick();

  QPushButton* ButRun = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;

 private:
  std::unique_ptr<ServicePost> post_;
};

}  // namespace lmw::web
