#pragma once
// "Работа с терминалом сбора данных (КПК)": the collected files of the
// working folder, the chosen one's lines beside the document's quantities,
// filtered, printed, and moved into the deletion archive when done.
#include "common/ui/FormFundament.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lmw {
class TStGGrid;
}

namespace lmw::reps {

class TFormComparePPC : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormComparePPC(QWidget* parent = nullptr);
  ~TFormComparePPC() override;

  QLineEdit* EdWorkDir = nullptr;
  QPushButton *ButSelDir = nullptr, *ButRef = nullptr, *ButDel = nullptr, *ButPrint = nullptr;
  QComboBox* ComBoxF = nullptr;
  QListWidget* ListFile = nullptr;
  QLabel* LabInfo = nullptr;
  TStGGrid* StGOst = nullptr;

  void ButSelDirClick();
  void ButRefClick();
  void ListFileDblClick();
  void ComBoxFChange();
  void ButDelClick();
  void ButPrintClick();
  // Loads a collected file with the current filter.
  void LoadFile(const QString& file);

 private:
  QString current_;
};

}  // namespace lmw::reps
