#include "goods/ui/stock/FormPrice.h"
#include "goods/GoodsStorage.h"

#include "clients/KlientDebt.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/text/DataSetXml.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/SmallProcs.h"
#include "common/office/PrintForms.h"
#include "common/Utilities.h"
#include "common/ui/ButtonPictures.h"
#include "common/ui/grids/ColumnWidths.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/windows/FormExcel2021.h"
#include "common/ui/windows/FormSendMail.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/TextViewFont.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "shell/operators/OperRights.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"

namespace lmw::goods {

namespace {

PriceKlientChooser& chooser() {
  static PriceKlientChooser c;
  return c;
}
// Where a save or an export goes.
QString askSave(QWidget* owner, const QString& proposed) { return AskSaveFileName(owner, QString(), proposed, QString()); }

// The saved edit boxes; every check box is saved.
const QStringList& savedEdits() {
  static const QStringList l = {"EdCharCount", "EdDopProc", "EditVK1", "EditVK2", "EditVK3", "EdName", "EdSek",
                                "EdKMin",      "EdKMax",    "EdSumMin", "EdSumMax", "EdProcMax", "EdProcMin", "EdProcReal"};
  return l;
}


QSet<int>& liveNumbers() {
  static QSet<int> s;
  return s;
}

QString shortToday() { return sys::clock().today().toString(globals().ShortDateFormat); }

QString numberText(double v) {
  QString s = QString::asprintf("%5.3f", v);
  s.replace(QLatin1Char('.'), globals().DecimalSeparator);
  return s;
}

// The text as a number with the program's decimal separator.
bool readNumber(const QString& text, double& v) {
  QString t = text.trimmed();
  t.replace(globals().DecimalSeparator, QLatin1Char('.'));
  bool ok = false;
  v = t.toDouble(&ok);
  return ok;
}

QDate readDate(const QString& text) { return QDate::fromString(text, QStringLiteral("dd.MM.yy")).addYears(100); }

}  // namespace

void setPriceKlientChooser(PriceKlientChooser c) { chooser() = std::move(c); }

TFormPrice::TFormPrice(QWidget* parent) : TFormFundament(parent) {
  // Each open window gets a component name of its own: the first
  // "FormPrice", the others "FormPrice_1" and on.
  while (liveNumbers().contains(number_)) ++number_;
  liveNumbers().insert(number_);
  const QString name = number_ == 0 ? QStringLiteral("FormPrice") : QStringLiteral("FormPrice_%1").arg(number_);
  setObjectName(name);
  core.Name = name;
  build();
  connectHandlers();
  FormCreate();
}

TFormPrice::~TFormPrice() { liveNumbers().remove(number_); }

QString TFormPrice::SectionName() const { return core.Name + QStringLiteral("_") + QString::number(globals().CurOperCode); }

bool TFormPrice::tickIf(const QString& name, bool on) {
  QCheckBox* b = box(name);
  if (b) b->setChecked(on);
  return on;
}

void TFormPrice::build() {
  setWindowTitle(QStringLiteral("Остатки товаров на учетном счете"));
  setMinimumSize(700, 470);
  auto* top = new QVBoxLayout(this);
  PCPrice = new QTabWidget(this);
  top->addWidget(PCPrice);
  auto page = [&](QWidget*& w, const char* obj, const QString& caption) {
    w = new QWidget;
    w->setObjectName(QString::fromLatin1(obj));
    PCPrice->addTab(w, caption);
  };
  page(SheetOptions, "SheetOptions", QStringLiteral("Условия выбора товаров"));
  page(SheetOptionsAdd, "SheetOptionsAdd", QStringLiteral("Доп. условия выбора"));
  page(SheetPrint, "SheetPrint", QStringLiteral("Печатный вид"));
  page(SheetPrintBlank, "SheetPrintBlank", QStringLiteral("Печатный вид (бланк)"));
  page(SheetGrid, "SheetGrid", QStringLiteral("Табличный вид"));
  page(SheetPrintSel, "SheetPrintSel", QStringLiteral("Печатный вид (выбр)"));

  auto mkBox = [&](QGridLayout* g, int r, int c, const char* obj, const QString& caption) {
    auto* b = new QCheckBox(caption);
    b->setObjectName(QString::fromLatin1(obj));
    Boxes.insert(b->objectName(), b);
    g->addWidget(b, r, c);
    return b;
  };
  auto mkEdit = [&](const char* obj, const QString& text) {
    auto* e = new QLineEdit(text);
    e->setObjectName(QString::fromLatin1(obj));
    Edits.insert(e->objectName(), e);
    return e;
  };
  auto mkButton = [&](QPushButton*& b, const char* obj, const QString& caption) {
    b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(obj));
    return b;
  };

