#pragma once
// "Управление заказами": the representatives' week of handheld orders and,
// for the chosen one, the unposted orders and the list of documents.
#include <memory>

#include "common/ui/FormFundament.h"

class QComboBox;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reps {

class TInfoTP;

class TFormInfoTP : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormInfoTP(QWidget* parent = nullptr);
  ~TFormInfoTP() override;
  TInfoTP& core() { return *core_; }

  QComboBox* ComBoxTeam = nullptr;
  QPushButton* ButRef = nullptr;
  QTableWidget *StGInfo = nullptr, *StGProblem = nullptr, *StGDoc = nullptr;
  QTabWidget* PControl = nullptr;

  void FillAgents();
  void FillAgentDocs();
  void OpenDocument(int32_t docNom);

 private:
  std::unique_ptr<TInfoTP> core_;
};

void registerInfoTPWindows(shell::WindowRegistry& r);

}  // namespace lmw::reps
