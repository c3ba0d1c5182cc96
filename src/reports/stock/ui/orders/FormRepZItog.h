#pragma once
// The total order window and the two order comparisons on its conditions
// page: the period, the client and the goods groups (under DivGrup).
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/orders/RepZItog.h"

class QCheckBox;
class QGroupBox;
class QListWidget;

namespace lmw::reports {

class TFormRepZItog : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormRepZItog(QWidget* parent = nullptr);
  void Work() override;

  QGroupBox* GroupBox3 = nullptr;
  QListWidget* CLBoxSelGr = nullptr;
  std::unique_ptr<TRepZItog> Rep;

 protected:
  TFormRepZItog(QWidget* parent, std::unique_ptr<TRepZItog> rep, const char* name, const QString& caption);
  virtual void take();

 private:
  int lastPage_ = 0;
};

class TFormRepZakSaleIt : public TFormRepZItog {
  Q_OBJECT
 public:
  explicit TFormRepZakSaleIt(QWidget* parent = nullptr);
  QCheckBox* CBoxPlus = nullptr;

 protected:
  TFormRepZakSaleIt(QWidget* parent, std::unique_ptr<TRepZItog> rep, const char* name, const QString& caption);
  void take() override;
};

class TFormRepZakPr : public TFormRepZakSaleIt {
  Q_OBJECT
 public:
  explicit TFormRepZakPr(QWidget* parent = nullptr);
};

}  // namespace lmw::reports

#include "reports/stock/orders/RepZakazA.h"

namespace lmw::reports {

// Order fulfilment: the period (at most 200 days) and the clients; all
// accounts; the text only.
class TFormRepZakazA : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepZakazA(QWidget* parent = nullptr);
  void Work() override;
  std::unique_ptr<TRepZakazA> Rep;

 private:
  int lastPage_ = 0;
};

}  // namespace lmw::reports