  // Page 0: the main conditions.
  {
    auto* g = new QGridLayout(SheetOptions);
    int r = 0;
    g->addWidget(mkButton(ButtonSh, "ButtonSh", QStringLiteral("Учетный счет")), r, 0);
    LabSh = new QLabel;
    LabSh->setObjectName("LabSh");
    g->addWidget(LabSh, r++, 1, 1, 2);
    const struct {
      const char* obj;
      const char* caption;
    } boxes[] = {
        {"CheckBoxKol", "Количество"},
        {"CheckBoxUC", "Учетные цены"},
        {"CheckBoxSum", "Суммы по строкам"},
        {"CheckBoxZC", "Закупочные цены"},
        {"CheckBoxMP", "Минимальные партии"},
        {"CheckBoxMP2", "Вес"},
        {"CheckBoxMPDiv", "Дробная часть в основных ед."},
        {"CheckBoxCenMP", "Цена минимальной партии"},
        {"CheckBoxDat", "Даты реализации"},
        {"CheckBoxDatPr", "Даты изготовления"},
        {"CheckBoxVR", "Зарезервированные товары"},
        {"CheckBoxFreeOnly", "Только свободные остатки"},
        {"CheckBoxTK", "Тара по количеству"},
        {"CheckBoxFullName", "Полные наименования"},
        {"CheckBoxCode", "Коды товаров"},
        {"CheckBoxSortCode", "Сортировка по кодам"},
        {"CheckBoxGrDetal", "Разделять товары по группам"},
        {"CheckBoxGrName", "Добавлять названия групп"},
        {"CheckBoxPstDetal", "Разделять товары по поставщикам"},
        {"CBoxVideoName", "Наименования поставщиков"},
        {"CheckBoxSortPst", "Сортировка по поставщикам"},
        {"CheckBoxOpt", "Учетные цены 1"},
        {"CheckBoxOpt2", "Учетные цены 2"},
        {"CheckBoxOpt3", "Учетные цены 3"},
        {"CheckBoxOpt4", "Учетные цены 4"},
        {"CheckBoxCen1", "Цены с долларах"},
        {"CheckBoxCen2", "Цены в евро"},
        {"CheckBoxMD", "Универсальные коды"},
        {"CheckBoxSelName", "Наименование"},
        {"CheckBoxSelKl", "Только выбранный поставщик"},
        {"CheckBoxSelGT", "Только выбр. группы товаров"},
        {"CheckBoxNotSelGT", "Кроме выбр. групп товаров"},
    };
    int i = 0;
    for (const auto& b : boxes) {
      mkBox(g, r + i / 3, i % 3, b.obj, QString::fromUtf8(b.caption));
      ++i;
    }
    r += (i + 2) / 3;
    g->addWidget(mkEdit("EdName", QStringLiteral("*")), r, 0);
    g->addWidget(mkButton(ButSelKl, "ButSelKl", QStringLiteral("Клиенты")), r, 1);
    LabKl = new QLabel(QStringLiteral("*****"));
    LabKl->setObjectName("LabKl");
    g->addWidget(LabKl, r++, 2);
    CLBoxGr = new QListWidget;
    CLBoxGr->setObjectName("CLBoxGr");
    CLBoxNotGr = new QListWidget;
    CLBoxNotGr->setObjectName("CLBoxNotGr");
    g->addWidget(CLBoxGr, r, 0);
    g->addWidget(CLBoxNotGr, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Нулевые остатки")), r, 0);
    ComBoxNul = new QComboBox;
    ComBoxNul->setObjectName("ComBoxNul");
    ComBoxNul->addItems({QStringLiteral("не показывать"), QStringLiteral("показывать"), QStringLiteral("показывать только их")});
    g->addWidget(ComBoxNul, r++, 1);
    auto* rates = new QHBoxLayout;
    LabChCount = new QLabel(QStringLiteral("Кол-во знаков (26-120)"));
    rates->addWidget(LabChCount);
    rates->addWidget(mkEdit("EdCharCount", QStringLiteral("50")));
    rates->addWidget(new QLabel(QStringLiteral("Курсы")));
    rates->addWidget(mkEdit("EditVK1", QString()));
    rates->addWidget(mkEdit("EditVK2", QString()));
    rates->addWidget(mkEdit("EditVK3", QString()));
    g->addLayout(rates, r++, 0, 1, 3);
    auto* rg = new QHBoxLayout;
    RGVal = new QButtonGroup(this);
    rg->addWidget(new QLabel(QStringLiteral("Цены в")));
    int id = 0;
    for (const QString& t : {QStringLiteral("рублях"), QStringLiteral("долларах"), QStringLiteral("евро")}) {
      auto* rb = new QRadioButton(t);
      RGVal->addButton(rb, id++);
      rg->addWidget(rb);
    }
    RGVal->button(0)->setChecked(true);
    g->addLayout(rg, r++, 0, 1, 3);
    auto* bl = new QHBoxLayout;
    bl->addWidget(mkButton(ButtonWork, "ButtonWork", QStringLiteral("Показать печатный вид")));
    bl->addWidget(mkButton(ButOpt, "ButOpt", QStringLiteral("Задать дополнительные условия")));
    g->addLayout(bl, r++, 0, 1, 3);
  }
  // Page 1: additional conditions.
  {
    auto* g = new QGridLayout(SheetOptionsAdd);
    const struct {
      const char* obj;
      const char* caption;
    } boxes[] = {
        {"CheckBoxProcN", "Процент наценки"},
        {"CheckBoxProcSale", "Макс.процент скидки"},
        {"CBoxSize", "Размеры"},
        {"CBoxSizeColor", "Размер и цвет"},
        {"CBoxPrim", "Примечания"},
        {"CBoxName5", "Товарные коды производителей"},
        {"CBoxSortName5", "Сортировка по кодам производителей"},
        {"CBoxName6", "Штрих-коды"},
        {"CBoxName7", "Единицы измерения"},
        {"CheckBoxFacet", "Фасеты"},
        {"CBoxLastPr", "Дата последнего прихода"},
        {"CBoxNDS", "Ставка НДС"},
        {"CBoxMinOstZ", "Только товары для заказа"},
        {"CBoxMinOst", "Минимальный остаток"},
        {"CBoxTovOrg", "Организация (владелец)"},
        {"CBoxTovOrgPrh", "Организация (по приходным документам)"},
        {"CBoxDKDM", "ДК/ДМ"},
        {"CBoxOnlyDKDM", "Только ДК/ДМ"},
        {"CBoxDopCen", "Дополнительные цены"},
        {"CBoxDopProc", "Сделать наценку на учетные цены"},
        {"CBoxDivSek", "Разделение товаров по секциям"},
        {"CBoxSortSek", "Сортировка по секциям"},
        {"CBoxSpecSort", "Специальная сортировка"},
        {"CBoxSaleGr", "Включить"},
        {"CheckBoxSelDat", "Даты реализации с "},
        {"CBoxProcReal", "Только товары со сроком реализации менее "},
        {"CBoxDat", "Пересчитать остатки на"},
        {"CBoxOrg", "Только выбранная организация"},
    };
    int i = 0;
    for (const auto& b : boxes) {
      mkBox(g, i / 3, i % 3, b.obj, QString::fromUtf8(b.caption));
      ++i;
    }
    int r = (i + 2) / 3;
    ComBoxDC = new QComboBox;
    ComBoxDC->setObjectName("ComBoxDC");
    ComBoxDC->setEditable(true);
    for (int k = 1; k <= 14; ++k) ComBoxDC->addItem(QString::number(k));
    g->addWidget(ComBoxDC, r, 0);
    g->addWidget(mkEdit("EdDopProc", QStringLiteral("0")), r, 1);
    RGRound = new QButtonGroup(this);
    auto* rr = new QHBoxLayout;
    int id = 0;
    for (const QString& t : {QStringLiteral("до 100 рублей"), QStringLiteral("до 10 рублей"), QStringLiteral("до 1 рубля"),
                             QStringLiteral("до 10 копеек"), QStringLiteral("до 1 копейки")}) {
      auto* rb = new QRadioButton(t);
      RGRound->addButton(rb, id++);
      rr->addWidget(rb);
    }
    RGRound->button(4)->setChecked(true);
    g->addLayout(rr, r++, 2);
    auto* dates = new QHBoxLayout;
    MESelDatB = new QLineEdit;
    MESelDatB->setObjectName("MESelDatB");
    MESelDat = new QLineEdit;
    MESelDat->setObjectName("MESelDat");
    MEDat = new QLineEdit;
    MEDat->setObjectName("MEDat");
    for (QLineEdit* e : {MESelDatB, MESelDat, MEDat}) e->setInputMask(QStringLiteral("99.99.99;_"));
    dates->addWidget(MESelDatB);
    dates->addWidget(new QLabel(QStringLiteral("по")));
    dates->addWidget(MESelDat);
    dates->addWidget(mkEdit("EdProcReal", QStringLiteral("25")));
    dates->addWidget(MEDat);
    g->addLayout(dates, r++, 0, 1, 3);
    auto* ranges = new QHBoxLayout;
    for (const auto& [label, a, b] : {std::tuple{"Кол-во от", "EdKMin", "EdKMax"}, std::tuple{"Сумма от", "EdSumMin", "EdSumMax"},
                                      std::tuple{"Нац.(%) от", "EdProcMin", "EdProcMax"}}) {
      ranges->addWidget(new QLabel(QString::fromUtf8(label)));
      ranges->addWidget(mkEdit(a, QString()));
      ranges->addWidget(new QLabel(QStringLiteral("до")));
      ranges->addWidget(mkEdit(b, QString()));
    }
    ranges->addWidget(new QLabel(QStringLiteral("Секция")));
    ranges->addWidget(mkEdit("EdSek", QString()));
    g->addLayout(ranges, r++, 0, 1, 3);
    ComBoxDopWork = new QComboBox;
    ComBoxDopWork->setObjectName("ComBoxDopWork");
    ComBoxDopWork->addItems({QStringLiteral("(Нет)"), QStringLiteral("Одинаковые товары с разными ценами"),
                             QStringLiteral("Одинаковые коды с разными наименованиями"),
                             QStringLiteral("Оставлять товары с последней датой прихода"),
                             QStringLiteral("Одинаковые коды с разными штрих-кодами"),
                             QStringLiteral("Одинаковые товары с разными 5 ценами "),
                             QStringLiteral("Одинаковые товары с разными доп.ценами "),
                             QStringLiteral("Одинаковые наименования с разными штрих-кодами"),
                             QStringLiteral("Одинаковые наименования с разными кодами"),
                             QStringLiteral("Одинаковые штрих-коды у разных товаров"),
                             QStringLiteral("Одинаковые коды с разными фасетами"),
                             QStringLiteral("Повторяющиеся коды производителя")});
    g->addWidget(new QLabel(QStringLiteral("Дополнительная обработка")), r, 0);
    g->addWidget(ComBoxDopWork, r++, 1, 1, 2);
    ComBoxOrg = new QComboBox;
    ComBoxOrg->setObjectName("ComBoxOrg");
    ComBoxSort = new QComboBox;
    ComBoxSort->setObjectName("ComBoxSort");
    ComBoxSort->addItems({QStringLiteral("по номерам"), QStringLiteral("порядок 1"), QStringLiteral("порядок 2"),
                          QStringLiteral("порядок 3")});
    g->addWidget(ComBoxOrg, r, 0);
    g->addWidget(ComBoxSort, r, 1);
    g->addWidget(mkButton(SButSort, "SButSort", QString()), r++, 2);
    SetButtonPicture(SButSort, ButtonPicture::Sort, QStringLiteral("Порядок групп"));
    g->addWidget(mkButton(ButSaleGr, "ButSaleGr", QStringLiteral("Установить")), r++, 0);
    auto* bl = new QHBoxLayout;
    bl->addWidget(mkButton(ButWork2, "ButWork2", QStringLiteral("Показать печатный вид")));
    bl->addWidget(mkButton(ButOpt2, "ButOpt2", QStringLiteral("Задать новые условия выбора")));
    g->addLayout(bl, r++, 0, 1, 3);
  }
  auto memoPage = [&](QWidget* sheet, QPlainTextEdit*& memo, const char* obj, QComboBox** blank, const char* blankObj) {
    auto* l = new QVBoxLayout(sheet);
    if (blank) {
      *blank = new QComboBox;
      (*blank)->setObjectName(QString::fromLatin1(blankObj));
      l->addWidget(*blank);
    }
    memo = new QPlainTextEdit;
    memo->setObjectName(QString::fromLatin1(obj));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ApplyVideoFont(memo);
    l->addWidget(memo);
    return l;
  };
  {
    QVBoxLayout* l = memoPage(SheetPrint, MemoPrice, "MemoPrice", nullptr, nullptr);
    auto* bl = new QHBoxLayout;
    bl->addWidget(mkButton(ButtonPrint, "ButtonPrint", QStringLiteral("Начать печать документа")));
    bl->addWidget(mkButton(ButtonNewOptions, "ButtonNewOptions", QStringLiteral("Задать новые условия выбора")));
    l->addLayout(bl);
  }
  memoPage(SheetPrintBlank, MemoPrintBlank, "MemoPrintBlank", &CBoxBlank, "CBoxBlank")
      ->addWidget(mkButton(ButPrintBlank, "ButPrintBlank", QStringLiteral("Начать печать документа")));
  memoPage(SheetPrintSel, MemoPrintSel, "MemoPrintSel", &CBoxBlankSel, "CBoxBlankSel")
      ->addWidget(mkButton(ButPrintSel, "ButPrintSel", QStringLiteral("Начать печать документа")));
  {
    auto* l = new QVBoxLayout(SheetGrid);
    StGrid = new QTableWidget;
    StGrid->setObjectName("StGrid");
    StGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StGrid->verticalHeader()->hide();
    StGrid->horizontalHeader()->hide();
    StGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    GridWidths = new TColumnWidths(StGrid);
    l->addWidget(StGrid);
    auto* bl = new QHBoxLayout;
    bl->addWidget(mkButton(ButNewOpt, "ButNewOpt", QStringLiteral("Задать новые условия выбора")));
    bl->addWidget(mkButton(ButNewSel, "ButNewSel", QStringLiteral("Новый выбор")));
    l->addLayout(bl);
  }
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(mkButton(SButSave, "SButSave", QString()));
  bottom->addWidget(mkButton(SButEdit, "SButEdit", QString()));
  bottom->addWidget(mkButton(SButSend, "SButSend", QString()));
  SetButtonPicture(SButSave, ButtonPicture::Save, QStringLiteral("Сохранить в файле"));
  SetButtonPicture(SButEdit, ButtonPicture::Edit, QStringLiteral("Редактировать печатный вид"));
  SetButtonPicture(SButSend, ButtonPicture::Send, QStringLiteral("Отправить"));
  bottom->addStretch();
  bottom->addWidget(mkButton(ButtonHelp, "ButtonHelp", QStringLiteral("Помощь")));
  bottom->addWidget(mkButton(ButtonClose, "ButtonClose", QStringLiteral("Выход")));
  top->addLayout(bottom);

  PMenuSG = new QMenu(this);
  auto act = [&](QMenu* m, const QString& t, std::function<void()> f) {
    QAction* a = m->addAction(t);
    connect(a, &QAction::triggered, this, [f] { f(); });
    return a;
  };
  act(PMenuSG, QStringLiteral("Выбрать/отменить выбор в строке"), [this] { MenuSelClick(); });
  PMenuSG->addSeparator();
  act(PMenuSG, QStringLiteral("Выбрать все строки"), [this] { MenuSelAll(0); });
  act(PMenuSG, QStringLiteral("Обратить выбор всех строк"), [this] { MenuSelAll(1); });
  act(PMenuSG, QStringLiteral("Отменить выбор всех строк"), [this] { MenuSelAll(2); });
  PMenuSG->addSeparator();
  act(PMenuSG, QStringLiteral("Экспорт в Excel (быстрый)"), [this] { MenuExpotrExcelFastClick(); });
  act(PMenuSG, QStringLiteral("Экспорт в Excel (медленный)"), [this] { MenuExpotrExcelClick(0); });
  act(PMenuSG, QStringLiteral("Экспорт в Excel (с примечаниями 1)"), [this] { MenuExpotrExcelClick(1); });
  act(PMenuSG, QStringLiteral("Экспорт в Excel (с примечаниями 2)"), [this] { MenuExpotrExcelClick(2); });
  act(PMenuSG, QStringLiteral("Экспорт в Excel (с примечаниями 3)"), [this] { MenuExpotrExcelClick(3); });
  act(PMenuSG, QStringLiteral("Экспорт в OpenOffice.org Calc"), [this] { MenuExpotCalcClick(); });
  PMenuSG->addSeparator();
  act(PMenuSG, QStringLiteral("Фотография товара"), [this] { MenuFotoClick(); });
  act(PMenuSG, QStringLiteral("Отправить на КПК"), [this] { MenuExpPPC2(); })->setVisible(globals().WorkPPC);
  connect(StGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuSG->popup(StGrid->viewport()->mapToGlobal(p)); });
  connect(StGrid, &QTableWidget::cellDoubleClicked, this, [this] { MenuSelClick(); });

