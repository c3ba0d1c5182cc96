/*
 * Lets the user set the conditions of the turnover sheet and of the books of income and expenses,
 * runs them and shows the result. The constructors build the controls, call FormCreate and only
 * then set the texts that must win over it. Work copies the controls into Core, runs it and takes
 * the print file name, and for some books the grid, back from it. Since the conditions are copied
 * anew on each run, Core works with what the window shows at that moment.
 */
#include "reports/settlements/books/ui/FormFirmBooks.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/SmallProcs.h"
#include "reports/settlements/books/BookPages.h"
#include "reports/settlements/books/ui/BookUi.h"
#include "reports/settlements/ui/SettleUi.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormRepBuhOb::TFormRepBuhOb(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepBuhOb"));
  setWindowTitle(QStringLiteral("Оборотно-сальдовая ведомость по отгрузке и оплате"));
  PrintFN = QStringLiteral("BuhOb-FormRepBuhOb.txt");
  QWidget* p = SheetOptions;
  const NamedLists& nl = namedLists();
  CLBoxR1 = BookTypeList(p, OptionsBox, "CLBoxR1", QStringLiteral("Продажа за наличные"), nl.ProvNames);
  CLBoxR2 = BookTypeList(p, OptionsBox, "CLBoxR2", QStringLiteral("Продажа по б/н"), nl.ProvNames);
  CLBoxP1 = BookTypeList(p, OptionsBox, "CLBoxP1", QStringLiteral("Оплата наличными"), nl.ActNames);
  CLBoxP2 = BookTypeList(p, OptionsBox, "CLBoxP2", QStringLiteral("Оплата по б/н"), nl.ActNames);
  // Called once the lists stand in OptionsBox, and before the client and account controls are
  // hidden, so that they stay hidden whatever it does with them.
  FormCreate();
  // The sheet covers all clients and accounts.
  for (QWidget* w : std::initializer_list<QWidget*>{BKl, BSh, LabKl, LabSh})
    if (w) w->hide();
  setWindowTitle(ModeCaption(windowTitle()));
}

