#pragma once
// "Пакетная загрузка КПК": a representative's profile on five pages, the
// package into the handheld, local FTP folder or onto the server, the
// download and intake of returned files, the information message and the
// promotion goods. The operations run on the core object TProfTP.
#include <QStringList>
#include <array>
#include <memory>

#include "common/ui/FormFundament.h"
#include "exchange/handhelds/packages/PackageRun.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;

namespace lmw::reps {

class TFormProfTP : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormProfTP(QWidget* parent = nullptr);
  ~TFormProfTP() override;

  TProfTP Core;
  bool& FlagAuto = Core.FlagAuto;
  int IndM = 0;

  void LoadProfile();
  void SaveProfile();
  bool SelectTP(int code);
  void ShowLastTime();
  void SetGrToList();
  void ListToSetGr();
  void FillListDL();
  void ShowActionInfo();
  // The controls into the profile (the window's fields of a run).
  HandheldProfile ProfileOfControls() const;

  bool LoadInPPC();
  bool LoadInFTP();
  bool SendToFTP();
  int GetOfFTP();
  bool InputOfPPC();
  void ButSendInfoClick();

  QComboBox* ComBoxM = nullptr;
  QPushButton *ButSave = nullptr, *BLoadInPPC = nullptr, *BLoadInFTP = nullptr, *BSendFTP = nullptr, *BInput = nullptr,
              *ButRef = nullptr, *ButGetOfFTP = nullptr, *ButSendInfo = nullptr, *ButRunActionInfo = nullptr;
  QTabWidget *PageControl1 = nullptr, *PageControl2 = nullptr;
  QTableWidget* VLEd = nullptr;
  QLabel *LabServer = nullptr, *LabLocal = nullptr;
  QCheckBox* CBoxOverwrite = nullptr;
  QPlainTextEdit *MemoInfo = nullptr, *MemoAction = nullptr;
  QTextEdit* REInfo = nullptr;
  QLineEdit* EdDirInfo = nullptr;
  QListWidget* CLBoxGr = nullptr;
  QWidget* TSAction = nullptr;

  template <class T>
  T* control(const QString& name) const {
    return findChild<T*>(name);
  }

 private:
  void build();
  void fillLists();
  QLineEdit* dirEdit(QWidget* page, const char* name, const QString& label);
};

}  // namespace lmw::reps