  PMenuMode = new QMenu(this);
  MenuModeSQL = act(PMenuMode, QStringLiteral("Режим SQL"), [this] { MenuModeClick(true); });
  MenuModeFile = act(PMenuMode, QStringLiteral("Обычный режим"), [this] { MenuModeClick(false); });
  MenuModeSQL->setCheckable(true);
  MenuModeFile->setCheckable(true);
  ButtonWork->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ButtonWork, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    MenuModeSQL->setChecked(globals().RepSQLMode);
    MenuModeFile->setChecked(!globals().RepSQLMode);
    PMenuMode->popup(ButtonWork->mapToGlobal(p));
  });

  auto* blankMenu = new QMenu(this);
  QAction* menuEdit = act(blankMenu, QStringLiteral("Редактировать печатный вид"), [this] { SButEditClick(); });
  QAction* menuSave = act(blankMenu, QStringLiteral("Сохранить в файле"), [this] { SButSaveClick(); });
  // Editing and saving a price list take right 55 while rights are in force.
  connect(blankMenu, &QMenu::aboutToShow, this, [menuEdit, menuSave] {
    const bool allowed = !globals().FlagVideoS || shell::CurrentOperDopRight(55);
    menuEdit->setEnabled(allowed);
    menuSave->setEnabled(allowed);
  });
  act(blankMenu, QStringLiteral("Сохранить в файле (UTF-8)"), [this] { MenuSaveUTFClick(); });
  act(blankMenu, QStringLiteral("Сохранить в XML"), [this] { MenuXMLClick(); });
  act(blankMenu, QStringLiteral("Обновить"), [this] {
    if (PCPrice->currentWidget() == SheetPrintBlank) PrintPriceBlank(false);
    if (PCPrice->currentWidget() == SheetPrintSel) PrintPriceBlankSel();
  });
  act(blankMenu, QStringLiteral("Редактирование бланка"), [this] { MenuEditBlankClick(); });
  QAction* menuPPC = act(blankMenu, QStringLiteral("Отправить на КПК"), [this] { MenuExpPPC(); });
  connect(blankMenu, &QMenu::aboutToShow, this,
          [this, menuPPC] { menuPPC->setVisible(globals().WorkPPC && PCPrice->currentWidget() == SheetPrintBlank); });
  for (QPlainTextEdit* m : {MemoPrintBlank, MemoPrintSel}) {
    m->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m, &QWidget::customContextMenuRequested, this,
            [blankMenu, m](const QPoint& p) { blankMenu->popup(m->mapToGlobal(p)); });
  }
  for (QListWidget* l : {CLBoxGr, CLBoxNotGr}) {
    l->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(l, &QWidget::customContextMenuRequested, this, [this, l] { PMenuClusterPopup(l); });
  }
}

