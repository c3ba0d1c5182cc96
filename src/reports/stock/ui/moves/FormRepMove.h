#pragma once
// The goods movement card's window and the base of the cards that share its
// conditions: the goods choice, the card's options, the run on "Показать
// печатный вид" and on leaving the conditions page, the text and the grid;
// a double click on a grid row (or "Показать документ", Ctrl+V) opens the
// row's document. ShowRepMoveT opens the card modally for one goods item.
#include <functional>
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/moves/RepMove.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lmw {
struct Baz;
}

namespace lmw::reports {

// The goods choice of the cards: fills the chosen goods card and answers
// true on OK. Installed by the goods library; without it the goods list
// window of the registry is shown and nothing is chosen.
using RepGoodsPick = std::function<bool(QWidget* owner, Baz& card)>;
void SetRepGoodsPick(RepGoodsPick pick);

class TFormRepMove : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormRepMove(QWidget* parent = nullptr, std::unique_ptr<TRepMove> core = nullptr,
                        const QString& name = QStringLiteral("FormRepMove"),
                        const QString& caption = QStringLiteral("Карточка перемещений товара"));
  void Work() override;
  int GetHelpIndex() override { return Card->GetHelpIndex(); }

  // The chosen goods item.
  void SetGoods(double model, const QString& name, double mip);
  void BTovClick();
  void MenuVideoClick();
  void CBoxRealDatClick();

  QPushButton* BTov = nullptr;
  QLabel *LabTov = nullptr, *Label3 = nullptr;
  QGroupBox *GroupBox2 = nullptr, *GBoxSize = nullptr;
  QCheckBox *CBoxMP = nullptr, *CBoxDat = nullptr, *CBoxDatR = nullptr, *CBoxCen = nullptr, *CBoxRealDat = nullptr,
            *CBoxRealDatSort = nullptr, *CBoxRePr = nullptr, *CBoxGrT = nullptr, *CBoxItDoc = nullptr,
            *CBoxPrOnly = nullptr;
  QComboBox *ComBoxCen = nullptr, *CBoxSize = nullptr;
  QLineEdit* EdSelSek = nullptr;
  QAction* MenuVideo = nullptr;
  std::unique_ptr<TRepMove> Card;

 protected:
  // The window's options into the core before a run.
  virtual void take();
  // Whether a run fills the grid page.
  bool withGrid_ = true;

 private:
  int lastPage_ = 0;
};

// The distribution card: the goods choice only; no period, account, client
// or grid.
class TFormRepDistrib : public TFormRepMove {
  Q_OBJECT

 public:
  explicit TFormRepDistrib(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* e) override;
};

class TFormRepMoveZ : public TFormRepMove {
  Q_OBJECT

 public:
  explicit TFormRepMoveZ(QWidget* parent = nullptr);
};

class TFormRepMoveR : public TFormRepMove {
  Q_OBJECT

 public:
  explicit TFormRepMoveR(QWidget* parent = nullptr);
};

// The card for one goods item, modal: the account of the shared conditions
// becomes the default stock account; the window frees itself when closed.
void ShowRepMoveT(const QString& text, double model, double mip);
// The card window of the last ShowRepMoveT while it lives.
TFormRepMove* RepMoveTWindow();

}  // namespace lmw::reports
