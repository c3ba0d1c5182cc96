#include "print/ui/FormSetPrn.h"

#include "print/ui/FormEditBlank.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/printer/Printer.h"
#include "platform/printer/ui/QtPrinters.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "print/PrintBlank.h"
#include "print/text/PrinterSettings.h"
#include "print/text/TextPrint.h"
#include "print/ui/PdfRoute.h"
#include "shell/Options.h"
#include "shell/WindowRegistry.h"

namespace lmw::print {

TFormSetPrn::TFormSetPrn(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormSetPrn"));
  setWindowTitle(QStringLiteral("Выбор параметров печати"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(384, 342);
  auto* v = new QVBoxLayout(this);

  auto* top = new QGridLayout;
  top->addWidget(new QLabel(QStringLiteral("Принтер "), this), 0, 0);
  cbPrinters = new QComboBox(this);
  cbPrinters->setEditable(true);
  top->addWidget(cbPrinters, 0, 1);
  top->addWidget(new QLabel(QStringLiteral("Размер шрифта"), this), 1, 0);
  cbFonts = new QComboBox(this);
  cbFonts->setEditable(true);
  for (int i = 8; i <= 15; ++i) cbFonts->addItem(QString::number(i));
  top->addWidget(cbFonts, 1, 1);
  top->addWidget(new QLabel(QStringLiteral("Бумага"), this), 2, 0);
  CBoxPaper = new QComboBox(this);
  CBoxPaper->addItems({QStringLiteral("портрет"), QStringLiteral("альбом")});
  top->addWidget(CBoxPaper, 2, 1);
  v->addLayout(top);

  auto* style = new QGroupBox(QStringLiteral("Начертание шрифта"), this);
  auto* sv = new QHBoxLayout(style);
  CBoxBold = new QCheckBox(QStringLiteral("Полужирный"), style);
  CBoxItalic = new QCheckBox(QStringLiteral("Курсив"), style);
  CBoxUnderLine = new QCheckBox(QStringLiteral("Подчеркнутый"), style);
  sv->addWidget(CBoxBold);
  sv->addWidget(CBoxItalic);
  sv->addWidget(CBoxUnderLine);
  v->addWidget(style);

  CBoxStandPrint = new QCheckBox(QStringLiteral("Включить доп.возможности"), this);
  CBoxDuplexV = new QCheckBox(QStringLiteral("Двухсторонняя печать (вертикальная) "), this);
  CBoxDuplexH = new QCheckBox(QStringLiteral("Двухсторонняя печать (горизонтальная)"), this);
  CBoxFRPrint = new QCheckBox(QStringLiteral("FRP печать"), this);
  CBoxFRPrev = new QCheckBox(QStringLiteral("Предварительный просмотр"), this);
  for (QCheckBox* b : {CBoxStandPrint, CBoxDuplexV, CBoxDuplexH, CBoxFRPrint}) v->addWidget(b);
  auto* indent = new QHBoxLayout;
  indent->addSpacing(20);
  indent->addWidget(CBoxFRPrev);
  v->addLayout(indent);

  auto* buttons = new QHBoxLayout;
  BSystemDialog = new QPushButton(QStringLiteral("Системные настройки принтера"), this);
  btClose = new QPushButton(QStringLiteral("Применить"), this);
  btClose->setDefault(true);
  buttons->addWidget(BSystemDialog);
  buttons->addStretch();
  buttons->addWidget(btClose);
  v->addLayout(buttons);

  connect(cbPrinters, qOverload<int>(&QComboBox::activated), this, [this](int i) { cbPrintersChange(i); });
  connect(cbFonts, &QComboBox::currentTextChanged, this, [this](const QString& t) { cbFontsChange(t); });
  connect(CBoxPaper, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    TextPrint().SetPaperOrient(i == 1 ? 1 : 0);
  });
  for (QCheckBox* b : {CBoxBold, CBoxItalic, CBoxUnderLine})
    connect(b, &QCheckBox::clicked, this, [this] { StyleClick(); });
  connect(CBoxStandPrint, &QCheckBox::clicked, this, [](bool on) { SetStandartPrint(on); });
  connect(CBoxDuplexV, &QCheckBox::clicked, this, [this](bool on) {
    print::SetDuplexV(on);
    SetBoxes();
  });
  connect(CBoxDuplexH, &QCheckBox::clicked, this, [this](bool on) {
    print::SetDuplexH(on);
    SetBoxes();
  });
  connect(CBoxFRPrint, &QCheckBox::clicked, this, [this](bool on) {
    print::SetFRPrint(on);
    SetBoxes();
  });
  connect(CBoxFRPrev, &QCheckBox::clicked, this, [this](bool on) {
    print::SetFRPrev(on);
    SetBoxes();
  });
  connect(btClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(BSystemDialog, &QPushButton::clicked, this, [this] { BSystemDialogClick(); });
  FormCreate();
}

void TFormSetPrn::showEvent(QShowEvent* e) {
  FormShow();
  TFormFundament::showEvent(e);
}

void TFormSetPrn::FillPrinterAndFont() {
  filling_ = true;
  const printer::Printer& p = printer::currentPrinter();
  cbPrinters->clear();
  cbPrinters->addItems(p.printers());
  cbPrinters->setCurrentIndex(p.printerIndex());
  cbFonts->setEditText(QString::number(TextPrint().DefSize));
  CBoxBold->setChecked(TextPrint().DefStyle.bold);
  CBoxItalic->setChecked(TextPrint().DefStyle.italic);
  CBoxUnderLine->setChecked(TextPrint().DefStyle.underline);
  CBoxPaper->setCurrentIndex(TextPrint().DefOrient == printer::Orientation::Landscape ? 1 : 0);
  filling_ = false;
}

void TFormSetPrn::SetBoxes() {
  const Globals& g = globals();
  CBoxStandPrint->setChecked(g.StandartPrint);
  CBoxDuplexV->setChecked(g.DuplexPrintV);
  CBoxDuplexH->setChecked(g.DuplexPrintH);
  CBoxFRPrint->setChecked(g.UseFRPrint);
  CBoxFRPrev->setChecked(g.UseFRPrev);
}

void TFormSetPrn::FormShow() {
  FillPrinterAndFont();
  SetBoxes();
}

void TFormSetPrn::cbPrintersChange(int index) {
  if (filling_) return;
  print::ChoosePrinter(index);
}

void TFormSetPrn::cbFontsChange(const QString& text) {
  if (filling_) return;
  print::SetFontSizeText(text);
}

void TFormSetPrn::StyleClick() {
  TextPrint().DefStyle = {CBoxBold->isChecked(), CBoxItalic->isChecked(), CBoxUnderLine->isChecked()};
}

void RunSystemPrinterSetup(QWidget* owner) {
  if (!printer::currentPrinter().hasSystemPrinter()) {
    ShowMessage({QStringLiteral("Сообщение"),
                 QStringLiteral("В системе не установлен ни один принтер: документы печатаются в файл PDF."),
                 MsgIcon::Information});
    return;
  }
  printer::showPrintDialog(owner);
}

void TFormSetPrn::BSystemDialogClick() {
  if (!printer::showPrintDialog(this)) return;
  FillPrinterAndFont();
  const Globals& g = globals();
  CBoxStandPrint->setChecked(g.StandartPrint);
  CBoxDuplexV->setChecked(g.DuplexPrintV);
  CBoxDuplexH->setChecked(g.DuplexPrintH);
}

}  // namespace lmw::print

namespace lmw {

using print::TextPrint;


void registerPrintWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormSetPrn"), 15, [&r](QObject*, const QVariantList&) -> QObject* {
    if (QObject* w = r.current(QStringLiteral("TFormSetPrn"))) return w;
    return new print::TFormSetPrn(nullptr);
  });
  print::registerBlankWindows(r);
  // Without a printer every print command offers a PDF file.
  print::installPdfRoute();
  // The printing font chosen in the options is the text printing's size.
  shell::printFontSizeChanged() = [](int size) { TextPrint().SetFountSize(size); };
  installPrintForms([&r] {
    QObject* w = r.create(shell::WindowRequest{QStringLiteral("TFormSetPrn"), 15, {}, nullptr, {}});
    return shell::ShowWindowModal(w) == QDialog::Accepted;
  });
  // The text printing lives for the run; its object at start-up takes the
  // defaults from the settings just read.
  r.add(QStringLiteral("TFormPrint"), 15, [&r](QObject*, const QVariantList&) -> QObject* {
    if (QObject* w = r.current(QStringLiteral("TFormPrint"))) return w;
    auto* o = new QObject;
    o->setObjectName(QStringLiteral("FormPrint"));
    TextPrint().FormCreate();
    return o;
  });
  TextPrint().showPreview = [](report::Report& rep) {
    QDialog d;
    d.setWindowTitle(rep.title());
    auto* l = new QVBoxLayout(&d);
    auto* w = new report::PreviewWidget(&d);
    w->setReport(&rep);
    l->addWidget(w);
    d.resize(900, 700);
    d.exec();
  };
}

}  // namespace lmw