void TFormPrice::connectHandlers() {
  auto on = [&](const char* name, std::function<void(bool)> f) {
    connect(box(QString::fromLatin1(name)), &QCheckBox::toggled, this, [f](bool v) { f(v); });
  };
  auto flag = [&](const char* name, uint8_t& field) { on(name, [&field](bool v) { field = v ? 1 : 0; }); };
  auto flagB = [&](const char* name, bool& field) { on(name, [&field](bool v) { field = v; }); };
  on("CheckBoxZC", [this](bool) { zm.ZCen = box("CheckBoxZC")->isChecked() ? 1 : 0; });
  on("CBoxDopCen", [this](bool) { zm.ZCen = box("CheckBoxZC")->isChecked() ? 1 : 0; });
  auto mpEnable = [this] {
    const bool e = box("CheckBoxMP")->isChecked() || (globals().Mip2 && box("CheckBoxMP2")->isChecked());
    box("CheckBoxMPDiv")->setEnabled(e);
    box("CheckBoxCenMP")->setEnabled(e);
  };
  on("CheckBoxMP", [this, mpEnable](bool v) {
    zm.MPt = v ? 1 : 0;
    mpEnable();
  });
  on("CheckBoxMP2", [this, mpEnable](bool v) {
    zm.FlagMip2 = v;
    if (globals().Mip2) mpEnable();
  });
  flag("CheckBoxKol", zm.Kol);
  flag("CheckBoxDat", zm.Dat);
  flag("CheckBoxDatPr", zm.DivDate);
  flag("CheckBoxTK", zm.Tk);
  flag("CheckBoxSum", zm.ColSum);
  flag("CheckBoxFreeOnly", zm.FreeOnly);
  flag("CBoxVideoName", zm.VName);
  on("CheckBoxVR", [this](bool v) {
    zm.VRez = v ? 1 : 0;
    box("CheckBoxFreeOnly")->setEnabled(v);
  });
  on("CheckBoxGrDetal", [this](bool v) {
    zm.GItog = v ? 1 : 0;
    box("CheckBoxGrName")->setEnabled(v);
    ComBoxSort->setEnabled(v);
    SButSort->setEnabled(v);
    if (!v) {
      box("CheckBoxGrName")->setChecked(false);
      ComBoxSort->setCurrentIndex(0);
      zm.FGrName = false;
    }
  });
  on("CheckBoxPstDetal", [this](bool v) {
    zm.Detal = v ? 1 : 0;
    box("CBoxVideoName")->setEnabled(v);
    if (!v) box("CBoxVideoName")->setChecked(false);
    box("CheckBoxSortPst")->setEnabled(v);
    if (!box("CBoxVideoName")->isEnabled()) box("CheckBoxSortPst")->setChecked(false);
  });
  on("CheckBoxFullName", [this](bool v) {
    zm.FName = v ? 1 : 0;
    edit("EdCharCount")->setEnabled(v);
    LabChCount->setEnabled(v);
  });
  on("CBoxDivSek", [this](bool v) {
    zm.DivSek = v;
    box("CBoxSortSek")->setEnabled(v);
    if (!v) box("CBoxSortSek")->setChecked(false);
    zm.FSortS = box("CBoxSortSek")->isChecked();
  });
  flagB("CBoxSortSek", zm.FSortS);
  on("CheckBoxUC", [this](bool) { zm.UCen = box("CheckBoxUC")->isChecked(); });
  on("CBoxDopProc", [this](bool) { zm.UCen = box("CheckBoxUC")->isChecked(); });
  flagB("CheckBoxOpt", zm.FOpt);
  flagB("CheckBoxOpt2", zm.FOpt2);
  flagB("CheckBoxOpt3", zm.FOpt3);
  flagB("CheckBoxOpt4", zm.FOpt4);
  on("CheckBoxCode", [this](bool v) {
    zm.FCode = v;
    box("CheckBoxSortCode")->setEnabled(v);
    if (!v) box("CheckBoxSortCode")->setChecked(false);
  });
  flagB("CheckBoxMPDiv", zm.FDivMP);
  flagB("CheckBoxCenMP", zm.FCenMP);
  flagB("CheckBoxCen1", zm.FCen1);
  flagB("CheckBoxCen2", zm.FCen2);
  flagB("CheckBoxGrName", zm.FGrName);
  on("CBoxDKDM", [this](bool v) {
    if (!v) box("CBoxOnlyDKDM")->setChecked(false);
  });
  on("CBoxOnlyDKDM", [this](bool v) {
    if (v) box("CBoxDKDM")->setChecked(true);
  });
  on("CheckBoxSelName", [this](bool v) {
    edit("EdName")->setEnabled(v);
    zm.NameT = v ? edit("EdName")->text().trimmed() : QString();
  });
  on("CheckBoxSelGT", [this](bool v) { CLBoxGr->setEnabled(v); });
  on("CheckBoxNotSelGT", [this](bool v) { CLBoxNotGr->setEnabled(v); });
  on("CheckBoxSelDat", [this](bool v) {
    MESelDat->setEnabled(v);
    MESelDatB->setEnabled(v);
    zm.FSelDat = v;
    if (v) {
      const QDate t = sys::clock().today();
      zm.SelDat = fromQDate(t.addMonths(1));
      zm.SelDatB = fromQDate(t.addMonths(-1));
      MESelDat->setText(t.addMonths(1).toString("dd.MM.yy"));
      MESelDatB->setText(t.addMonths(-1).toString("dd.MM.yy"));
    }
  });
  on("CBoxDat", [this](bool v) { MEDat->setEnabled(v); });
  flagB("CBoxProcReal", zm.FProcReal);
  on("CBoxOrg", [this](bool v) {
    ComBoxOrg->setEnabled(v);
    if (v) {
      ComBoxOrg->setCurrentIndex(ComBoxOrg->count() > 0 ? 0 : -1);
      zm.Org = 0;
    } else {
      ComBoxOrg->setCurrentIndex(-1);
      zm.Org = -1;
    }
  });
  on("CheckBoxSelKl", [this](bool v) {
    ButSelKl->setEnabled(v);
    LabKl->setEnabled(v);
    if (!v) {
      LabKl->setText(QStringLiteral("*****"));
      zm.pst = -1;
      zm.FlagSet = false;
    }
  });
  connect(ComBoxOrg, &QComboBox::activated, this, [this](int i) { zm.Org = i; });
  connect(ComBoxNul, &QComboBox::currentIndexChanged, this, [this](int i) { zm.NulKol = static_cast<uint8_t>(std::max(0, i)); });
  connect(ComBoxSort, &QComboBox::currentIndexChanged, this, [this] { core.FlagLoad = false; });

  // Number edits: a typed "," or "." becomes the program's separator.
  for (const char* n : {"EditVK1", "EditVK2", "EditVK3", "EdKMin", "EdKMax", "EdSumMin", "EdSumMax", "EdProcMin", "EdProcMax"}) {
    QLineEdit* e = edit(QString::fromLatin1(n));
    connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
      QString s = t;
      const QChar sep = globals().DecimalSeparator;
      for (QChar& c : s)
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) c = sep;
      if (s != t) {
        const int pos = e->cursorPosition();
        e->setText(s);
        e->setCursorPosition(pos);
      }
    });
  }
  auto rate = [this](const char* n, double& field) {
    QLineEdit* e = edit(QString::fromLatin1(n));
    connect(e, &QLineEdit::editingFinished, this, [this, e, &field] {
      double v = 0;
      if (readNumber(e->text(), v))
        field = v;
      else if (!closing_)
        e->setFocus();
    });
  };
  rate("EditVK1", zm.VK1);
  rate("EditVK2", zm.VK2);
  rate("EditVK3", zm.VK3);
  auto bound = [this](const char* n, double& field) {
    QLineEdit* e = edit(QString::fromLatin1(n));
    connect(e, &QLineEdit::editingFinished, this, [e, &field] {
      double v = 0;
      field = readNumber(e->text(), v) ? v : kBoundUnset;
    });
  };
  bound("EdKMin", zm.KMin);
  bound("EdKMax", zm.KMax);
  bound("EdSumMin", zm.SumMin);
  bound("EdSumMax", zm.SumMax);
  connect(edit("EdSek"), &QLineEdit::editingFinished, this, [this] {
    bool ok = false;
    const int v = edit("EdSek")->text().trimmed().toInt(&ok);
    zm.SelSek = ok ? v : -1;
    if (!ok) edit("EdSek")->clear();
  });
  connect(edit("EdName"), &QLineEdit::editingFinished, this, [this] { zm.NameT = edit("EdName")->text(); });
  auto dateEdit = [this](QLineEdit* e, TDateTime* field) {
    connect(e, &QLineEdit::editingFinished, this, [this, e, field] {
      const QDate d = readDate(e->text());
      if (d.isValid()) {
        if (field) *field = fromQDate(d);
      } else if (!closing_) {
        e->setFocus();
      }
    });
  };
  dateEdit(MESelDat, &zm.SelDat);
  dateEdit(MESelDatB, &zm.SelDatB);
  dateEdit(MEDat, nullptr);

  connect(ButtonWork, &QPushButton::clicked, this, [this] { ButtonWorkClick(); });
  connect(ButWork2, &QPushButton::clicked, this, [this] { ButWork2Click(); });
  connect(ButOpt, &QPushButton::clicked, this, [this] { PCPrice->setCurrentWidget(SheetOptionsAdd); });
  for (QPushButton* b : {ButOpt2, ButtonNewOptions, ButNewOpt})
    connect(b, &QPushButton::clicked, this, [this] { PCPrice->setCurrentWidget(SheetOptions); });
  connect(ButNewSel, &QPushButton::clicked, this, [this] { PCPrice->setCurrentWidget(SheetGrid); });
  connect(ButtonClose, &QPushButton::clicked, this, [this] { close(); });
  connect(ButtonHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
  connect(ButtonSh, &QPushButton::clicked, this, [this] { ButtonShClick(); });
  connect(ButSelKl, &QPushButton::clicked, this, [this] { ButSelKlClick(); });
  connect(SButSave, &QPushButton::clicked, this, [this] { SButSaveClick(); });
  connect(SButSend, &QPushButton::clicked, this, [this] { SButSendClick(); });
  connect(SButEdit, &QPushButton::clicked, this, [this] { SButEditClick(); });
  connect(SButSort, &QPushButton::clicked, this, [this] { SButSortClick(); });
  connect(ButSaleGr, &QPushButton::clicked, this, [this] {
    // The markups by group, shown without its own group box.
    QObject* w = shell::windowRegistry().create({QStringLiteral("TFormSaleGr"), 8, QString(), this, {}});
    if (auto* d = qobject_cast<QDialog*>(w)) {
      QWidget* box = d->findChild<QWidget*>(QStringLiteral("GBoxCR"));
      if (box) box->hide();
      d->exec();
      if (box) box->show();
    }
  });
  // Printing the view's file; the right button opens the printer settings.
  const std::pair<QPushButton*, QString> prints[] = {
      {ButtonPrint, QStringLiteral(".txt")}, {ButPrintBlank, QStringLiteral(".bln")}, {ButPrintSel, QStringLiteral(".bls")}};
  for (const auto& [b, ext] : prints) {
    const QString e = ext;
    connect(b, &QPushButton::clicked, this, [this, e] {
      TFormPrint::PrintFile(fs::joinPath(globals().DirTemp, "\\" + QFileInfo(core.PrintFN()).completeBaseName() + e), 0);
    });
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this, [] { TFormSetPrn::ShowModal(); });
  }
  connect(PCPrice, &QTabWidget::currentChanged, this, [this](int i) { PCPriceChange(i); });
}

