#include "print/ui/FormPrintGrid.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "common/StGCollect.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/Printer.h"
#include "platform/printer/ui/QtPrinters.h"
#include "print/ui/MyPrev.h"

namespace lmw::print {

namespace {

constexpr int kRowsPerPage = 38;

std::function<bool(QWidget*)>& printDialog() {
  static std::function<bool(QWidget*)> f;
  return f;
}

QString jobTitle() { return QStringLiteral("Графическая печать / программа \"Лисмар\""); }

}  // namespace

void TFormPrintGrid::setPrintDialog(std::function<bool(QWidget*)> f) { printDialog() = std::move(f); }

TFormPrintGrid::TFormPrintGrid(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Печать"));
  resize(770, 560);
  auto* top = new QHBoxLayout;
  auto button = [this, top](const QString& text, const QString& tip) {
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setToolTip(tip);
    top->addWidget(b);
    return b;
  };
  ButBegin = button(QStringLiteral("|<"), QStringLiteral("Первая страница"));
  ButPrev = button(QStringLiteral("<"), QStringLiteral("Предыдущая страница"));
  ButNext = button(QStringLiteral(">"), QStringLiteral("Следующая страница"));
  ButEnd = button(QStringLiteral(">|"), QStringLiteral("Последняя страница"));
  ButZoomIn = button(QStringLiteral("+"), QStringLiteral("Увеличить"));
  ButZoomOut = button(QStringLiteral("-"), QStringLiteral("Уменьшить"));
  ButPrint = button(QStringLiteral("Печать"), QStringLiteral("Печать"));
  top->addStretch();
  Prev = new TMyPrev(this);
  auto* l = new QVBoxLayout(this);
  l->addLayout(top);
  l->addWidget(Prev, 1);
  connect(ButBegin, &QToolButton::clicked, this, [this] { Prev->FirstPage(); });
  connect(ButPrev, &QToolButton::clicked, this, [this] { Prev->PrevPage(); });
  connect(ButNext, &QToolButton::clicked, this, [this] { Prev->NextPage(); });
  connect(ButEnd, &QToolButton::clicked, this, [this] { Prev->LastPage(); });
  connect(ButZoomIn, &QToolButton::clicked, this, [this] { Prev->ZoomIn(); });
  connect(ButZoomOut, &QToolButton::clicked, this, [this] { Prev->ZoomOut(); });
  connect(ButPrint, &QToolButton::clicked, this, [this] { ButPrintClick(); });
  FormCreate();
}

int TFormPrintGrid::PageCount() const {
  if (!SelG) return 0;
  return (SelG->RowCount() + kRowsPerPage - 1) / kRowsPerPage;
}

std::vector<int> TFormPrintGrid::ColumnsMm() const {
  std::vector<int> out;
  if (!SelG) return out;
  double w = 0;
  for (int c = 0; c < SelG->ColCount(); ++c) w += SelG->ColWidth(c);
  for (int c = 0; c < SelG->ColCount(); ++c)
    out.push_back(w > 0 ? static_cast<int>(std::lround(SelG->ColWidth(c) / w * 200)) : 0);
  return out;
}

void TFormPrintGrid::DrawPages(printer::Canvas* first, int ppiX, int ppiY,
                               const std::function<printer::Canvas*()>& newPage) {
  TGridCanvas g;
  g.canvas = first;
  g.PixPerInX = ppiX;
  g.PixPerInY = ppiY;
  g.FontName = PrintFontNameVar();
  const auto style = [&g, this] {
    g.canvas->setPen(0, FlagPrint ? 5 : 1);
    g.canvas->setFont(printer::Font{g.FontName, 9});
  };
  style();
  const int pages = PageCount();
  const std::vector<int> cols = ColumnsMm();
  for (int p = 1; p <= pages; ++p) {
    g.PrintText(5, 0, SelInfo00 + QStringLiteral(" страница ") + QString::number(p) + QStringLiteral(" из ") +
                          QString::number(pages),
                9);
    g.PrintText(5, 4, SelInfo01, 9);
    g.PrintText(5, 8, SelInfo02, 9);
    g.NewGrid(5, 15);
    for (int c : cols) g.GridAddX(c);
    const int firstRow = (p - 1) * kRowsPerPage;
    const int rows = std::min(kRowsPerPage, SelG->RowCount() - firstRow);
    for (int r = 0; r < rows; ++r) g.GridAddY(7);
    g.PrintGrid();
    for (int c = 0; c < int(cols.size()); ++c)
      for (int r = 0; r < rows; ++r) {
        QString t = SelG->Cells(c, firstRow + r);
        const int cw = g.px(cols[size_t(c)]);
        while (!t.isEmpty() && g.canvas->textWidth(t) > cw) t.chop(1);
        g.canvas->textOut(g.px(g.CellX(c)) + 5, g.py(g.CellY(r)) + 5, t);
      }
    g.DelGrid();
    if (p < pages) {
      g.canvas = newPage();
      style();
    }
  }
}

void TFormPrintGrid::PrintSG(TStGCollect* StGRep, const QString& Info00, const QString& Info01,
                             const QString& Info02) {
  SelInfo00 = Info00;
  SelInfo01 = Info01;
  SelInfo02 = Info02;
  SelG = StGRep;
  TMyPrinter& mp = MyPrinter();
  mp.Pages = &Prev->Pages();
  mp.SetOrientation(printer::Orientation::Portrait);
  mp.SetTitle(jobTitle());
  mp.BeginDoc();
  FlagPrint = false;
  if (SelG && PageCount() > 0)
    DrawPages(&mp.Canvas(), mp.PixelsPerInchHorizontal, mp.PixelsPerInchVertical, [&mp] {
      mp.NewPage();
      return &mp.Canvas();
    });
  mp.EndDoc();
  Prev->FirstPage();
}

void TFormPrintGrid::ButPrintClick() {
  if (!SelG) return;
  const bool ok = printDialog() ? printDialog()(this) : printer::showPrintDialog(this);
  if (!ok) return;
  printer::Printer& pr = printer::currentPrinter();
  pr.settings.orientation = printer::Orientation::Portrait;
  pr.settings.title = jobTitle();
  if (!pr.beginDoc()) return;
  FlagPrint = true;
  try {
    DrawPages(&pr.canvas(), static_cast<int>(std::lround(pr.ppiX())), static_cast<int>(std::lround(pr.ppiY())),
              [&pr] {
                pr.newPage();
                return &pr.canvas();
              });
  } catch (...) {
    pr.endDoc();
    FlagPrint = false;
    throw;
  }
  pr.endDoc();
  FlagPrint = false;
}

}  // namespace lmw::print
