/*
 * Declares the payment bill window, whose page can be read and turned by object name through the
 * ActiveSheet property.
 */
#pragma once
// "Список счетов на оплату": the window over TListSh.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/registers/ListSh.h"

class QCheckBox;
class QRadioButton;

namespace lmw::reports {

class TFormListSh : public TFormRepStandart {
  Q_OBJECT
  Q_PROPERTY(QString ActiveSheet READ activeSheet WRITE setActiveSheet)

 public:
  explicit TFormListSh(QWidget* parent = nullptr);
  void Work() override;
  Q_INVOKABLE void WorkAuto();
  QString activeSheet() const;
  void setActiveSheet(const QString& name);

  QCheckBox *CBoxZC, *CBoxUC, *CBoxRC;
  QRadioButton *RBRub = nullptr, *RBVal = nullptr;
  TListSh Sh;

 private:
  void show_();
  void take();
  // Index of the page last seen current, written by the page-change handler and by setActiveSheet.
  int lastPage_ = 0;
};

}  // namespace lmw::reports