void TFormPrice::FormCreate() {
  const Globals& g = globals();
  if (screen() && screen()->geometry().height() > 768) {
    QFont f = StGrid->font();
    f.setPointSize(9);
    StGrid->setFont(f);
    StGrid->verticalHeader()->setDefaultSectionSize(17);
  }
  PCPrice->setCurrentWidget(SheetOptions);
  core.InitDefaults();
  core.ReadRates();
  FillBlankLists();
  const bool r31 = shell::CurrentOperDopRight(31);
  box("CheckBoxZC")->setChecked(false);
  box("CheckBoxZC")->setEnabled(r31);
  box("CheckBoxMP2")->setEnabled(g.UseMip2);
  box("CheckBoxMP2")->setText(g.Mip2 ? QStringLiteral("Минимальные партии 2") : QStringLiteral("Вес"));
  box("CheckBoxDat")->setEnabled(g.VideoDate);
  box("CheckBoxDatPr")->setText(g.DivDate ? QStringLiteral("Даты прихода") : QStringLiteral("Даты изготовления"));
  box("CheckBoxKol")->setChecked(true);
  tickIf("CheckBoxMP", g.FlagPrintMP);
  box("CheckBoxGrDetal")->setEnabled(g.DivGrup);
  box("CheckBoxPstDetal")->setEnabled(g.DivPost);
  box("CheckBoxTK")->setEnabled(false);
  box("CheckBoxVR")->setChecked(true);
  box("CheckBoxVR")->setEnabled(g.VideoRez);
  box("CheckBoxFreeOnly")->setEnabled(box("CheckBoxVR")->isChecked());
  box("CheckBoxSum")->setChecked(true);
  box("CheckBoxUC")->setChecked(true);
  // The handlers bring the dependent boxes in line with the defaults.
  for (const char* n : {"CheckBoxGrDetal", "CheckBoxPstDetal", "CheckBoxFullName", "CBoxDivSek", "CheckBoxCode",
                        "CheckBoxSelName", "CheckBoxSelGT", "CheckBoxNotSelGT", "CheckBoxSelKl", "CBoxDat", "CBoxOrg",
                        "CheckBoxSelDat"}) {
    QCheckBox* b = box(QString::fromLatin1(n));
    const bool v = b->isChecked();
    b->setChecked(!v);
    b->setChecked(v);
  }
  zm.VRez = box("CheckBoxVR")->isChecked() ? 1 : 0;
  zm.MPt = box("CheckBoxMP")->isChecked() ? 1 : 0;
  zm.Kol = 1;
  zm.ColSum = 1;
  zm.UCen = true;
  LabSh->setText(NameKl(zm.sh, false).left(40));
  edit("EditVK1")->setText(numberText(zm.VK1));
  edit("EditVK2")->setText(numberText(zm.VK2));
  edit("EditVK3")->setText(numberText(zm.VK3));
  for (int i = 0; i < 3; ++i) RGVal->button(i)->setVisible(g.FlagUseVal);
  box("CheckBoxMD")->setEnabled(g.UseMD);
  box("CheckBoxOpt")->setVisible(g.UseOptCen);
  if (!g.UseOptCen) box("CheckBoxOpt2")->setText(QStringLiteral("Цены со скидкой"));
  box("CheckBoxOpt3")->setVisible(g.UseOptCen);
  box("CheckBoxOpt4")->setVisible(g.UseOptCen);
  box("CheckBoxCen1")->setVisible(g.FlagUseVal && g.UseRub);
  box("CheckBoxCen2")->setVisible(g.FlagUseVal && g.UseRub);
  box("CheckBoxProcN")->setEnabled(r31);
  box("CheckBoxProcSale")->setVisible(g.FlagUseFastOpt);
  box("CBoxSize")->setVisible(g.OptDivSC);
  box("CBoxSizeColor")->setVisible(g.OptUseComplect);
  box("CheckBoxSelKl")->setEnabled(g.DivPost);
  box("CheckBoxSelGT")->setEnabled(g.DivGrup);
  box("CheckBoxNotSelGT")->setEnabled(g.DivGrup);
  edit("EdSek")->setEnabled(g.UseSek);
  box("CheckBoxSelDat")->setEnabled(g.VideoDate);
  box("CBoxProcReal")->setEnabled(g.VideoDate);
  edit("EdProcReal")->setEnabled(g.VideoDate);
  box("CBoxSaleGr")->setVisible(g.DivGrup);
  ButSaleGr->setVisible(g.DivGrup);
  box("CBoxSortName5")->setVisible(g.UseSpecSort);
  MEDat->setText(sys::clock().today().toString("dd.MM.yy"));
  MESelDat->setText(MEDat->text());
  MESelDatB->setText(MEDat->text());
  // Goods groups of both lists.
  for (int i = 1; i <= 200; ++i) {
    const auto& e = namedLists().GrupNamesLong[static_cast<size_t>(i - 1)];
    if (e.Nom() <= 0) continue;
    for (QListWidget* l : {CLBoxGr, CLBoxNotGr}) {
      auto* it = new QListWidgetItem(e.Name().trimmed(), l);
      it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
      it->setCheckState(Qt::Unchecked);
      it->setData(Qt::UserRole, i);
      it->setData(Qt::UserRole + 1, namedLists().ClusterOfGrup[static_cast<size_t>(i - 1)]);
    }
  }
  try {
    core.LoadShNames();
  } catch (...) {
  }
  ComBoxDopWork->setCurrentIndex(0);
  ComBoxNul->setCurrentIndex(0);
  // The own organisations in order: item i is organisation i + 1, whose
  // goods carry org_code i.
  for (int n = 1; n <= 200; ++n) {
    const QString org = NameOrg(n).trimmed();
    if (org.isEmpty()) break;
    ComBoxOrg->addItem(org);
  }
  ComBoxOrg->setCurrentIndex(-1);
  if (g.FlagVideoS) {
    const bool r55 = shell::CurrentOperDopRight(55);
    for (QPushButton* b : {SButSave, SButEdit, SButSend}) b->setVisible(r55);
  }
  core.FlagLoad = false;
  try {
    LoadOfFile(this);
  } catch (...) {
  }
  core.StSelModel.clear();
  LoadSize();
  box("CBoxDopProc")->setChecked(false);
  edit("EdDopProc")->setText(QStringLiteral("0"));
  const bool brosk = g.ConfigCode == QLatin1String("Brosk");
  for (const char* n : {"CBoxTovOrgPrh", "CBoxDKDM", "CBoxOnlyDKDM"}) {
    box(QString::fromLatin1(n))->setChecked(false);
    box(QString::fromLatin1(n))->setVisible(brosk);
  }
  // Saved settings must not show purchase prices to an operator without the
  // right to see them.
  if (!r31)
    for (const char* n : {"CheckBoxZC", "CheckBoxProcN"}) {
      box(QString::fromLatin1(n))->setChecked(false);
      box(QString::fromLatin1(n))->setEnabled(false);
    }
  setWindowTitle(ModeCaption(windowTitle()));
  core.Caption = windowTitle();
  TFormFundament::FormCreate();
}

