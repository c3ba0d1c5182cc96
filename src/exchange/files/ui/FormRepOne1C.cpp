#include "exchange/files/ui/FormRepOne1C.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "base/Dates.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"
#include "common/ui/fields/DecimalEdit.h"
#include "common/Utilities.h"
#include "exchange/files/accounting/BuhExportStorage.h"
#include "exchange/files/accounting/ExpBuh.h"
#include "kkm/ui/FormKKM2017Atol.h"
#include "kkm/ui/FormKKM2019AtolWeb.h"
#include "kkm/ui/FormKKM2023Atol.h"
#include "kkm/ui/KkmCallers.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "platform/fs/IoError.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepGrid.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::exchange {

namespace {

QLineEdit* edit(QWidget* parent, QFormLayout* f, const char* name, const QString& label, bool decimal = false) {
  QLineEdit* e = decimal ? new DecimalEdit(parent) : new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  f->addRow(label, e);
  return e;
}

double number(const QLineEdit* e) { return StrToFloatDefDot(e->text().trimmed(), 0); }
QString money12(double x) { return FmtNumDash(12, 2, x); }

}  // namespace

TFormRepOne1C::TFormRepOne1C(int v, QWidget* parent) : TFormRepStandart(parent), variant(v) {
  setObjectName(v == 2 ? QStringLiteral("FormRepOne1Cv2") : QStringLiteral("FormRepOne1C"));
  setWindowTitle(v == 2 ? QStringLiteral(" (SQL) Экспорт объединенной расходной накладной в 1С (вариант 2)")
                        : QStringLiteral(" (SQL) Экспорт объединенной расходной накладной в 1С"));
  PrintFN = QStringLiteral("one1c-") + objectName() + QStringLiteral(".txt");
  for (QWidget* w : std::initializer_list<QWidget*>{BKl, BSh, LabKl, LabSh})
    if (w) w->hide();
  auto* g = new QGroupBox(SheetOptions);
  auto* f = new QFormLayout(g);
  auto* dirRow = new QHBoxLayout;
  EdExpDir = new QLineEdit(g);
  EdExpDir->setObjectName(QStringLiteral("EdExpDir"));
  ButDir2 = new QPushButton(QStringLiteral("Обзор"), g);
  ButDir2->setObjectName(QStringLiteral("ButDir2"));
  dirRow->addWidget(EdExpDir, 1);
  dirRow->addWidget(ButDir2);
  f->addRow(QStringLiteral("Папка для экспорта"), dirRow);
  EdNotKl = edit(g, f, "EdNotKl", QStringLiteral("Кроме клиентов"));
  ComBoxTOnly = new QComboBox(g);
  ComBoxTOnly->setObjectName(QStringLiteral("ComBoxTOnly"));
  ComBoxTOnly->addItem(QStringLiteral("(все)"), 0);
  for (const TGrupName& e : namedLists().ProvNames)
    if (e.Nom() > 0) ComBoxTOnly->addItem(e.Name(), int(e.Kod()));
  f->addRow(QStringLiteral("Тип документов"), ComBoxTOnly);
  if (v == 1) EdProc = edit(g, f, "EdProc", QStringLiteral("Наценка (%)"), true);
  EdSum = edit(g, f, "EdSum", QStringLiteral("Максимальная сумма"), true);
  EdNotName = edit(g, f, "EdNotName", v == 1 ? QStringLiteral("Кроме наименований") : QStringLiteral("Кроме товарных групп"));
  ComBoxOrg = new QComboBox(g);
  ComBoxOrg->setObjectName(QStringLiteral("ComBoxOrg"));
  ComBoxOrg->addItem(QStringLiteral("(все)"), 1000);
  for (const auto& [text, code] : KlientDir().LoadOrgStrings())
    if (!text.trimmed().isEmpty()) ComBoxOrg->addItem(text, code);
  f->addRow(QStringLiteral("Организация"), ComBoxOrg);
  if (v == 1) {
    CBoxDadez = new QCheckBox(QStringLiteral("Оптимизировать количество строк"), g);
    CBoxDadez->setObjectName(QStringLiteral("CBoxDadez"));
    f->addRow(CBoxDadez);
    ComBoxNDS = new QComboBox(g);
    ComBoxNDS->setObjectName(QStringLiteral("ComBoxNDS"));
    ComBoxNDS->addItems({QStringLiteral("любая"), QStringLiteral("только 18%"), QStringLiteral("только 10%"),
                         QStringLiteral("только 20%")});
    f->addRow(QStringLiteral("Ставка НДС"), ComBoxNDS);
  } else {
    CBoxNulNDS = new QCheckBox(QStringLiteral("Использовать НДС 0%"), g);
    CBoxNulNDS->setObjectName(QStringLiteral("CBoxNulNDS"));
    f->addRow(CBoxNulNDS);
    connect(StGrid, &QTableWidget::cellDoubleClicked, this, [this] { FiscalDocSel(); });
  }
  OptionsBox->addWidget(g);
  connect(ButDir2, &QPushButton::clicked, this, [this] { ButDir2Click(); });
  FormCreate();
  LoadSettings();
}

