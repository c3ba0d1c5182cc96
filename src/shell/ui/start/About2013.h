#pragma once
// The about box.
#include <QDialog>

class QLabel;

namespace lmw::shell {

class TAbout2013 : public QDialog {
 public:
  explicit TAbout2013(QWidget* parent = nullptr);
  void LabWebClick();
  void LabMailClick();

  QLabel* LabName = nullptr;
  QLabel* LabNotice = nullptr;
  QLabel* LabInfo = nullptr;
  QLabel* LabTel = nullptr;
  QLabel* LabWeb = nullptr;
  QLabel* LabMail = nullptr;
  QLabel* LabDB = nullptr;
  QLabel* LabBuild = nullptr;
  QLabel* LabInfoScreen = nullptr;
  QLabel* Image1 = nullptr;

  // The maker's contacts shown in the box.
  static const char* const kPhone;
  static const char* const kWeb;
  static const char* const kMail;
};

// The database text of the box: the store's format version, and in SQL mode
// the server and database.
QString AboutDatabaseText();

}  // namespace lmw::shell