// ---- Settings ----

void TFormPrice::SaveInFile(QObject* C) {
  if (globals().FlagCD) return;
  GoodsStorage& st = goodsStorage();
  const QString sec = SectionName();
  std::function<void(QObject*)> walk = [&](QObject* o) {
    if (auto* e = qobject_cast<QLineEdit*>(o); e && savedEdits().contains(e->objectName())) {
      st.writePriceFormString(sec, e->objectName(), e->text());
    } else if (auto* b = qobject_cast<QCheckBox*>(o); b && Boxes.contains(b->objectName())) {
      st.writePriceFormBool(sec, b->objectName(), b->isChecked());
    }
    for (QObject* ch : o->children()) walk(ch);
  };
  walk(C);
}

void TFormPrice::LoadOfFile(QObject* C) {
  GoodsStorage& st = goodsStorage();
  const QString sec = SectionName();
  std::function<void(QObject*)> walk = [&](QObject* o) {
    if (auto* e = qobject_cast<QLineEdit*>(o); e && savedEdits().contains(e->objectName())) {
      e->setText(st.readPriceFormString(sec, e->objectName(), e->text()));
    } else if (auto* b = qobject_cast<QCheckBox*>(o); b && Boxes.contains(b->objectName())) {
      b->setChecked(st.readPriceFormBool(sec, b->objectName(), b->isChecked()));
    }
    for (QObject* ch : o->children()) walk(ch);
  };
  walk(C);
}

void TFormPrice::SaveSize() {
  try {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) return;
    goodsStorage().writeFormSize(SectionName(), width(), height());
  } catch (...) {
  }
}

void TFormPrice::LoadSize() {
  try {
    int w = width(), h = height();
    goodsStorage().readFormSize(SectionName(), w, h);
    resize(w, h);
  } catch (...) {
  }
}

// ---- Building and views ----

void TFormPrice::SyncConds() {
  TPriceConds& c = core.conds;
  for (auto it = Boxes.cbegin(); it != Boxes.cend(); ++it) {
    const bool v = it.value()->isChecked();
    const QString& n = it.key();
    if (n == "CheckBoxMD") c.CheckBoxMD = v;
    else if (n == "CheckBoxSortCode") c.CheckBoxSortCode = v;
    else if (n == "CheckBoxProcN") c.CheckBoxProcN = v;
    else if (n == "CheckBoxProcSale") c.CheckBoxProcSale = v;
    else if (n == "CBoxSize") c.CBoxSize = v;
    else if (n == "CBoxPrim") c.CBoxPrim = v;
    else if (n == "CBoxName5") c.CBoxName5 = v;
    else if (n == "CBoxSortName5") c.CBoxSortName5 = v;
    else if (n == "CBoxDopCen") c.CBoxDopCen = v;
    else if (n == "CBoxName6") c.CBoxName6 = v;
    else if (n == "CBoxName7") c.CBoxName7 = v;
    else if (n == "CheckBoxFacet") c.CheckBoxFacet = v;
    else if (n == "CBoxSizeColor") c.CBoxSizeColor = v;
    else if (n == "CBoxLastPr") c.CBoxLastPr = v;
    else if (n == "CBoxNDS") c.CBoxNDS = v;
    else if (n == "CBoxDopProc") c.CBoxDopProc = v;
    else if (n == "CBoxMinOstZ") c.CBoxMinOstZ = v;
    else if (n == "CBoxMinOst") c.CBoxMinOst = v;
    else if (n == "CheckBoxSortPst") c.CheckBoxSortPst = v;
    else if (n == "CBoxTovOrg") c.CBoxTovOrg = v;
    else if (n == "CBoxTovOrgPrh") c.CBoxTovOrgPrh = v;
    else if (n == "CBoxDKDM") c.CBoxDKDM = v;
    else if (n == "CBoxOnlyDKDM") c.CBoxOnlyDKDM = v;
    else if (n == "CBoxSaleGr") c.CBoxSaleGr = v;
    else if (n == "CBoxSpecSort") c.CBoxSpecSort = v;
    else if (n == "CBoxDat") c.CBoxDat = v;
    else if (n == "CheckBoxSelGT") c.CheckBoxSelGT = v;
    else if (n == "CheckBoxNotSelGT") c.CheckBoxNotSelGT = v;
  }
  c.ComBoxDC = ComBoxDC->currentText();
  c.EdDopProc = edit("EdDopProc")->text();
  c.RGRound = RGRound->checkedId();
  c.EdCharCount = edit("EdCharCount")->text();
  c.ComBoxDopWork = ComBoxDopWork->currentIndex();
  c.ComBoxDopWorkText = ComBoxDopWork->currentText();
  c.EdKMin = edit("EdKMin")->text();
  c.EdKMax = edit("EdKMax")->text();
  c.EdSumMin = edit("EdSumMin")->text();
  c.EdSumMax = edit("EdSumMax")->text();
  c.EdProcMin = edit("EdProcMin")->text();
  c.EdProcMax = edit("EdProcMax")->text();
  c.RGVal = std::max(0, RGVal->checkedId());
  c.EdProcReal = edit("EdProcReal")->text();
  c.MEDat = MEDat->text();
  c.ComBoxSort = ComBoxSort->currentIndex();
  c.CLBoxGr.clear();
  c.CLBoxNotGr.clear();
  for (int i = 0; i < CLBoxGr->count(); ++i)
    if (CLBoxGr->item(i)->checkState() == Qt::Checked) c.CLBoxGr.push_back(CLBoxGr->item(i)->data(Qt::UserRole).toInt());
  for (int i = 0; i < CLBoxNotGr->count(); ++i)
    if (CLBoxNotGr->item(i)->checkState() == Qt::Checked)
      c.CLBoxNotGr.push_back(CLBoxNotGr->item(i)->data(Qt::UserRole).toInt());
}

