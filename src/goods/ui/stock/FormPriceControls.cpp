// The stock list window's controls: its pages, boxes, fields, buttons and
// menus, and what a change or a click of each does.
#include "goods/ui/stock/FormPrice.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "common/Utilities.h"
#include "common/office/PrintForms.h"
#include "common/ui/ButtonPictures.h"
#include "common/ui/TextViewFont.h"
#include "common/ui/grids/ColumnWidths.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "shell/operators/OperRights.h"

namespace lmw::goods {

namespace {

// The text as a number with the program's decimal separator.
bool readNumber(const QString& text, double& v) {
  QString t = text.trimmed();
  t.replace(globals().DecimalSeparator, QLatin1Char('.'));
  bool ok = false;
  v = t.toDouble(&ok);
  return ok;
}

// Qt reads a two-digit year as 19yy, so a century is added: "05.03.24" is read as 1924 and becomes
// 2024. An invalid date stays invalid through addYears, so callers need only test isValid.
QDate readDate(const QString& text) { return QDate::fromString(text, QStringLiteral("dd.MM.yy")).addYears(100); }

}  // namespace

// Creates the controls and wires the menus; the boxes, fields and buttons get their handlers in
// connectHandlers, which must run afterwards. It finds boxes and edits by the object names given
// here, so a renamed control has to be renamed there too, or the lookup returns null.
void TFormPrice::build() {
  setWindowTitle(QStringLiteral("Остатки товаров на учетном счете"));
  setMinimumSize(700, 470);
  auto* top = new QVBoxLayout(this);
  PCPrice = new QTabWidget(this);
  top->addWidget(PCPrice);
  // The order of the page calls fixes the tab indexes, and PCPriceChange receives such an index.
  // The tab widget becomes the owner of each page.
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

  // The object name doubles as the key in Boxes, so it must be unique: a second box with the same
  // name would replace the first in the lookup.
  auto mkBox = [&](QGridLayout* g, int r, int c, const char* obj, const QString& caption) {
    auto* b = new QCheckBox(caption);
    b->setObjectName(QString::fromLatin1(obj));
    Boxes.insert(b->objectName(), b);
    g->addWidget(b, r, c);
    return b;
  };
  // The edit has no parent yet. The caller has to put it in a layout, which gives it its parent
  // and so its owner.
  auto mkEdit = [&](const char* obj, const QString& text) {
    auto* e = new QLineEdit(text);
    e->setObjectName(QString::fromLatin1(obj));
    Edits.insert(e->objectName(), e);
    return e;
  };
  // The member is set through the reference, so the handlers can use it after the button has been
  // placed in a layout.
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
    // The place of an entry in this table is its place on the page, filled row by row in three
    // columns. The name is what the rest of the window looks the box up by, so entries can be
    // moved freely but not renamed.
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
    // Rounds up to whole rows: 32 boxes give (32 + 2) / 3 = 11 rows, so with r at 1 the next
    // control goes to row 12. A box added to the table moves the controls below it by itself.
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
    // The index of the entry goes straight into zm.NulKol: 0 hides zero stock, 1 shows it, 2 shows
    // nothing else. A new entry belongs at the end, or the stored meanings shift.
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
    // The buttons get the ids 0, 1 and 2 in the order of the captions, so the currency is known by
    // its place in this list. Roubles, id 0, is the starting choice.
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
    // The same rounding as on the first page: 28 boxes take (28 + 2) / 3 = 10 rows, numbered 0 to
    // 9, and the next control goes to row 10.
    int r = (i + 2) / 3;
    ComBoxDC = new QComboBox;
    ComBoxDC->setObjectName("ComBoxDC");
    // The numbers 1 to 14 are only offers, since other text can be typed. SetCodeDopCen therefore
    // reads the current text and not the index.
    ComBoxDC->setEditable(true);
    for (int k = 1; k <= 14; ++k) ComBoxDC->addItem(QString::number(k));
    g->addWidget(ComBoxDC, r, 0);
    g->addWidget(mkEdit("EdDopProc", QStringLiteral("0")), r, 1);
    // The ids run from 0 for the coarsest rounding to 4 for the finest, and id 4, one kopeck, is
    // the starting choice.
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
    // The mask gives the dd.MM.yy shape that readDate expects, but it checks digits only: 99.99.99
    // fits it and is no date. The handlers therefore still have to test the date.
    for (QLineEdit* e : {MESelDatB, MESelDat, MEDat}) e->setInputMask(QStringLiteral("99.99.99;_"));
    dates->addWidget(MESelDatB);
    dates->addWidget(new QLabel(QStringLiteral("по")));
    dates->addWidget(MESelDat);
    dates->addWidget(mkEdit("EdProcReal", QStringLiteral("25")));
    dates->addWidget(MEDat);
    g->addLayout(dates, r++, 0, 1, 3);
    auto* ranges = new QHBoxLayout;
    // Each tuple holds a label and the names of its lower and upper edits. The edits start empty,
    // which for the quantity and the sum is read as no bound.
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
    // The order by numbers has to stay first, because switching off the split by groups puts this
    // combo back to index 0.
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
  // Builds the common part of the three text pages. A null blank pointer leaves the template combo
  // out; otherwise the combo goes above the text and is stored in the member. The layout is
  // returned so that the caller can add its buttons below. Wrapping is off because wrapped lines
  // would break the columns of a text report.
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
    // A double click picks a row here, so it must not open a cell editor.
    StGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StGrid->verticalHeader()->hide();
    StGrid->horizontalHeader()->hide();
    StGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Made once for the table and not with each fill, so that it can carry the column widths from
    // one build of the grid to the next.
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
  // The wrapper drops the checked flag that triggered passes, so a handler needs no parameter. The
  // action is returned for callers that hide it, tick it or enable it later.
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
  // The visibility is fixed when the window is built, unlike the handheld entry of the print
  // views' menu, which is decided at each opening.
  act(PMenuSG, QStringLiteral("Отправить на КПК"), [this] { MenuExpPPC2(); })->setVisible(globals().WorkPPC);
  // For a scrolling view the point comes in the coordinates of its viewport, so it is mapped
  // through the viewport and not through the table.
  connect(StGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuSG->popup(StGrid->viewport()->mapToGlobal(p)); });
  connect(StGrid, &QTableWidget::cellDoubleClicked, this, [this] { MenuSelClick(); });

