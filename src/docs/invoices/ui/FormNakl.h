#pragma once
// The sales invoice window ("Расходные накладные"): journal and editor of
// sales invoices over the invoice core (TNakl).
#include <functional>
#include <memory>

class QMenu;
class QAction;

#include "docs/invoices/Nakl.h"
#include "docs/ui/FormDocStandart.h"

namespace lmw {

class TFormNakl : public TFormDocStandart {
 public:
  explicit TFormNakl(QWidget* parent = nullptr, const QString& name = QString());
  ~TFormNakl() override;
  // The invoice editors of other modifications build their own core.
  using CoreFactory = std::function<std::unique_ptr<TNakl>(const QString& name, TStGCollect* baza, TStGCollect* body)>;
  TFormNakl(QWidget* parent, const QString& name, const CoreFactory& makeCore);

  TNakl& Nakl() const { return *nakl_; }

  QCheckBox *CBoxReturn = nullptr, *CBoxOrg = nullptr, *CBoxZakaz = nullptr, *CBoxSelPrc = nullptr, *CBox1001 = nullptr,
            *CBoxMP = nullptr, *CBoxOst = nullptr, *CBoxBox = nullptr;
  QLineEdit* Ed1001 = nullptr;
  QLabel *LabFlag3 = nullptr, *LabFlag4 = nullptr, *LabSum4 = nullptr, *LabSum5 = nullptr;

  QMenu *PMSale = nullptr, *PMCen = nullptr;
  QAction *MenuFilter = nullptr, *MenuInfoHistory = nullptr, *MenuIHC = nullptr;
  // "Фильтр списка": the filter dialog (or Dialog in its place) edits the
  // list's filter; true on OK.
  bool MenuFilterClick(std::function<bool()> dialog = nullptr);

  // The name search box over the goods list ("*" in the name column).
  void FindName();

  void ApplyButtonStatus(int status) override;
  void ShowHeader() override;

  // A header edit of the variants, named for its field.
  static QLineEdit* NamedEdit(QWidget* parent, const char* name);

 protected:
  void PageLeaving(int page) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void readChecks();
  void bindGrids();
  std::unique_ptr<TNakl> nakl_;
  bool fillingFind_ = false;
};

// The name a new invoice window gets: "FormNakl", then "FormNakl_1", ... so
// that windows open at once keep their own autosave copies.
QString NextNaklWindowName();

// The window's one-line input box (empty when cancelled); tests answer it.
std::function<QString(const QString& caption, const QString& prompt)>& naklInput();

}  // namespace lmw