void TFormPrice::loadMemo(QPlainTextEdit* memo, const QString& path) {
  memo->clear();
  QFile f(path);
  if (f.open(QIODevice::ReadOnly)) {
    QString t = cp::fromCp1251(f.readAll());
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    memo->setPlainText(t);
  }
}

void TFormPrice::showGrid() {
  FlagVG = true;
  const TPriceGrid& g = core.Grid;
  StGrid->clear();
  StGrid->setRowCount(g.RowCount);
  StGrid->setColumnCount(g.ColCount);
  for (int r = 0; r < g.RowCount; ++r)
    for (int c = 0; c < g.ColCount; ++c) {
      auto* it = new QTableWidgetItem(g.Cells[static_cast<size_t>(r)][c]);
      if (r == 0 && g.FixedRows) it->setBackground(palette().button());
      StGrid->setItem(r, c, it);
    }
  for (int c = 0; c < g.ColCount; ++c)
    GridWidths->Apply(c, g.FixedRows && g.RowCount > 0 ? g.Cells[0][c] : QString(), g.Widths[static_cast<size_t>(c)]);
  // Row marks in colour: "<Н>" red, or with the expiry colours "<С>" red and
  // "<П>" brown.
  const bool expiry = globals().VideoDate && globals().UseColorTime;
  for (int r = 1; r < g.RowCount; ++r) {
    const QString mark = g.Cells[static_cast<size_t>(r)][0];
    QColor colour;
    if (expiry) {
      if (mark.contains(QStringLiteral("<С>"))) colour = Qt::red;
      if (mark.contains(QStringLiteral("<П>"))) colour = QColor(0xA5, 0x2A, 0x2A);
    } else if (mark.contains(QStringLiteral("<Н>"))) {
      colour = Qt::red;
    }
    if (colour.isValid())
      for (int c = 0; c < g.ColCount; ++c) StGrid->item(r, c)->setForeground(colour);
  }
}

void TFormPrice::PrintPrice(bool FRef) {
  if (!BuildPrice(FRef)) return;
  loadMemo(MemoPrice, core.ReportPath());
  showGrid();
}

bool TFormPrice::BuildPrice(bool FRef) {
  SyncConds();
  // The progress of a build, when the window is on the screen.
  std::unique_ptr<TFormDuma> duma;
  if (isVisible()) {
    duma = std::make_unique<TFormDuma>(this);
    duma->show();
    core.progress = [d = duma.get()](int percent) {
      d->SetGProc(percent);
      QCoreApplication::processEvents();
    };
  }
  struct ResetProgress {
    TPriceBuild& b;
    ~ResetProgress() { b.progress = nullptr; }
  } reset{core};
  try {
    core.PrintPrice(FRef);
  } catch (const PriceBuildError& e) {
    ShowMessage({QStringLiteral("Ошибка"), e.message, MsgIcon::Error});
    return false;
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
    return false;
  }
  return true;
}

void TFormPrice::ButtonWorkClick() {
  PrintPrice(true);
  core.InLogPrice(0);
  oldInd_ = 2;  // the page is changed after the build: no second build
  PCPrice->setCurrentWidget(SheetPrint);
}

void TFormPrice::ButWork2Click() {
  PrintPrice(true);
  oldInd_ = 2;
  PCPrice->setCurrentWidget(SheetPrint);
}

void TFormPrice::PCPriceChanging(int oldIndex) { oldInd_ = oldIndex; }

void TFormPrice::PCPriceChange(int newIndex) {
  const int old = oldInd_;
  oldInd_ = newIndex;
  QWidget* w = PCPrice->widget(newIndex);
  if ((w == SheetPrint || w == SheetGrid || w == SheetPrintSel) && old < 2) PrintPrice(true);
  if (w == SheetPrintBlank) PrintPriceBlank(old < 2);
  if (w == SheetPrintSel) PrintPriceBlankSel();
}

void TFormPrice::ButtonShClick() {
  if (!chooser()) return;
  KlientChoice ch;
  zm.h_set = KccSet{};
  if (!chooser()(this, 1, ch)) return;
  if (ch.code < -1 || ch.code > globals().KSMax) return;
  zm.sh = ch.code;
  zm.h_set = ch.marked;
  if (!kccSetEmpty(zm.h_set))
    LabSh->setText(QStringLiteral("Выборка"));
  else if (zm.sh == -1)
    LabSh->setText(QStringLiteral("Все"));
  else
    LabSh->setText(ch.name.left(40));
}

void TFormPrice::ButSelKlClick() {
  if (!chooser()) return;
  KlientChoice ch;
  if (!chooser()(this, 3, ch) || ch.code <= 1000) return;
  zm.pst = ch.code;
  LabKl->setText(ch.clientsMarked ? QStringLiteral("Выборка") : ch.name);
}

void TFormPrice::MenuSelClick() {
  const int r = StGrid->currentRow();
  if (r < 1 || r >= static_cast<int>(core.Grid.Picked.size())) return;
  const bool picked = core.Grid.Picked[static_cast<size_t>(r)];
  core.Grid.Picked[static_cast<size_t>(r)] = !picked;
  const QString text = picked ? QString::asprintf("%5d", r) : QStringLiteral("Выбр.");
  core.Grid.Cells[static_cast<size_t>(r)][0] = text;
  if (StGrid->item(r, 0)) StGrid->item(r, 0)->setText(text);
}

void TFormPrice::MenuSelAll(int mode) {
  for (int r = 1; r < core.Grid.RowCount; ++r) {
    const bool picked = core.Grid.Picked[static_cast<size_t>(r)];
    const bool to = mode == 0 ? true : mode == 1 ? !picked : false;
    core.Grid.Picked[static_cast<size_t>(r)] = to;
    const QString text = to ? QStringLiteral("Выбр.") : QString::asprintf("%5d", r);
    core.Grid.Cells[static_cast<size_t>(r)][0] = text;
    if (StGrid->item(r, 0)) StGrid->item(r, 0)->setText(text);
  }
}

void TFormPrice::PMenuClusterPopup(QListWidget* list) {
  QMenu m(this);
  m.addAction(QStringLiteral("Выбрать все"), this, [list, this] {
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
    core.StSelModel.clear();
  });
  m.addAction(QStringLiteral("Отменить все"), this, [list, this] {
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
    core.StSelModel.clear();
  });
  m.addAction(QStringLiteral("Дерево выбора"), this, [list, this] { MenuTreeClick(list); });
  m.addSeparator();
  for (int c = 1; c <= 200; ++c) {
    const auto& e = namedLists().ClusterNames[static_cast<size_t>(c - 1)];
    if (e.Nom() <= 0 || e.Name().trimmed().isEmpty() || ClusterGrupCount(c) < 2) continue;
    m.addAction(e.Name().trimmed(), this, [list, c] {
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole + 1).toInt() == c) list->item(i)->setCheckState(Qt::Checked);
    });
  }
  m.exec(QCursor::pos());
}

void TFormPrice::SButSortClick() {
  const int k = ComBoxSort->currentIndex();
  if (k < 1 || k > 3) return;
  QObject* w = shell::windowRegistry().create({QStringLiteral("TFormSortGrup"), 8, QString(), this, {k}});
  if (w) w->setProperty("IndexSort", k);
  if (auto* d = qobject_cast<QDialog*>(w)) d->exec();
  core.FlagLoad = false;
}

// "Дерево выбора": the group choice window tells which groups (the property
// "GroupSet", group numbers) and which goods (";"-separated codes in
// "StSelModel") were chosen.
void TFormPrice::MenuTreeClick(QListWidget* list) {
  QObject* w = shell::windowRegistry().create({QStringLiteral("TFormSelGroup"), 8, QString(), this, {}});
  if (!w) return;
  w->setProperty("FlagL3", list == CLBoxGr);
  w->setProperty("ReportCode", 2);
  core.StSelModel.clear();
  auto* d = qobject_cast<QDialog*>(w);
  if (!d || d->exec() != QDialog::Accepted) return;
  QSet<int> chosen;
  for (const QVariant& v : w->property("GroupSet").toList()) chosen.insert(v.toInt());
  for (int i = 0; i < list->count(); ++i)
    if (chosen.contains(list->item(i)->data(Qt::UserRole).toInt())) list->item(i)->setCheckState(Qt::Checked);
  const QString codes = w->property("StSelModel").toString();
  if (!codes.trimmed().isEmpty()) core.StSelModel = QStringLiteral(";") + codes;
}