QString TFormRepOne1C::Section() const { return variant == 2 ? QStringLiteral("One1Cv2") : QStringLiteral("One1C"); }

void TFormRepOne1C::ButDir2Click() {
  const QString d = AskFolder(this, QStringLiteral("Выбор папки"), EdExpDir->text());
  if (!d.isEmpty()) EdExpDir->setText(d);
}

void TFormRepOne1C::LoadSettings() {
  ini::IniFile& ini = RepConfIni();
  const QString s = Section();
  EdExpDir->setText(ini.readString(s, QStringLiteral("Dir"), QString()));
  EdNotKl->setText(ini.readString(s, QStringLiteral("NotKl"), QString()));
  if (EdProc) EdProc->setText(ini.readString(s, QStringLiteral("Proc"), QString()));
  EdSum->setText(ini.readString(s, QStringLiteral("Sum"), QString()));
  EdNotName->setText(ini.readString(s, QStringLiteral("NotName"), QString()));
  if (CBoxNulNDS) CBoxNulNDS->setChecked(ini.readBool(s, QStringLiteral("NulNDS"), true));
}

void TFormRepOne1C::SaveSettings() {
  ini::IniFile& ini = RepConfIni();
  const QString s = Section();
  QList<ini::IniFile::Entry> e{{s, QStringLiteral("Dir"), EdExpDir->text()},
                               {s, QStringLiteral("NotKl"), EdNotKl->text()},
                               {s, QStringLiteral("Sum"), EdSum->text()},
                               {s, QStringLiteral("NotName"), EdNotName->text()}};
  if (EdProc) e.push_back({s, QStringLiteral("Proc"), EdProc->text()});
  if (CBoxNulNDS) e.push_back({s, QStringLiteral("NulNDS"), CBoxNulNDS->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
  ini.writeStrings(e);
}

void TFormRepOne1C::Work() {
  if (!buhExportStorage().MakesConsolidatedInvoice()) {
    ShowMessCode(300);
    return;
  }
  const TParamRec& p = reports::ParamRec();
  TOne1CCond c;
  c.DatB = EncodeDateSafe(p.db, p.mb, p.gb);
  c.DatE = EncodeDateSafe(p.de, p.me, p.ge);
  c.TypeDoc = ComBoxTOnly->currentData().toInt();
  c.MaxSum = number(EdSum);
  if (EdProc) c.Proc = number(EdProc);
  c.NotKl = One1CExcludedClients(EdNotKl->text());
  const int org = ComBoxOrg->currentData().toInt();
  c.SelOrg = org == 1000 ? 1000 : org - 101;
  if (variant == 1) {
    c.NotName = One1CNameExclusions(EdNotName->text());
    c.NDS = ComBoxNDS->currentIndex();
    c.Optimize = CBoxDadez->isChecked();
  } else {
    c.NotGr = StrToSet200(EdNotName->text());
  }
  last = CollectOne1C(c, variant);
  if (variant == 2) {
    reports::RepGrid& g = StGridData;
    g.clear();
    g.resize(int(last.taken.size()) + 2, 5);
    g.fixedRows = 1;
    g.widthsPx = {40, 90, 100, 300, 100};
    const QStringList head{QString(), QStringLiteral("Номер"), QStringLiteral("Дата"), QStringLiteral("Покупатель"),
                           QStringLiteral("Сумма")};
    for (int col = 0; col < 5; ++col) g.cell(col, 0) = head[col];
    for (size_t i = 0; i < last.taken.size(); ++i) {
      const TOne1CInvoice& t = last.taken[i];
      const int row = int(i) + 1;
      g.cell(0, row) = QString::number(row);
      g.cell(1, row) = QString::number(t.n);
      g.cell(2, row) = buhfmt::Date(t.date);
      g.cell(3, row) = NameKl(t.kod, false);
      g.cell(4, row) = money12(t.sum);
    }
    g.cell(4, g.rows - 1) = money12(last.SumNkl);
    ShowStGrid();
  }
  const QString stamp =
      variant == 2 ? sys::clock().now().toString(QStringLiteral("yyyy-MM-dd_HHmmss")) : QString();
  WriteOne1CFiles(EdExpDir->text(), last, c.DatE, stamp);
  QStringList prot{LogStampOperator(StartTime), QString(),
                   QStringLiteral(" Файл для экспорта записан в папку ") + EdExpDir->text(), QString(),
                   QStringLiteral(" Итоговая сумма (зауп.цены) ") + money12(last.SumBuh),
                   QStringLiteral(" Итоговая сумма (прод.цены) ") + money12(last.SumSale)};
  if (variant == 1)
    prot << QStringLiteral(" Процент наценки ") + FmtNumDash(5, 1, c.Proc);
  else
    prot << QString(28, QLatin1Char(' ')) + money12(last.SumNkl);
  prot << QStringLiteral(" Максимальная дата   ") + buhfmt::Date(last.MaxDate) << QString();
  if (variant == 1) prot << QStringLiteral(" Ставка НДС ") + ComBoxNDS->currentText();
  prot << QStringLiteral(" Тип документов ") + ComBoxTOnly->currentText()
       << QStringLiteral(" Организация ") + ComBoxOrg->currentText() << QString() << QString();
  reports::WriteTextLines(PrintPath(), prot);
  LoadPrintFile();
  SaveSettings();
}

void TFormRepOne1C::FiscalDocSel() {
  const int row = StGrid->currentRow();
  const QTableWidgetItem* item = row >= 0 ? StGrid->item(row, 1) : nullptr;
  bool ok = false;
  const int n = item ? item->text().trimmed().toInt(&ok) : -1;
  if (!ok || n < 1) return;
  BuhExportStorage& st = buhExportStorage();
  Naklad_1 h;
  if (!st.InvoiceByNumber(n, h)) return;
  std::vector<Prihod_2> lines;
  st.NklLines(h, lines);
  std::vector<std::unique_ptr<TNkElem>> owned;
  kkm::LineList list;
  double sum = 0;
  for (const Prihod_2& tl : lines) {
    auto e = std::make_unique<TNkElem>();
    e->tl = tl;
    if (CBoxNulNDS->isChecked()) e->tl.setPnds(0);
    sum += e->tl.kol() * e->tl.czg();
    list.append(e.get());
    owned.push_back(std::move(e));
  }
  QObject* w = kkm::LoadListReceipt(n, &list, false, false, h.kod(), EncodeDateSafe(h.d(), h.m(), h.g()));
  if (!w) return;  // no register model: the operator has been told
  // The ATOL windows get the cash the buyer hands over: the next whole rouble.
  const QString nal = QString::number(qint64(std::trunc(sum)) + 1);
  if (auto* a = qobject_cast<kkm::TFormKKM2017Atol*>(w)) a->work().EdNal = nal;
  if (auto* web = qobject_cast<kkm::TFormKKM2019AtolWeb*>(w)) web->work().EdNal = nal;
  if (auto* d10 = qobject_cast<kkm::TFormKKM2023Atol*>(w)) d10->work().EdNal = nal;
  shell::ShowWindowModal(w);
}

}  // namespace lmw::exchange
