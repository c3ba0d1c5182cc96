#pragma once
// "Настройка конфигурации программы" and "Конфигурация программы": pages of
// controls built from the option tables, filled from the settings in memory
// and saved back with WriteConfig.
#include <QMap>
#include <vector>

#include "common/ui/FormFundament.h"
#include "shell/Options.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lmw::shell {

class TFormOptionsPages : public TFormFundament {
 public:
  TFormOptionsPages(const std::vector<OptPage>& pages, const QString& caption, const QString& closeText,
                    QWidget* parent);
  // The control of a table entry by its name.
  QWidget* Control(const QString& name) const { return controls_.value(name); }
  QCheckBox* Check(const QString& name) const;
  QLineEdit* Edit(const QString& name) const;
  // Fills every control from its setting.
  void FillControls();
  // Takes every control back; false (nothing taken) when a field that must
  // hold a number does not, with the focus put there.
  bool TakeControls();
  // Takes the controls, then what the dialog keeps beside the tables, and
  // writes the configuration.
  void ButSaveClick();
  void ButNotSaveClick() { close(); }

  QTabWidget* PC = nullptr;
  QPushButton* ButSave = nullptr;

 protected:
  virtual void TakeExtras() {}
  QWidget* Page(const char* name) const { return pageWidgets_.value(QLatin1String(name)); }
  const std::vector<OptPage>& pages_;

 private:
  QMap<QString, QWidget*> controls_;
  QMap<QString, QWidget*> pageWidgets_;
};

class TFormOptions : public TFormOptionsPages {
 public:
  explicit TFormOptions(QWidget* parent = nullptr);
  void ButFount01Click();
  void ButFount02Click();
  void ButFontVarClick();
  void ButDirClick(QLabel* label);
  void SButSelEditClick();
  void UpdateEnabled();
  // A new key for the service password (an administrator's, asked first).
  void ButNewServiceKeyClick();

  QLineEdit* EditPass = nullptr;
  QLabel* LabServicePW = nullptr;
  QPushButton* ButNewServiceKey = nullptr;
  QLabel* LabRDir = nullptr;
  QLabel* LabTDir = nullptr;
  QLabel* LabFDir = nullptr;
  QLabel* LabExpDir = nullptr;
  QLabel* LabRDirCopy = nullptr;
  QList<QPushButton*> DirButtons;
  QLabel* LabFontVideo = nullptr;
  QLabel* LabFontPrint = nullptr;
  QLabel* LabFontVar = nullptr;
  QLabel* LabDiscountRoot = nullptr;
  QLabel* LabHub = nullptr;
  // The main database of SQL mode (COMMON\sql.ini); the password is never
  // shown, and an empty field keeps the stored one.
  QCheckBox* CBoxUseSQL = nullptr;
  QLineEdit* EdSQLServer = nullptr;
  QLineEdit* EdSQLDB = nullptr;
  QLineEdit* EdSQLUser = nullptr;
  QLineEdit* EdSQLPass = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void TakeExtras() override;

 private:
  void wireInterplay();
  void fillExtras();
  void fillServicePassword();
};

class TFormOptionsSpec : public TFormOptionsPages {
 public:
  explicit TFormOptionsSpec(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace lmw::shell
