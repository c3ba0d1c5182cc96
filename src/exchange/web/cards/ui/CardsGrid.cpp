#include "exchange/web/cards/ui/CardsGrid.h"

#include <QBrush>
#include <QColor>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lmw::web {

QDateEdit* CardsDateEdit(QWidget* owner, const QDate& d, const char* name) {
  auto* e = new QDateEdit(d, owner);
  e->setObjectName(QLatin1String(name));
  e->setCalendarPopup(true);
  e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  return e;
}

TDateTime DayOf(const QDateEdit* e) { return fromQDate(e->date()); }

QLayout* Labeled(const QString& caption, QWidget* w) {
  auto* l = new QHBoxLayout;
  auto* lab = new QLabel(caption);
  lab->setBuddy(w);
  l->addWidget(lab);
  l->addWidget(w, 1);
  return l;
}

QPushButton* CardsButton(QWidget* owner, const QString& caption, const char* name) {
  auto* b = new QPushButton(caption, owner);
  b->setObjectName(QLatin1String(name));
  return b;
}

QLineEdit* CardsField(QWidget* owner, QFormLayout* form, const QString& caption, const QString& text,
                      const char* name) {
  auto* e = new QLineEdit(text, owner);
  e->setObjectName(QLatin1String(name));
  form->addRow(caption, e);
  return e;
}

void SaveCancelRow(QDialog* d, QLayout* into, QPushButton*& save, QPushButton*& cancel,
                   const std::function<void()>& onSave) {
  auto* row = new QHBoxLayout;
  save = CardsButton(d, QStringLiteral("Сохранить"), "ButSave");
  cancel = CardsButton(d, QStringLiteral("Не сохранять"), "ButCancel");
  row->addStretch(1);
  row->addWidget(save);
  row->addWidget(cancel);
  if (auto* box = qobject_cast<QBoxLayout*>(into)) box->addLayout(row);
  QObject::connect(save, &QPushButton::clicked, d, [onSave] { onSave(); });
  QObject::connect(cancel, &QPushButton::clicked, d, [d] { d->reject(); });
}

QPlainTextEdit* CardsMemo(QWidget* owner, const char* name) {
  auto* m = new QPlainTextEdit(owner);
  m->setObjectName(QLatin1String(name));
  m->setReadOnly(true);
  return m;
}

class TCardsGrid::Model : public QAbstractTableModel {
 public:
  Model(TCardsGrid* g, const QStringList& titles) : QAbstractTableModel(g), g_(g), titles_(titles) {}
  int rowCount(const QModelIndex& p) const override { return p.isValid() || !g_->count ? 0 : g_->count(); }
  int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : int(titles_.size()); }
  QVariant data(const QModelIndex& i, int role) const override {
    if (role == Qt::DisplayRole && g_->text) return g_->text(i.row(), i.column());
    if (role == Qt::BackgroundRole && g_->color) {
      const uint32_t c = g_->color(i.row(), i.column());
      if (c) return QBrush(QColor::fromRgb(c));
    }
    return {};
  }
  QVariant headerData(int s, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && s < titles_.size()) return titles_[s];
    return QAbstractTableModel::headerData(s, o, role);
  }
  void reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  TCardsGrid* g_;
  QStringList titles_;
};

TCardsGrid::TCardsGrid(QWidget* parent, const QStringList& titles, const char* name) : QTableView(parent) {
  setObjectName(QLatin1String(name));
  model_ = new Model(this, titles);
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TCardsGrid::setWidths(std::initializer_list<int> px) {
  int c = 0;
  for (int w : px) setColumnWidth(c++, w);
}

void TCardsGrid::refresh() {
  model_->reset();
  if (rows() > 0 && !currentIndex().isValid()) setCurrentIndex(model_->index(0, 0));
}

int TCardsGrid::rows() const { return model_->rowCount({}); }

QString TCardsGrid::cell(int row, int col) const { return model_->data(model_->index(row, col), Qt::DisplayRole).toString(); }

int TCardsGrid::selectedRow() const {
  const QModelIndex i = currentIndex();
  return i.isValid() && i.row() < rows() ? i.row() : -1;
}

}  // namespace lmw::web
