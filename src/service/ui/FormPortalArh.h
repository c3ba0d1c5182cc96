#pragma once
// "Обмен данными с архивным складом.": the export of the directories and
// money operations to the exchange folder and the archiving of money
// operations on the working database, the import on the archive database
// (only the page of the database's role is shown).
#include <QDialog>

#include "common/ui/FormFundament.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lmw {

class TPortalArhCore;

class TFormPortalArh : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormPortalArh(QWidget* owner = nullptr);

  QLineEdit* EdMobDir;
  QPushButton* ButDir;
  QPushButton* ButSave;
  QTabWidget* Pages;
  QWidget* SheetExport;
  QWidget* SheetImport;
  QDateEdit* DTPBegin;
  QDateEdit* DTPEnd;
  QCheckBox* CBoxFile;
  QCheckBox* CBoxBalans;
  QCheckBox* CBoxAll;
  QLineEdit* EdCodeKl;
  QPushButton* ButExport;
  QLabel* LabArhivCodeKl;
  QPushButton* ButRunArhiv;
  QCheckBox* CBoxFileImp;
  QCheckBox* CBoxBalansImp;
  QPushButton* ButImport;

  void ButDirClick();
  void RunExport();
  void RunImport();
  void RunArhiv();

 private:
  // The folder, period, code and ticks of the controls.
  void fill(TPortalArhCore& c) const;
};

}  // namespace lmw