// There is no page size to refuse here, so the run goes without RunBook. LoadPrintFile takes no
// argument, so the file name of this run has to be in PrintFN before the call.
void TFormRepBuhOb::Work() {
  TBuhOb& c = Core;
  c.ComponentName = objectName();
  c.CheckedR1 = BookChecked(CLBoxR1), c.CheckedR2 = BookChecked(CLBoxR2);
  c.CheckedP1 = BookChecked(CLBoxP1), c.CheckedP2 = BookChecked(CLBoxP2);
  c.progress = SettleProgress(this);
  c.Work();
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

// Core is built from kind before the body runs, which is why the object name can come from it. The
// kind also picks the lists: Envd gets CLBoxR alone, Goods gets CLBoxP, CLBoxPNDS, CLBoxR and
// CLBoxRNDS, Opt gets CLBoxP, CLBoxM and CLBoxR. The pointers of the lists a kind lacks stay null.
TFormRepBookPM::TFormRepBookPM(QWidget* parent, TBookPMRun::Kind kind) : TFormRepStandart(parent), Core(kind) {
  setObjectName(Core.ComponentName);
  setWindowTitle(kind == TBookPMRun::Envd ? QStringLiteral("Книга учета доходов и расходов (ЕНВД)")
                 : kind == TBookPMRun::Opt ? QStringLiteral("Книга учета доходов и расходов (опт)")
                                           : QStringLiteral("Книга учета доходов и расходов"));
  // Goods and Opt share the prefix "book_pm-", so only the object name can keep their files apart.
  PrintFN = (kind == TBookPMRun::Envd ? QStringLiteral("book_en-") : QStringLiteral("book_pm-")) + objectName() +
            QStringLiteral(".txt");
  QWidget* p = SheetOptions;
  const TGrupNameList& types = namedLists().ProvNames;
  if (kind == TBookPMRun::Envd) {
    CLBoxR = BookTypeList(p, OptionsBox, "CLBoxR", QStringLiteral("Тип документов"), types);
  } else {
    CLBoxP = BookTypeList(p, OptionsBox, "CLBoxP", QStringLiteral("Приход"), types);
    if (kind == TBookPMRun::Goods)
      CLBoxPNDS = BookTypeList(p, OptionsBox, "CLBoxPNDS", QStringLiteral("Приход с НДС"), types);
    else
      CLBoxM = BookTypeList(p, OptionsBox, "CLBoxM", QStringLiteral("Перемещение"), types);
    CLBoxR = BookTypeList(p, OptionsBox, "CLBoxR", QStringLiteral("Расход"), types);
    if (kind == TBookPMRun::Goods)
      CLBoxRNDS = BookTypeList(p, OptionsBox, "CLBoxRNDS", QStringLiteral("Расход с НДС"), types);
  }
  EdCount = BookNumberEdit(p, OptionsBox, "EdCount", QStringLiteral("Кол-во строк на странице"), QString());
  EdBegin = BookNumberEdit(p, OptionsBox, "EdBegin", QStringLiteral("Номер первой строки"), QStringLiteral("1"));
  if (kind == TBookPMRun::Goods) {
    CBoxDA = new QCheckBox(QStringLiteral("Использовать даты оплаты"), p);
    CBoxDA->setObjectName(QStringLiteral("CBoxDA"));
    CBoxComNDS = new QCheckBox(QStringLiteral("Использовать общий НДС"), p);
    CBoxComNDS->setObjectName(QStringLiteral("CBoxComNDS"));
    OptionsBox->addWidget(CBoxDA);
    OptionsBox->addWidget(CBoxComNDS);
  }
  FormCreate();
  // The edit was made empty; its text is set after FormCreate, so the count from BookStCountText
  // replaces whatever the edit holds by then.
  EdCount->setText(BookStCountText());
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepBookPM::Work() {
  TBookPMRun& c = Core;
  c.ComponentName = objectName();
  // A list this kind does not have gives an empty set, so Core gets a value for all five sets in
  // any window.
  auto checked = [](QListWidget* b) { return b ? BookChecked(b) : std::set<int>(); };
  c.CheckedP = checked(CLBoxP), c.CheckedPNDS = checked(CLBoxPNDS), c.CheckedR = checked(CLBoxR);
  c.CheckedRNDS = checked(CLBoxRNDS), c.CheckedM = checked(CLBoxM);
  c.EdCount = EdCount->text();
  c.EdBegin = EdBegin->text();
  // Both boxes exist for Goods only; for the other kinds the null test comes first and the flag is
  // false.
  c.CBoxDA = CBoxDA && CBoxDA->isChecked();
  c.CBoxComNDS = CBoxComNDS && CBoxComNDS->isChecked();
  c.progress = SettleProgress(this);
  // A run can end in two ways without a result: Work returns false and the views stay as they
  // were, or a refused page size leaves through RunBook as an exception and the test below is not
  // reached.
  bool done = false;
  RunBook(EdCount, [&] { done = c.Work(); });
  if (done) ShowSettleViews(*this, c.PrintFN, c.StGrid);
}

TFormRepBookMoneyPM::TFormRepBookMoneyPM(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepBookMoneyPM"));
  setWindowTitle(QStringLiteral("Книга доходов и расходов по операциям с деньгами"));
  PrintFN = QStringLiteral("book_mpm-FormRepBookMoneyPM.txt");
  QWidget* p = SheetOptions;
  CLBoxT = BookTypeList(p, OptionsBox, "CLBoxT", QStringLiteral("Тип операций с деньгами"), namedLists().ActNames);
  EdCount = BookNumberEdit(p, OptionsBox, "EdCount", QStringLiteral("Кол-во строк на странице"), QString());
  EdBegin = BookNumberEdit(p, OptionsBox, "EdBegin", QStringLiteral("Номер первой строки"), QStringLiteral("1"));
  FormCreate();
  EdCount->setText(BookStCountText());
  // This book has no use for the client and account choice either; a control whose pointer is null
  // is passed over.
  for (QWidget* w : std::initializer_list<QWidget*>{BKl, BSh, LabKl, LabSh})
    if (w) w->hide();
  setWindowTitle(ModeCaption(windowTitle()));
}

// The result is shown as text only, without a grid. When the run returns false, PrintFN and the
// text on the screen are left alone.
void TFormRepBookMoneyPM::Work() {
  TBookMoneyPMRun& c = Core;
  c.ComponentName = objectName();
  c.CheckedT = BookChecked(CLBoxT);
  c.EdCount = EdCount->text();
  c.EdBegin = EdBegin->text();
  c.progress = SettleProgress(this);
  bool done = false;
  RunBook(EdCount, [&] { done = c.Work(); });
  if (!done) return;
  PrintFN = c.PrintFN;
  LoadPrintFile();
}

}  // namespace lmw::reports