  PMenuMode = new QMenu(this);
  MenuModeSQL = act(PMenuMode, QStringLiteral("Режим SQL"), [this] { MenuModeClick(true); });
  MenuModeFile = act(PMenuMode, QStringLiteral("Обычный режим"), [this] { MenuModeClick(false); });
  MenuModeSQL->setCheckable(true);
  MenuModeFile->setCheckable(true);
  ButtonWork->setContextMenuPolicy(Qt::CustomContextMenu);
  // Clicking a checkable action flips its own tick, so both ticks are set again from the global
  // mode before each opening. They are opposites, so exactly one is shown.
  connect(ButtonWork, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    MenuModeSQL->setChecked(globals().RepSQLMode);
    MenuModeFile->setChecked(!globals().RepSQLMode);
    PMenuMode->popup(ButtonWork->mapToGlobal(p));
  });

  // One menu serves both blank views. Its handlers tell the views apart by the current page, not
  // by the control that was clicked.
  auto* blankMenu = new QMenu(this);
  QAction* menuEdit = act(blankMenu, QStringLiteral("Редактировать печатный вид"), [this] { SButEditClick(); });
  QAction* menuSave = act(blankMenu, QStringLiteral("Сохранить в файле"), [this] { SButSaveClick(); });
  // Editing and saving a price list take right 55 while rights are in force.
  connect(blankMenu, &QMenu::aboutToShow, this, [menuEdit, menuSave] {
    // Checked at each opening, so a change of operator or rights counts without reopening the
    // window. While FlagVideoS is off the right is not even looked up.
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
  // MenuExpPPC sends the text of MemoPrintBlank, so the entry is shown only while that view is in
  // front.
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

// Most handlers write straight into zm, the conditions inside core, as soon as a control changes.
// It needs the controls from build. Note that toggled fires on setChecked from code too, but not
// when the state stays the same, so linked controls are not brought into step merely by
// connecting.
void TFormPrice::connectHandlers() {
  auto on = [&](const char* name, std::function<void(bool)> f) {
    connect(box(QString::fromLatin1(name)), &QCheckBox::toggled, this, [f](bool v) { f(v); });
  };
  // The captured reference is bound to the zm member itself, not to the lambda's parameter, so it
  // stays good after this method returns. core belongs to the window and lives as long as its
  // handlers can run.
  auto flag = [&](const char* name, uint8_t& field) { on(name, [&field](bool v) { field = v ? 1 : 0; }); };
  // A separate helper for the bool fields, because a bool cannot be bound to a uint8_t reference.
  auto flagB = [&](const char* name, bool& field) { on(name, [&field](bool v) { field = v; }); };
  on("CheckBoxZC", [this](bool) { zm.ZCen = box("CheckBoxZC")->isChecked() ? 1 : 0; });
  // Only the state of CheckBoxZC decides ZCen. Ticking the extra prices reads it again but does
  // not switch purchase prices on.
  on("CBoxDopCen", [this](bool) { zm.ZCen = box("CheckBoxZC")->isChecked() ? 1 : 0; });
  // The two options are available with minimal lots on, or with CheckBoxMP2 on when the global
  // Mip2 is set. With CheckBoxMP off, CheckBoxMP2 on and Mip2 off, both are disabled. They are
  // only disabled here, so their ticks and their zm flags stay.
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
    // Without Mip2 this box has no part in the rule, so the other two need no update.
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
    // Only the availability follows; the tick and zm.FreeOnly keep their values when reserves are
    // switched off.
    box("CheckBoxFreeOnly")->setEnabled(v);
  });
  on("CheckBoxGrDetal", [this](bool v) {
    zm.GItog = v ? 1 : 0;
    box("CheckBoxGrName")->setEnabled(v);
    ComBoxSort->setEnabled(v);
    SButSort->setEnabled(v);
    // Group names and the group order make sense only with the split, so both go back to their
    // defaults. Unticking the name box also clears zm.FGrName through its own handler; the
    // assignment below makes sure of it even if the box was already clear. A change of index also
    // resets core.FlagLoad.
    if (!v) {
      box("CheckBoxGrName")->setChecked(false);
      ComBoxSort->setCurrentIndex(0);
      zm.FGrName = false;
    }
  });
  on("CheckBoxPstDetal", [this](bool v) {
    zm.Detal = v ? 1 : 0;
    box("CBoxVideoName")->setEnabled(v);
    // The untick runs the box's own handler, which clears zm.VName.
    if (!v) box("CBoxVideoName")->setChecked(false);
    box("CheckBoxSortPst")->setEnabled(v);
    // The name box has just been enabled or disabled from v, so this clears the sort when the
    // split by suppliers goes off.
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
    // Read after the possible untick above, so the section sort can never stay on in zm without
    // the split by sections.
    zm.FSortS = box("CBoxSortSek")->isChecked();
  });
  flagB("CBoxSortSek", zm.FSortS);
  on("CheckBoxUC", [this](bool) { zm.UCen = box("CheckBoxUC")->isChecked(); });
  // As with purchase prices, the markup box only causes CheckBoxUC to be read again and does not
  // turn UCen on.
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
  // Together with the next handler this keeps one rule: "only" implies the general box. Clearing
  // the general box clears "only", and ticking "only" ticks the general box. Each handler acts on
  // one direction of change, so they cannot set each other off in a loop.
  on("CBoxDKDM", [this](bool v) {
    if (!v) box("CBoxOnlyDKDM")->setChecked(false);
  });
  on("CBoxOnlyDKDM", [this](bool v) {
    if (v) box("CBoxDKDM")->setChecked(true);
  });
  on("CheckBoxSelName", [this](bool v) {
    edit("EdName")->setEnabled(v);
    // An empty name is stored while the box is off. The field is disabled then, so its own handler
    // has nothing new to write back.
    zm.NameT = v ? edit("EdName")->text().trimmed() : QString();
  });
  on("CheckBoxSelGT", [this](bool v) { CLBoxGr->setEnabled(v); });
  on("CheckBoxNotSelGT", [this](bool v) { CLBoxNotGr->setEnabled(v); });
  on("CheckBoxSelDat", [this](bool v) {
    MESelDat->setEnabled(v);
    MESelDatB->setEnabled(v);
    zm.FSelDat = v;
    // Each tick sets the range to a month either side of today and discards dates typed before: on
    // 15.03.24 it runs from 15.02.24 to 15.04.24. At the end of a month addMonths takes the last
    // valid day, so 31.03.24 gives 29.02.24 and 30.04.24. zm is set directly because setText does
    // not emit editingFinished.
    if (v) {
      const QDate t = sys::clock().today();
      zm.SelDat = fromQDate(t.addMonths(1));
      zm.SelDatB = fromQDate(t.addMonths(-1));
      MESelDat->setText(t.addMonths(1).toString("dd.MM.yy"));
      MESelDatB->setText(t.addMonths(-1).toString("dd.MM.yy"));
    }
  });
  // This only opens the field. The date itself is not stored in zm by any handler here; the one
  // for MEDat just checks it.
  on("CBoxDat", [this](bool v) { MEDat->setEnabled(v); });
  flagB("CBoxProcReal", zm.FProcReal);
  on("CBoxOrg", [this](bool v) {
    ComBoxOrg->setEnabled(v);
    // zm.Org is set by hand because the combo is watched through activated, which fires for a
    // user's choice and not for setCurrentIndex. Ticking starts with the first organization, index
    // 0, and unticking stores -1.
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
    // Ticking only enables the button; the supplier is chosen there. Unticking forgets the choice,
    // single or marked set, so a later tick starts from nothing, with the same stars in the label
    // as in a new window.
    if (!v) {
      LabKl->setText(QStringLiteral("*****"));
      zm.pst = -1;
      zm.FlagSet = false;
    }
  });
  connect(ComBoxOrg, &QComboBox::activated, this, [this](int i) { zm.Org = i; });
  // An emptied combo reports -1, which would become 255 in a uint8_t, so it is raised to 0, the
  // choice that hides zero stock.
  connect(ComBoxNul, &QComboBox::currentIndexChanged, this, [this](int i) { zm.NulKol = static_cast<uint8_t>(std::max(0, i)); });
  // Any new group order clears core.FlagLoad. The index itself is not stored here.
  connect(ComBoxSort, &QComboBox::currentIndexChanged, this, [this] { core.FlagLoad = false; });

  // Number edits: a typed "," or "." becomes the program's separator.
  for (const char* n : {"EditVK1", "EditVK2", "EditVK3", "EdKMin", "EdKMax", "EdSumMin", "EdSumMax", "EdProcMin", "EdProcMax"}) {
    QLineEdit* e = edit(QString::fromLatin1(n));
    connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
      QString s = t;
      const QChar sep = globals().DecimalSeparator;
      for (QChar& c : s)
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) c = sep;
      // setText does not emit textEdited, so the handler does not call itself. It does move the
      // cursor to the end, so the position is put back; one character replaces one, so the old
      // position still fits. Text without a change is left alone.
      if (s != t) {
        const int pos = e->cursorPosition();
        e->setText(s);
        e->setCursorPosition(pos);
      }
    });
  }
  // A rate must always be a number. Text that cannot be read, empty text included, leaves the last
  // good rate in zm and brings the focus back to the field. While the window is closing the focus
  // is left alone, so a bad rate cannot hold it.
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
  // Unlike a rate, a bound may be missing: "10" stores 10, while empty or unreadable text stores
  // kBoundUnset and raises no complaint.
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
  // The section is a whole number: "12" stores 12, while "1a" or an empty field stores -1 and the
  // field is cleared, so what is shown agrees with what is stored.
  connect(edit("EdSek"), &QLineEdit::editingFinished, this, [this] {
    bool ok = false;
    const int v = edit("EdSek")->text().trimmed().toInt(&ok);
    zm.SelSek = ok ? v : -1;
    if (!ok) edit("EdSek")->clear();
  });
  connect(edit("EdName"), &QLineEdit::editingFinished, this, [this] { zm.NameT = edit("EdName")->text(); });
  // The field is a pointer because it may be null, and then the date is only checked. A wrong date
  // keeps the stored value and returns the focus, except while the window is closing.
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
  // These buttons sit on different pages and all lead back to the main conditions. The entered
  // conditions are not reset by it.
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
    // The group box is hidden only while the dialog runs and is shown again afterwards, so the
    // form is left as it was found. If the registry gives no dialog, or the form has no such box,
    // that part is skipped.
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
    // In C++17 a lambda cannot capture a structured binding, so the extension is copied to a plain
    // variable first.
    const QString e = ext;
    connect(b, &QPushButton::clicked, this, [this, e] {
      // The path is put together at the click and not at connection, because core.PrintFN may name
      // another file after a later build. The extensions match the files that the blank views
      // write.
      TFormPrint::PrintFile(fs::joinPath(globals().DirTemp, "\\" + QFileInfo(core.PrintFN()).completeBaseName() + e), 0);
    });
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this, [] { TFormSetPrn::ShowModal(); });
  }
  // Connected only now, after build has added the tabs: the first tab added becomes current and
  // emits this signal, which would otherwise run PCPriceChange on a half-built window. The buttons
  // that call setCurrentWidget also come through here, so they get the same page handling as a
  // click on a tab.
  connect(PCPrice, &QTabWidget::currentChanged, this, [this](int i) { PCPriceChange(i); });
}

}  // namespace lmw::goods
