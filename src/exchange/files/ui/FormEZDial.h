#pragma once
// The Excel column dialogs: "Параметры заказа" of the invoice's order
// import and "Ввод накладной из Excel" of the receipt's invoice load. They
// hand their choice back through ezChoice() when they close and keep their
// list positions in the options of the database.
#include <vector>

#include "common/ui/FormFundament.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace lmw::exchange {

class TFormEZDial : public TFormFundament {
 public:
  explicit TFormEZDial(QWidget* parent = nullptr);
  // The sheets of the workbook, each carrying its number from 1; the first
  // is selected.
  void SetSheets(const QStringList& names);

  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
  QComboBox *ComBoxS, *ComBoxCode, *ComBoxZ, *ComBoxName, *ComBoxCen, *ComBoxFirst;
  QPushButton* ButRun;

  // The descendant's settings and results; nothing here.
  virtual void AddSave() {}
  virtual void AddLoad() {}
  virtual void AddClose() {}
  void LoadSettings();
  void SaveSettings();
  void done(int r) override;

 protected:
  void showEvent(QShowEvent* e) override;
  // The lists A..Z; the rows are laid out by the descendants as well.
  static QComboBox* columnList(QWidget* parent, const char* name);
  bool closed_ = false;
  bool loaded_ = false;
};

class TFormEZDialPr : public TFormEZDial {
 public:
  explicit TFormEZDialPr(QWidget* parent = nullptr);
  QComboBox *ComBoxCenZ, *ComBoxPost, *ComBoxPostName, *ComBoxGrup, *ComBoxGrupName, *ComBoxName2, *ComBoxName6,
      *ComBoxCen1, *ComBoxCen2, *ComBoxCen3, *ComBoxSek, *ComBoxName3, *ComBoxName51, *ComBoxName8, *ComBoxNameFS;
  QToolButton *SBCenZ, *SBCen, *SBPost, *SBPostName, *SBGrup, *SBGrupName, *SBName2, *SBName6, *SBCen123, *SBSek,
      *SBName3, *SBName51, *SBName8, *SBNameFS;
  void AddSave() override;
  void AddLoad() override;
  void AddClose() override;

 private:
  // The fifteen further lists in the order of their keys.
  std::vector<QComboBox*> extra() const;
};

}  // namespace lmw::exchange