void TFormPrice::MenuModeClick(bool sql) {
  // One switch for the stock list, the reports and the counterparties' debts.
  if (sql && globals().IsVirtual) return;
  globals().RepSQLMode = sql;
  SetSqlCalc(sql);
}

// ---- Exports ----

void TFormPrice::ExpAndSaveExcelStGrid(const QString& FName) { core.ExpAndSaveExcelStGrid(FName, GridWidthFactor(this)); }

void TFormPrice::ExpAndSaveCSVStGrid(const QString& FName) { core.ExpAndSaveCSVStGrid(FName); }

void TFormPrice::MenuExpotrExcelFastClick() {
  GridSnapshot s;
  s.rows = core.Grid.RowCount;
  s.cols = core.Grid.ColCount;
  for (const QStringList& r : core.Grid.Cells) s.texts += r;
  s.widthsPx = core.Grid.Widths;
  LastFile = ExportGridToExcel(s, this);
}

void TFormPrice::MenuExpotrExcelClick(int variant) {
  const TPriceGrid& g = core.Grid;
  TFormExcel2021 x(this);
  x.FormCreate();
  x.OpenNew();
  const double R = GridWidthFactor(this);
  for (int c = 0; c < g.ColCount; ++c) {
    x.SetWithInch(c + 1, g.Widths[static_cast<size_t>(c)] / R);
    for (int r = 0; r < g.RowCount; ++r) {
      const QString cell = g.Cells[static_cast<size_t>(r)][c].left(255);
      const bool bold = g.Cells[static_cast<size_t>(r)][0].contains(QStringLiteral("<Н>"));
      if (c == g.IndName && g.IndPrim > 0 && variant > 0 && r > 0) {
        const int hash = cell.indexOf(QLatin1Char('#'));
        const QString before = hash >= 0 ? cell.left(hash) : cell;
        const QString after = hash >= 0 ? cell.mid(hash + 1).left(120).trimmed() : QString();
        const QString note = g.Cells[static_cast<size_t>(r)][g.IndPrim].trimmed();
        x.TypeCell(r + 1, c + 1, before.trimmed(), bold ? 1 : 0);
        if (variant == 1) x.TypePrim(r + 1, c + 1, hash >= 0 ? (after + " " + note).trimmed() : note);
        if (variant == 2 && hash >= 0) x.TypePrim(r + 1, c + 1, after);
        if (variant == 3) {
          x.TypePrim(r + 1, c + 1, note);
          if (!after.isEmpty()) x.TypeCell(r + 1, g.ColCount + 1, after);
        }
      } else if (r == 0) {
        x.TypeCell(r + 1, c + 1, cell.trimmed());
      } else {
        x.TypeCell(r + 1, c + 1, cell.trimmed(), bold ? 1 : 0);
      }
      if (r < g.FixedRows || c == 0) x.CellInterior(r + 1, c + 1);
    }
  }
  if (variant != 3) x.TypeGrid(1, 1, g.RowCount, g.ColCount);
  x.FormClose();
  LastFile = x.HandedOver;
}

void TFormPrice::MenuExpotCalcClick() {
  GridSnapshot s;
  s.rows = core.Grid.RowCount;
  s.cols = core.Grid.ColCount;
  for (const QStringList& r : core.Grid.Cells)
    for (const QString& c : r) s.texts << c.trimmed();
  s.widthsPx = core.Grid.Widths;
  LastFile = ExportGridToCalc(s, this);
}

void TFormPrice::writeLines(const QString& path, const QStringList& lines, bool utf8) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error(("Ошибка записи файла: " + path).toStdString());
  for (const QString& l : lines) f.write((utf8 ? l.toUtf8() : cp::toCp1251(l)) + "\r\n");
}

void TFormPrice::SButSaveClick() {
  QWidget* w = PCPrice->currentWidget();
  QPlainTextEdit* memo = w == SheetPrint ? MemoPrice : w == SheetPrintBlank ? MemoPrintBlank : w == SheetPrintSel ? MemoPrintSel : nullptr;
  if (!memo) return;
  const QString base = memo == MemoPrice ? QStringLiteral("ТоварныеОстатки") : QStringLiteral("ПрайсЛист");
  const QString file = askSave(this, base + shortToday() + ".txt");
  if (file.isEmpty()) return;
  writeLines(file, memo->toPlainText().split(QLatin1Char('\n')), false);
  LastFile = file;
}

void TFormPrice::MenuSaveUTFClick() {
  const QString file = askSave(this, QStringLiteral("ПрайсЛист_") + shortToday() + ".txt");
  if (file.isEmpty()) return;
  const QString t = MemoPrintBlank->toPlainText();
  writeLines(file, t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n')), true);
  LastFile = file;
}

void TFormPrice::SButSendClick() {
  QWidget* w = PCPrice->currentWidget();
  QPlainTextEdit* memo = w == SheetPrint ? MemoPrice : w == SheetPrintBlank ? MemoPrintBlank : w == SheetPrintSel ? MemoPrintSel : nullptr;
  if (!memo) return;
  const QString base = memo == MemoPrice ? QStringLiteral("ТоварныеОстатки") : QStringLiteral("ПрайсЛист");
  const QString stem = fs::joinPath(globals().DirTemp, "\\" + base + shortToday());
  const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
  writeLines(stem + ".txt", lines, false);
  QStringList html = {"<html>", "<head>",
                      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
                      "<meta http-equiv=\"Content-Language\" content=\"ru\">", "</head>", "<body>", "<pre>"};
  html += lines;
  html += QStringList{"</pre>", "</body>", "</html>"};
  writeLines(stem + ".htm", html, false);
  auto* mail = new TFormSendMail(this);
  mail->setAttribute(Qt::WA_DeleteOnClose);
  mail->SetFile(QStringList{stem + ".txt", stem + ".htm"},
                memo == MemoPrice ? QStringLiteral("Товарные остатки") : QStringLiteral("Прайс-лист"), QString());
  mail->exec();
}

// The view's file of the shown page: the text report, or the ".bln" and
// ".bls" files of the print forms; empty on the other pages.
QString TFormPrice::ViewFile() const {
  QWidget* w = PCPrice->currentWidget();
  const QString stem = fs::joinPath(globals().DirTemp, "\\" + QFileInfo(core.PrintFN()).completeBaseName());
  if (w == SheetPrint) return stem + ".txt";
  if (w == SheetPrintBlank) return stem + ".bln";
  if (w == SheetPrintSel) return stem + ".bls";
  return {};
}

void TFormPrice::SButEditClick() {
  const QString file = ViewFile();
  if (file.isEmpty()) return;
  if (!QFile::exists(file)) {
    QFile f(file);
    f.open(QIODevice::WriteOnly);
  }
  QObject* ed = shell::windowRegistry().create({QStringLiteral("TEditForm"), 15, QString(), this, {file}});
  if (auto* d = qobject_cast<QDialog*>(ed)) d->exec();
}

void TFormPrice::MenuXMLClick() {
  if (PCPrice->currentWidget() != SheetPrintBlank) return;
  const QString file = askSave(this, QStringLiteral("ПрайсЛист") + shortToday() + ".xml");
  if (file.isEmpty()) return;
  const QString txt = QFileInfo(file).path() + "/" + QFileInfo(file).completeBaseName() + ".txt";
  const QString t = MemoPrintBlank->toPlainText();
  writeLines(txt, t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n')), false);
  CsvHeadToXmlDataSet(txt, file);
  LastFile = file;
}

// ---- Closing ----

void TFormPrice::FormClose() {
  closing_ = true;
  core.WriteRates();
  try {
    SaveInFile(this);
  } catch (...) {
  }
  SaveSize();
  core.ReleaseKept();  // the rows kept for the next post-processing
}

void TFormPrice::closeEvent(QCloseEvent* e) {
  FormClose();
  TFormFundament::closeEvent(e);
}

void TFormPrice::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  if (e->key() == Qt::Key_F1 || e->key() == Qt::Key_F2) return;
  if (!FormKeyDown(e->key())) TFormFundament::keyPressEvent(e);
}

void registerPriceWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormPrice"), 8, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormPrice(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::goods
